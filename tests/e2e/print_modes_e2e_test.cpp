// The modes that print instead of drawing, run as a script runs them: every
// mode ends with the one exit status of its outcome (0 done; 1 the input was
// refused or could not be read; 2 the command line is wrong or the output
// could not be written) and says on standard error what went wrong.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "student/student_codec.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

// Runs the built program through the shell, once for each row of a table, and compares its exit
// status and standard error with what the row expects; a second test checks that the help text and
// the manual page state the same statuses. The fixture first lays out good, missing and damaged
// inputs in a temporary folder. The runs of one test follow each other in that folder, so files
// written by one run are there for the next. Standard error passes through one file there, which
// is read back into the result before the next run replaces it.
struct Ran {
  // Matches no row of the table, so a run that never reached a normal exit cannot pass for an
  // expected outcome.
  int status = -1;
  std::string err;
};

// Runs the program with the arguments, its standard output going to output.
Ran RunInto(const std::vector<std::string>& args, const std::string& output,
            const std::string& folder) {
  // Single quotes keep spaces and shell characters in an argument as they are, so an argument must
  // not itself hold a single quote.
  std::string command = std::string("'") + FINGERLY_EXECUTABLE + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  // With /dev/null as input, no run can wait for someone to type. The folder must end in a slash,
  // and the output name goes in unquoted, so it must hold no spaces or shell characters.
  command += " </dev/null >" + output + " 2>'" + folder + "err'";
  const int status = std::system(command.c_str());
  Ran ran;
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS turns it back into 2.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.err = testsupport::ReadText(folder + "err");
  return ran;
}

// A student file as the tutor writes it: the header, then one course of one
// line, not yet practised.
void WriteStudent(const std::string& path, const std::string& given, const std::string& family) {
  sys::CourseEntry entry;
  entry.name = "KEYS";
  entry.lineCount = 1;
  // One default record for the one line, so that the records agree with lineCount.
  entry.records.emplace_back();
  sys::StudentHeader header;
  header.givenName = given;
  header.familyName = family;
  // The header refers to the course by name, so it takes the entry's own name.
  header.currentCourse = entry.name;
  header.courseCount = 1;
  const course::HeaderBytes head = course::EncodeStudentHeader(header);
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  // The course block follows the header directly, so its position is the header's encoded size,
  // known only once the header is encoded.
  entry.filePosition = std::int32_t(bytes.size());
  const std::vector<std::uint8_t> block = course::EncodeCourseBlock(entry);
  bytes.insert(bytes.end(), block.begin(), block.end());
  testsupport::WriteBytes(path, bytes);
}

// The files every mode is tried on: good ones, and each way input can be
// missing, unreadable or refused.
class PrintModes : public ::testing::Test {
 protected:
  // The body runs after all the members below are initialized, so the paths and folders it uses
  // already exist. Each test gets a fixture, and so a folder, of its own.
  PrintModes() {
    std::filesystem::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/FINGERLY.TXT",
                               helpSource);
    // A help file that cannot be made: its name is taken by a folder.
    std::filesystem::copy_file(helpSource, unwritableHelp);
    // A folder in the way stops the write even when the tests run as root, which read-only
    // permissions would not.
    folder.folder("locked/FINGERLY.HLP");
    WriteStudent(students + "LEE1.FGR", "Ann", "LEE");
    // A good student beside the damaged one: a single bad file is enough for status 1.
    WriteStudent(damagedClass + "LEE1.FGR", "Ann", "LEE");
    testsupport::WriteText(damagedClass + "CUT1.FGR", "cut short");
    std::string many;
    // 9000 words of five characters each, 45,000 bytes: more than --compare accepts, whether as
    // one text or as both.
    for (int k = 0; k < 9000; ++k) many += "word ";
    testsupport::WriteText(tooManyWords, many);
  }

  // Declared first, because members are initialized in this order and those below call it.
  testsupport::TempFolder folder;
  // Only a path at this point; the constructor copies the file there.
  const std::string helpSource = folder.path() + "FINGERLY.TXT";
  const std::string noTopics = folder.file("NOTOPICS.TXT", "Text before any topic.\n");
  const std::string unwritableHelp = folder.folder("locked") + "FINGERLY.TXT";
  const std::string students = folder.folder("students");
  const std::string noStudents = folder.folder("empty");
  const std::string damagedClass = folder.folder("class");
  const std::string source = folder.file("source.txt", "The cat sat on the mat.\n");
  // Differs from the source by a second space after "cat", yet the row expects 0: a difference
  // found is a result, not a failure.
  const std::string typed = folder.file("typed.txt", "The cat  sat on the mat.\n");
  const std::string tooManyWords = folder.path() + "many.txt";
  // Never created, so that opening it fails.
  const std::string missing = folder.path() + "missing";
  const std::string lessons = folder.file("own.typ", "B:Home row\nD:asdf jkl;\n");
  const std::string noDrills = folder.file("empty.typ", "");
  // Several rows write here in turn. They pass --force, since a repeated import or course can meet
  // the files of the run before.
  const std::string courses = folder.path() + "courses/";
  // The source is a regular file, so a path below it fails with "Not a directory".
  const std::string underAFile = source + "/courses/";  // a folder that cannot be made
};

constexpr const char* kTryHelp = "Try 'fingerly --help'.\n";

TEST_F(PrintModes, EveryModeEndsWithTheStatusOfItsOutcome) {
  // Writes to /dev/full fail as on a full disk; without it the rows for lost output cannot be
  // tried, so the whole table is skipped.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string written = "/dev/null", full = "/dev/full";
  // Short output may sit in a buffer until it is flushed, so even --help must notice a failure
  // that comes only at the end.
  const std::string lost = "fingerly: standard output: No space left on device\n";
  const struct Case {
    std::vector<std::string> args;
    std::string output;
    int status;
    // Not looked at when the status is 0, where standard error must be empty.
    std::string said;  // a part of standard error; a usage error is this line and kTryHelp
    bool usage = false;
  } cases[] = {
      {{"--help"}, written, 0, ""},
      {{"--help"}, full, 2, lost},
      {{"--version"}, written, 0, ""},
      {{"--version"}, full, 2, lost},

      {{"--compile-help", helpSource}, written, 0, ""},
      {{"--compile-help", helpSource}, full, 2, lost},
      {{"--compile-help", missing}, written, 1, missing + ": File not found\n"},
      {{"--compile-help", noStudents}, written, 1, noStudents},
      {{"--compile-help", noTopics}, written, 1, "No help topics specified"},
      {{"--compile-help", unwritableHelp}, written, 2, "FINGERLY.HLP: "},
      {{"--compile-help"},
       written,
       2,
       "fingerly: --compile-help needs a SOURCE, the help source to compile\n",
       true},

      {{"--report", students}, written, 0, ""},
      {{"--report", students}, full, 2, lost},
      {{"--report", students, "--csv"}, written, 0, ""},
      {{"--report", students, "--csv"}, full, 2, lost},
      {{"--report", missing}, written, 1, missing + ": No such file or directory\n"},
      {{"--report", source}, written, 1, source + ": not a folder\n"},
      {{"--report", noStudents}, written, 1, ": no student file (*.FGR) in this folder\n"},
      {{"--report", damagedClass}, written, 1, "CUT1.FGR: "},
      {{"--report"}, written, 2, "fingerly: --report takes one student folder\n", true},
      {{"--report", students, students},
       written,
       2,
       "fingerly: --report takes one student folder\n",
       true},
      {{"--csv"}, written, 2, "fingerly: --csv goes with --report\n", true},

      {{"--report", "--keys", students}, written, 0, ""},
      {{"--report", "--keys", students}, full, 2, lost},
      {{"--report", "--keys", missing}, written, 1, missing + ": No such file or directory\n"},
      {{"--report", "--keys", noStudents},
       written,
       1,
       ": no student file (*.FGR) in this folder\n"},
      {{"--report", "--keys", damagedClass}, written, 1, "CUT1.FGR: "},
      {{"--report", "--keys", students, "--csv"},
       written,
       2,
       "fingerly: --keys and --csv do not go together\n",
       true},

      {{"--compare", source, typed}, written, 0, ""},
      {{"--compare", source, typed}, full, 2, lost},
      {{"--compare", source, missing}, written, 1, missing + ": No such file or directory\n"},
      {{"--compare", missing, typed}, written, 1, missing + ": No such file or directory\n"},
      {{"--compare", source, tooManyWords}, written, 1, "many.txt: Too many Words in string"},
      {{"--compare", tooManyWords, tooManyWords}, written, 1, "Too many words to analyse"},
      {{"--compare", source},
       written,
       2,
       "fingerly: --compare: needs SOURCE and TYPED, the two texts to compare\n",
       true},
      {{"--compare", source, typed, "--strip"},
       written,
       2,
       "fingerly: --compare: unknown option --strip\n",
       true},

      {{"--import-typ", lessons, "--to", courses, "--force"}, written, 0, ""},
      {{"--import-typ", lessons, "--to", courses, "--force"}, full, 2, lost},
      {{"--import-typ", missing}, written, 1, missing + ": No such file or directory\n"},
      {{"--import-typ", noDrills, "--to", courses}, written, 1, "no drill or speed test"},
      {{"--import-typ", lessons, "--to", underAFile}, written, 2, "Not a directory"},
      {{"--import-typ"},
       written,
       2,
       "fingerly: --import-typ needs a FILE.typ, the lesson file to import\n",
       true},
      {{"--make-course", source, "--to", courses, "--force"}, written, 0, ""},
      {{"--make-course", source, "--to", courses, "--force"}, full, 2, lost},
      {{"--make-course", missing}, written, 1, missing + ": No such file or directory\n"},
      {{"--make-course", source, "--to", underAFile}, written, 2, "Not a directory"},
      {{"--make-course", source, "--reps", "3"},
       written,
       2,
       "fingerly: --reps goes with --import-typ\n",
       true},
      {{"--make-course", source, "--import-typ", lessons},
       written,
       2,
       "fingerly: --make-course and --import-typ do not go together\n",
       true},

      {{"--frobnicate"}, written, 2, "fingerly: unknown option --frobnicate\n", true},
      // Said before the tutor asks for a terminal.
      {{"--printer="}, written, 2, "fingerly: --printer needs a file name or '|COMMAND'\n", true},
      {{"--report", students, "--compile-help", helpSource},
       written,
       2,
       "fingerly: --report and --compile-help do not go together\n",
       true},
  };
  // The folder is not reset between rows, so their order matters to those that write files.
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += " " + a;
    SCOPED_TRACE(shown + " >" + c.output);
    const Ran ran = RunInto(c.args, c.output, folder.path());
    EXPECT_EQ(ran.status, c.status) << ran.err;
    if (c.usage) {
      // Compared whole: for --csv alone, exactly "fingerly: --csv goes with --report" and the line
      // pointing to --help, nothing more.
      EXPECT_EQ(ran.err, c.said + kTryHelp) << "one line naming the fault, not the whole help";
    } else if (c.status == 0) {
      EXPECT_EQ(ran.err, "");
    } else {
      // Only a part is looked for, since the full message can also hold the temporary folder's
      // path.
      EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
    }
  }
}

// --help and the manual page state the rule the table holds.
TEST_F(PrintModes, HelpAndTheManualPageStateTheExitStatus) {
  const std::string page =
      testsupport::ReadText(std::string(FINGERLY_SOURCE_DIR) + "/doc/fingerly.1.in");
  const std::size_t status = page.find(".SH EXIT STATUS");
  // Must stop the test here: substr from npos would throw.
  ASSERT_NE(status, std::string::npos);
  // The search starts one past the heading so as not to find it again. With the heading at 900 and
  // the next at 1200, 300 characters are taken; if no heading follows, the length is huge and
  // substr stops at the page's end.
  const std::string section = page.substr(status, page.find(".SH ", status + 1) - status);
  // The status is not checked here, as the table has a row for it.
  RunInto({"--help"}, folder.path() + "help", folder.path());
  const std::string help = testsupport::ReadText(folder.path() + "help");
  for (const char* rule : {"  0  done\n", "  1  the input was refused or could not be read",
                           "  2  the command line is wrong, or the output could not be written\n"})
    EXPECT_NE(help.find(rule), std::string::npos) << rule;
  // Looked for in the section alone, so the same words elsewhere in the page do not count.
  for (const char* rule : {".B 0\nDone", ".B 1\nThe input was refused or could not be read",
                           ".B 2\nThe command line is wrong"})
    EXPECT_NE(section.find(rule), std::string::npos) << rule;
}

}  // namespace
