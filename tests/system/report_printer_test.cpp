/*
 * Prints reports into files and compares the lines, then answers the questions that decide whether
 * a report is printed. A report is made by open, PageSetup, PageHeader, any number of PrintLine
 * calls and close, and the file is read only after close, which fills the last page to 66 lines.
 * PrintLine starts new pages by itself. AskForPrinter opens the session's printer only after two
 * yes answers, and reports a failed opening in the message window.
 */
#include "system/report_printer.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "support/headless_session.h"
#include "system/session.h"
#include "terminal/headless.h"

namespace sys {
namespace {

using Kind = platform::PrinterDestination::Kind;

constexpr const char* kDate = "Tuesday December 22, 2026";

using testsupport::TempFolder;

class ReportPrinterTest : public ::testing::Test {
 protected:
  ReportPrinterTest() {
    // The pending codes are global, so they are cleared on the way in and again in the destructor,
    // to keep one test's failure out of the next.
    platform::dos::pending() = {};
    printer.setEnvironment({"", false});
    printer.destination = {Kind::File, out()};
  }
  ~ReportPrinterTest() override { platform::dos::pending() = {}; }
  std::string out() const { return folder.path() + "report.txt"; }

  // Members are destroyed in reverse order, so the printer is gone before the folder that holds
  // its file.
  TempFolder folder;
  ReportPrinter printer;
};

TEST_F(ReportPrinterTest, PageHeaderHasTheDatePageNumberAndCentredTitle) {
  ASSERT_TRUE(printer.open(folder.path()));
  EXPECT_EQ(printer.device, "LPT1");
  printer.reportTitle = "FINGERLY STATISTICS: Course KEYS";  // 32 characters
  printer.PageSetup(kDate);
  printer.PageHeader();
  EXPECT_EQ(printer.pageNumber, 1);
  // The header writes 6 lines, the last one blank, but leaves the count at 8. Text lines bring it
  // up to 63, which gives 63 - 8 = 55 of them on a page.
  EXPECT_EQ(printer.lineCount, 8);
  ASSERT_TRUE(printer.close());

  std::vector<std::string> lines = testsupport::ReadLines(out());
  ASSERT_EQ(lines.size(), 66u);
  // The date has 25 characters and "Page 1" has 6, so 49 blanks put the number at the right edge
  // of 80 columns.
  std::string numberLine = std::string(kDate) + std::string(80 - 25 - 6, ' ') + "Page 1";
  EXPECT_EQ(lines[0], numberLine);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  // The indent is half of what the title leaves of 80 columns: (80 - 32) / 2 = 24.
  EXPECT_EQ(lines[3], std::string(24, ' ') + "FINGERLY STATISTICS: Course KEYS");
  EXPECT_EQ(lines[4], std::string(24, ' ') + std::string(32, '-'));
  for (std::size_t i = 5; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
}

TEST_F(ReportPrinterTest, TitlesAndPageNumbersAtTheirLimits) {
  struct Case {
    std::string title;
    int pageBefore;
    std::string titleLine, pageText;
  };
  const std::string wide(81, 'W');
  // An odd remainder is rounded down: 3 characters leave 77, so the indent is 38. An empty title
  // still gets its 40 blanks, and one of 81 characters gets no indent and is printed whole.
  const Case cases[] = {
      {"", 0, std::string(40, ' '), "Page 1"},
      {"AB", 9, std::string(39, ' ') + "AB", "Page 10"},
      {"ABC", 0, std::string(38, ' ') + "ABC", "Page 1"},
      {wide, 123456788, wide, "Page 12345"},  // the number is cut to 10 characters
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    name << folder.path() << "t" << c.pageBefore << "-" << c.title.size() << ".txt";
    printer.destination = {Kind::File, name.str()};
    ASSERT_TRUE(printer.open(folder.path()));
    printer.reportTitle = c.title;
    printer.PageSetup(kDate);
    // PageHeader adds one before it prints, so 9 here gives "Page 10". The number is set after
    // PageSetup and directly before the header that uses it.
    printer.pageNumber = c.pageBefore;
    printer.PageHeader();
    printer.close();
    std::vector<std::string> lines = testsupport::ReadLines(name.str());
    ASSERT_EQ(lines.size(), 66u) << c.title;
    EXPECT_EQ(lines[0].size(), 80u) << c.title;
    EXPECT_TRUE(lines[0].ends_with(c.pageText)) << lines[0];
    EXPECT_EQ(lines[3], c.titleLine);
    const std::size_t indent = c.titleLine.size() - c.title.size();
    EXPECT_EQ(lines[4], std::string(indent, ' ') + std::string(c.title.size(), '-'));
  }
}

// A long report: 55 text lines fit under each header (the count reaches 63),
// every page is 66 lines, and the last page is filled too.
TEST_F(ReportPrinterTest, LinesBreakIntoPagesOf66) {
  ASSERT_TRUE(printer.open(folder.path()));
  printer.reportTitle = "T";
  printer.PageSetup(kDate);
  printer.PageHeader();
  // 120 lines fill two pages of 55 and leave 10 for the third. The headers of pages 2 and 3 come
  // from PrintLine.
  for (int i = 1; i <= 120; ++i) printer.PrintLine("line " + std::to_string(i));
  EXPECT_EQ(printer.pageNumber, 3);
  ASSERT_TRUE(printer.close());

  std::vector<std::string> lines = testsupport::ReadLines(out());
  ASSERT_EQ(lines.size(), 3u * 66u);
  int expected = 1;
  for (int page = 0; page < 3; ++page) {
    const std::size_t top = std::size_t(page) * 66;
    EXPECT_TRUE(lines[top].starts_with(kDate));
    EXPECT_TRUE(lines[top].ends_with("Page " + std::to_string(page + 1)));
    int onPage = 0;
    // Text starts 6 lines below the top of a page. The loop stops at the first line that is not
    // text, so onPage counts an unbroken run and expected carries the numbering across pages.
    for (std::size_t i = top + 6; i < top + 66 && lines[i].starts_with("line "); ++i, ++onPage)
      EXPECT_EQ(lines[i], "line " + std::to_string(expected++));
    EXPECT_EQ(onPage, page < 2 ? 55 : 10) << page;
  }
}

TEST_F(ReportPrinterTest, PrintLineKeepsToTheMargins) {
  ASSERT_TRUE(printer.open(folder.path()));
  printer.PageSetup(kDate);
  // Both margins are column numbers and both are included. Columns 1 to 80 take 80 of the 90
  // characters; a left margin of 3 gives 2 blanks and room for 78; columns 1 to 10 take 10. What
  // does not fit is dropped and not carried to another line.
  const std::string longText = std::string(70, 'a') + std::string(20, 'b');
  printer.PrintLine(longText);
  printer.page.leftMargin = 3;
  printer.PrintLine(longText);
  printer.page.leftMargin = 1;
  printer.page.rightMargin = 10;
  printer.PrintLine(longText);
  ASSERT_TRUE(printer.close());
  std::vector<std::string> lines = testsupport::ReadLines(out());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], longText.substr(0, 80));
  EXPECT_EQ(lines[1], "  " + longText.substr(0, 78));
  EXPECT_EQ(lines[2], longText.substr(0, 10));
}

// --- The questions.

class AskForPrinterTest : public testsupport::SessionTest {
 protected:
  AskForPrinterTest() {
    session.printer.setEnvironment({"", false});
    session.printer.destination = {Kind::File, printed()};
    // The questions are written from the top of this window, which is why the tests look for them
    // on rows 14 and 15.
    screen.setWindow({2, 14, 79, 24});
  }

  std::string printed() const { return session.dirs.student + "printed.txt"; }
  std::string row(int r) {
    // The backend knows only what has been presented, so the screen is brought up to date before
    // the row is read.
    screen.present();
    std::string text = backend.rowText(r, 2, 79);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  bool printerTouched() const { return std::filesystem::exists(printed()); }
};

TEST_F(AskForPrinterTest, OnlyTwoYesAnswersOpenThePrinter) {
  struct Case {
    std::string keys;
    bool printing;
    std::string firstRow, secondRow;
  };
  const std::string ask = "Do you want to sent output to Printer(Y/N)? ";
  const std::string ready = "Is the Printer Ready(Y/N)? ";
  // Upper and lower case both count, and an answer other than Y or y is a no. After a no to the
  // first question the second is not asked.
  const Case cases[] = {
      {"N", false, ask + "N", ""},           {"n", false, ask + "n", ""},
      {"Yn", false, ask + "Y", ready + "n"}, {"x", false, ask + "x", ""},
      {"yY", true, ask + "y", ready + "Y"},  {"YY", true, ask + "Y", ready + "Y"},
  };
  for (const Case& c : cases) {
    type(c.keys);
    EXPECT_EQ(AskForPrinter(session), c.printing) << c.keys;
    EXPECT_EQ(session.printer.isOpen(), c.printing) << c.keys;
    EXPECT_EQ(printerTouched(), c.printing) << c.keys;
    EXPECT_EQ(row(14), c.firstRow);
    // After the round "Yn" this row held the second question, so finding it empty in the next
    // round shows that the window is cleared before asking.
    EXPECT_EQ(row(15), c.secondRow);
    // Closing and deleting the file lets the next round's existence check start from nothing.
    session.printer.close();
    std::filesystem::remove(printed());
  }
}

TEST_F(AskForPrinterTest, ADestinationThatCannotOpenIsReportedByName) {
  const std::string name = session.dirs.student + "gone/printed.txt";
  session.printer.destination = {Kind::File, name};
  type("YY");
  // The message window waits for its key: the screen is read then.
  std::string shown;
  // Each key overwrites shown, so after the call it holds the screen as it was before the last
  // key, the one that closes the message.
  beforeEachKey([&] { shown = shownText(); });
  type({platform::key::Return});
  EXPECT_FALSE(AskForPrinter(session));
  EXPECT_FALSE(session.printer.isOpen());
  EXPECT_NE(shown.find("File " + name), std::string::npos) << shown;
  EXPECT_NE(shown.find("File not found"), std::string::npos) << shown;
  // The failed opening has been reported by the window, so its code must not be left for a later
  // message to show again.
  EXPECT_EQ(platform::dos::pending().ioResult, 0);
}

}  // namespace
}  // namespace sys
