// `--report --keys`: a line per student with the weakest keys of the
// journal beside the student file, files only read, problems named on the
// error stream.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dos/dos.h"
#include "insight/key_report.h"
#include "journal/journal.h"
#include "student/class_report.h"
#include "student/student_codec.h"
#include "support/temp_folder.h"

namespace {

// Read in binary, so that the bytes compare as stored. A file that cannot be opened gives an empty
// string, not a failure.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A whole student file: the header and one course of one line.
std::vector<std::uint8_t> StudentFile(const std::string& given, const std::string& family) {
  sys::StudentHeader header;
  header.startDate = " 3-Apr-92";
  header.givenName = given;
  header.familyName = family;
  header.currentCourse = "KEYS";
  header.courseCount = 1;
  const course::HeaderBytes head = course::EncodeStudentHeader(header);
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  sys::CourseEntry entry;
  entry.name = "KEYS";
  entry.lineCount = 1;
  entry.savedLine = 1;
  // The course block follows the header at once, so its position is the header's length. It has to
  // be taken here, before the block is appended to the same vector.
  entry.filePosition = std::int32_t(bytes.size());
  // One record for the one line, in step with lineCount.
  entry.records.resize(1);
  const auto block = course::EncodeCourseBlock(entry);
  bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are on file
  // before a report opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteStudent(const std::string& path, const std::string& given, const std::string& family) {
  WriteBytes(path, StudentFile(given, family));
}

// One journal line with its line end, ready to be joined to others. The date, the lesson and the
// run's own figures keep their defaults, since these tests look at the keys alone.
std::string JournalLine(std::string course, std::vector<sys::KeyFigures> keys) {
  sys::JournalRun run;
  run.kind = "lines";
  run.course = std::move(course);
  run.line = 1;
  run.keys = std::move(keys);
  return sys::EncodeJournalLine(run);
}

class KeyReport : public ::testing::Test {
 protected:
  // The pending DOS state lives outside the fixture, so it is cleared before and after: an error
  // left by one test would otherwise be met by the next.
  KeyReport() { platform::dos::pending() = {}; }
  ~KeyReport() override { platform::dos::pending() = {}; }
  // Clears both streams first, so what a test compares is the output of the latest call. Tests
  // that call RunKeyReport themselves clear err by hand.
  int report(bool utf8 = false) {
    out.clear();
    err.clear();
    return insight::RunKeyReport({folder.path(), utf8}, out, err);
  }
  testsupport::TempFolder folder;
  platform::TextOut out, err;
};

TEST_F(KeyReport, EachStudentWithUpToFiveWeakestKeysWorstFirst) {
  WriteStudent(folder.path() + "LOVELACE1.FGR", "Ada", "LOVELACE");
  // Over two courses: j 4 of 10 (40 %), f 3 of 100 (3 %); s never wrong.
  std::ofstream(folder.path() + "LOVELACE1.FGJ")
      << JournalLine("KEYS", {{'f', 60, 2, 0, {}}, {'j', 6, 4, 0, {{'k', 4}}}, {'s', 9, 0, 0, {}}})
      << JournalLine("NUMS", {{'f', 37, 1, 0, {}}});
  WriteStudent(folder.path() + "BROWN1.FGR", "Bob", "BROWN");
  // Figures are right strokes, then wrong ones. 0x82 has 2 wrong of 3, 67 %, and leads the output
  // though it is last here; d with 1 of 6 and e with 1 of 7 fall outside the five.
  std::ofstream(folder.path() + "BROWN1.FGJ") << JournalLine("KEYS", {{' ', 1, 1, 0, {}},
                                                                      {'a', 2, 1, 0, {}},
                                                                      {'b', 3, 1, 0, {}},
                                                                      {'c', 4, 1, 0, {}},
                                                                      {'d', 5, 1, 0, {}},
                                                                      {'e', 6, 1, 0, {}},
                                                                      {0x82, 1, 2, 0, {}}});
  WriteStudent(folder.path() + "CARR1.FGR", "Cy", "CARR");  // no journal: no run yet
  const std::string before = Slurp(folder.path() + "LOVELACE1.FGJ");

  ASSERT_EQ(report(), 0) << err.str();
  // The students come by file name, not in the order their files were written. Cy has no journal,
  // so his line ends after the name, with nothing on the error stream.
  EXPECT_EQ(out.str(),
            "Bob BROWN  \x82:67% space:50% a:33% b:25% c:20%\n"
            "Cy CARR\n"
            "Ada LOVELACE  j:40% f:3%\n");
  EXPECT_EQ(err.str(), "");
  ASSERT_EQ(report(true), 0);
  // Seventeen bytes: eleven up to the second blank, two for the one letter in UTF-8, four for
  // ":67%".
  EXPECT_EQ(out.str().substr(0, 17), "Bob BROWN  \xC3\xA9:67%") << "é in UTF-8";
  EXPECT_EQ(Slurp(folder.path() + "LOVELACE1.FGJ"), before) << "only read";
}

// A name written into the file by hand may hold control codes: in no form do
// they reach the terminal.
TEST_F(KeyReport, ControlCodesOfANameNeverReachTheOutput) {
  WriteStudent(folder.path() + "LEE1.FGR", "Ann\x1b]2;x\x07", "LEE\x1b[2J\x7f");
  for (bool utf8 : {false, true}) {
    ASSERT_EQ(report(utf8), 0) << err.str();
    EXPECT_TRUE(out.str().starts_with("Ann")) << out.str();
    // The cast matters where char is signed: a byte from 0x80 up would be negative and fail the
    // test for 32. Such bytes are allowed, as is the line end.
    for (char c : out.str())
      EXPECT_TRUE(c == '\n' || (std::uint8_t(c) >= 32 && std::uint8_t(c) != 0x7F))
          << "code " << int(std::uint8_t(c)) << " utf8 " << utf8;
  }
}

TEST_F(KeyReport, FilesThatCannotBeReadAreNamedAndTheRestPrinted) {
  WriteStudent(folder.path() + "LEE1.FGR", "Ann", "LEE");
  // The damaged second line and the torn end are left out, the records around them count: j is
  // right once and wrong three times, 3 of 4 or 75 %.
  std::ofstream(folder.path() + "LEE1.FGJ")
      << JournalLine("KEYS", {{'j', 1, 1, 0, {}}}) << "damaged\n"
      << JournalLine("KEYS", {{'j', 0, 2, 0, {}}}) << "{\"torn";
  std::ofstream(folder.path() + "SHORT1.FGR") << "too short";
  // The link leads to a good student file and is still refused, so Ann is printed once.
  std::filesystem::create_symlink(folder.path() + "LEE1.FGR", folder.path() + "LINK1.FGR");
  // A folder with a student file's name is passed over without a message: the expected error text
  // does not mention it.
  std::filesystem::create_directory(folder.path() + "DIR1.FGR");

  // What was left out makes the status that of refused input.
  ASSERT_EQ(report(), 1);
  EXPECT_EQ(out.str(), "Ann LEE  j:75%\n");
  // The torn end of the journal is not counted as damage, hence one damaged line and not two.
  EXPECT_EQ(err.str(),
            "fingerly: " + folder.path() +
                "LEE1.FGJ: 1 damaged line passed over, the first at line 2\n" +
                "fingerly: " + folder.path() + "LINK1.FGR: not a regular file, skipped\n" +
                "fingerly: " + folder.path() + "SHORT1.FGR: " +
                course::DamageText(course::StudentFileDamage::ShortHeader) + ", skipped\n");

  err.clear();
  EXPECT_EQ(insight::RunKeyReport({folder.path() + "missing/", false}, out, err), 1);
  EXPECT_EQ(err.str(),
            "fingerly: --report: " + folder.path() + "missing/: No such file or directory\n");
  err.clear();
  EXPECT_EQ(insight::RunKeyReport({folder.folder("empty"), false}, out, err), 1);
  EXPECT_EQ(err.str(), "fingerly: --report: " + folder.path() +
                           "empty/: no student file (*.FGR) in this folder\n");
}

// The tests may run as root, whom a folder's permissions do not stop: the
// report runs in a child that gives root's rights up first.
TEST_F(KeyReport, AFolderThatCannotBeListedIsRefusedNotReportedEmpty) {
  WriteStudent(folder.path() + "LEE1.FGR", "Ann", "LEE");
  ::chmod(folder.path().c_str(), 0);
  // Rights once given up cannot be taken back, so this happens in a child and the test process
  // keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: after setuid the process would no longer have the right to change it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    const int code = report();
    // A failed expectation in the child would not reach the parent's test result, so the outcome
    // travels as the exit status. Leaving by _exit also skips the destructors, and the folder
    // stays for the parent.
    const bool said =
        err.str() == "fingerly: --report: " + folder.path() + ": the folder cannot be read\n";
    ::_exit(code == 1 && said && out.str().empty() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.path().c_str(), 0755);
  // The folder has its permissions back before this line, since a failed assert leaves the test
  // here. The exit status has a meaning only if the child ended by itself.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: rights not given up, 1: not refused with its message";
}

// A file the class report leaves out as damaged is left out here too, with
// the same words, and its garbled names are never printed.
TEST_F(KeyReport, DamagedFilesAreLeftOutAsTheClassReportLeavesThemOut) {
  WriteStudent(folder.path() + "LEE1.FGR", "Ann", "LEE");
  std::vector<std::uint8_t> garbled = StudentFile("\x01\x7f#", "\x1b[2J");
  garbled[81] = 21;  // more courses than a file may hold
  WriteBytes(folder.path() + "ZAP1.FGR", garbled);
  std::vector<std::uint8_t> cut = StudentFile("Cy", "CARR");
  // The header stays whole and the loss falls in the course block, so the damage reported is a
  // short entry and not a short header.
  cut.resize(cut.size() - 10);
  WriteBytes(folder.path() + "CARR1.FGR", cut);

  ASSERT_EQ(report(), 1);
  EXPECT_EQ(out.str(), "Ann LEE\n");
  platform::TextOut classOut, classErr;
  ASSERT_EQ(course::RunClassReport({folder.path()}, classOut, classErr), 1);
  // Compared with the class report and then with the text itself, so a change made to both reports
  // alike is noticed too.
  EXPECT_EQ(err.str(), classErr.str());
  EXPECT_EQ(err.str(),
            "fingerly: " + folder.path() +
                "CARR1.FGR: " + course::DamageText(course::StudentFileDamage::ShortEntry) +
                ", skipped\n" + "fingerly: " + folder.path() + "ZAP1.FGR: " +
                course::DamageText(course::StudentFileDamage::BadCourseCount) + ", skipped\n");
}

}  // namespace
