// The loaded course: its name, the ExerciseLine table built by the analysis,
// the current line and its values, and the lesson index. The course text
// itself sits in slot 1 of the text file store (system/text_slots.h). The
// course room (course/course.h) fills and changes all of it; the others move
// the current line with course::GoToLine. It lives in the system library only
// because the session holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sys {

// The kind of one typing unit, with the values the course code gives them.
enum ExerciseKind : std::uint8_t {
  KindContinuous = 0,
  KindLines = 1,
  KindPlainLines = 2,
  KindProof = 3,
};

// One typing unit of the course. Line numbers are course-file lines (1-based).
struct ExerciseLine {
  std::uint8_t lesson = 0;  // count of lesson lines up to here
  std::uint8_t columnLimit = 79;  // lesson value 1
  std::int16_t lessonLine = 0;  // file line of the lesson line
  std::int16_t requiredWpm = 0;  // lesson value 2; 0: not applied
  std::int16_t repetitions = 1;  // lesson value 4
  std::int16_t requiredAccuracy = 0;  // lesson value 3, percent; 0: not applied
  std::uint8_t exercise = 0;  // count of exercise lines since the lesson line
  std::int16_t instructionsLine =
      0;  // file line after the exercise's instructions command; 0: none
  std::int16_t exerLine = 0;  // file line of the exercise line
  std::uint8_t lineInExercise = 0;  // number of this unit within its exercise, from 1
  std::int16_t textLine = 0;  // file line where the unit's text begins
  ExerciseKind kind = KindLines;

  friend bool operator==(const ExerciseLine&, const ExerciseLine&) = default;
};

// The values of the current line, refreshed by SelectCurrentLine.
struct CurrentView {
  std::int16_t lesson = 0;
  std::int16_t exercise = 0;
  std::int16_t line = 0;
  std::int16_t attempts = 0;
  std::int16_t requiredWpm = 0;
  std::int16_t requiredAccuracy = 0;
  std::int16_t repetitions = 1;
};

// The headings of the course's lessons and exercises, as the index lists them.
struct LessonIndex {
  std::vector<std::string> entries;  // each at most 80 characters
  int longest = 0;  // full length of the longest entry before cutting
};

// Where the instruction text stood in the window it was last drawn in:
// the file lines of the range and of the first and last text rows.
struct InstructionPosition {
  int first = 0;  // 0: the exercise has no instructions
  int last = 0;
  int top = 0;
  int shown = 0;
};

// Where the instructions window stands and whether it shows the last
// instruction line; the instructions (course/course.h) keep it up to date.
struct InstructionsWindow {
  bool atEnd = false;  // the last instruction line is in view
  bool atTop = true;  // rows 2 to 12; false while moved to 5 to 12, below the menu bar
};

struct CourseState {
  std::string name;  // the course file's name without extension, up to 8
  bool textOpen = false;  // the course text is in its store slot
  std::int16_t lineCount = 0;  // number of exercise lines after a successful analysis
  std::vector<ExerciseLine> lines;  // lines[i - 1] is exercise line i
  std::uint16_t currentLine = 1;  // 1-based, always within the course's lines
  CurrentView view;
  LessonIndex lessonIndex;
  InstructionPosition instructions;
  InstructionsWindow instructionsWindow;

  const ExerciseLine* current() const {
    return currentLine >= 1 && currentLine <= lines.size() && currentLine <= lineCount
               ? &lines[currentLine - 1]
               : nullptr;
  }
};

}  // namespace sys
