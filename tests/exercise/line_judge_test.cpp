/*
 * Replays scripted keystrokes through a LineJudge, on a clock that moves only when told, and
 * compares its verdicts, counts, timing and kept text with expected values. Small helpers build
 * the scripts, a table pairs each script with its outcome, and one test runs every table entry
 * against a newly made judge. The other tests call the judge directly to look at single
 * judgements, at more repetitions than are kept and at letters above 127. Clock, stopwatch and
 * judge are built in that order, since each takes the one before, and the clock has to be advanced
 * before the key it delays is judged.
 */
#include "exercise/line_judge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using exercise::LineJudge;
using exercise::Verdict;
using platform::KeyWord;
namespace key = platform::key;

// One scripted step: the clock moves on, then the key is judged.
struct Step {
  KeyWord key;
  // The gap also stands before a script's first key. With typed("abcd", 50) the stopwatch restarts
  // at "a", so only three gaps count: 150 hundredths, reported as 1 second.
  std::int32_t after = 0;  // hundredths that pass before the key
};

std::vector<Step> typed(std::string_view text, std::int32_t gap = 0) {
  std::vector<Step> steps;
  // Reading through unsigned char keeps codes above 127 from becoming negative where plain char is
  // signed.
  for (unsigned char ch : text) steps.push_back({platform::charKey(ch), gap});
  return steps;
}
// The left script is taken by value and extended, so scripts with different gaps can be chained
// and neither operand changes.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<Step> keys(std::initializer_list<KeyWord> list) {
  std::vector<Step> steps;
  for (KeyWord k : list) steps.push_back({k, 0});
  return steps;
}

// Filled by position in the table, so the fields with defaults stay last and a case may leave them
// off.
struct Expect {
  bool finished;
  int mistakes;
  int keystrokes;
  // Rows after the listed ones must be empty. Wrong keys are kept in a row too, so it can be
  // longer than the line: "abc" can give "xab?c".
  std::vector<std::string> typedLines;  // the first entries of TypedLines
  int beeps = 0;
  // Compared only for finished runs.
  std::int32_t seconds = 0;
  std::optional<std::int32_t> fastestGroup = std::nullopt;  // checked when given
};

struct Case {
  const char* name;
  std::string line;
  int repetitions;
  bool continueOnWrongKey;
  std::vector<Step> script;
  Expect expect;
};

// One character more than a kept row holds, so the last key is counted but its character is
// dropped.
const std::string k81(81, 'q');

std::vector<Case> Cases() {
  // The separator after each repetition but the last is a judged key: "abc" twice takes 4 x 2 - 1
  // = 7, and the first row ends in the blank. An extended key such as F2 adds a keystroke and a
  // beep but no mistake, which is why the continuing run expects 7 mistakes, 8 keystrokes and 8
  // beeps.
  return {
      {"abc once needs exactly three keys", "abc", 1, false, typed("abc"), {true, 0, 3, {"abc"}}},
      {"abc twice with a blank between",
       "abc",
       2,
       false,
       typed("abc abc"),
       {true, 0, 7, {"abc ", "abc"}}},
      {"RETURN is right for the separator",
       "abc",
       2,
       false,
       typed("abc") + keys({key::Return}) + typed("abc"),
       {true, 0, 7, {"abc ", "abc"}}},
      {"a letter for the separator is a mistake shown as ?",
       "abc",
       2,
       false,
       typed("abcx abc"),
       {true, 1, 8, {"abc? ", "abc"}, 1}},
      {"a letter for the separator moves on when allowed",
       "abc",
       2,
       true,
       typed("abcxabc"),
       {true, 1, 7, {"abcx", "abc"}, 1}},
      {"a wrong key keeps the caret and shows what was pressed",
       "abc",
       1,
       false,
       typed("xab") + keys({key::Return}) + typed("c"),
       {true, 2, 5, {"xab?c"}, 2}},
      {"with continuing, the run ends after L x reps - 1 judged keys",
       "abc",
       2,
       true,
       typed("xyz") + keys({key::F2}) + typed("zzzz"),
       {true, 7, 8, {"xyzz", "zzz"}, 8}},
      {"extended keys beep without moving but count for timing",
       "abc",
       1,
       false,
       typed("a") + keys({key::F2, key::Up}) + typed("bc"),
       {true, 0, 5, {"abc"}, 2, 0, 0}},
      {"backspace is a mistake, not a correction",
       "ab",
       1,
       false,
       typed("a") + keys({key::Backspace}) + typed("b"),
       {true, 1, 3, {"a?b"}, 1}},
      // Every key read while the first character is due restarts the stopwatch,
      // the right one included: wrong keys and dawdling before it cost no time.
      {"the stopwatch restarts at every key while the first character is due",
       "abc",
       1,
       false,
       std::vector<Step>{{platform::charKey('x'), 100}, {platform::charKey('y'), 200}} +
           typed("abc", 400),
       {true, 2, 5, {"xyabc"}, 2, 8, 800}},
      {"fewer than five keystrokes leave no group",
       "abcd",
       1,
       false,
       typed("abcd", 50),
       {true, 0, 4, {"abcd"}, 0, 1, exercise::kNoGroup}},
      {"the fastest group of five",
       "abcdefghij",
       1,
       false,
       typed("abcde", 10) + typed("fghij", 5),
       {true, 0, 10, {"abcdefghij"}, 0, 0, 25}},
      {"an 81-key repetition keeps its first 80 characters",
       k81,
       1,
       false,
       typed(k81),
       {true, 0, 81, {std::string(80, 'q')}}},
      {"ESC stops the run at once",
       "abc",
       2,
       false,
       typed("ab") + keys({key::Esc}) + typed("c"),
       {false, 0, 2, {"ab"}}},
  };
}

TEST(LineJudge, JudgesEveryKeystroke) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    platform::SetClock clock;
    sys::ExerciseClock stopwatch(clock);
    LineJudge judge(c.line, c.repetitions, c.continueOnWrongKey, stopwatch);
    int beeps = 0;
    for (const Step& s : c.script) {
      // The script may go on after the run has ended: the "c" after ESC is never judged, so that
      // case stays at 2 keystrokes.
      if (!judge.typing()) break;
      clock.advance(s.after);
      beeps += judge.judge(s.key).beep;
    }
    const Expect& e = c.expect;
    EXPECT_EQ(judge.finished(), e.finished);
    // A judge still waiting for keys when its script runs out fails here or one line above.
    EXPECT_EQ(judge.stopped(), !e.finished);
    EXPECT_EQ(judge.mistakes(), e.mistakes);
    EXPECT_EQ(judge.keystrokes(), e.keystrokes);
    EXPECT_EQ(beeps, e.beeps);
    if (e.finished) {
      EXPECT_EQ(judge.seconds(), e.seconds);
    }
    // kNoGroup is itself a result to check, so an absent optional is what marks a case that does
    // not look at the group.
    if (e.fastestGroup) {
      EXPECT_EQ(judge.fastestGroup(), *e.fastestGroup);
    }
    for (std::size_t i = 0; i < sys::kTypedLineCount; ++i)
      EXPECT_EQ(judge.typedLines()[i], i < e.typedLines.size() ? e.typedLines[i] : "") << i;
  }
}

TEST(LineJudge, TellsWhereEachCharacterIsDrawn) {
  platform::SetClock clock;
  sys::ExerciseClock stopwatch(clock);
  LineJudge judge("ab", 2, false, stopwatch);
  auto j = judge.judge(platform::charKey('x'));
  EXPECT_EQ(j.verdict, Verdict::Wrong);
  EXPECT_EQ(j.shown, 'x');
  EXPECT_EQ(j.column, 1);
  EXPECT_EQ(j.repetition, 1);
  EXPECT_FALSE(j.moved);
  EXPECT_TRUE(j.markPressed);
  EXPECT_EQ(judge.expected(), 'a');

  judge.judge(platform::charKey('a'));
  judge.judge(platform::charKey('b'));
  EXPECT_EQ(judge.expected(), ' ');
  // Positions count from 1, so 3 in a line of two characters is the separator's place.
  EXPECT_EQ(judge.position(), 3);
  j = judge.judge(key::Return);
  EXPECT_EQ(j.verdict, Verdict::Right);
  EXPECT_EQ(j.shown, ' ');
  // The judgement tells where the key was judged, while position() below already tells where the
  // next one goes.
  EXPECT_EQ(j.column, 3);
  EXPECT_TRUE(j.moved);
  EXPECT_EQ(judge.repetition(), 2);
  EXPECT_EQ(judge.position(), 1);

  j = judge.judge(key::Return);  // RETURN inside the line
  EXPECT_EQ(j.verdict, Verdict::Wrong);
  EXPECT_EQ(j.shown, '?');
  EXPECT_EQ(j.repetition, 2);
  EXPECT_FALSE(j.markPressed) << "only a wrong printable key is marked";
}

TEST(LineJudge, RepetitionsBeyondTwentyAreJudgedButNotKept) {
  platform::SetClock clock;
  sys::ExerciseClock stopwatch(clock);
  LineJudge judge("a", 22, false, stopwatch);
  std::string script;
  // Gives 22 letters with 21 blanks between them, 43 keys in all.
  for (int i = 0; i < 22; ++i) script += i ? " a" : "a";
  for (char ch : script) judge.judge(platform::charKey(std::uint8_t(ch)));
  EXPECT_TRUE(judge.finished());
  EXPECT_EQ(judge.mistakes(), 0);
  // Index 19 is the twentieth repetition, kept with its separator.
  EXPECT_EQ(judge.typedLines()[19], "a ");
}

}  // namespace

namespace {

// The letters of the national keyboards (code page 437 above 127) are typed
// like any other where the line holds them; one the line does not hold there
// is still a mistake shown as "?".
TEST(LineJudge, NationalLettersTheLineHoldsAreTypedRight) {
  platform::SetClock clock;
  sys::ExerciseClock stopwatch(clock);
  const std::string line = "\x84\x94\x81\xE1\xA4\x82\x9C";  // äöüßñé£
  LineJudge judge(line, 1, false, stopwatch);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto j = judge.judge(platform::charKey(std::uint8_t(line[i])));
    EXPECT_EQ(j.verdict, Verdict::Right) << i;
    EXPECT_EQ(j.shown, std::uint8_t(line[i])) << i;
  }
  // After seven letters the position is 8, one past the end.
  EXPECT_EQ(judge.position(), int(line.size()) + 1);

  LineJudge other("\x84", 1, false, stopwatch);
  const auto j = other.judge(platform::charKey(0x94));  // ö for ä
  EXPECT_EQ(j.verdict, Verdict::Wrong);
  // The same code was shown as itself above, where the line held it.
  EXPECT_EQ(j.shown, '?');
  EXPECT_EQ(other.position(), 1);
}

}  // namespace
