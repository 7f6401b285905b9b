/*
 * Tests the typing statistics at two levels: the functions that average, format and select a
 * single record, and the whole screen as run by exercise::ShowStatistics. A screen test fills the
 * session's records, queues answers and keys, then lets the screen run to its end. When the queue
 * is empty, the fixture's callback stores the screen in prompts and returns a neutral key, so the
 * size of prompts tells how many waits were reached beyond the script. Reports sent to a file land
 * in the student folder and are read back from there.
 */
#include "exercise/statistics_screen.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drill_fixture.h"
#include "student/statistics.h"

namespace {

namespace key = platform::key;
using Kind = platform::PrinterDestination::Kind;

// Both header lines are compared whole, on the screen and on paper, so a column shifted in either
// place fails a test.
constexpr const char* kHeaderLast =
    "                                    Last attempt     Averages all attempts";
constexpr const char* kHeaderColumns =
    "  Lssn Exer Line Attpts  Date       WPM   Mstk   Peak    WPM   Mstk  Comptd";

// The figures of the last run are fixed at 30 WPM, 1 mistake and a peak of 45, so these columns
// are the same in all expected rows; attempts and totals steer the averages. The casts narrow
// silently: a line above 255 would wrap round.
sys::StudentRecord Attempted(int line, int attempts, std::int32_t seconds, std::int16_t characters,
                             std::int16_t mistakes, std::string date) {
  sys::StudentRecord r;
  r.lesson = 2;
  r.exercise = 3;
  r.lineInExercise = std::uint8_t(line);
  r.attempts = std::int16_t(attempts);
  r.lastDate = std::move(date);
  r.lastSeconds = 40;
  r.lastWpm = 30;
  r.fastestWpm = 45;
  r.lastMistakes = 1;
  r.totalSeconds = seconds;
  r.totalCharacters = characters;
  r.totalMistakes = mistakes;
  return r;
}

// The speed counts five characters as a word. For three runs, 90 / 3 is 30 seconds and 300 / 3 is
// 100 characters, or 20 words; 20 words in half a minute make 40 WPM.
TEST(StatisticsRowTest, FiguresOfTheLastRunAndTheAverages) {
  struct Case {
    const char* what;
    sys::StudentRecord record;
    int speed, mistakes;
    std::string row;
  };
  // Same figures as the first case, so the two rows differ in the last six columns alone.
  sys::StudentRecord completed = Attempted(1, 3, 90, 300, 3, " 3-Apr-92");
  completed.completed = true;
  // Two attempts in 1 second average 0 whole seconds; the speed must then be 0, not a division by
  // zero. Four attempts with 100 seconds, 403 characters and 7 mistakes average 25, 100 and 1,
  // which gives 48 WPM.
  const Case cases[] = {
      // 30, 20 and 40 seconds, 100 characters and 2, 0 and 1 mistakes each run.
      {"three runs", Attempted(1, 3, 90, 300, 3, " 3-Apr-92"), 40, 1,
       "    2    3    1     3  3-Apr-92      30      1     45     40      1        "},
      {"completed", completed, 40, 1,
       "    2    3    1     3  3-Apr-92      30      1     45     40      1  Comptd"},
      {"no whole second on average", Attempted(2, 2, 1, 50, 0, "12-Dec-26"), 0, 0,
       "    2    3    2     2 12-Dec-26      30      1     45      0      0        "},
      {"averages round down", Attempted(3, 4, 100, 403, 7, "12-Dec-26"), 48, 1,
       "    2    3    3     4 12-Dec-26      30      1     45     48      1        "},
      // One run: the averages are its own figures, whatever the totals say
      // (a passage's totals count the source, its speed the typed text).
      {"one run", Attempted(5, 1, 40, 140, 3, "12-Dec-26"), 30, 1,
       "    2    3    5     1 12-Dec-26      30      1     45     30      1        "},
      // 1200 WPM on average: capped at 255 as the stored speeds are.
      {"a speed past a byte", Attempted(6, 3, 3, 300, 0, "12-Dec-26"), 255, 0,
       "    2    3    6     3 12-Dec-26      30      1     45    255      0        "},
      {"never attempted", Attempted(4, 0, 0, 0, 0, ""), 0, 0,
       "    2    3    4     0                30      1     45      0      0        "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(course::AverageSpeed(c.record), c.speed) << c.what;
    EXPECT_EQ(course::AverageMistakes(c.record), c.mistakes) << c.what;
    const std::string row = course::StatisticsRow(c.record, "Comptd");
    // The row stays 75 wide without the completed mark, its end filled with blanks. IsRow below
    // relies on this width to recognise printed rows.
    EXPECT_EQ(row.size(), 75u) << c.what;
    EXPECT_EQ(row, c.row) << c.what;
  }
}

// At least one attempt is needed, so 0 and -1 are left out even when no day is asked for. With
// todayOnly the stored date must also equal the given day, which an empty date does not.
TEST(StatisticsRowTest, WhichLinesAreListed) {
  struct Case {
    int attempts;
    const char* date;
    bool todayOnly, listed;
  };
  const Case cases[] = {
      {0, "22-Dec-26", false, false}, {-1, "22-Dec-26", false, false},
      {1, "21-Dec-26", false, true},  {1, "21-Dec-26", true, false},
      {5, "22-Dec-26", true, true},   {1, "", true, false},
  };
  for (const Case& c : cases) {
    sys::StudentRecord r = Attempted(1, c.attempts, 10, 10, 0, c.date);
    EXPECT_EQ(course::ListedInStatistics(r, c.todayOnly, "22-Dec-26"), c.listed)
        << c.attempts << " " << c.date << " " << c.todayOnly;
  }
}

// True when a row of the screen kept at a prompt holds the text.
bool Shows(const std::vector<std::string>& rows, const std::string& text) {
  // Rows are searched one at a time, so a text that wraps onto the next row is not found.
  for (const std::string& row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

class StatisticsScreenTest : public testsupport::DrillFixture {
 protected:
  StatisticsScreenTest() {
    folder = session.dirs.student;
    session.printer.setEnvironment({"", false});
    // The default destination is a file, so a test can tell from its existence whether anything
    // was printed.
    session.printer.destination = {Kind::File, printed()};
    session.student.header.givenName = "Ann";
    session.student.header.familyName = "LEE";
    // The long form heads the printed pages. The short form has the same layout as lastDate in the
    // records and is the day that the today question selects.
    session.calendar.dateLine = "Tuesday December 22, 2026";
    session.calendar.shortDate = "22-Dec-26";
    // Every wait keeps the screen as the student saw it and gets a key that
    // answers no question and continues every prompt.
    backend.onScriptEnd([this] {
      // The rows are read from the backend, so the screen is presented first; otherwise they could
      // lag behind what has been drawn.
      screen.present();
      std::vector<std::string> rows;
      // Screen rows count from 1 but the vector from 0: screen row 4 is found at index 3.
      for (int r = 1; r <= 25; ++r) rows.push_back(trimmed(backend.rowText(r, 2, 79)));
      prompts.push_back(rows);
      return platform::InputEvent::ofKey(platform::charKey('x'));
    });
  }
  static std::string trimmed(std::string text) {
    // For a text of blanks alone the search returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::string printed() const { return folder + "printed.txt"; }
  std::vector<sys::StudentRecord>& records() { return session.student.current().records; }

  // The listed rows of a screen kept at a prompt: the inside from row 6 on
  // (rows 3 and 4 hold the headers). Prompts keep columns 2 to 79 only.
  std::vector<std::string> listed(std::size_t prompt) const {
    // Blank rows are skipped, so a partly filled screen gives just its rows, and a gap between
    // rows would go unnoticed. A prompt that was not reached makes at() throw.
    std::vector<std::string> rows;
    for (int r = 6; r <= 24; ++r)
      if (const std::string& text = prompts.at(prompt)[std::size_t(r - 1)]; !text.empty())
        rows.push_back(text);
    return rows;
  }
  // The first answer is whether to print; a Y there brings a second question about printing. The
  // last answer is whether to list today's lines only. So "NN" views everything and "YYN" prints
  // and views everything.
  void run(const std::string& answers) {
    backend.pushText(answers);
    exercise::ShowStatistics(session);
  }

  std::string folder;
  std::vector<std::vector<std::string>> prompts;
};

TEST_F(StatisticsScreenTest, ThreeRunsShowTheirAveragesOnTheEnlargedWindow) {
  records()[0] = Attempted(1, 3, 90, 300, 3, "22-Dec-26");
  run("NN");
  ASSERT_EQ(prompts.size(), 1u);
  const std::vector<std::string>& shown = prompts[0];
  // The title names the place the session is at, lesson 1 and exercise 1, not the lesson 2 and
  // exercise 3 stored in the record.
  EXPECT_NE(shown[1].find("KEYS: Lesson #1, Exercise #1, Line #1"), std::string::npos) << shown[1];
  EXPECT_EQ(shown[2], trimmed(kHeaderLast));
  EXPECT_EQ(shown[3], kHeaderColumns);
  EXPECT_EQ(listed(0), std::vector<std::string>{
                           "    2    3    1     3 22-Dec-26      30      1     45     40      1"});
  EXPECT_NE(shown[24].find("Press F1 for HELP, Any Other Key to CONTINUE"), std::string::npos);
  // The listing used the screen from row 3 on; after the return the exercise window starts at row
  // 13, so the enlargement does not outlast the call.
  EXPECT_EQ(session.main.exercise->rect().y1, 13);
  EXPECT_FALSE(std::filesystem::exists(printed()));
}

TEST_F(StatisticsScreenTest, TodayOnlyListsTheLinesLastRunToday) {
  records()[0] = Attempted(1, 3, 90, 300, 3, "21-Dec-26");
  records()[1] = Attempted(2, 2, 60, 200, 4, "22-Dec-26");
  const std::string yesterday =
      "    2    3    1     3 21-Dec-26      30      1     45     40      1";
  // Two attempts with 60 seconds, 200 characters and 4 mistakes average 30, 100 and 2, again 40
  // WPM.
  const std::string today = "    2    3    2     2 22-Dec-26      30      1     45     40      2";
  struct Case {
    const char* answers;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"NY", {today}},
      {"Ny", {today}},
      {"NN", {yesterday, today}},
  };
  for (const Case& c : cases) {
    // The fixture lives through the whole loop, so prompts of the run before must go or index 0
    // would show the old screen.
    prompts.clear();
    run(c.answers);
    ASSERT_EQ(prompts.size(), 1u) << c.answers;
    EXPECT_EQ(listed(0), c.rows) << c.answers;
  }
}

// The records the fixture starts with have no attempts, so none of them passes the selection.
TEST_F(StatisticsScreenTest, ACourseWithNothingAttemptedShowsOnlyTheHeaders) {
  run("NN");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0][3], kHeaderColumns);
  EXPECT_TRUE(listed(0).empty());
}

TEST_F(StatisticsScreenTest, ViewingTwiceShowsTheSameAndLeavesTheRecordsAlone) {
  records()[0] = Attempted(1, 3, 90, 300, 3, "22-Dec-26");
  records()[1] = Attempted(2, 7, 301, 700, 9, "20-Dec-26");
  // A copy, not a reference: it must hold the state from before the two runs.
  const std::vector<sys::StudentRecord> before = records();
  run("NN");
  run("NN");
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(listed(0).size(), 2u);
  EXPECT_EQ(listed(0), listed(1));
  EXPECT_EQ(records(), before);
}

// A key waiting between rows is read; ESC ends the listing, any other key
// does not. Either way the continue prompt follows.
TEST_F(StatisticsScreenTest, EscBetweenRowsEndsTheListing) {
  records()[0] = Attempted(1, 3, 90, 300, 3, "22-Dec-26");
  records()[1] = Attempted(2, 2, 60, 200, 4, "22-Dec-26");
  struct Case {
    platform::KeyWord waiting;
    std::size_t rows;
  };
  // ESC is read before the first row, hence 0 rows. The 'q' must be used up by the listing: left
  // in the queue it would answer the continue prompt, and prompts would stay empty.
  for (const Case& c : {Case{key::Esc, 0}, Case{platform::charKey('q'), 2}}) {
    prompts.clear();
    backend.pushText("NN");
    backend.pushKey(c.waiting);
    exercise::ShowStatistics(session);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(listed(0).size(), c.rows) << c.waiting;
  }
}

// The columns for lesson, exercise, line and attempts take 5 + 5 + 5 + 6 characters and a blank
// follows, so the date starts at index 22.
bool IsRow(const std::string& line) { return line.size() == 75 && line.find("22-Dec-26") == 22; }

// ESC while printing: the listing stops, and the printer is closed with its
// page whole.
TEST_F(StatisticsScreenTest, EscWhilePrintingEndsThePageAndClosesThePrinter) {
  records()[0] = Attempted(1, 3, 90, 300, 3, "22-Dec-26");
  backend.pushText("YYN");
  backend.pushKey(key::Esc);
  exercise::ShowStatistics(session);
  EXPECT_FALSE(session.printer.isOpen());
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_TRUE(listed(0).empty());
  EXPECT_TRUE(Shows(prompts[1], "Printed to " + printed()));
  const std::vector<std::string> lines = testsupport::ReadLines(printed());
  // A single page of 66 lines, though no row was printed: the headers end at index 10 and the rest
  // is filled with empty lines.
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[10], kHeaderColumns);
  for (std::size_t i = 11; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
}

TEST_F(StatisticsScreenTest, SixtyLinesPrintOnTwoPagesAndFourScreens) {
  records().clear();
  for (int i = 1; i <= 60; ++i) records().push_back(Attempted(i, 1, 30, 100, 1, "22-Dec-26"));
  // The line count is raised together with the records so that the two agree.
  session.student.current().lineCount = 60;
  run("YYN");
  EXPECT_FALSE(session.printer.isOpen());

  // 18 rows a screen: 18, 18, 18 and the last 6; then where the report went.
  ASSERT_EQ(prompts.size(), 5u);
  EXPECT_TRUE(Shows(prompts[4], "Printed to " + printed()));
  for (std::size_t p = 0; p < 4; ++p) {
    std::vector<std::string> rows = listed(p);
    ASSERT_EQ(rows.size(), p < 3 ? 18u : 6u) << p;
    EXPECT_TRUE(rows.front().starts_with("    2    3" +
                                         std::string(5 - std::to_string(p * 18 + 1).size(), ' ') +
                                         std::to_string(p * 18 + 1)))
        << rows.front();
    EXPECT_EQ(prompts[p][3], kHeaderColumns);
  }

  const std::vector<std::string> lines = testsupport::ReadLines(printed());
  ASSERT_EQ(lines.size(), 2u * 66u);
  const std::string title = "FINGERLY STATISTICS: Course KEYS";
  const std::string details = "Details for  Ann LEE  produced Tuesday December 22, 2026";
  // Counts on across both pages, so a row lost or repeated at the page break is noticed.
  int line = 1;
  for (int page = 0; page < 2; ++page) {
    const std::size_t top = std::size_t(page) * 66;
    EXPECT_TRUE(lines[top].starts_with("Tuesday December 22, 2026")) << lines[top];
    EXPECT_TRUE(lines[top].ends_with("Page " + std::to_string(page + 1))) << lines[top];
    EXPECT_EQ(lines[top + 3], std::string(24, ' ') + title);
    EXPECT_EQ(lines[top + 4], std::string(24, ' ') + std::string(title.size(), '-'));
    // The first page has an empty line under the title before the details.
    std::size_t at = top + (page == 0 ? 7 : 6);
    EXPECT_EQ(lines[at], details);
    EXPECT_EQ(lines[at + 1], "");
    EXPECT_EQ(lines[at + 2], kHeaderLast);
    EXPECT_EQ(lines[at + 3], kHeaderColumns);
    int rows = 0;
    // On the first page the rows start at index 11 and 49 of them reach index 59, leaving six
    // empty lines. The second page starts its rows at 76, one line higher on the page, and takes
    // the remaining 11.
    for (std::size_t i = at + 4; i < top + 66 && IsRow(lines[i]); ++i, ++rows)
      EXPECT_EQ(std::stoi(lines[i].substr(10, 5)), line++) << lines[i];
    EXPECT_EQ(rows, page == 0 ? 49 : 11);
    for (std::size_t i = at + 4 + std::size_t(rows); i < top + 66; ++i)
      EXPECT_EQ(lines[i], "") << i;
  }
}

TEST_F(StatisticsScreenTest, AnsweringNoToPrintingTouchesNoPrinter) {
  records()[0] = Attempted(1, 3, 90, 300, 3, "22-Dec-26");
  // A spooler that would leave a trace if it ran.
  const std::string bin = folder + "bin/";
  std::filesystem::create_directories(bin);
  // The script reads its whole input, so a writer would not fail on a closed pipe, and the file it
  // creates is the trace looked for at the end.
  std::ofstream(bin + "lp") << "#!/bin/sh\ntouch '" << folder << "spooled'\ncat >/dev/null\n";
  std::filesystem::permissions(bin + "lp", std::filesystem::perms::owner_all);
  session.printer.setEnvironment({bin, false});
  // Printing is declined at the first question, or accepted there and declined at the second, in
  // either letter case.
  for (const char* answers : {"NN", "nN", "YNN", "YnN"}) {
    for (const auto& destination : {platform::PrinterDestination{Kind::Spooler, ""},
                                    platform::PrinterDestination{Kind::File, printed()}}) {
      session.printer.destination = destination;
      prompts.clear();
      run(answers);
      ASSERT_EQ(prompts.size(), 1u) << answers;
      EXPECT_EQ(listed(0).size(), 1u) << answers;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "spooled"));
  EXPECT_FALSE(std::filesystem::exists(printed()));
  EXPECT_FALSE(std::filesystem::exists(folder + "LPT1.TXT"));
}

TEST_F(StatisticsScreenTest, APrinterThatCannotOpenIsReportedAndTheScreenStillShows) {
  records()[0] = Attempted(1, 3, 90, 300, 3, "22-Dec-26");
  // The folder does not exist, so the file cannot be created.
  session.printer.destination = {Kind::File, folder + "missing/printed.txt"};
  // The message waits for a key, then the today question, then the listing.
  run("YY");
  ASSERT_EQ(prompts.size(), 3u);
  std::string message;
  for (const std::string& row : prompts[0]) message += row + "\n";
  EXPECT_NE(message.find("File " + folder + "missing/printed.txt"), std::string::npos) << message;
  // The today question got the neutral key, but the record carries today's date and is listed
  // whichever way that is taken.
  EXPECT_EQ(listed(2).size(), 1u);
}

// A printer command that fails is found out when the printer closes: the
// listing has shown, then the message names the command and says what the
// command said on its error output.
TEST_F(StatisticsScreenTest, APrinterCommandThatFailsIsReportedByNameAfterTheListing) {
  records()[0] = Attempted(1, 3, 90, 300, 3, "22-Dec-26");
  // The command takes all its input before it fails, so the writing itself succeeds and the exit
  // status 3 is the first sign of trouble.
  const std::string command = "cat >/dev/null; echo 'lp: no printer here' >&2; exit 3";
  session.printer.destination = {Kind::Command, command};
  run("YYN");
  EXPECT_FALSE(session.printer.isOpen());
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(listed(0).size(), 1u);
  std::string message;
  for (const std::string& row : prompts[1]) message += row + "\n";
  EXPECT_NE(message.find("Device Write Fault"), std::string::npos) << message;
  // Matching just the first 20 characters, up to "echo", keeps the test independent of how the
  // rest of a long command is shown.
  EXPECT_NE(message.find("File |" + command.substr(0, 20)), std::string::npos) << message;
  EXPECT_NE(message.find("lp: no printer here"), std::string::npos) << message;
  // Once reported, the error must not stay pending, or a later operation could be blamed for it.
  EXPECT_EQ(platform::dos::pending().ioResult, 0);
}

}  // namespace
