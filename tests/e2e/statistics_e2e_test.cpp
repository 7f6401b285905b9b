// The real program in a pseudo-terminal: a student's statistics after two
// drill lines, on the screen and printed to the --printer file; the printer
// LPT1 as the spooler and as LPT1.TXT; and the class report of a folder of
// student files, without a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/stored_student.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::PtySession;
using testsupport::ReadText;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = testsupport::kScreenWaitMs;
// These are the first two lines the program drills. The test waits for this one on the screen and
// types both, so each must match the course text character for character.
constexpr const char* kLine1 = "fff jjj fff jjj fjf jfj fjf jfj ff jj fj jf";
constexpr const char* kLine2 = "f j f j ff jj ff jj fjf jfj fff jjj fj jf fj";
// The printed header is compared for full equality, so the two leading blanks and the column gaps
// count.
constexpr const char* kColumns =
    "  Lssn Exer Line Attpts  Date       WPM   Mstk   Peak    WPM   Mstk  Comptd";

// The program with the arguments and environment given.
std::unique_ptr<PtySession> startIn(const RunFolder& folder, std::vector<std::string> args = {},
                                    std::map<std::string, std::optional<std::string>> env = {}) {
  PtySession::Options options = testsupport::ProgramIn(folder);
  options.args = std::move(args);
  options.env = std::move(env);
  return testsupport::StartProgram(options);
}

// Splits at newlines without adding an empty line for a closing newline: "a\n\nb\n" gives "a", ""
// and "b", and empty text gives no lines. The page length checks of 66 lines rely on this.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string trimmedRight(std::string text) {
  // For empty or all-blank text the search returns npos, and npos + 1 wraps to 0, so the whole
  // string is erased. Tabs and carriage returns are kept.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Sends the key only once its question is on the screen, so that it cannot answer an earlier
// prompt. On a timeout the failure is recorded and no key is sent.
void Answer(PtySession& s, const char* question, const char* key) {
  ASSERT_TRUE(s.waitForText(question, kWaitMs)) << s.screen().screenText();
  s.send(key);
}

// F9, past the instructions when they are shown first, and the drill line
// typed three times at a typist's pace, to the results and past them.
void TypeDrill(PtySession& s, const std::string& line) {
  ASSERT_TRUE(testsupport::StartExercise(s, key::PgDn, testsupport::Instructions::MaybeShown));
  testsupport::TypeAtTypistsPace(s, testsupport::ThreeTimes(line), 600);
  ASSERT_TRUE(s.waitForText("You completed this line OK", kWaitMs)) << s.screen().screenText();
  ASSERT_TRUE(testsupport::ContinuePastPrompt(s));
}

// The rows of the statistics listing on the screen: the inside of the
// enlarged exercise window under the headers, frame columns cut away.
std::vector<std::string> ListedRows(const TerminalModel& m) {
  std::vector<std::string> rows;
  for (int r = 6; r <= 24; ++r) {
    std::string text = m.rowText(r);
    // The frame character takes several bytes in UTF-8, so the cut is made at the first blank and
    // not at a fixed offset. The blanks from there on stay, because the callers compare column
    // positions.
    const std::size_t from = text.find(' ');  // past the frame character
    // Trimming first brings the right edge to the end of the string, where it is dropped as three
    // bytes, the UTF-8 length of "│". A row without any blank, such as a plain border, becomes
    // empty.
    text = trimmedRight(from == std::string::npos ? "" : text.substr(from));
    // The frame's right edge is the last character.
    if (text.size() >= 3) text = trimmedRight(text.substr(0, text.size() - 3));
    // Empty rows are left out, so the number of rows returned is the number of lines listed.
    if (!text.empty()) rows.push_back(text);
  }
  return rows;
}

TEST(StatisticsEndToEnd, TwoDrillLinesListedOnScreenAndPrintedToTheFile) {
  RunFolder folder;
  const std::string printed = folder.path() + "/printed.txt";
  const std::string today = testsupport::TodayAsStored();
  auto s = startIn(folder, {"--printer=" + printed});
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(s->waitForText(kLine1, kWaitMs)) << s->screen().screenText();

  // An ASSERT inside a void helper returns from that helper only; the wrapper makes its failure
  // end this test too.
  ASSERT_NO_FATAL_FAILURE(TypeDrill(*s, kLine1));
  ASSERT_TRUE(s->waitForText("Line #2", kWaitMs)) << s->screen().screenText();
  ASSERT_NO_FATAL_FAILURE(TypeDrill(*s, kLine2));

  s->send(key::F6);
  Answer(*s, "Do you want to sent output to Printer(Y/N)?", "y");
  Answer(*s, "Is the Printer Ready(Y/N)?", "Y");
  Answer(*s, "Today's Work Only (Y/N)?", "n");
  ASSERT_TRUE(s->waitForText("Any Other Key to CONTINUE", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains(kColumns));
  // Taken while the prompt still holds the listing on the screen, and kept for comparison with the
  // printed file after the run.
  const std::vector<std::string> rows = ListedRows(s->screen());
  ASSERT_EQ(rows.size(), 2u) << s->screen().screenText();
  for (int line = 1; line <= 2; ++line) {
    const std::string& row = rows[std::size_t(line - 1)];
    // The part before the date is 14 + 1 + 7 = 22 characters, and a stored date such as "
    // 1-Dec-26" has 9, so the figures start at offset 31, where the row is cut below.
    EXPECT_TRUE(row.starts_with("    1    1    " + std::to_string(line) + "     1 " + today))
        << row;
    EXPECT_TRUE(row.ends_with("Comptd")) << row;
    // Last WPM, mistakes, peak, average WPM and mistakes: five figures.
    std::istringstream figures(row.substr(31));
    int wpm = 0, mistakes = 0, peak = 0, average = 0, averageMistakes = 0;
    // Peak is read only to reach the averages behind it. Reading stops after five numbers, before
    // the word in the last column.
    ASSERT_TRUE(figures >> wpm >> mistakes >> peak >> average >> averageMistakes) << row;
    // The speed depends on the timing of the run, so it only has to be above zero; the mistakes
    // are exact because the line was typed as given.
    EXPECT_GT(wpm, 0) << row;
    EXPECT_EQ(mistakes, 0) << row;
    EXPECT_GT(average, 0) << row;
    EXPECT_EQ(averageMistakes, 0) << row;
  }
  ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
  ASSERT_TRUE(s->waitForText("Printed to ", kWaitMs)) << s->screen().screenText();
  s->send(" ");
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  EXPECT_TRUE(testsupport::LeaveWithAltE(*s));

  // Read after the program has been left, when nothing more can be written to the file.
  const std::vector<std::string> lines = linesOf(ReadText(printed));
  // One full page: headings, the column line at index 10, the two rows at 11 and 12, and 53 empty
  // lines that fill it up.
  ASSERT_EQ(lines.size(), 66u) << ReadText(printed);
  EXPECT_TRUE(lines[0].ends_with("Page 1")) << lines[0];
  EXPECT_NE(lines[3].find("FINGERLY STATISTICS: Course KEYS"), std::string::npos) << lines[3];
  EXPECT_TRUE(lines[7].starts_with("Details for  Ann LEE  produced ")) << lines[7];
  EXPECT_EQ(lines[10], kColumns);
  // Rows from the screen lost their trailing blanks in ListedRows, so the printed line must lose
  // them as well.
  EXPECT_EQ(trimmedRight(lines[11]), rows[0]);
  EXPECT_EQ(trimmedRight(lines[12]), rows[1]);
  for (std::size_t i = 13; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
}

// Without --printer: the spooler when there is one, else LPT1.TXT in the
// student folder; both get UTF-8, so that an accented name reads right, and
// the student is told where the report went.
TEST(StatisticsEndToEnd, TheLpt1PrinterIsTheSpoolerOrLpt1Txt) {
  for (bool withSpooler : {true, false}) {
    RunFolder folder;
    const std::string bin = folder.path() + "/bin";
    ::mkdir(bin.c_str(), 0755);
    if (withSpooler) {
      std::ofstream(bin + "/lp") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder.path()
                                 << "/lp-args'\n/bin/cat > '" << folder.path() << "/spooled'\n";
      ::chmod((bin + "/lp").c_str(), 0755);
    }
    // With bin as the whole PATH, an lp installed on the machine cannot be found; in the second
    // round bin is empty, so there is no spooler at all.
    auto s = startIn(folder, {}, {{"PATH", bin}});
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::RegisterStudent(*s, {"José", "Müller"}));
    ASSERT_TRUE(s->waitForText(kLine1, kWaitMs)) << s->screen().screenText();
    s->send(key::F6);
    Answer(*s, "Do you want to sent output to Printer(Y/N)?", "Y");
    Answer(*s, "Is the Printer Ready(Y/N)?", "Y");
    Answer(*s, "Today's Work Only (Y/N)?", "Y");
    ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
    const char* notice =
        withSpooler ? "Sent to the printer" : "Printed to LPT1.TXT in the student folder";
    ASSERT_TRUE(s->waitForText(notice, kWaitMs)) << s->screen().screenText();
    s->send(" ");
    ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
    EXPECT_TRUE(testsupport::LeaveWithAltE(*s));

    const std::string spooled = ReadText(folder.path() + (withSpooler ? "/spooled" : "/LPT1.TXT"));
    const std::vector<std::string> lines = linesOf(spooled);
    // No drill was typed in this run, yet the page still has its headings and full length.
    ASSERT_EQ(lines.size(), 66u) << withSpooler;
    EXPECT_NE(lines[3].find("FINGERLY STATISTICS: Course KEYS"), std::string::npos);
    EXPECT_TRUE(lines[7].starts_with("Details for  José MÜLLER  produced ")) << lines[7];
    EXPECT_EQ(lines[10], kColumns);
    if (withSpooler) {
      // The one argument is -s and no file name, so the report itself came through standard input.
      EXPECT_EQ(ReadText(folder.path() + "/lp-args"), "-s\n");
      EXPECT_EQ(ReadText(folder.path() + "/LPT1.TXT"), "");
    }
  }
}

// --- The class report, without a terminal.

void PutString(std::string& bytes, std::size_t at, const std::string& text) {
  bytes[at] = char(text.size());
  bytes.replace(at + 1, text.size(), text);
}
// Writes the lowest byte first: 300 in two bytes is 0x2C, 0x01. Higher bytes that do not fit in
// size are dropped.
void PutNumber(std::string& bytes, std::size_t at, long value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// What one drill line has on record. Seconds, characters and mistakes are totals over all
// attempts; zero attempts with an empty date is a line never tried.
struct LineRun {
  int attempts;
  long seconds;
  int characters, mistakes;
  const char* date;
  bool completed;
};

// A student file byte by byte: the 1061-byte header, then for each course a
// 21-byte entry and a 33-byte record per line.
std::string StudentFile(const std::string& given, const std::string& family,
                        const std::vector<std::pair<std::string, std::vector<LineRun>>>& courses) {
  std::string bytes(1061, '\0');
  PutString(bytes, 0, " 1-Dec-26");
  PutString(bytes, 10, family);
  PutString(bytes, 41, given);
  // The header repeats the name of the first course, so the list of courses must not be empty.
  PutString(bytes, 72, courses.front().first);
  bytes[81] = char(courses.size());
  for (const auto& [name, runs] : courses) {
    std::string entry(21, '\0');
    PutString(entry, 0, name);
    PutNumber(entry, 9, long(runs.size()), 2);
    PutNumber(entry, 11, 1, 2);
    // The position is taken before the entry is appended, so it points at the entry itself: 1061
    // for the first course, and 1061 + 21 + 33 = 1115 for a second one after a course with one
    // line.
    PutNumber(entry, 13, long(bytes.size()), 4);
    bytes += entry;
    int line = 0;
    for (const LineRun& run : runs) {
      std::string record(33, '\0');
      record[1] = 1;
      record[2] = 1;
      // Lines are numbered from 1 and start again in each course.
      record[3] = char(++line);
      PutNumber(record, 4, run.attempts, 2);
      PutString(record, 6, run.date);
      PutNumber(record, 24, run.seconds, 4);
      PutNumber(record, 28, run.characters, 2);
      PutNumber(record, 30, run.mistakes, 2);
      record[32] = run.completed ? 1 : 0;
      // With a single attempt the totals are also that run's own figures. With more attempts they
      // cannot be told from the totals, so these fields stay zero; the check on seconds also
      // prevents a division by zero.
      if (run.attempts == 1 && run.seconds > 0) {  // the one run's own figures
        PutNumber(record, 16, run.seconds, 4);
        // At five characters a word, words per minute is characters * 12 / seconds: 100 characters
        // in 20 seconds give 60. The cap keeps the value within one byte.
        record[21] = char(std::min<long>(run.characters * 12 / run.seconds, 255));
        PutNumber(record, 22, run.mistakes, 2);
      }
      bytes += record;
    }
  }
  return bytes;
}

// A status of -1 means that the command could not be started or did not exit normally.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs the program with arguments, no terminal, and collects its output.
Ran RunReport(const std::vector<std::string>& args) {
  Ran ran;
  char errTemplate[] = "/tmp/fingerly-report-err-XXXXXX";
  // A pipe from popen carries standard output only, so the error output goes to a temporary file
  // whose name mkstemp fills into the template.
  const int errFd = mkstemp(errTemplate);
  if (errFd < 0) return ran;
  std::string command = std::string("'") + FINGERLY_EXECUTABLE + "'";
  // The quotes keep blanks in an argument together; an argument must not contain a single quote
  // itself.
  for (const std::string& a : args) command += " '" + a + "'";
  command += std::string(" 2>'") + errTemplate + "' </dev/null";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    // Reads until the other end closes, so the program is never held up by a full pipe and pclose
    // has only the status left to collect.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
      ran.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ran.err = ReadText(errTemplate);
  ::close(errFd);
  std::remove(errTemplate);
  return ran;
}

TEST(ClassReportEndToEnd, ThreeStudentsOneWithTwoCoursesOneDamaged) {
  RunFolder folder(std::vector<std::string>{});
  const std::string students = folder.path() + "/students/";
  ::mkdir(students.c_str(), 0755);
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before the report runs.
  std::ofstream(students + "LEE1.FGR", std::ios::binary)
      << StudentFile("Ann", "LEE",
                     {{"KEYS",
                       {{3, 90, 300, 3, " 3-Dec-26", true},
                        {1, 20, 100, 0, "21-Dec-26", false},
                        {0, 0, 0, 0, "", false}}}});
  std::ofstream(students + "BROWN1.FGR", std::ios::binary)
      << StudentFile("Bob", "BROWN",
                     {{"KEYS", {{2, 60, 200, 4, "22-Dec-26", false}}},
                      {"NUMS", {{0, 0, 0, 0, "", false}, {0, 0, 0, 0, "", false}}}});
  std::string damaged = StudentFile("Cy", "CARR", {{"KEYS", {{1, 10, 50, 0, "22-Dec-26", true}}}});
  // Offset 81 is where StudentFile puts the number of courses; the rest of the file stays well
  // formed, so this byte alone causes the refusal.
  damaged[81] = 21;  // more courses than a file may hold
  std::ofstream(students + "CARR1.FGR", std::ios::binary) << damaged;
  const std::string before = ReadText(students + "LEE1.FGR");

  // The damaged file is left out and makes the status that of refused input;
  // the others are printed all the same.
  Ran text = RunReport({"--report", students});
  EXPECT_EQ(text.status, 1) << text.err;
  // Ann's tried lines run at 300 * 12 / 90 = 40 and 100 * 12 / 20 = 60, average 50; the untried
  // third line counts nowhere. Bob has 200 * 12 / 60 = 40 and 4 / 2 = 2 mistakes an attempt. BROWN
  // comes before LEE although its file was written later.
  EXPECT_EQ(text.out,
            "Student    Course    Attempted  Completed  Last date  Avg WPM  Avg mistakes\n"
            "Bob BROWN  KEYS              1          0  22-Dec-26       40             2\n"
            "Bob BROWN  NUMS              0          0                   0             0\n"
            "Ann LEE    KEYS              2          1  21-Dec-26       50             0\n");
  EXPECT_EQ(text.err, "fingerly: " + students +
                          "CARR1.FGR: Student file damaged: wrong number of courses, skipped\n");

  Ran csv = RunReport({"--report", students, "--csv"});
  EXPECT_EQ(csv.status, 1);
  // The same figures as in the table, with dates as year-month-day and an empty field where no
  // line was tried.
  EXPECT_EQ(
      csv.out,
      "Student,Course,Lines attempted,Lines completed,Last date,Average WPM,Average mistakes\n"
      "Bob BROWN,KEYS,1,0,2026-12-22,40,2\n"
      "Bob BROWN,NUMS,0,0,,0,0\n"
      "Ann LEE,KEYS,2,1,2026-12-21,50,0\n");
  EXPECT_EQ(csv.err, text.err);
  EXPECT_EQ(ReadText(students + "LEE1.FGR"), before) << "the report only reads";

  struct Misuse {
    std::vector<std::string> args;
  };
  // No folder, two folders, and --csv without --report are wrong usage, which ends with 2 and
  // prints nothing on standard output; unreadable input ends with 1.
  for (const Misuse& m :
       {Misuse{{"--report"}}, Misuse{{"--report", students, students}}, Misuse{{"--csv"}}}) {
    Ran ran = RunReport(m.args);
    EXPECT_EQ(ran.status, 2) << m.args.size();
    EXPECT_EQ(ran.out, "");
    EXPECT_NE(ran.err, "");
  }
  // A folder that is not there is input that cannot be read.
  Ran missing = RunReport({"--report", students + "missing/"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("missing/: No such file or directory"), std::string::npos);

  // A report that cannot be written is not a success.
  const std::string said = folder.path() + "/said";
  // Every write to /dev/full fails for lack of space. The command goes through system because
  // RunReport would put its own pipe in place of this output.
  const std::string full = std::string("'") + FINGERLY_EXECUTABLE + "' --report '" + students +
                           "' >/dev/full 2>'" + said + "'";
  const int unwritten = std::system(full.c_str());
  // The exit code has a meaning only after a normal exit, so that is tested first.
  EXPECT_TRUE(WIFEXITED(unwritten) && WEXITSTATUS(unwritten) == 2) << unwritten;
  EXPECT_NE(ReadText(said).find("fingerly: standard output: No space left on device\n"),
            std::string::npos)
      << ReadText(said);
}

}  // namespace
