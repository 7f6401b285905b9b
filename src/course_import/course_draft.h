// A course being made from outside text: lessons of exercises, each a drill
// or a continuous passage with its instructions, already in code page 437.
// Written out as course text in as many parts as the course limits ask for,
// each part checked by the course analysis itself.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "course/analysis.h"
#include "system/course_model.h"
#include "system/student_model.h"
#include "system/text_store.h"

namespace course_import {

// Widths of what the tutor shows: a drill line in the exercise window, a
// passage line in the "Text to Type" window and the editor, an instruction
// line in the instructions window, and a heading in the lesson index.
inline constexpr std::size_t kDrillWidth = 78;
inline constexpr std::size_t kPassageWidth = 70;
inline constexpr std::size_t kInstructionWidth = 78;
inline constexpr std::size_t kHeadingWidth = 60;
// A passage's words, so that the source and a typed text with up to 50 words
// more (typing may run 100 characters past the source) stay within what the
// word analysis judges.
inline constexpr int kMaxPassageWords = (course::kMostAnalysedWords - 50) / 2;
// Lines of one drill exercise (line numbers in an exercise are single bytes).
inline constexpr std::size_t kMaxDrillLines = 255;

// The lesson values every lesson of a made course gets.
struct Requirements {
  int wpm = 20;
  int accuracy = 90;
  int repetitions = 2;
};

struct DraftExercise {
  std::string heading;
  std::vector<std::string> instructions;
  sys::ExerciseKind kind = sys::KindLines;  // KindLines or KindContinuous
  std::vector<std::string> lines;  // the drill lines, or the passage's lines
  friend bool operator==(const DraftExercise&, const DraftExercise&) = default;
};
// The exercise lines it counts for in the course's .NUMBER line: a passage
// is one, a drill each of its lines.
int UnitsOf(const DraftExercise& ex);

struct DraftLesson {
  std::string title;
  std::vector<DraftExercise> exercises;
  friend bool operator==(const DraftLesson&, const DraftLesson&) = default;
};

// --- Shaping lines.

// A line cut into lines of at most `width` characters at blanks, each word
// kept whole unless it is longer than a line by itself; the blanks at a cut
// go. A line that fits is kept as it is.
std::vector<std::string> WrapLine(std::string_view line, std::size_t width);
// A paragraph's lines within `width`: kept as they are when each fits, else
// its words flowed anew into lines of that width (and `flowed` set).
std::vector<std::string> FlowParagraph(const std::vector<std::string>& lines, std::size_t width,
                                       bool* flowed = nullptr);
// A line that would read as a dot command gets a blank before it.
std::string KeptOffDotCommands(std::string line);
// A line as course lines: wrapped to `width` and kept off the dot commands
// (a piece that gets a blank before it is cut one shorter); offDot counts
// the pieces that got one.
std::vector<std::string> CourseLines(std::string_view line, std::size_t width, int& offDot);
// A heading as a lesson or exercise line can hold it: no "=" (which starts
// the lesson values), no final "\" (which joins the next line), at most
// kHeadingWidth characters, cut at a blank where there is one.
std::string HeadingText(std::string_view text);
// A lesson title with " (continued)" after it, within kHeadingWidth.
std::string ContinuedTitle(std::string_view title);
// A passage cut into passages of at most maxWords words, at line ends.
std::vector<std::vector<std::string>> SplitPassage(const std::vector<std::string>& lines,
                                                   int maxWords = kMaxPassageWords);

// --- Course text.

// The course text of the lessons: the NUMBER line, then each lesson with its
// values and each exercise with its instructions and text, lines ended by
// CR LF.
std::string CourseText(std::span<const DraftLesson> lessons, const Requirements& requirements);

// Limits of one course: the text store's 65520 bytes, the exercise lines a
// student file's record block holds, and the lesson index's entries (every
// lesson and exercise has one, so that each can be reached from it).
struct CourseLimits {
  std::size_t bytes = sys::kMaxTextFileSize;
  int exerciseLines = sys::kMaxCourseLines;
  int indexEntries = 255;
};

struct CoursePart {
  std::vector<DraftLesson> lessons;
  int firstLesson = 0;  // the lessons of the whole series it holds, from 1
  int lastLesson = 0;
  std::string text;
};

struct PartsOutcome {
  std::vector<CoursePart> parts;
  // Nothing could be made: an exercise on its own is larger than a course.
  std::string failure;
};

// The lessons in parts, each within the limits: split at lesson boundaries,
// and a lesson that is larger than a course on its own at exercise
// boundaries, its next piece starting the next part with its title
// "(continued)".
PartsOutcome SplitIntoParts(const std::vector<DraftLesson>& lessons,
                            const Requirements& requirements, const CourseLimits& limits = {});

// What a part of course text must pass: the course analysis, every line
// within what the text store reads, every passage within the word analysis.
// The first fault, or nothing.
std::optional<std::string> CheckCourseText(const std::string& text);

}  // namespace course_import
