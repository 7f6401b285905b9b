// The course file's analysis: checks the dot-command structure of a course
// text and builds its ExerciseLine table. Works on plain data; the session's
// AnalyseCourse (course/course.h) shows the messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/course_model.h"
#include "system/text_slots.h"

namespace course {

// The exercise lines of a course and the student's record block for it are
// each one block of at most 65520 bytes; a record takes 33 bytes.
inline constexpr int kMaxExerciseLines = 1985;
// Lesson, exercise and line-in-exercise numbers are single bytes.
inline constexpr int kMaxUnitNumber = 255;

// The messages of the analysis, as shipped.
namespace message {
inline constexpr std::string_view FirstLineNotDot = "First Exercise Line is not a dot command";
inline constexpr std::string_view NumberMissing =
    ".NUMBER command missing OR Incorrect number of exercises ";
inline constexpr std::string_view IncompatiblyModified =
    "Course file has been incompatibly modified";
inline constexpr std::string_view InstructionsMisplaced =
    "Instructions must only follow .EXER commands";
inline constexpr std::string_view TooManyLines = "Too many exercise lines in course";
inline constexpr std::string_view UnrecognisedCommand = "Unrecognised dot command in course";
inline constexpr std::string_view AnalysisFailed = "Course Analysis Failed";
inline constexpr std::string_view CountDiffers =
    "No of Exercise Lines stored in course file different from Analysis";
// Not a prompt of the shipped table: the byte-sized numbers would wrap.
inline constexpr std::string_view NumberTooLarge =
    "More than 255 lessons, exercises in a lesson or lines in an exercise";
}  // namespace message

// One message of the analysis; `translatable` when it is a prompt-table text.
struct AnalysisMessage {
  std::string_view text;
  bool translatable = true;
  friend bool operator==(const AnalysisMessage&, const AnalysisMessage&) = default;
};

struct AnalysisResult {
  bool ok = false;
  std::vector<AnalysisMessage> messages;  // in the order they are shown
  // The table was replaced (the checks of line 1 and the stored count passed):
  // complete after success, partly filled after a failed scan.
  bool linesReplaced = false;
  std::vector<sys::ExerciseLine> lines;
  std::int16_t declaredLineCount = 0;
};

// storedLineCount: the line count of the student's record of this course,
// 0 when the course is new to the student.
AnalysisResult AnalyseCourseText(const sys::StoredText& text, int storedLineCount);

// --- Pieces of the course language.

bool IsDotLine(std::string_view line);
// The text from column 2 up to the first blank or the end of the line.
std::string_view CommandWord(std::string_view line);
// A whole number of 16-bit range, with an optional sign; nothing else.
std::optional<int> ReadWholeNumber(std::string_view text);

struct LessonValues {
  std::uint8_t columnLimit = 79;
  std::int16_t requiredWpm = 0;
  std::int16_t requiredAccuracy = 0;
  std::int16_t repetitions = 1;
  friend bool operator==(const LessonValues&, const LessonValues&) = default;
};
// The lesson heading of the lesson line at lessonLine with its continuation
// lines joined on.
std::string JoinLessonHeading(const sys::StoredText& text, int lessonLine);
// The four values after the first "=" of a joined heading.
LessonValues ParseLessonValues(std::string_view heading);

}  // namespace course
