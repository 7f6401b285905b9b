/*
 * Sends the stored strips and the classification lines to the session's printer, doing nothing
 * while it is not open, and runs the whole report of a stored passage, on screen and on paper.
 */
#include "exercise/exercise_report.h"

#include "exercise/difference_strips.h"
#include "exercise/exercise_window.h"
#include "exercise/passage_run.h"
#include "student/statistics.h"
#include "system/session.h"

namespace exercise {

void PrintStoredStrips(sys::Session& session) {
  sys::ReportPrinter& printer = session.printer;
  if (!printer.isOpen()) return;
  for (const sys::DifferenceStrip& strip : session.passage.strips) {
    for (int row = 0; row < sys::kStripRows; ++row) printer.PrintLine(StripRowText(strip, row));
    printer.PrintLine({});
  }
}

void PrintClassification(sys::Session& session, std::span<const std::string> lines) {
  sys::ReportPrinter& printer = session.printer;
  if (!printer.isOpen()) return;
  for (const std::string& line : lines) printer.PrintLine(line);
}

void DisplayPassageReport(sys::Session& session) {
  if (!session.passage.stored || !session.main.exercise) return;
  SelectExerciseTextWindow(session);
  course::StartExerciseReport(session);
  // This prints the strips too once they have been viewed, so the report must be started before it
  // and the printer closed only at the end.
  ShowDifferenceStrips(session);
  ShowClassification(session);
  sys::ClosePrinter(session);
}

}  // namespace exercise
