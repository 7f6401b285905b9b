/*
 * Turns stored student records into the numbers and text of the statistics, and opens the printed
 * exercise report. StatisticsRow takes its two averages from AverageSpeed and AverageMistakes,
 * which divide the running totals by the attempts and give 0 where no figure can be formed.
 * ListedInStatistics is a separate test, so a caller filters records before asking for rows.
 * StartExerciseReport leaves the printer open only when it returns true.
 */
#include "student/statistics.h"

#include "dos/run_time_fault.h"
#include "student/student_names.h"
#include "system/session.h"
#include "system/typing_speed.h"

namespace course {
namespace {

// Right-aligned in `width`; a longer text is kept whole.
std::string RightAligned(std::string_view text, std::size_t width) {
  std::string out;
  // The size test guards the subtraction, which is unsigned and would wrap for a longer text. "42"
  // in width 5 gets three blanks.
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

std::string Number(long value, std::size_t width) {
  return RightAligned(std::to_string(value), width);
}

// The test line the exercise report sends first: as long as the printer
// question, to see that the printer takes text at all.
constexpr std::size_t kPrinterTestWidth = 27;

}  // namespace

int AverageSpeed(const sys::StudentRecord& record) {
  if (record.attempts <= 0) return 0;
  if (record.attempts == 1) return record.lastWpm;
  // Each division drops its remainder before the next step: 2 attempts with 301 characters in 121
  // seconds give 150 and 60, then 150 * 12 / 60 = 30.
  const auto characters = platform::checkedQuotient(record.totalCharacters, record.attempts);
  const auto seconds = platform::checkedQuotient(record.totalSeconds, record.attempts);
  // The average can be 0 although time was recorded, as with 2 seconds over 3 attempts.
  if (!characters || !seconds || *seconds == 0) return 0;
  const auto scaled = platform::checkedProduct<std::int32_t>(*characters, 12);
  const auto speed = scaled ? platform::checkedQuotient(*scaled, *seconds) : std::nullopt;
  return speed ? int(sys::StoredSpeed(*speed)) : 0;
}

int AverageMistakes(const sys::StudentRecord& record) {
  if (record.attempts <= 0) return 0;
  if (record.attempts == 1) return record.lastMistakes;
  return int(platform::checkedQuotient(record.totalMistakes, record.attempts).value_or(0));
}

bool ListedInStatistics(const sys::StudentRecord& record, bool todayOnly, std::string_view today) {
  if (record.attempts <= 0) return false;
  // The dates are compared as text, so a leading blank counts: " 3-Apr-92" and "3-Apr-92" are
  // different days here.
  return !todayOnly || record.lastDate == today;
}

// The widths add up to 15 + 6 + 11 + 35 + 8 = 75. A figure or mark too long for its column is not
// cut, so it pushes the rest of the row to the right.
std::string StatisticsRow(const sys::StudentRecord& r, std::string_view completedMark) {
  std::string row;
  row += Number(r.lesson, 5);
  row += Number(r.exercise, 5);
  row += Number(r.lineInExercise, 5);
  row += Number(r.attempts, 6);
  row += ' ';
  row += RightAligned(r.lastDate, 9);
  row += ' ';
  row += Number(r.lastWpm, 7);
  row += Number(r.lastMistakes, 7);
  row += Number(r.fastestWpm, 7);
  row += Number(AverageSpeed(r), 7);
  row += Number(AverageMistakes(r), 7);
  row += r.completed ? RightAligned(completedMark, 8) : std::string(8, ' ');
  return row;
}

std::string StudentFullName(const sys::StudentHeader& header) {
  return ShownGivenName(header.givenName) + " " + std::string(sys::TrimControls(header.familyName));
}

bool StartExerciseReport(sys::Session& session) {
  if (!sys::AskForPrinter(session)) return false;
  sys::ReportPrinter& printer = session.printer;
  // The blank line goes out before any report text, so a printer that refuses output is found
  // here, closed and reported.
  printer.writeRaw(std::string(kPrinterTestWidth, ' '));
  if (!printer.writesOk()) {
    printer.close();
    session.messages.fileName = "Printer";
    session.messages.text = printer.failureDetail();
    session.messages.show();
    return false;
  }
  // Without a current line the title shows lesson 0 and exercise 0.
  const sys::ExerciseLine* line = session.course.current();
  const sys::Configuration& config = session.config;
  printer.reportTitle =
      config.prompt(sys::Prompt::TypingExerciseCourse) + session.course.name +
      config.prompt(sys::Prompt::LessonNumberLabel) + std::to_string(line ? line->lesson : 0) +
      config.prompt(sys::Prompt::ExerciseNumberLabel) + std::to_string(line ? line->exercise : 0);
  printer.PageSetup(session.calendar.dateLine);
  printer.PageHeader();
  printer.PrintLine({});
  printer.PrintLine(config.prompt(sys::Prompt::StudentLabel) +
                    StudentFullName(session.student.header));
  printer.PrintLine({});
  return true;
}

}  // namespace course
