// The report printer shared by the statistics and the printed error report
// of a passage: it asks whether to print, opens the printer "LPT1" (or the
// destination the command line names), prints page headers with the date and
// page number and breaks pages by counting lines. A report is printed while
// the printer is open: isOpen() says whether a report has it open.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "dos/printer.h"

namespace sys {

class Session;

// The page as PageSetup sets it.
struct PageLayout {
  int length = 66;  // lines per page
  int width = 80;  // of the page-number line; the title is centred in it
  int topMargin = 1;  // PageHeader first writes topMargin - 1 empty lines
  int bottomMargin = 3;  // a page ends when the line count reaches length - bottomMargin
  int leftMargin = 1;  // PrintLine indents by leftMargin - 1 blanks
  int rightMargin = 80;  // PrintLine prints at most rightMargin - leftMargin + 1 characters
};

class ReportPrinter {
 public:
  // Where to look for the spooler and whether the locale is UTF-8; the
  // process's own unless a test sets them.
  void setEnvironment(platform::PrinterPort::Environment environment) {
    port_.setEnvironment(std::move(environment));
  }

  // Where "LPT1" goes: the spooler unless the command line named another.
  platform::PrinterDestination destination;

  // True while a report has the printer open.
  bool isOpen() const { return port_.isOpen(); }
  // Opens the destination as device "LPT1"; LPT1.TXT goes in studentFolder.
  // False with a pending I/O code when it cannot be opened.
  bool open(const std::string& studentFolder);
  // The destination's name in messages.
  const std::string& name() const { return port_.name(); }
  // Where a finished report went, for the notice after it: "Sent to the
  // printer", "Printed to LPT1.TXT in the student folder", ...
  std::string whereSent() const;
  // Sends one line outside the pages (the check that the printer takes text).
  void writeRaw(std::string_view text);
  bool writesOk() const { return port_.writesOk(); }
  // What a failed spooler or command said about its failure; "" if nothing.
  const std::string& failureDetail() const { return port_.failureDetail(); }
  // Ends a started page, so that a report always fills whole pages, and
  // closes the output. False with the failure's code pending.
  bool close();

  // --- The pages of a report. Text is code page 437.
  // Resets the layout, page number and line count; the date line heads every page.
  void PageSetup(std::string dateLine);
  void PageHeader();
  // One line, cut to the margins; a full page is ended and the next begun.
  void PrintLine(std::string_view text);
  // Fills the page with empty lines to its length.
  void EndPage();

  std::string device;  // "LPT1" once printing started
  std::string reportTitle;  // string[255], centred under the page-number line
  PageLayout page;
  int pageNumber = 0;
  int lineCount = 0;  // lines counted on the current page

 private:
  void emit(std::string_view text);

  platform::PrinterPort port_;
  std::string dateLine_;
  // Lines actually sent on the current page. The header counts two lines
  // more than it writes, so filling the page goes by what was written.
  int linesSent_ = 0;
};

// Writes the question at the cursor of the current text window, reads a
// key, echoes its character and ends the line; true for Y or y.
bool AskYesNo(Session& session, std::string_view question);

// Asks whether to print and whether the printer is ready, each answer
// echoed in the current text window; on two Y answers opens the printer.
// A destination that cannot be opened is reported with its name. True when
// printing is to happen.
bool AskForPrinter(Session& session);

// Closes the printer when a report opened it and says where the report went,
// or reports a failure with the destination's name and what a failed spooler
// or command said.
void ClosePrinter(Session& session);

}  // namespace sys
