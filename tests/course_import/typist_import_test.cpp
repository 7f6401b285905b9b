// GNU Typist lesson files of our own, one command of the format after
// another, each converted into the course text expected of it: banners
// start lessons, tutorials and instructions go to the exercise after them,
// drills become drill lines and speed tests passages, and what a course has
// no place for is counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course_import/typist_script.h"

namespace {

using course_import::TypistTally;

// Puts `end` after every line, the last included. The same function builds both sides of a case:
// scripts with LF, and the expected course with the CR LF that course text uses.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// One conversion from script to course text. `what` tells the reader what a case is about; the
// names of the tests come from the position in the list.
struct ImportCase {
  const char* what;
  std::vector<std::string> script;
  std::vector<std::string> course;  // the expected course text, line by line
  TypistTally tally;
};

// Pointers to members let a case list just the counters it expects to move. The others keep their
// starting value and are still compared, so a counter that moves unexpectedly fails the case.
TypistTally Tally(std::initializer_list<std::pair<int TypistTally::*, int>> counts) {
  TypistTally t;
  for (const auto& [field, n] : counts) t.*field = n;
  return t;
}

// The list is built on the first call, so it is ready whenever the suite is instantiated, whatever
// order the static objects of the program are set up in.
const std::vector<ImportCase>& Cases() {
  // .NUMBER counts every drill line but a whole passage as one: the first case has 2 + 1 drill
  // lines and two passages, hence 5, though six lines are typed. In its tally F, Y and N count as
  // jumps along with G, and K counts as a menu along with M. In the second case the banner
  // "Second" has no exercise and disappears, while its tutorial moves on to "Third". In the last
  // case the tab gives eight blanks, as tab stops are measured from the text after "S:".
  static const std::vector<ImportCase> cases = {
      {"every command of the format once",
       {"# A comment, and a blank line after it",
        "",
        "*:START",
        "G:MAIN",
        "*:MAIN",
        "K:12:MENU",
        "B:   First steps",
        "T:Welcome to the home row.",
        " :",
        " :Keep your eyes on the screen.",
        "I:(1) The left hand:",
        "D:asdf asdf",
        " :fdsa fdsa",
        "E:5%",
        "F:MAIN",
        "d:jkl; jkl;",
        "I:A short text:",
        "S:The quick fox",
        " :jumps over the dog.",
        "s:Practise only.",
        "Q:Again? [Y/N]",
        "Y:MAIN",
        "N:NEXT",
        "M: UP=_EXIT \"Menu\"",
        " :MAIN \"First steps\"",
        "X:"},
       {".NUMBER 5",
        ".LESSON First steps =79 20 90 2",
        ".EXER Drill 1",
        ".INSTR",
        "Welcome to the home row.",
        "",
        "Keep your eyes on the screen.",
        "",
        "(1) The left hand:",
        ".LINES",
        "asdf asdf",
        "fdsa fdsa",
        ".EXER Drill 2",
        ".LINES",
        "jkl; jkl;",
        ".EXER Speed test 3",
        ".INSTR",
        "A short text:",
        ".CONTINUOUS",
        "The quick fox",
        "jumps over the dog.",
        ".EXER Speed test 4",
        ".CONTINUOUS",
        "Practise only."},
       Tally({{&TypistTally::lessons, 1},
              {&TypistTally::drills, 2},
              {&TypistTally::speedTests, 2},
              {&TypistTally::tutorials, 1},
              {&TypistTally::instructions, 2},
              {&TypistTally::labels, 2},
              {&TypistTally::jumps, 4},
              {&TypistTally::menus, 2},
              {&TypistTally::questions, 1},
              {&TypistTally::errorLimits, 1},
              {&TypistTally::exits, 1}})},
      {"banners: before the first, without exercises, empty; text left at a lesson's end",
       {"I:Before any banner", "D:first drill", "B:Second", "T:Leads into the next lesson",
        "B:Third", "D:.dot line", " :", " :  indented", "T:Closing words",
        "B:", "S:.A dot passage"},
       {".NUMBER 4", ".LESSON OWN =79 20 90 2", ".EXER Drill 1", ".INSTR", "Before any banner",
        ".LINES", "first drill", ".LESSON Third =79 20 90 2", ".EXER Drill 1", ".INSTR",
        "Leads into the next lesson", ".LINES", " .dot line", "  indented",
        ".LESSON Lesson 3 =79 20 90 2", ".EXER Speed test 1", ".CONTINUOUS", " .A dot passage"},
       Tally({{&TypistTally::lessons, 3},
              {&TypistTally::drills, 2},
              {&TypistTally::speedTests, 1},
              {&TypistTally::tutorials, 1},
              {&TypistTally::instructions, 1},
              {&TypistTally::textWithoutExercise, 1},
              {&TypistTally::bannersWithoutExercise, 1},
              {&TypistTally::linesOffDot, 2}})},
      {"banners set by a menu's jumps title the lessons they jump to",
       {"*:L1", "I:First", "D:aaa", "*:L2", "S:bbb", "*:M1", "B:Lesson one", "G:L1", "*:M2",
        "K:1:M1", "B:Lesson two", "G:L2", "*:M3", "B:Lesson three", "G:NOWHERE"},
       {".NUMBER 2", ".LESSON Lesson one =79 20 90 2", ".EXER Drill 1", ".INSTR", "First", ".LINES",
        "aaa", ".LESSON Lesson two =79 20 90 2", ".EXER Speed test 1", ".CONTINUOUS", "bbb"},
       Tally({{&TypistTally::lessons, 2},
              {&TypistTally::drills, 1},
              {&TypistTally::speedTests, 1},
              {&TypistTally::instructions, 1},
              {&TypistTally::labels, 5},
              {&TypistTally::jumps, 3},
              {&TypistTally::menus, 1},
              {&TypistTally::bannersWithoutExercise, 1}})},
      {"wide lines: drill lines cut at a blank, speed tests and tutorials flowed anew",
       {"B:Wide = lines\\", "T:" + std::string(40, 'a') + " " + std::string(40, 'b'), " :c d",
        "D:" + std::string(50, 'x') + " " + std::string(30, 'y') + "  z",
        "S:" + std::string(60, 'p') + " " + std::string(20, 'q'), " :r s", "D:", " :", "S:"},
       {".NUMBER 3", ".LESSON Wide - lines =79 20 90 2", ".EXER Drill 1", ".INSTR",
        std::string(40, 'a'), std::string(40, 'b') + " c d", ".LINES", std::string(50, 'x'),
        std::string(30, 'y') + "  z", ".EXER Speed test 2", ".CONTINUOUS", std::string(60, 'p'),
        std::string(20, 'q') + " r s"},
       Tally({{&TypistTally::lessons, 1},
              {&TypistTally::drills, 1},
              {&TypistTally::speedTests, 1},
              {&TypistTally::tutorials, 1},
              {&TypistTally::emptyExercises, 2}})},
      {"tabs become blanks, trailing blanks go, a speed test's empty lines go",
       {"B:Tabs", "S:\tIndented by a tab   ", " :", " :next line"},
       {".NUMBER 1", ".LESSON Tabs =79 20 90 2", ".EXER Speed test 1", ".CONTINUOUS",
        "        Indented by a tab", "next line"},
       Tally({{&TypistTally::lessons, 1}, {&TypistTally::speedTests, 1}})},
  };
  return cases;
}

// Adds nothing to the base class, which carries the case; TEST_P needs a fixture type of its own.
class TypistImport : public ::testing::TestWithParam<ImportCase> {};

// Runs the whole path from script bytes to course text: decode, split into lines, read the
// commands, convert, write out.
TEST_P(TypistImport, GivesTheCourseTextExpected) {
  const ImportCase& c = GetParam();
  const course_import::DecodedText decoded =
      course_import::DecodeText(Lines(c.script), course_import::OlderEncoding::Latin1);
  const course_import::TypistScript script =
      course_import::ReadTypistScript(course_import::SplitLines(decoded.text));
  // A faultLine of 0 means that every line was read. Checked before the conversion, so a misread
  // script is reported by its fault and not as a difference in the text.
  ASSERT_EQ(script.faultLine, 0) << script.fault;
  course_import::Cp437Writer writer;
  // "OWN" is the title for exercises that come before any banner, as in the second case.
  const course_import::TypistConversion converted =
      course_import::ConvertTypistScript(script, writer, "OWN");
  // These three numbers come back at the end of each .LESSON line as "20 90 2", so the expected
  // texts depend on them.
  const std::string text = course_import::CourseText(converted.lessons, {20, 90, 2});
  EXPECT_EQ(text, Lines(c.course, "\r\n"));
  EXPECT_EQ(converted.tally, c.tally);
  // The expected texts are written by hand, so they too must be shown to pass the course analysis.
  EXPECT_EQ(course_import::CheckCourseText(text), std::nullopt);
}

// Names the tests Case0, Case1 and so on, because GoogleTest allows no blanks or punctuation in a
// test name and `what` has both. A case inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(OwnLessonFiles, TypistImport, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(TypistScript, LinesThatAreNoCommandAreRefusedWithTheirNumber) {
  struct Fault {
    std::vector<std::string> script;
    int line;
    const char* why;
  };
  const Fault faults[] = {
      {{"B:Fine", "D:ok", "no colon here"}, 3, "no \":\" in column 2"},
      {{"# comment", " :continues nothing"}, 2, "a continuation line with no command before it"},
      {{"B:Fine", "Z:unknown"}, 2, "\"Z\" is no command"},
      // named in UTF-8 whatever its length
      {{"\xC3\xA9:accent"}, 1, "\"\xC3\xA9\" is no command"},
      {{"B:Fine", "\xF0\x9F\x98\x80:smile"}, 2, "\"\xF0\x9F\x98\x80\" is no command"},
      {{"D:ok", "x"}, 2, "no \":\" in column 2"},
  };
  for (const Fault& f : faults) {
    // Decoding comes first, so columns are characters and not bytes: after é, two bytes long, or
    // the four bytes of the emoji, the colon is still in column 2. The fault is then the unknown
    // command and not a missing colon.
    const auto decoded =
        course_import::DecodeText(Lines(f.script), course_import::OlderEncoding::Latin1);
    const auto script = course_import::ReadTypistScript(course_import::SplitLines(decoded.text));
    // The line at fault is the last of each script, so printing it identifies the case.
    EXPECT_EQ(script.faultLine, f.line) << f.script.back();
    EXPECT_EQ(script.fault, f.why);
  }
}

TEST(TypistScript, ALongDrillIsSplitIntoExercisesOfAtMost255Lines) {
  std::vector<std::string> script = {"B:Long"};
  // One command with 299 continuation lines, numbered 0 to 299. The number in a line is thus its
  // index, which shows where the split falls.
  for (int k = 0; k < 300; ++k)
    script.push_back((k == 0 ? "D:line " : " :line ") + std::to_string(k));
  const auto decoded =
      course_import::DecodeText(Lines(script), course_import::OlderEncoding::Latin1);
  course_import::Cp437Writer writer;
  const auto converted = course_import::ConvertTypistScript(
      course_import::ReadTypistScript(course_import::SplitLines(decoded.text)), writer, "X");
  ASSERT_EQ(converted.lessons.size(), 1u);
  ASSERT_EQ(converted.lessons[0].exercises.size(), 2u);
  EXPECT_EQ(converted.lessons[0].exercises[0].lines.size(), 255u);
  EXPECT_EQ(converted.lessons[0].exercises[1].lines.front(), "line 255");
  // The tally counts drills of the script, not the exercises made of them.
  EXPECT_EQ(converted.tally.drills, 1);
  EXPECT_EQ(course_import::CheckCourseText(course_import::CourseText(converted.lessons, {})),
            std::nullopt);
}

}  // namespace
