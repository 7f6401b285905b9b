// Moving the current line and the lesson index, over plain data. The dialogs
// that drive them are in course/course.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "system/course_model.h"
#include "system/text_slots.h"

namespace course {

// Where an exercise line stands in its course, as the student's records keep it.
struct LinePosition {
  std::uint8_t lesson = 0;
  std::uint8_t exercise = 0;
  std::uint8_t line = 0;
};

// The positions of the course's exercise lines as the ExerciseLine table gives them.
std::vector<LinePosition> PositionsOf(std::span<const sys::ExerciseLine> lines);

struct FoundLine {
  int index = 0;  // 1-based
  int exercise = 0;
  int line = 0;
};
// Searches from index `start` down to 1 for the first position with this
// lesson whose exercise and line match; 0 matches any exercise or line.
std::optional<FoundLine> FindLine(std::span<const LinePosition> positions, int lesson, int exercise,
                                  int line, int start);

// The four moves by one or to an end; nothing changes where there is no room.
void PriorLine(sys::CourseState& course);
void NextLine(sys::CourseState& course);
void FirstLine(sys::CourseState& course);
void LastLine(sys::CourseState& course);

// The index of the course text's lesson and exercise lines (at most 255).
inline constexpr std::size_t kMaxIndexEntries = 255;
inline constexpr std::size_t kMaxIndexEntryLength = 80;
sys::LessonIndex BuildLessonIndex(const sys::StoredText& text);

// The lesson and exercise an index entry names; an exercise of 0 counts as 1.
struct IndexTarget {
  int lesson = 0;
  int exercise = 0;
};
IndexTarget TargetOfEntry(std::string_view entry);

// One number the "Go to" dialog asks for, on row 1, 2 or 3 of its window.
struct NumberRequest {
  int row = 1;
  std::string prompt;  // the whole prompt, range included
  int low = 1;
  int high = 1;
  int initial = 1;
};

struct GoToPrompts {
  std::string lesson = "Enter the Lesson Number";
  std::string exercise = "Enter the Exercise Number";
  std::string line = "Enter the Line Number";
};

// The dialog's logic: asks for lesson, exercise and line within the ranges the
// course holds, and moves the current line to the one found. `read` answers a
// NumberRequest with the number accepted, or nothing on ESC. Returns whether
// the current line was set.
template <class Reader>
bool ChooseByNumbers(sys::CourseState& course, std::span<const LinePosition> positions,
                     const GoToPrompts& prompts, Reader&& read);

// The prompt of one number: text + " (1 to " + high + ") ".
std::string RangePrompt(const std::string& text, int high);

}  // namespace course

#include "course/navigation_impl.h"
