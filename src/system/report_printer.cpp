#include "system/report_printer.h"

#include <algorithm>

#include "system/session.h"
#include "widgets/shortened_path.h"

namespace sys {

bool ReportPrinter::open(const std::string& studentFolder) {
  device = "LPT1";
  return port_.open(destination, studentFolder);
}

void ReportPrinter::writeRaw(std::string_view text) {
  port_.write(text);
  port_.write("\n");
}

std::string ReportPrinter::whereSent() const {
  using Went = platform::PrinterPort::Went;
  switch (port_.went()) {
    case Went::Spooler: return "Sent to the printer";
    case Went::Lpt1Txt: return "Printed to LPT1.TXT in the student folder";
    case Went::File: {
      constexpr std::string_view kStart = "Printed to ";
      return std::string(kStart) +
             platform::shortenedPath(destination.target, MessageWindow::kLineWidth - kStart.size());
    }
    case Went::Command: return "Sent to the command " + destination.target;
  }
  return {};
}

bool ReportPrinter::close() {
  if (!isOpen()) return true;
  if (linesSent_ > 0) EndPage();
  return port_.close();
}

// Prints nothing. Margins of a report's own must be set after this call, which puts the default
// layout back.
void ReportPrinter::PageSetup(std::string dateLine) {
  page = PageLayout{};
  pageNumber = 0;
  lineCount = 0;
  linesSent_ = 0;
  dateLine_ = std::move(dateLine);
}

void ReportPrinter::emit(std::string_view text) {
  port_.write(text);
  port_.write("\n");
  ++linesSent_;
}

void ReportPrinter::PageHeader() {
  ++pageNumber;
  for (int i = 1; i < page.topMargin; ++i) emit({});

  const std::size_t width = std::size_t(std::max(page.width, 1));
  std::string numberLine(width, ' ');
  std::string pageText = ("Page " + std::to_string(pageNumber)).substr(0, 10);
  numberLine.replace(0, std::min(dateLine_.size(), width), dateLine_.substr(0, width));
  // Right-aligned over the date line: "Page 12" has 7 characters and starts at offset 73 of 80.
  // The test keeps the unsigned subtraction from wrapping.
  if (pageText.size() <= width)
    numberLine.replace(width - pageText.size(), pageText.size(), pageText);
  emit(numberLine);
  emit({});
  emit({});

  const std::size_t indent = reportTitle.size() < width ? (width - reportTitle.size()) / 2 : 0;
  emit(std::string(indent, ' ') + reportTitle);
  emit(std::string(indent, ' ') + std::string(reportTitle.size(), '-'));
  emit({});
  lineCount = page.topMargin + 7;
}

void ReportPrinter::PrintLine(std::string_view text) {
  const int indent = std::max(page.leftMargin - 1, 0);
  const std::size_t room = std::size_t(std::max(page.rightMargin - page.leftMargin + 1, 0));
  emit(std::string(std::size_t(indent), ' ') + std::string(text.substr(0, room)));
  ++lineCount;
  // With the default layout the header leaves lineCount at 8, so the 55th text line reaches 63 and
  // ends the page. By then 6 + 55 = 61 lines were sent, and EndPage() adds 5.
  if (lineCount >= page.length - page.bottomMargin) {
    EndPage();
    PageHeader();
  }
}

void ReportPrinter::EndPage() {
  while (linesSent_ < page.length) emit({});
  linesSent_ = 0;
  lineCount = 0;
}

bool AskYesNo(Session& session, std::string_view question) {
  platform::Screen& screen = session.screen;
  screen.write(question);
  const platform::KeyWord key = session.ReadKeyWithHelp();
  // The low byte is the character; codes below 32 are not echoed.
  const auto ch = std::uint8_t(key & 0xFF);
  if (ch >= 32) screen.write(std::string(1, char(ch)));
  screen.writeLine();
  return ch == 'Y' || ch == 'y';
}

bool AskForPrinter(Session& session) {
  session.screen.clearWindow();
  if (!AskYesNo(session, session.config.prompt(sys::Prompt::SendToPrinter))) return false;
  if (!AskYesNo(session, session.config.prompt(sys::Prompt::PrinterReady))) return false;
  ReportPrinter& printer = session.printer;
  if (!printer.open(session.dirs.student)) {
    session.messages.fileName = printer.name();
    session.messages.show();
    return false;
  }
  return true;
}

void ClosePrinter(Session& session) {
  ReportPrinter& printer = session.printer;
  if (!printer.isOpen()) return;
  const std::string name = printer.name();
  if (!printer.close()) {
    session.messages.fileName = name;
    session.messages.text = printer.failureDetail();
  } else {
    // The student is told where the report went: a file in the student
    // folder is easily looked for at the spooler.
    session.messages.text = printer.whereSent();
    session.messages.isError = false;
    session.messages.offersExit = false;
  }
  session.messages.show();
}

}  // namespace sys
