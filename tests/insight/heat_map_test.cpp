// The weak-keys heat map from a journal fixture: the figures per character,
// the step and the colour every key of a small keyboard gets, for one course
// and for all, in colour and on a monochrome screen, and the lists of the
// weakest and slowest keys.
#include <gtest/gtest.h>

#include "insight/key_analysis.h"
#include "insight/weak_keys.h"
#include "journal/journal.h"
#include "support/headless_session.h"

namespace {

using insight::KeyTable;

// Feeds a small fixed journal through the journal's own encoder and reader and checks what the
// weak-key analysis makes of it. The figures go into two tables, one for the course KEYS and one
// for all courses, and from these come the error steps, the attributes painted on a small keyboard
// and the ranked lists. The expected steps, colours and lists are worked out from the fixture's
// numbers, so a change to a drill means working them out again.
sys::JournalRun Drill(const std::string& course, std::vector<sys::KeyFigures> keys) {
  sys::JournalRun run;
  run.kind = "lines";
  run.course = course;
  run.line = 1;
  run.keys = std::move(keys);
  return run;
}

// The fixture journal: two drills of KEYS and one of another course, as the
// file holds them.
std::string FixtureJournal() {
  // A key's figures are the character, the right strokes, the wrong strokes, the time in
  // hundredths of a second and the characters typed instead. For f, 2000 over 8 + 2 strokes is
  // 200, or 2.00 s a key.
  return sys::EncodeJournalLine(Drill("KEYS", {{' ', 40, 0, 400, {}},
                                               {'a', 9, 1, 300, {{'s', 1}}},
                                               {'d', 99, 1, 990, {{'e', 1}}},
                                               {'f', 8, 2, 2000, {{'g', 2}}},
                                               {'s', 50, 0, 500, {}}})) +
         sys::EncodeJournalLine(Drill("KEYS", {{'A', 9, 1, 100, {{'S', 1}}},
                                               {'j', 18, 1, 190, {{'h', 1}}},
                                               {'s', 50, 0, 500, {}}})) +
         sys::EncodeJournalLine(Drill("OTHER", {{'s', 0, 5, 100, {{'a', 5}}}}));
}

struct Tables {
  KeyTable keys, all;
};
Tables ReadFixture() {
  Tables t;
  sys::ReadJournalText(FixtureJournal(), [&](const sys::JournalRun& run) {
    // With a course name, add leaves out runs of other courses: s has 100 right and 0 wrong here,
    // but 100 right and 5 wrong in all.
    t.keys.add(run, "KEYS");
    t.all.add(run);
  });
  return t;
}

// Keys a, s, d, f, j on one row (a and A share a key) and the space bar.
sys::KeyboardState SmallKeyboard() {
  sys::KeyboardState k;
  int column = 10;
  for (char ch : std::string("asdfj")) {
    // Both cases get the same row and column, which is what makes them one key to the heat map.
    for (char c : {ch, char(std::toupper(ch))}) {
      sys::KeyRecord& r = k.keyMap[std::uint8_t(c)];
      r.column = std::uint8_t(column);
      r.row = 5;
      r.label = std::string{' ', ch, ' '};
      r.shiftedLabel = std::string{' ', char(std::toupper(ch)), ' '};
      r.keyClass = sys::keyclass::Ordinary;
    }
    column += 4;
  }
  sys::KeyRecord& space = k.keyMap[' '];
  space.column = 12;
  space.row = 11;
  space.keyClass = sys::keyclass::Marked;
  k.spaceBarWidth = 20;
  return k;
}

struct KeyExpectation {
  char key;
  int stepThisCourse, stepAll;
  int colourThisCourse;  // -1: the key's own colour
  int monochromeThisCourse;
};

// a: 18 right 2 wrong with A (10 %); d: 1 %; f: 20 %; j: 1 of 19 (5.3 %);
// s: none in KEYS, 5 of 105 over all courses (4.8 %); space: none.
const std::vector<KeyExpectation> kExpected = {
    {'a', 3, 3, 0x4E, 0x70}, {'s', 0, 1, -1, -1},     {'d', 1, 1, 0x6E, 0x0F},
    {'f', 4, 4, 0x4F, 0x70}, {'j', 2, 2, 0x6C, 0x0F}, {' ', 0, 0, -1, -1},
};

TEST(HeatMap, EachKeyGetsTheStepOfItsErrorRateForTheCourseAndForAll) {
  const Tables t = ReadFixture();
  const sys::KeyboardState keyboard = SmallKeyboard();
  // Looks a key up by its place on the keyboard, not its code, because the one entry that a and A
  // share may carry either character.
  auto stepOf = [&](const KeyTable& table, char key) {
    for (const insight::KeyHeat& heat : insight::HeatOfKeys(table, keyboard))
      if (keyboard.keyMap[heat.code].row == keyboard.keyMap[std::uint8_t(key)].row &&
          keyboard.keyMap[heat.code].column == keyboard.keyMap[std::uint8_t(key)].column)
        return heat.step;
    return -1;
  };
  for (const KeyExpectation& e : kExpected) {
    EXPECT_EQ(stepOf(t.keys, e.key), e.stepThisCourse) << "'" << e.key << "' in KEYS";
    EXPECT_EQ(stepOf(t.all, e.key), e.stepAll) << "'" << e.key << "' in all courses";
  }
  EXPECT_EQ(insight::HeatOfKeys(t.keys, keyboard).size(), 6u)
      << "one entry a key, a and A together";
}

TEST(HeatMap, StepsFollowTheThresholdsOfTheLegend) {
  struct Case {
    std::uint64_t right, wrong;
    int step;
  };
  // The lower end of a band belongs to it: 4 wrong of 100 is step 1 and 5 is step 2; 9 is step 2
  // and 10 step 3; 19 is step 3 and 20 step 4. No strokes at all counts as step 0.
  const std::vector<Case> cases = {{0, 0, 0},  {10, 0, 0},  {999, 1, 1}, {96, 4, 1},  {95, 5, 2},
                                   {91, 9, 2}, {90, 10, 3}, {81, 19, 3}, {80, 20, 4}, {0, 3, 4}};
  for (const Case& c : cases) {
    insight::CharacterFigures f;
    f.right = c.right;
    f.wrong = c.wrong;
    EXPECT_EQ(insight::HeatStep(f), c.step) << c.right << " right, " << c.wrong << " wrong";
  }
}

class PaintedHeat : public ::testing::TestWithParam<platform::AdapterType> {};

TEST_P(PaintedHeat, KeysAreDrawnInTheColourOfTheirStep) {
  testsupport::HeadlessSession h(GetParam());
  const bool colour = GetParam() == platform::AdapterType::Colour;
  // PaintHeat takes the layout from the session, so the small keyboard must be in place first.
  h.session.keyboard = SmallKeyboard();
  insight::PaintHeat(h.session, ReadFixture().keys);
  h.screen.present();
  const platform::Attr own = h.session.config.colour(sys::colour::KeyBoard, sys::colour::Window);
  const platform::Attr marked =
      h.session.config.colour(sys::colour::KeyBoard, sys::colour::keyboard_slot::Marked);
  for (const KeyExpectation& e : kExpected) {
    const sys::KeyRecord& r = h.session.keyboard.keyMap[std::uint8_t(e.key)];
    const int expected = colour ? e.colourThisCourse : e.monochromeThisCourse;
    const platform::Attr shown = h.backend.attrAt(r.row, r.column + 1);
    // The space bar has no errors here either, but it is of the Marked class and so rests in that
    // colour, not the window colour.
    if (e.key == ' ') EXPECT_EQ(shown, marked) << "the space bar at rest";
    else if (expected < 0) EXPECT_EQ(shown, own) << "'" << e.key << "'";
    else EXPECT_EQ(shown, platform::Attr(expected)) << "'" << e.key << "'";
  }
  EXPECT_EQ(h.backend.rowText(5, 10, 12), " a ") << "the label stays";
}

INSTANTIATE_TEST_SUITE_P(ColourAndMonochrome, PaintedHeat,
                         ::testing::Values(platform::AdapterType::Colour,
                                           platform::AdapterType::Monochrome));

TEST(HeatMap, TheSpaceBarTakesTheStepAsTheColourOfItsBlocks) {
  testsupport::HeadlessSession h;
  h.session.keyboard = SmallKeyboard();
  KeyTable table;
  // 3 wrong of 4 is 75 %, which is step 4.
  table.add(sys::KeyFigures{' ', 1, 3, 0, {}});
  insight::PaintHeat(h.session, table);
  h.screen.present();
  const platform::Attr shown = h.backend.attrAt(11, 12);
  // The bar is made of full blocks, which show the foreground, so the colour sits in the low four
  // bits; on a letter key, as in 0x4E, the red is in the background.
  EXPECT_EQ(shown & 0x0F, 0x04) << "red blocks";
  EXPECT_EQ(h.backend.attrAt(11, 31), shown);
  EXPECT_EQ(h.session.screen.readText(11, 12, 1), "\xDB");
}

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The journal takes counts up to 32 bits a run, and the table sums them in
// 64: comparing two rates must not overflow on the way.
TEST(WeakKeyLists, RatesOfCountsAtTheJournalsLimitsAreRankedRightly) {
  constexpr std::uint32_t kMost = 0xFFFFFFFF;
  KeyTable table;
  table.add(sys::KeyFigures{'a', 0, kMost, kMost, {}});  // every stroke wrong, 0.01 s a key
  table.add(sys::KeyFigures{'b', kMost, 3, kMost / 2, {}});  // almost none wrong, half as long
  const std::vector<insight::RankedKey> weakest = insight::WeakestKeys(table, 2);
  ASSERT_EQ(weakest.size(), 2u);
  EXPECT_EQ(weakest[0].ch, 'a');
  const std::vector<insight::RankedKey> slowest = insight::SlowestKeys(table, 2);
  ASSERT_EQ(slowest.size(), 2u);
  EXPECT_EQ(slowest[0].ch, 'a');
}

TEST(WeakKeyLists, TheWeakestAndSlowestAreRankedWithTheirFigures) {
  const Tables t = ReadFixture();
  auto chars = [](const std::vector<insight::RankedKey>& keys) {
    std::string s;
    for (const auto& k : keys) s += char(k.ch);
    return s;
  };
  // f 20 %; A and a both 1 of 10 (the character decides); j 5.3 %; d 1 %.
  EXPECT_EQ(chars(insight::WeakestKeys(t.keys, 5)), "fAajd");
  // A and a tie at 10 %, and the lower code, 'A', goes first, so a limit of two drops a.
  EXPECT_EQ(chars(insight::WeakestKeys(t.keys, 2)), "fA");
  EXPECT_EQ(chars(insight::WeakestKeys(t.all, 6)), "fAajsd") << "s: 5 of 105 over all courses";
  // f 2 s a key, a 0.3 s, then 0.1 s for the blank, A, j and s.
  EXPECT_EQ(chars(insight::SlowestKeys(t.keys, 5)), "fa Aj");

  const std::vector<std::string> lines = insight::WeakKeyLines(t.keys, 78);
  ASSERT_EQ(lines.size(), 6u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 78u);
  // The rate is rounded, 1 of 19 being 5.3 %; the number in brackets counts the strokes, right and
  // wrong, behind the average time.
  const std::vector<std::pair<std::string, std::string>> columns = {
      {"Weakest keys", "Slowest keys"},
      {"f      20%  2 of 10  as g", "f      2.00 s a key  (10)"},
      {"A      10%  1 of 10  as S", "a      0.30 s a key  (10)"},
      {"a      10%  1 of 10  as s", "space  0.10 s a key  (40)"},
      {"j       5%  1 of 19  as h", "A      0.10 s a key  (10)"},
      {"d       1%  1 of 100  as e", "j      0.10 s a key  (19)"},
  };
  for (std::size_t k = 0; k < columns.size(); ++k) {
    EXPECT_EQ(Trimmed(lines[k].substr(0, 39)), columns[k].first) << k;
    EXPECT_EQ(Trimmed(lines[k].substr(39)), columns[k].second) << k;
  }
  // A table without strokes gives a sentence instead of the lists.
  EXPECT_EQ(Trimmed(insight::WeakKeyLines(KeyTable{}, 78)[0]), "No drill has been typed here yet.");
}

// Keys with no glyph of their own are named, never shown as the code page's
// symbols (a mistyped Enter is not a note sign).
TEST(WeakKeyNames, KeysWithoutAGlyphAreNamed) {
  const std::pair<std::uint8_t, const char*> names[] = {
      {' ', "space"},      {'\r', "Enter"},  {'\t', "Tab"}, {0x1B, "Esc"},
      {'\b', "Backspace"}, {0x01, "Ctrl-A"}, {'a', "a"},    {0x82, "\x82"}};
  for (auto [ch, name] : names) EXPECT_EQ(insight::KeyName(ch), name) << int(ch);

  KeyTable table;
  table.add(sys::KeyFigures{'\t', 1, 3, 40, {{'\b', 1}, {'\r', 2}}});
  const std::vector<std::string> lines = insight::WeakKeyLines(table, 78);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Trimmed(lines[1].substr(0, 39)), "Tab    75%  3 of 4  as Enter Backspace");
}

}  // namespace
