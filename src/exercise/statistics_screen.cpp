/*
 * Enlarges the exercise window, asks whether to print and whether to list today's work only, then
 * writes one text row per listed record of the current course. One pass over the records feeds
 * both outputs, each with its own row counter that its heading routine resets. The window goes
 * back to its usual rows at the end.
 */
#include "exercise/statistics_screen.h"

#include <string>

#include "exercise/exercise_window.h"
#include "student/statistics.h"
#include "system/session.h"

namespace exercise {
namespace {

// Headings are not counted, and the counter starts at 1, so the test for a full screen is "above
// 18": the 19th row finds the counter at 19 and opens a new screen.
constexpr int kRowsPerScreen = 18;
// The printed row count starts at 1 with the details header; a page takes
// rows until it reaches this.
constexpr int kPrintedRowLimit = 50;

class StatisticsListing {
 public:
  explicit StatisticsListing(sys::Session& session) : session_(session) {}

  // Both questions come before the first screen and the details header, because the listing needs
  // the two answers.
  void run() {
    sys::Session& s = session_;
    printing_ = sys::AskForPrinter(s);
    if (printing_) {
      s.printer.reportTitle = prompt(sys::Prompt::StatisticsCourse) + s.course.name;
      s.printer.PageSetup(s.calendar.dateLine);
      s.printer.PageHeader();
      s.printer.PrintLine({});
    }
    const bool todayOnly = sys::AskYesNo(s, prompt(sys::Prompt::TodaysWorkOnly));
    s.screen.setCursorShape(platform::CursorShape::Hidden);
    startScreen();
    if (printing_) printDetailsHeader();
    listRows(todayOnly);
    // Reached after ESC as well, since ESC only leaves listRows; an opened printer is therefore
    // still closed below.
    ShowContinuePrompt(s);
    if (printing_) sys::ClosePrinter(s);
  }

 private:
  const std::string& prompt(sys::Prompt entry) const { return session_.config.prompt(entry); }

  void listRows(bool todayOnly) {
    sys::Session& s = session_;
    // Without a course the headings stand alone, and current() is not called.
    if (!s.student.hasCourse()) return;
    const std::string mark = prompt(sys::Prompt::CompletedColumn);
    const std::vector<sys::StudentRecord>& records = s.student.current().records;
    for (const sys::StudentRecord& record : records) {
      // The key is read only when one is waiting, so the listing does not stop here for input. A
      // key other than ESC is used up and the listing goes on.
      if (s.screen.keyPressed() && s.ReadKeyWithHelp() == platform::key::Esc) return;
      if (!course::ListedInStatistics(record, todayOnly, s.calendar.shortDate)) continue;
      const std::string row = course::StatisticsRow(record, mark);
      // Printing comes first, so a row is already sent when a full screen holds up its display.
      if (printing_) printRow(row);
      showRow(row);
    }
  }

  // A new screen, and a new page, only when a row is to go on it.
  void showRow(const std::string& row) {
    if (screenRows_ > kRowsPerScreen) {
      ShowContinuePrompt(session_);
      startScreen();
    }
    session_.screen.writeLine(row);
    ++screenRows_;
  }

  void printRow(const std::string& row) {
    sys::ReportPrinter& printer = session_.printer;
    // With the counter starting at 1, rows 1 to 49 fit and the 50th finds it at 50. The details
    // header sets it back to 1.
    if (printedRows_ >= kPrintedRowLimit) {
      printer.EndPage();
      printer.PageHeader();
      printDetailsHeader();
    }
    printer.PrintLine(row);
    ++printedRows_;
  }

  void startScreen() {
    platform::Screen& screen = session_.screen;
    SelectExerciseTextWindow(session_);
    screen.clearWindow();
    screen.writeLine(prompt(sys::Prompt::StatisticsGroupHeading));
    screen.writeLine(prompt(sys::Prompt::StatisticsColumnHeading));
    screen.writeLine();
    screenRows_ = 1;
  }

  void printDetailsHeader() {
    sys::Session& s = session_;
    sys::ReportPrinter& printer = s.printer;
    printer.PrintLine(prompt(sys::Prompt::DetailsFor) + course::StudentFullName(s.student.header) +
                      prompt(sys::Prompt::Produced) + s.calendar.dateLine);
    printer.PrintLine({});
    printer.PrintLine(prompt(sys::Prompt::StatisticsGroupHeading));
    printer.PrintLine(prompt(sys::Prompt::StatisticsColumnHeading));
    printedRows_ = 1;
  }

  sys::Session& session_;
  bool printing_ = false;
  // The number the next row will have on its screen or page, not the count of rows written.
  int screenRows_ = 1;
  int printedRows_ = 1;
};

}  // namespace

void ShowStatistics(sys::Session& session) {
  // Without an exercise window there is nothing to resize, so no question is asked either.
  if (!session.main.exercise) return;
  platform::WindowStack& windows = session.windows;
  sys::rows::MoveTo(windows, *session.main.exercise, sys::rows::ExerciseFull);
  ShowExerciseStatus(session);
  SelectExerciseTextWindow(session);
  session.screen.setCursorShape(platform::CursorShape::Normal);
  StatisticsListing(session).run();
  sys::rows::MoveTo(windows, *session.main.exercise, sys::rows::Exercise);
  session.screen.setCursorShape(platform::CursorShape::Hidden);
}

}  // namespace exercise
