/*
 * Plays line drills on a headless backend whose clock moves only as the scripts say, then checks
 * the screen, the beeps, the typed lines and the student record. A script is a callback that hands
 * over one key at a time, so a test can look at the screen just before a key is read. A run that
 * ends normally needs one more key for the continue prompt, while Esc during the drill ends it
 * without a record. The later tests call the finishing step directly with made-up run figures, or
 * feed a backlog of wrong keys.
 */
#include "exercise/line_drill.h"

#include <functional>
#include <utility>

#include "drill_fixture.h"
#include "exercise/exercise_window.h"
#include "keyboard/key_map.h"
#include "keyboard/keyboard.h"
#include "system/text_store.h"

namespace {

using platform::charKey;
using testsupport::DrillFixture;
namespace key = platform::key;

class LineDrillTest : public DrillFixture {
 protected:
  LineDrillTest() {
    // A few keys on row 3 of the picture, four columns apart.
    int column = 10;
    // The columns run a 10, b 14, c 18, d 22, e 26 and x 30. The label is the lower-case letter,
    // the shifted label its capital.
    for (char ch : std::string("abcdex")) {
      keyboard::KeyRecord& r = session.keyboard.keyMap[std::uint8_t(ch)];
      r.column = std::uint8_t(column);
      r.row = 3;
      r.label = std::string(1, ch);
      r.shiftedLabel = std::string(1, char(std::toupper(ch)));
      r.keyClass = keyboard::keyclass::Ordinary;
      column += 4;
    }
  }

  // Settings are read as a copy, so the change counts only once the whole set is put back.
  void setContinueOnWrongKey(bool on) {
    sys::BasicDefaults s = session.config.settings();
    s.continueOnWrongKey = on;
    session.config.setSettings(s);
  }

  // Types the keys one by one, each after `gap` hundredths; before each key is
  // read, `look` may inspect the screen as the student sees it.
  void script(std::vector<platform::KeyWord> typed, std::int32_t gap,
              std::function<void(std::size_t)> look = {}) {
    // The position is held through a shared pointer, so that copies of the callback keep counting
    // on the same number.
    auto next = std::make_shared<std::size_t>(0);
    backend.onScriptEnd([this, typed = std::move(typed), gap, look = std::move(look), next] {
      // The look comes before the clock moves and gets the index of the key about to be read: at
      // index 2 two keys have been judged and the third has not.
      if (look) look(*next);
      backend.setClock().advance(gap);
      // Past the end of the script each read gets Esc, so a drill that asks for more keys than
      // planned stops instead of waiting.
      platform::KeyWord k = *next < typed.size() ? typed[*next] : key::Esc;
      ++*next;
      return platform::InputEvent::ofKey(k);
    });
  }

  // Finds the key through the same map the picture is drawn from, so a test names a letter and not
  // a position.
  platform::Attr keyAttr(char ch) {
    const keyboard::KeyRecord& r = session.keyboard.keyMap[std::uint8_t(ch)];
    return backend.attrAt(r.row, r.column);
  }
  // Turns a position inside the window into a screen position: row 7, column 2 inside is row 20,
  // column 3 on the screen.
  platform::Attr insideAttr(int row, int col) { return backend.attrAt(13 + row, 1 + col); }
  platform::Attr colour(int item, int slot) { return session.config.colour(item, slot); }
};

std::vector<platform::KeyWord> Keys(std::string_view text) {
  std::vector<platform::KeyWord> out;
  // Going through unsigned char keeps codes above 127 from turning negative on the way to a key
  // word.
  for (unsigned char ch : text) out.push_back(charKey(ch));
  return out;
}

// The judging rules of a drill as the student meets them: every case typed in
// the drill on the headless screen with a set clock, then the record it leaves.
struct TimedKey {
  platform::KeyWord key;
  std::int32_t after = 20;  // hundredths before the key is read
};
std::vector<TimedKey> Typed(std::string_view text, std::int32_t gap = 20) {
  std::vector<TimedKey> out;
  for (unsigned char ch : text) out.push_back({charKey(ch), gap});
  return out;
}
// The left list is taken by value and extended, so a case can chain typed text and special keys in
// one expression.
std::vector<TimedKey> operator+(std::vector<TimedKey> a, const std::vector<TimedKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<TimedKey> Pressed(std::initializer_list<platform::KeyWord> keys) {
  std::vector<TimedKey> out;
  for (platform::KeyWord k : keys) out.push_back({k, 20});
  return out;
}

// One run and what it must leave behind. The time fields default to 0, which is also the right
// value for runs under one second and for runs without a full group of five keystrokes.
struct DrillCase {
  const char* name;
  std::string line;
  int repetitions;
  bool continueOnWrongKey;
  std::vector<TimedKey> keys;  // the continue prompt's key is added after a normal end
  bool normalEnd;
  int mistakes;
  std::vector<std::string> typedLines;
  int beeps;
  int seconds = 0;
  int fastestWpm = 0;
};

// The first correct key starts the stopwatch. "abc abc" is seven keys with six gaps of 20
// hundredths, 120 in all, shown as 1 second. The fastest speed comes from five keystrokes: four
// gaps make 80 hundredths, and five characters count as one word, so 60 / 0.8 gives 75 WPM. A
// wrong first key joins the group but not its time: x, a, b, RETURN, c has three timed gaps, 60
// hundredths, hence 100 WPM. With gaps of 2 hundredths the result would be 750, and it is held at
// 255.
std::vector<DrillCase> DrillCases() {
  const std::string k81(81, 'q');
  return {
      {"abc once: three keys, no separator at the end",
       "abc",
       1,
       false,
       Typed("abc"),
       true,
       0,
       {"abc"},
       0},
      {"abc twice: a blank between",
       "abc",
       2,
       false,
       Typed("abc abc"),
       true,
       0,
       {"abc ", "abc"},
       0,
       1,
       75},
      {"RETURN answers the separator",
       "abc",
       2,
       false,
       Typed("abc") + Pressed({key::Return}) + Typed("abc"),
       true,
       0,
       {"abc ", "abc"},
       0,
       1,
       75},
      {"a letter for the separator is a mistake, shown as ?",
       "abc",
       2,
       false,
       Typed("abcx abc"),
       true,
       1,
       {"abc? ", "abc"},
       1,
       1,
       75},  // the beep takes no time from the group
      {"a wrong key keeps the caret when not continuing",
       "abc",
       1,
       false,
       Typed("xab") + Pressed({key::Return}) + Typed("c"),
       true,
       2,
       {"xab?c"},
       2,
       0,
       100},
      {"continuing: the mistake takes the expected character's place",
       "abc",
       2,
       true,
       Typed("abcxabc"),
       true,
       1,
       {"abcx", "abc"},
       1,
       1,
       75},
      {"extended keys beep without moving or counting as mistakes",
       "abc",
       1,
       false,
       Typed("a") + Pressed({key::F2, key::Up}) + Typed("bc"),
       true,
       0,
       {"abc"},
       2,
       0,
       75},
      {"early wrong keys restart the stopwatch",
       "abc",
       1,
       false,
       std::vector<TimedKey>{{charKey('x'), 100}, {charKey('y'), 200}} + Typed("abc", 400),
       true,
       2,
       {"xyabc"},
       2,
       8,
       7},
      {"fewer than five keystrokes: no fastest speed",
       "abcd",
       1,
       false,
       Typed("abcd", 50),
       true,
       0,
       {"abcd"},
       0,
       1,
       0},
      // The fifth keystroke's beep (50 ms) sounds while the next key is
      // read: both groups take 80 hundredths.
      {"a wrong fifth key's beep holds up neither group",
       "abcdefghij",
       1,
       false,
       Typed("abcdXefghij"),
       true,
       1,
       {"abcdXefghij"},
       1,
       2,
       75},
      {"an 81-key repetition keeps 80 characters",
       k81,
       1,
       false,
       Typed(k81, 2),
       true,
       0,
       {std::string(80, 'q')},
       0,
       1,
       255},
      {"ESC stops the run and records nothing",
       "abc",
       2,
       false,
       Typed("ab") + Pressed({key::Esc}),
       false,
       0,
       {"ab"},
       0},
  };
}

TEST_F(LineDrillTest, JudgesEveryKeystrokeOfTheRun) {
  session.flags.keyboardShown = false;
  for (const DrillCase& c : DrillCases()) {
    SCOPED_TRACE(c.name);
    session.textStore.slots[0] = sys::MakeStoredText(
        ".NUMBER 1\r\n.LESSON x =79 0 0 1\r\n.EXER\r\n.LINES\r\n" + c.line + "\r\n");
    session.course.lines[0].repetitions = std::int16_t(c.repetitions);
    // With both requirements at 0 a run counts as completed whatever its mistakes, which the last
    // check of the loop relies on.
    session.course.lines[0].requiredWpm = 0;
    session.course.lines[0].requiredAccuracy = 0;
    // The drill text follows four directive rows in the stored text, so it is row 5.
    session.course.lines[0].textLine = 5;
    session.course.currentLine = 1;
    // The record is carried from case to case, so attempts are compared with the count before this
    // run and not with 1.
    const sys::StudentRecord before = session.student.record(1);
    setContinueOnWrongKey(c.continueOnWrongKey);
    std::vector<TimedKey> keys = c.keys;
    // Answers the continue prompt, and takes no time. A stopped run shows no such prompt, and a
    // key added there would be left unread.
    if (c.normalEnd) keys.push_back({charKey('z'), 0});
    auto next = std::make_shared<std::size_t>(0);
    backend.onScriptEnd([this, keys, next] {
      // The index stops at the end of the list while further reads get Esc, so comparing it with
      // the list's size afterwards shows whether every scripted key was taken.
      const TimedKey k = *next < keys.size() ? keys[(*next)++] : TimedKey{key::Esc, 0};
      backend.setClock().advance(k.after);
      return platform::InputEvent::ofKey(k.key);
    });
    // The backend gathers tones over all cases, so only the difference belongs to this one.
    const std::size_t tones = backend.tones().size();
    exercise::ShowExerciseHeader(session);

    EXPECT_EQ(exercise::RunLineDrill(session), c.normalEnd);
    EXPECT_EQ(*next, keys.size()) << "keys left unread";
    EXPECT_EQ(int(backend.tones().size() - tones), c.beeps);
    // Goes through every slot and not only the expected ones, so a line left over from the case
    // before would be noticed.
    for (std::size_t i = 0; i < session.exercise.typedLines.size(); ++i)
      EXPECT_EQ(session.exercise.typedLines[i], i < c.typedLines.size() ? c.typedLines[i] : "")
          << i;
    const sys::StudentRecord& r = session.student.record(1);
    if (!c.normalEnd) {
      // Esc must leave the whole record as it was, attempts included, and the course on the same
      // line.
      EXPECT_EQ(r, before);
      EXPECT_EQ(session.course.currentLine, 1);
      continue;
    }
    EXPECT_EQ(r.attempts, before.attempts + 1);
    EXPECT_EQ(r.lastMistakes, c.mistakes);
    EXPECT_EQ(r.lastSeconds, c.seconds);
    EXPECT_EQ(r.fastestWpm, c.fastestWpm);
    EXPECT_EQ(r.lastDate, session.calendar.shortDate);
    EXPECT_TRUE(r.completed) << "no requirements";
  }
}

// Eleven keys with ten gaps of 25 hundredths take 250 hundredths, shown as 2 seconds. The speed is
// worked out from those whole seconds: 9 characters are 1.8 words, and 1.8 in 2 seconds gives 54
// WPM. The two separators are typed but not counted among the characters.
TEST_F(LineDrillTest, CleanRunShowsResultsRecordsAndMovesOn) {
  session.flags.keyboardShown = false;
  std::vector<std::string> atPrompt;
  auto typed = Keys("abc abc abc");
  typed.push_back(charKey('z'));  // answers the continue prompt
  script(typed, 25, [&](std::size_t i) {
    // Two keys are judged and the third is awaited: the source stands on row 5, the caret on row 6
    // under the c, the typed text on row 7.
    if (i == 2) {
      EXPECT_EQ(insideRow(5), "abc");
      EXPECT_EQ(insideRow(6), "  ^");
      EXPECT_EQ(insideRow(7), "ab");
      EXPECT_EQ(insideAttr(7, 1), colour(sys::colour::MainDisplay, sys::colour::Window));
      EXPECT_EQ(screenRow(25, 3, 42), "Press F1 for HELP, ESC to STOP exercise ");
      EXPECT_TRUE(session.exercise.active);
    }
    // Index 11 is the z, so the results are on the screen and wait for it.
    if (i == 11)
      for (int r = 1; r <= 11; ++r) atPrompt.push_back(insideRow(r));
  });
  exercise::ShowExerciseHeader(session);  // as the command draws it before the run
  ASSERT_TRUE(exercise::RunLineDrill(session));

  EXPECT_EQ(atPrompt, (std::vector<std::string>{
                          "You have had 1 go at this line", "There were 9 characters typed.",
                          "You took 2 seconds", "You had  0 Mistakes", "",
                          "Your speed was 54 WPM and accuracy was 100%",
                          "Required speed 20 WPM and accuracy is 90%",
                          "Your fastest speed was 60 WPM", "", "You completed this line OK", ""}));
  const sys::StudentRecord& r = session.student.record(1);
  EXPECT_EQ(r.attempts, 1);
  EXPECT_EQ(r.lastDate, session.calendar.shortDate);
  EXPECT_EQ(r.lastSeconds, 2);
  EXPECT_EQ(r.lastWpm, 54);
  EXPECT_EQ(r.fastestWpm, 60);  // five keys in one second
  EXPECT_EQ(r.totalCharacters, 9);
  EXPECT_TRUE(r.completed);
  EXPECT_FALSE(r.instructionsSeen) << "the command loop sets it";
  EXPECT_EQ(session.course.currentLine, 2);
  EXPECT_EQ(session.course.view.line, 2);
  EXPECT_FALSE(session.exercise.active);
  // A repetition keeps the separator typed after it; the last one has none.
  EXPECT_EQ(session.exercise.typedLines[0], "abc ");
  EXPECT_EQ(session.exercise.typedLines[2], "abc");
}

TEST_F(LineDrillTest, EscLeavesTheRecordUntouched) {
  const sys::StudentRecord before = session.student.record(1);
  script({charKey('a'), charKey('b'), key::Esc}, 10);
  EXPECT_FALSE(exercise::RunLineDrill(session));
  EXPECT_EQ(session.student.record(1), before);
  EXPECT_EQ(session.course.currentLine, 1);
  EXPECT_FALSE(session.exercise.active);
}

// Follows the lit key and the mark through one wrong key. The typed x stays on the screen but the
// caret does not move on, so the next correct key is drawn over it.
TEST_F(LineDrillTest, NextKeyIsLitAndWrongKeysMarked) {
  const platform::Attr lit = colour(sys::colour::KeyBoard, sys::colour::Select);
  const platform::Attr marked = colour(sys::colour::KeyBoard, 6);
  const platform::Attr wrong = colour(sys::colour::MainDisplay, 5);
  session.course.lines[0].repetitions = 1;
  script(Keys("axbcz"), 30, [&](std::size_t i) {
    // Brings the picture up to date on the backend, from which the colours are read.
    screen.present();
    switch (i) {
      case 0: EXPECT_EQ(keyAttr('a'), lit); break;
      case 1:
        EXPECT_EQ(keyAttr('b'), lit);
        EXPECT_NE(keyAttr('a'), lit);
        break;
      case 2:  // after the wrong x: x marked, b still lit, the x drawn in the wrong colour
        EXPECT_EQ(keyAttr('x'), marked);
        EXPECT_EQ(keyAttr('b'), lit);
        EXPECT_EQ(insideRow(7), "ax");
        EXPECT_EQ(insideAttr(7, 2), wrong);
        EXPECT_EQ(insideRow(6), " ^");
        break;
      case 3:  // the b overwrote the x; the mark is gone
        EXPECT_NE(keyAttr('x'), marked);
        EXPECT_EQ(keyAttr('c'), lit);
        EXPECT_EQ(insideRow(7), "ab");
        break;
    }
  });
  ASSERT_TRUE(exercise::RunLineDrill(session));
  EXPECT_EQ(session.student.record(1).lastMistakes, 1);
  EXPECT_EQ(backend.tones().size(), 1u);
}

TEST_F(LineDrillTest, FullScreenModeLightsNothing) {
  session.flags.fullScreenMode = true;
  session.course.lines[0].repetitions = 1;
  const platform::Attr lit = colour(sys::colour::KeyBoard, sys::colour::Select);
  script(Keys("abcz"), 30, [&](std::size_t) {
    screen.present();
    EXPECT_NE(keyAttr('a'), lit);
    EXPECT_NE(keyAttr('b'), lit);
  });
  ASSERT_TRUE(exercise::RunLineDrill(session));
}

TEST_F(LineDrillTest, RepetitionsBeyondTheWindowScrollTheTypedRows) {
  // Seven repetitions in a window of 11 rows: rows 7 to 11 hold five of them.
  setContinueOnWrongKey(true);
  session.course.currentLine = 2;
  session.course.lines[1].repetitions = 7;
  std::string typed;
  // The line is "dd ee", and each repetition begins with its own number in place of the first d.
  // That makes one mistake in each, seven in all, and lets every row on the screen be told apart.
  for (int k = 1; k <= 7; ++k) typed += std::string(1, char('0' + k)) + "d ee" + (k < 7 ? " " : "");
  std::vector<std::string> rows;
  auto keysTyped = Keys(typed);
  keysTyped.push_back(charKey('z'));
  script(keysTyped, 20, [&](std::size_t i) {
    // The list ends with the last e and the z, so size minus 2 is the last e, not yet typed: the
    // bottom row still reads "7d e".
    if (i == keysTyped.size() - 2)  // before the last character
      for (int r = 7; r <= 11; ++r) rows.push_back(insideRow(r));
  });
  session.flags.keyboardShown = false;
  ASSERT_TRUE(exercise::RunLineDrill(session));
  // The latest repetition is typed on the last row, the ones before it above.
  EXPECT_EQ(rows, (std::vector<std::string>{"3d ee", "4d ee", "5d ee", "6d ee", "7d e"}));
  EXPECT_EQ(session.exercise.typedLines[6], "7d ee");
  EXPECT_EQ(session.student.record(2).lastMistakes, 7);
}

TEST_F(LineDrillTest, DisplayShowsTheTypedLinesOfTheLastRun) {
  session.exercise.typedLines[0] = "abx ";
  session.exercise.typedLines[1] = "abc ";
  session.exercise.typedLines[2] = "abc";
  // The line has three repetitions, so this fourth entry must not be shown, and row 4 is expected
  // to be empty.
  session.exercise.typedLines[3] = "left from an older run";
  std::vector<std::string> shown;
  script({charKey('z')}, 0, [&](std::size_t) {
    for (int r = 1; r <= 4; ++r) shown.push_back(insideRow(r));
  });
  exercise::DisplayTypedLines(session);
  EXPECT_EQ(shown, (std::vector<std::string>{"abx", "abc", "abc", ""}));
}

}  // namespace

namespace {

// Reuses the drill fixture but passes finished figures straight to the last step, in the order
// characters, repetitions, mistakes, seconds and fastest group in hundredths.
class FinishLineRunTest : public LineDrillTest {};

TEST_F(FinishLineRunTest, LastLineOfTheCourseStaysCurrentWhenCompleted) {
  session.course.currentLine = 2;
  std::vector<std::string> shown;
  script({charKey('z')}, 0, [&](std::size_t) {
    for (int r = 1; r <= 10; ++r) shown.push_back(insideRow(r));
  });
  // 5 characters x 3 with no mistakes in 9 seconds: 20 WPM, 100 %.
  exercise::FinishLineRun(session, exercise::LineRun{5, 3, 0, 9, 150});
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "You have had 1 go at this line", "There were 15 characters typed.",
                       "You took 9 seconds", "You had  0 Mistakes", "",
                       "Your speed was 20 WPM and accuracy was 100%",
                       "Required speed 20 WPM and accuracy is 90%", "Your fastest speed was 40 WPM",
                       "", "You completed this line OK"}));
  EXPECT_EQ(session.course.currentLine, 2);
  EXPECT_TRUE(session.student.record(2).completed);
  EXPECT_EQ(session.student.record(2).totalCharacters, 15);
  EXPECT_EQ(session.student.record(1).attempts, 0) << "only the current line's record changes";
}

TEST_F(FinishLineRunTest, FailedRequirementKeepsTheLineAndClearsCompleted) {
  // Set beforehand to show that a failed run takes an earlier completion away again.
  session.student.record(1).completed = true;
  script({charKey('z')}, 0);
  // 9 characters in 60 seconds: 1 WPM, below the 20 asked for.
  exercise::FinishLineRun(session, exercise::LineRun{3, 3, 0, 60, 2147483647});
  EXPECT_EQ(session.course.currentLine, 1);
  EXPECT_FALSE(session.student.record(1).completed);
  EXPECT_EQ(session.student.record(1).fastestWpm, 0);
}

}  // namespace

namespace {

// Every wrong key beeps and none waits for its sound: a pasted backlog of
// wrong keys is judged at once, Esc behind it ends the drill, and no time is
// spent on the beeps however long the settings make them.
TEST_F(LineDrillTest, WrongKeysBeepWithoutHoldingUpTheKeysBehindThem) {
  struct Case {
    const char* what;
    int wrongKeys;
    bool typedApart;  // time passes between the keys: each arrives after the last was judged
  };
  const Case cases[] = {
      {"a pasted backlog of wrong keys, then Esc", 400, false},
      {"wrong keys typed one by one, then Esc", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sys::BasicDefaults s = session.config.settings();
    s.beepAvailable = true;
    s.beepDuration = 65535;  // as a damaged file may hold it: held to the longest beep
    session.config.setSettings(s);
    const std::size_t tonesBefore = backend.tones().size();
    const std::int64_t sleptBefore = backend.sleptMs();
    // The keys come once the drill waits for its first (it drops keys typed ahead).
    auto fed = std::make_shared<bool>(false);
    backend.onScriptEnd([this, c, fed] {
      // The second call means that the queued keys are used up and the drill waits again, so it
      // gets Esc.
      if (*fed) return platform::InputEvent::ofKey(key::Esc);
      *fed = true;
      // Starts at 1 because the first wrong key is the one returned below; the queue holds the
      // other 399 or 2.
      for (int i = 1; i < c.wrongKeys; ++i) {
        if (c.typedApart) backend.pushAdvance(30);
        backend.pushKey(charKey('x'));
      }
      // Typed apart, Esc comes only when the drill waits for the next key.
      if (!c.typedApart) backend.pushKey(key::Esc);
      return platform::InputEvent::ofKey(charKey('x'));
    });
    EXPECT_FALSE(exercise::RunLineDrill(session));
    EXPECT_EQ(backend.keysLeft(), 0u);
    // One tone for each wrong key, so neither the backlog nor the Esc behind it swallows a beep.
    ASSERT_EQ(backend.tones().size() - tonesBefore, std::size_t(c.wrongKeys));
    EXPECT_EQ(backend.tones().back().ms, sys::kLongestBeepMilliseconds);
    // The backend adds up the time slept, so an unchanged sum shows that the drill did not pause
    // for a tone.
    EXPECT_EQ(backend.sleptMs(), sleptBefore) << "no key waited for a beep";
    EXPECT_FALSE(session.exercise.active);
  }
}

}  // namespace
