// The printed opening of a passage's error report, and the class report of a
// student folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "dos/dos.h"
#include "student/class_report.h"
#include "student/statistics.h"
#include "student/student_codec.h"
#include "support/files.h"
#include "support/headless_session.h"

namespace {

using Kind = platform::PrinterDestination::Kind;

// Prints to a file in the student folder, from a course of one line, so that a test can read back
// what would have gone to paper.
class ExerciseReportTest : public testsupport::SessionTest {
 protected:
  ExerciseReportTest() {
    sys::Session& s = session;
    s.printer.setEnvironment({"", false});
    s.printer.destination = {Kind::File, printed()};
    s.course.name = "KEYS";
    sys::ExerciseLine line;
    line.lesson = 20;
    line.exercise = 3;
    line.kind = sys::KindContinuous;
    s.course.lines = {line};
    s.course.lineCount = 1;
    s.course.currentLine = 1;
    // The report trims the blanks around both names: these give "Student: Ann LEE".
    s.student.header.givenName = " Ann ";
    s.student.header.familyName = "LEE ";
    s.calendar.dateLine = "Tuesday December 22, 2026";
  }
  std::string printed() const { return session.dirs.student + "printed.txt"; }
};

TEST_F(ExerciseReportTest, OpensWithTheTestLineThePageHeaderAndTheStudent) {
  // One Y for each of the two questions asked before printing; a No to either prints nothing, as
  // the next test checks.
  type("YY");
  ASSERT_TRUE(course::StartExerciseReport(session));
  EXPECT_TRUE(session.printer.isOpen());
  session.printer.PrintLine("strip");
  type("x");  // past the notice of where the report went
  sys::ClosePrinter(session);
  EXPECT_FALSE(session.printer.isOpen());
  EXPECT_NE(shownText().find("Printed to " + printed()), std::string::npos) << shownText();

  const std::vector<std::string> lines = testsupport::ReadLines(printed());
  // One test line, then a full page of 66. Closing the printer fills the page up: 10 of its lines
  // are used as far as "strip", and 56 empty ones follow.
  ASSERT_EQ(lines.size(), 1u + 66u);
  const std::string title = "TYPING EXERCISE: Course KEYS: Lesson #20, Exercise #3";
  // The title has 53 characters, so (80 - 53) / 2 puts 13 blanks before it and before its
  // underline.
  const std::size_t indent = (80 - title.size()) / 2;
  const std::vector<std::string> top = {
      std::string(27, ' '),
      "Tuesday December 22, 2026" + std::string(80 - 25 - 6, ' ') + "Page 1",
      "",
      "",
      std::string(indent, ' ') + title,
      std::string(indent, ' ') + std::string(title.size(), '-'),
      "",
      "",
      "Student: Ann LEE",
      "",
      "strip",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(top.size())), top);
  for (std::size_t i = top.size(); i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
}

TEST_F(ExerciseReportTest, NoToEitherQuestionPrintsNothing) {
  for (const char* answers : {"N", "YN"}) {
    type(answers);
    EXPECT_FALSE(course::StartExerciseReport(session)) << answers;
    EXPECT_FALSE(session.printer.isOpen());
  }
  EXPECT_FALSE(std::filesystem::exists(printed()));
}

// The device takes no text (a full disk): the message names the printer and
// the report is not printed.
TEST_F(ExerciseReportTest, APrinterThatTakesNoTextIsClosedAndReported) {
  // On Linux /dev/full can be opened, but writing to it fails as on a full disk. Where there is no
  // such device the test is skipped.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  session.printer.destination = {Kind::File, "/dev/full"};
  type("YY");
  type({platform::key::Return});
  EXPECT_FALSE(course::StartExerciseReport(session));
  EXPECT_FALSE(session.printer.isOpen());
  EXPECT_TRUE(anySnapshotHas("File Printer")) << snapshots.back();
  EXPECT_TRUE(anySnapshotHas("Disk write error")) << snapshots.back();
}

// --- The class report.

sys::StudentRecord Practised(int line, int attempts, std::int32_t seconds, std::int16_t characters,
                             std::int16_t mistakes, const std::string& date,
                             bool completed = false) {
  sys::StudentRecord r;
  r.lesson = 1;
  r.exercise = 1;
  r.lineInExercise = std::uint8_t(line);
  r.attempts = std::int16_t(attempts);
  r.lastDate = date;
  r.totalSeconds = seconds;
  r.totalCharacters = characters;
  r.totalMistakes = mistakes;
  r.completed = completed;
  if (attempts == 1 && seconds > 0) {  // the one run's own figures, as a real file has them
    // Characters per second times 12 is words per minute at five characters a word: 100 characters
    // in 20 seconds give 100 * 12 / 20 = 60. The cap of 255 keeps the result within its one byte,
    // and the condition on seconds prevents a division by zero.
    r.lastWpm = std::uint8_t(std::min(characters * 12 / seconds, 255));
    r.lastMistakes = mistakes;
  }
  return r;
}

sys::CourseEntry Course(const std::string& name, std::vector<sys::StudentRecord> records) {
  sys::CourseEntry entry;
  entry.name = name;
  // The count has to be taken before the records are moved from; afterwards the size of the vector
  // can no longer be relied on.
  entry.lineCount = std::int16_t(records.size());
  entry.records = std::move(records);
  return entry;
}

// A student file as the tutor writes it: the header, then each entry with
// its records at the position it records.
std::string StudentFile(const std::string& given, const std::string& family,
                        std::vector<sys::CourseEntry> courses) {
  sys::StudentHeader header;
  header.startDate = " 1-Dec-26";
  header.givenName = given;
  header.familyName = family;
  header.currentCourse = courses.front().name;
  header.courseCount = std::uint8_t(courses.size());
  auto head = course::EncodeStudentHeader(header);
  std::string bytes(head.begin(), head.end());
  for (sys::CourseEntry& entry : courses) {
    // The bytes gathered so far are the offset of this entry, so the first course begins right
    // after the header. It has to be set before the entry is encoded.
    entry.filePosition = std::int32_t(bytes.size());
    auto block = course::EncodeCourseBlock(entry);
    bytes.append(block.begin(), block.end());
  }
  return bytes;
}

class ClassReportTest : public ::testing::Test {
 protected:
  // The pending DOS state lives outside the fixture, so it is cleared before and after each test
  // to keep the error of one out of the next.
  ClassReportTest() { platform::dos::pending() = {}; }
  ~ClassReportTest() override { platform::dos::pending() = {}; }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + name, std::ios::binary) << bytes;
  }
  // Three students: one with two courses (the second never practised), one
  // with a file cut short inside its course.
  void writeClass() {
    write("LEE1.FGR", StudentFile(" Ann", "LEE",
                                  {Course("KEYS", {Practised(1, 3, 90, 300, 3, " 3-Dec-26", true),
                                                   Practised(2, 1, 20, 100, 0, "21-Dec-26"),
                                                   Practised(3, 0, 0, 0, 0, "")})}));
    // The November date belongs to 1999, so 22-Dec-26, read as 2026, is the later one and becomes
    // the last date of the course.
    write("BROWN1.FGR",
          StudentFile(
              "Bob", "BROWN",
              {Course("KEYS", {Practised(1, 2, 60, 200, 4, "22-Dec-26"),
                               Practised(2, 1, 30, 100, 1, " 9-Nov-99", true)}),
               Course("NUMS", {Practised(1, 0, 0, 0, 0, ""), Practised(2, 0, 0, 0, 0, "")})}));
    std::string damaged =
        StudentFile("Cy", "CARR", {Course("KEYS", {Practised(1, 1, 10, 50, 0, "22-Dec-26")})});
    // Cuts into the course block at the end and leaves the header whole, so the file is skipped
    // for its course and not for a short header.
    damaged.resize(damaged.size() - 10);
    write("CARR1.FGR", damaged);
  }
  int run(bool csv) {
    out.clear();
    errors.clear();
    return course::RunClassReport({folder, csv, true}, out, errors);
  }

  testsupport::TempFolder students;
  // Initialised from students, which has to stay declared above it, as members are built in the
  // order of their declaration.
  const std::string folder = students.path();
  platform::TextOut out, errors;
};

TEST_F(ClassReportTest, OneRowPerStudentAndCourse) {
  writeClass();
  // The file left out makes the status that of refused input; the others
  // are printed all the same.
  EXPECT_EQ(run(false), 1);
  // BROWN comes before LEE although its file was written later. Fractions are dropped: LEE's 3
  // mistakes in 3 attempts and 0 in 1 show as 0. A course never practised keeps its row, with
  // zeros and a blank date.
  EXPECT_EQ(out.str(),
            "Student    Course    Attempted  Completed  Last date  Avg WPM  Avg mistakes\n"
            "Bob BROWN  KEYS              2          1  22-Dec-26       40             1\n"
            "Bob BROWN  NUMS              0          0                   0             0\n"
            "Ann LEE    KEYS              2          1  21-Dec-26       50             0\n");
  EXPECT_EQ(errors.str(),
            "fingerly: " + folder + "CARR1.FGR: Student file cut short inside a course, skipped\n");
}

TEST_F(ClassReportTest, CsvHasAHeaderRow) {
  writeClass();
  EXPECT_EQ(run(true), 1);
  // Dates change their form here: 22-Dec-26 becomes 2026-12-22, and a missing date leaves its
  // field empty.
  EXPECT_EQ(
      out.str(),
      "Student,Course,Lines attempted,Lines completed,Last date,Average WPM,Average mistakes\n"
      "Bob BROWN,KEYS,2,1,2026-12-22,40,1\n"
      "Bob BROWN,NUMS,0,0,,0,0\n"
      "Ann LEE,KEYS,2,1,2026-12-21,50,0\n");
  EXPECT_NE(errors.str().find("CARR1.FGR"), std::string::npos);
}

TEST_F(ClassReportTest, NamesAreQuotedAndConvertedAsAskedFor) {
  // Byte 0x82 is é in code page 437. The family name holds quotes and a comma, so the CSV field is
  // put in quotes and the quotes inside it are doubled.
  write("ODD1.FGR",
        StudentFile("Jos\x82", "\"ODD\", JR", {Course("KEYS", {Practised(1, 0, 0, 0, 0, "")})}));
  course::RunClassReport({folder, true, true}, out, errors);
  EXPECT_NE(out.str().find("\"Jos\u00E9 \"\"ODD\"\", JR\",KEYS,"), std::string::npos) << out.str();
  platform::TextOut raw, rawErrors;
  course::RunClassReport({folder, false, false}, raw, rawErrors);
  EXPECT_NE(raw.str().find("Jos\x82 \"ODD\", JR  KEYS"), std::string::npos) << raw.str();
}

// A student file written by hand can hold control codes where the tutor
// never puts them (its name dialog takes none): none of them reaches the
// teacher's terminal as a control, in any form of the report.
TEST_F(ClassReportTest, ControlCodesOfAFileNeverReachTheOutput) {
  write("ODD1.FGR",
        StudentFile("Ann\x1b]2;x\x07", "LEE\x1b[2J\x7f",
                    {Course("K\x1b[H\x9b", {Practised(1, 1, 10, 50, 0, "1\x1b[2J-x\r")})}));
  for (bool csv : {false, true})
    for (bool utf8 : {false, true}) {
      platform::TextOut report, said;
      EXPECT_EQ(course::RunClassReport({folder, csv, utf8}, report, said), 0) << said.str();
      const std::string& text = report.str();
      EXPECT_NE(text.find("Ann"), std::string::npos) << text;
      // The casts to an unsigned byte matter where char is signed: a byte above 0x7F would be
      // negative there and fail the comparison with 32.
      for (char c : text)
        EXPECT_TRUE(c == '\n' || (std::uint8_t(c) >= 32 && std::uint8_t(c) != 0x7F))
            << "code " << int(std::uint8_t(c)) << " csv " << csv << " utf8 " << utf8;
    }
}

// Columns line up in UTF-8, where a letter of the code page may take two bytes.
TEST_F(ClassReportTest, ColumnsLineUpWithLettersBeyondAscii) {
  // The \x80 is a literal apart from CRIRE because a hex escape takes in the hex digits that
  // follow it and would swallow the C.
  write("ODD1.FGR", StudentFile("Jos\x82", "N\x9aN",
                                {Course("\x80"
                                        "CRIRE",
                                        {Practised(1, 1, 10, 50, 0, "22-Dec-26")}),
                                 Course("KEYS", {Practised(1, 1, 10, 50, 0, "22-Dec-26")})}));
  course::RunClassReport({folder, false, true}, out, errors);
  std::vector<std::size_t> widths;
  std::size_t shown = 0;
  for (char c : out.str()) {
    // Counts characters, not bytes: é is C3 A9 in UTF-8 and adds 1, as A9 is a continuation byte.
    // A newline stores the count of its line and starts again from 0.
    if (c == '\n') widths.push_back(std::exchange(shown, 0));
    else if ((std::uint8_t(c) & 0xC0) != 0x80) ++shown;  // not a continuation byte
  }
  ASSERT_EQ(widths.size(), 3u) << out.str();
  EXPECT_EQ(widths[1], widths[0]) << out.str();
  EXPECT_EQ(widths[2], widths[0]) << out.str();
}

TEST_F(ClassReportTest, FilesThatAreNoStudentFilesAreReportedAndSkipped) {
  write("EMPTY1.FGR", "");
  write("GOOD1.FGR",
        StudentFile("Di", "GOOD", {Course("KEYS", {Practised(1, 1, 10, 50, 0, "22-Dec-26")})}));
  // A folder named like a student file is passed over without a message, while the link is
  // reported even though it leads to a good file.
  std::filesystem::create_directory(folder + "FOLDER.FGR");
  std::filesystem::create_symlink(folder + "GOOD1.FGR", folder + "LINK1.FGR");
  EXPECT_EQ(run(false), 1);
  EXPECT_NE(out.str().find("Di GOOD"), std::string::npos);
  EXPECT_EQ(errors.str(), "fingerly: " + folder +
                              "EMPTY1.FGR: Student file too short for its header, skipped\n"
                              "fingerly: " +
                              folder + "LINK1.FGR: not a regular file, skipped\n");
}

// A tutor has the student's file open and locked while the teacher runs the
// report: the report reads it all the same and leaves it, and the lock, alone.
TEST_F(ClassReportTest, AFileARunningTutorHoldsIsReadWithoutWaiting) {
  const std::string bytes =
      StudentFile("Di", "GOOD", {Course("KEYS", {Practised(1, 2, 60, 200, 2, "22-Dec-26")})});
  write("GOOD1.FGR", bytes);
  platform::dos::File tutor;
  ASSERT_TRUE(tutor.open(folder + "GOOD1.FGR", platform::dos::Access::ReadWrite));
  ASSERT_TRUE(tutor.tryLock());
  EXPECT_EQ(run(false), 0);
  EXPECT_NE(
      out.str().find("Di GOOD  KEYS              1          0  22-Dec-26       40             1"),
      std::string::npos)
      << out.str();
  EXPECT_EQ(errors.str(), "");
  std::ifstream in(folder + "GOOD1.FGR", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  // A second handle is refused even within the same process, so the lock goes with the open file,
  // and making the report has not released it.
  platform::dos::File second;
  ASSERT_TRUE(second.open(folder + "GOOD1.FGR", platform::dos::Access::ReadWrite));
  EXPECT_FALSE(second.tryLock()) << "the tutor's lock still holds";
  platform::dos::pending() = {};
}

// A mistyped path must not look like an empty class: a folder that gives no
// student file is refused with why, and nothing is printed.
TEST_F(ClassReportTest, AFolderWithoutStudentFilesIsRefused) {
  write("NOTES.TXT", "x");
  std::filesystem::create_directory(folder + "EMPTY");
  // The one entry that matches *.FGR is itself a folder, which does not count as a student file.
  std::filesystem::create_directories(folder + "ONLY/DIR1.FGR");
  const struct {
    std::string given, why;
  } cases[] = {
      {folder + "missing", "No such file or directory"},
      {folder + "missing/", "No such file or directory"},
      {folder + "NOTES.TXT", "not a folder"},
      {folder + "EMPTY", "no student file (*.FGR) in this folder"},
      {folder + "ONLY/", "no student file (*.FGR) in this folder"},
  };
  for (const auto& c : cases) {
    out.clear();
    errors.clear();
    EXPECT_EQ(course::RunClassReport({c.given, false, true}, out, errors), 1) << c.given;
    EXPECT_EQ(errors.str(), "fingerly: --report: " + c.given + ": " + c.why + "\n");
    EXPECT_EQ(out.str(), "") << c.given;
  }
}

// The tests may run as root, whom a folder's permissions do not stop: the
// report runs in a child that gives root's rights up first.
TEST_F(ClassReportTest, AFolderThatCannotBeListedIsRefusedNotReportedEmpty) {
  writeClass();
  ::chmod(folder.c_str(), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is no longer root, setgid would be refused. Leaving by
    // _exit keeps the child from running the fixture's destructors and the rest of the tests,
    // which belong to the parent.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    // What the run writes to out and errors stays in the child's memory, so it is compared here
    // and only an exit status goes back.
    const int code = run(false);
    const bool said =
        errors.str() == "fingerly: --report: " + folder + ": the folder cannot be read\n";
    ::_exit(code == 1 && said && out.str().empty() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: rights not given up, 1: not refused with its message";
}

TEST(ShortDateOrderTest, DatesCompareByTheCalendar) {
  const course::MonthNames months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  struct Case {
    const char *a, *b;
    int order;
  };
  // Years 80 to 99 belong to the 1900s and 00 to 79 to the 2000s, so 31-Dec-79 comes after
  // 1-Jan-80. Text that is no date, such as one with day 32 or month Foo, ranks before a valid
  // date, just as an empty string does. Month names match in either letter case.
  const Case cases[] = {
      {" 3-Apr-92", " 3-Apr-92", 0}, {" 3-Apr-92", " 4-Apr-92", -1}, {" 1-May-92", "30-Apr-92", 1},
      {" 1-Jan-00", "31-Dec-99", 1}, {"31-Dec-79", " 1-Jan-80", 1},  {"", " 1-Jan-80", -1},
      {"garbage", " 1-Jan-80", -1},  {" 1-JAN-80", " 1-Jan-80", 0},  {"32-Jan-80", " 1-Jan-80", -1},
      {" 1-Foo-80", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(course::CompareShortDates(c.a, c.b, months), c.order) << c.a << " / " << c.b;
}

}  // namespace
