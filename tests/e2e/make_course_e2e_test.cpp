// fingerly --make-course on a text of 200 KB of our own words: the program
// writes courses that each pass the analysis; the first one opens in the
// tutor through "New Course", and its first passage, typed with one word
// misspelt, shows the word analysis.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "course/analysis.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"
#include "system/text_store.h"

namespace {

namespace fs = std::filesystem;
namespace key = testsupport::key;
using testsupport::RunFolder;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// Sentences of everyday words, in paragraphs of three to seven, a chapter
// heading every thirty paragraphs: about `bytes` of text.
std::string GeneratedText(std::size_t bytes) {
  static const std::vector<std::string> subjects = {
      "The old baker", "My sister",      "A quiet neighbour", "The postman", "Our teacher",
      "The small dog", "A tired farmer", "The new doctor",    "Her cousin",  "The ferry captain"};
  static const std::vector<std::string> verbs = {
      "walked to", "looked at",  "talked about", "painted", "cleaned",
      "visited",   "remembered", "carried",      "passed",  "mended"};
  static const std::vector<std::string> objects = {
      "the harbour wall",   "a green bicycle",  "the village school", "an empty basket",
      "the long road home", "a wooden bench",   "the market square",  "a letter from abroad",
      "the garden gate",    "the station clock"};
  static const std::vector<std::string> endings = {
      "before breakfast",   "in the rain",    "after lunch",   "with great care", "on Sunday",
      "for the first time", "without a word", "late at night", "as usual",        "once more"};
  std::mt19937 random(20270105);
  // The remainder keeps the index inside the list, so 27 with ten entries picks entry 7. The lists
  // must not be empty. With the seed fixed, one build of the test makes the same text in each run,
  // and a failure can be repeated.
  auto pick = [&](const std::vector<std::string>& words) { return words[random() % words.size()]; };
  // The first chapter's first paragraph is short and ends its passage, so
  // that the first passage is quick to type.
  std::string text =
      "Chapter 1\n\nThe old baker walked to the harbour wall before breakfast.\n"
      "My sister looked at a green bicycle in the rain.\n\nChapter 2\n\n";
  // The headings of chapters 1 and 2 are in the text already, so the count starts at 0 and the
  // first heading made here, before paragraph 30, is 30 / 30 + 2 = Chapter 3; paragraph 60 gets
  // Chapter 4.
  int paragraphs = 0;
  // The size is tested only between paragraphs, so the text ends with a whole paragraph and may
  // run past `bytes` by the length of the last one.
  while (text.size() < bytes) {
    if (++paragraphs % 30 == 0) text += "Chapter " + std::to_string(paragraphs / 30 + 2) + "\n\n";
    std::string paragraph;
    const int sentences = 3 + int(random() % 5);
    for (int k = 0; k < sentences; ++k) {
      paragraph +=
          pick(subjects) + " " + pick(verbs) + " " + pick(objects) + " " + pick(endings) + ". ";
    }
    paragraph.pop_back();
    // Lines of about sixty characters, as a text editor leaves them.
    std::string line;
    for (std::size_t at = 0; at < paragraph.size();) {
      std::size_t end = paragraph.find(' ', at);
      // The last word has no blank after it; its end is the paragraph's end, which puts `at` past
      // the size and ends the loop.
      if (end == std::string::npos) end = paragraph.size();
      // The joining blank is not counted: a line of 55 characters takes a word of 5 and becomes 61
      // long, while a word of 6 starts a new line. The test for an empty line keeps a blank line,
      // which would split the paragraph, from being written before a word longer than the limit.
      if (!line.empty() && line.size() + (end - at) > 60) {
        text += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + paragraph.substr(at, end - at);
      at = end + 1;
    }
    // The loop writes a line only when the next word does not fit, so the last line is still held
    // here. The second newline makes the blank line between paragraphs.
    text += line + "\n\n";
  }
  return text;
}

// Reads until fread gives 0, at the end or on an error, and appends by count, so short blocks and
// zero bytes are kept. The caller closes the stream, with pclose or fclose according to how it was
// opened.
std::string Slurp(FILE* pipe) {
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return out;
}

TEST(MakeCourseEndToEnd, A200KilobyteTextGivesCoursesThatOpenAndWhosePassagesAreJudged) {
  RunFolder folder;
  const std::string textPath = folder.path() + "/story.txt";
  {
    FILE* file = std::fopen(textPath.c_str(), "wb");
    ASSERT_TRUE(file);
    const std::string text = GeneratedText(200 * 1024);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  // The single quotes carry blanks in the folder's path through the shell; a path with a single
  // quote in it would break the command. Error messages join the normal output, so that a failed
  // run prints both.
  const std::string command = std::string(FINGERLY_EXECUTABLE) + " --make-course '" + textPath +
                              "' --to '" + folder.path() + "' --name BOOK --wpm 0 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  const std::string printed = Slurp(pipe);
  // pclose gives a wait status, not an exit code: WEXITSTATUS means something only once WIFEXITED
  // has told that the program was not ended by a signal.
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;

  std::vector<std::string> courses;
  // The folder is listed in no fixed order, so the checks on each course must not depend on which
  // comes first. The prefix leaves out story.txt and the other files of the folder.
  for (const auto& entry : fs::directory_iterator(folder.path()))
    if (entry.path().filename().string().starts_with("BOOK")) courses.push_back(entry.path());
  ASSERT_GE(courses.size(), 4u) << "200 KB are more than three courses:\n" << printed;
  for (const std::string& path : courses) {
    EXPECT_NE(printed.find("Wrote " + folder.path() + "/" + fs::path(path).filename().string()),
              std::string::npos)
        << printed;
    // The outcome is asserted before the text is analysed, so an unreadable file is not reported
    // as a faulty course.
    const sys::TextFileRead read = sys::ReadTextFile(path);
    ASSERT_EQ(read.outcome, sys::TextFileRead::Outcome::Loaded) << path;
    EXPECT_TRUE(course::AnalyseCourseText(read.text, 0).ok) << path;
  }

  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  // The single Down sent below relies on BOOK1.CRS standing directly after ".."; a course in this
  // folder whose name sorts earlier would be opened instead.
  s->send(key::F5);
  ASSERT_TRUE(s->waitForText("BOOK1.CRS", kWaitMs)) << s->screen().screenText();
  // The list: "..", then the courses in the order of their names.
  s->send(std::string(key::Down) + "\r");
  ASSERT_TRUE(s->waitForText("BOOK1: Lesson #1, Exercise #1, Line #1", kWaitMs))
      << s->screen().screenText();
  ASSERT_TRUE(testsupport::StartExercise(*s, key::F9, testsupport::Instructions::MaybeShown));
  ASSERT_TRUE(s->waitForText("START AT ANY TIME", kWaitMs)) << s->screen().screenText();
  // This sentence and the two typed below repeat the opening written by GeneratedText, and must be
  // changed together with it.
  EXPECT_TRUE(s->screen().contains("The old baker walked to the harbour wall before breakfast."));
  testsupport::TypeAtTypistsPace(*s,
                                 {"The old baker walked to the harbuor wall before breakfast.\r",
                                  "My sister looked at a green bicycle in the rain.\r"},
                                 400);
  ASSERT_TRUE(s->waitForText("No More Text", kWaitMs)) << s->screen().screenText();
  // The order of screens from here is fixed: ESC leaves the finished passage for the strips, one
  // prompt leads to the classification and the next to the main screen.
  s->send(key::Esc);
  // The strips: the misspelt word marked under the source.
  ASSERT_TRUE(s->waitForText("XXXXXXX", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("The old baker walked to the harbuor wall before breakfast."));
  ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
  ASSERT_TRUE(s->waitForText("ERROR CLASSIFICATION", kWaitMs)) << s->screen().screenText();
  // "harbuor" must count once, as a spelling mistake; the total of 1 shows that no other class
  // counted it too. The dots and blanks are matched exactly.
  EXPECT_TRUE(s->screen().contains("Spelling ...................   1"));
  EXPECT_TRUE(s->screen().contains("Total Mistakes   1"));
  ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  EXPECT_TRUE(testsupport::LeaveWithAltE(*s));
}

// A status of -1 is left when the program could not be started or was ended by a signal, so
// neither passes for an exit code.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs the program with arguments and no terminal; collects what it prints.
Ran RunProgram(const std::vector<std::string>& args, const std::string& errPath) {
  // popen carries one stream, so standard error goes to a file, which the shell empties at each
  // run. That file is read after pclose, when the program has ended and its messages are complete.
  // Arguments are put in single quotes and must contain none themselves.
  Ran ran;
  std::string command = std::string("'") + FINGERLY_EXECUTABLE + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>'" + errPath + "' </dev/null";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    ran.out = Slurp(pipe);
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (FILE* err = std::fopen(errPath.c_str(), "rb")) {
    ran.err = Slurp(err);
    std::fclose(err);
  }
  return ran;
}

// The steps share one folder and their order matters: the misuses must leave no course behind,
// then one import writes OWN1.CRS, and the next is refused because it exists.
TEST(MakeCourseEndToEnd, MisusedOptionsExitWith2AndAnUnreadableFileWith1) {
  RunFolder folder(std::vector<std::string>{});
  const std::string err = folder.path() + "/err";
  const std::string lessons = folder.path() + "/own.typ";
  {
    FILE* file = std::fopen(lessons.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs("B:Home row\nD:asdf jkl;\n", file);
    std::fclose(file);
  }
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  // Several values lie just outside their range: 101 for a limit of 100, 0 for a minimum of 1, and
  // the seven letters of TOOLONG for a limit of six.
  const Case misuses[] = {
      {{"--import-typ"}, "--import-typ needs a FILE.typ, the lesson file to import"},
      {{"--make-course", lessons, "--to"}, "--to needs a value"},
      {{"--to", folder.path()}, "go with --import-typ or --make-course"},
      {{"--import-typ", lessons, "--make-course", lessons}, "do not go together"},
      {{"--make-course", lessons, "--reps", "3"}, "--reps goes with --import-typ"},
      {{"--import-typ", lessons, "--wpm", "101"}, "--wpm takes a whole number from 0 to 100"},
      {{"--import-typ", lessons, "--accuracy", "most"}, "--accuracy takes a whole number"},
      {{"--import-typ", lessons, "--reps", "0"}, "--reps takes a whole number from 1 to 100"},
      {{"--import-typ", lessons, "--name", "TOOLONG"}, "--name takes 1 to 6 letters or digits"},
      {{"--import-typ", lessons, folder.path()}, "the folder for the courses is given with --to"},
      {{"--import-typ", lessons, "--report", folder.path()},
       "--import-typ and --report do not go together"},
      {{"--import-typ", lessons, "--csv"}, "go with no other mode"},
  };
  for (const Case& m : misuses) {
    SCOPED_TRACE(m.said);
    const Ran ran = RunProgram(m.args, err);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(ran.err.starts_with(std::string("fingerly: ")) &&
                ran.err.find(m.said) != std::string::npos)
        << ran.err;
    // The ending looked for holds both newlines itself, so a count of two means that the fault is
    // told without a line break.
    EXPECT_TRUE(ran.err.ends_with("\nTry 'fingerly --help'.\n") &&
                std::count(ran.err.begin(), ran.err.end(), '\n') == 2)
        << "one line naming the fault: " << ran.err;
  }
  // This has to stand before the import below, which creates that very file.
  EXPECT_FALSE(fs::exists(folder.path() + "/OWN1.CRS")) << "nothing written on a misuse";

  const Ran missing = RunProgram({"--import-typ", folder.path() + "/none.typ"}, err);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "fingerly: " + folder.path() + "/none.typ: No such file or directory\n");

  const Ran made = RunProgram({"--import-typ", lessons, "--to", folder.path(), "--reps", "3"}, err);
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("Wrote " + folder.path() + "/OWN1.CRS: lesson 1"), std::string::npos)
      << made.out;
  // The same import without --force; status 2 is thus also the answer to a course that exists
  // already, not only to a misused option.
  const Ran again = RunProgram({"--import-typ", lessons, "--to", folder.path()}, err);
  EXPECT_EQ(again.status, 2) << "an existing course is kept";
  EXPECT_NE(again.err.find("give --force to replace it"), std::string::npos) << again.err;

  // A report that cannot be written is not a success.
  const int unwritten =
      std::system(("'" + std::string(FINGERLY_EXECUTABLE) + "' --import-typ '" + lessons +
                   "' --to '" + folder.path() + "/full' >/dev/full 2>'" + err + "'")
                      .c_str());
  // Writes to /dev/full fail as on a full disk, so the lines the program prints are lost. The
  // courses go to a folder of their own, since in the first one the existing OWN1.CRS would give
  // status 2 as well.
  EXPECT_TRUE(WIFEXITED(unwritten) && WEXITSTATUS(unwritten) == 2) << unwritten;
}

}  // namespace
