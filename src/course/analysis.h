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
#include "system/prompts.h"
#include "system/student_model.h"
#include "system/text_slots.h"

namespace course {

// A course has at most sys::kMaxCourseLines exercise lines (the student's
// record block for it must fit one block). Lesson, exercise and
// line-in-exercise numbers are single bytes.
inline constexpr int kMaxUnitNumber = 255;

// One message of the analysis: a prompt-table entry (shown as translated), or
// a fixed text that is no entry of the table.
struct AnalysisMessage {
  std::string_view text;  // as shipped
  std::optional<sys::Prompt> prompt;  // the entry, when it is one
  friend bool operator==(const AnalysisMessage&, const AnalysisMessage&) = default;
};

constexpr AnalysisMessage PromptMessage(sys::Prompt entry) {
  return {sys::ShippedText(entry), entry};
}

// The messages of the analysis.
namespace message {
inline constexpr AnalysisMessage FirstLineNotDot =
    PromptMessage(sys::Prompt::FirstLineNotDotCommand);
inline constexpr AnalysisMessage NumberMissing = PromptMessage(sys::Prompt::NumberCommandMissing);
inline constexpr AnalysisMessage IncompatiblyModified =
    PromptMessage(sys::Prompt::CourseIncompatiblyModified);
inline constexpr AnalysisMessage InstructionsMisplaced =
    PromptMessage(sys::Prompt::InstructionsOnlyAfterExer);
inline constexpr AnalysisMessage TooManyLines = PromptMessage(sys::Prompt::TooManyExerciseLines);
inline constexpr AnalysisMessage UnrecognisedCommand =
    PromptMessage(sys::Prompt::UnrecognisedDotCommand);
inline constexpr AnalysisMessage AnalysisFailed = PromptMessage(sys::Prompt::CourseAnalysisFailed);
inline constexpr AnalysisMessage CountDiffers = PromptMessage(sys::Prompt::StoredLineCountDiffers);
// Not a prompt of the shipped table: the byte-sized numbers would wrap.
inline constexpr AnalysisMessage NumberTooLarge{
    "More than 255 lessons, exercises in a lesson or lines in an exercise", std::nullopt};
// Not a prompt either: the table's file line numbers are 16-bit.
inline constexpr AnalysisMessage LineNumberTooLarge{
    "Exercise line past line 32767 of the course file", std::nullopt};
}  // namespace message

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

// --- Passages a run can be judged on.

// The word analysis compares at most 9360 words of two texts (exercise/
// word_analysis.h): a passage typed in full, or corrected, is judged only up
// to half of that.
inline constexpr int kMostAnalysedWords = 9360;
inline constexpr int kMostJudgedPassageWords = kMostAnalysedWords / 2;

// The words of a passage as the word analysis counts them.
int PassageWordCount(std::string_view text);

// A passage of the course no run of which could be judged: the course line
// it begins on and the words that count against the limit (the passage's,
// or for a proof-reading passage beside a copy too long, both together).
struct PassageTooLong {
  int line = 0;
  int words = 0;
  int limit = 0;
  friend bool operator==(const PassageTooLong&, const PassageTooLong&) = default;
};
std::vector<PassageTooLong> PassagesTooLongToJudge(const sys::StoredText& text,
                                                   const std::vector<sys::ExerciseLine>& lines);
// What a command that writes a course says of one: "Passage at line 7 has
// 4700 words: over 4680 a run cannot be judged".
std::string PassageTooLongNotice(const PassageTooLong& passage);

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
