/*
 * Checks how a keyboard picture is read into the key map: which row, column, labels, class and
 * code each key gets, and how wide the space bar is. The first part loads the shipped layout and
 * requires a key for each printable character and special key. The second builds small pictures of
 * twelve rows with a few characters in them, so each reading rule stands alone. Reading goes row
 * by row from the top, and several rules rest on that order: a later key replaces an earlier one,
 * and keypad keys count only after Num Lock has been met.
 */
#include <gtest/gtest.h>

#include <string>

#include "keyboard_fixture.h"

namespace keyboard {
namespace {

using testsupport::At;
using testsupport::ImageOf;
using testsupport::KeyboardScreen;

// --- The shipped layout.

class ShippedLayout : public ::testing::Test {
 protected:
  ShippedLayout() : image(testsupport::ReadBytes(testsupport::ShippedLayoutPath())), kb(image) {}
  // The image must stay declared before the screen, because members are built in that order and
  // the screen is built from the image.
  std::vector<std::uint8_t> image;
  KeyboardScreen kb;
};

TEST_F(ShippedLayout, IsOneFullImage) { EXPECT_EQ(image.size(), kLayoutBytes); }

TEST_F(ShippedLayout, EveryPrintableCharacterHasAKeyOnItsRow) {
  // Keys stand on the odd rows from 3 to 11. Each string lists both characters of a key, since a
  // key's shifted character has its own record with the same place.
  const std::pair<int, std::string> rows[] = {
      {3, "`~1!2@3#4$5%6^7&8*9(0)-_=+"},
      {5, "qwertyuiopQWERTYUIOP[{]}\\|"},
      {7, "asdfghjklASDFGHJKL;:'\""},
      {9, "zxcvbnmZXCVBNM,<.>/?"},
      {11, " "},
  };
  int found = 0;
  for (const auto& [row, chars] : rows)
    for (unsigned char c : chars) {
      const KeyRecord& r = kb.state.keyMap[c];
      EXPECT_TRUE(r.hasKey()) << "'" << c << "'";
      EXPECT_EQ(r.row, row) << "'" << c << "'";
      ++found;
    }
  // Characters 33 to 126 are 94, and the blank makes 95; the count catches one left out of the
  // table above.
  EXPECT_EQ(found, 126 - 33 + 1 + 1);
  EXPECT_EQ(kb.state.keyMap[' '].keyClass, keyclass::Marked);
  EXPECT_GT(kb.state.spaceBarWidth, 20);
}

TEST_F(ShippedLayout, EverySpecialKeyIsFound) {
  struct Special {
    std::uint8_t code;
    int row;
    std::string label;
  };
  const Special specials[] = {
      {KeyEsc, 3, "Esc"},        {KeyBackspace, 3, "Bksp"},  {KeyNumLock, 3, "NumLk"},
      {KeyTopRowS, 3, "ScrLk"},  {KeyTab, 5, "Tab"},         {KeyCapsLock, 7, "Lock"},
      {KeyEnter, 7, "Enter"},    {KeyShiftLeft, 9, "Shift"}, {KeyShiftRight, 9, "Shift"},
      {KeyCtrlLeft, 11, "Ctrl"}, {KeyCtrlRight, 11, "Ctrl"}, {KeyAlt, 11, "Alt"},
  };
  for (const Special& s : specials) {
    const KeyRecord& r = kb.state.keyMap[s.code];
    EXPECT_TRUE(r.hasKey()) << s.label;
    EXPECT_EQ(r.row, s.row) << s.label;
    EXPECT_EQ(r.label, s.label);
    EXPECT_TRUE(kb.shows(s.code, s.label, keyclass::Ordinary)) << s.label;
  }
  // Column 41 is where the right half begins; the two Shift and Ctrl keys carry the same text and
  // are told apart by this alone.
  EXPECT_LT(kb.state.keyMap[KeyShiftLeft].column, 41);
  EXPECT_GE(kb.state.keyMap[KeyShiftRight].column, 41);
  EXPECT_LT(kb.state.keyMap[KeyCtrlLeft].column, 41);
  EXPECT_GE(kb.state.keyMap[KeyCtrlRight].column, 41);
}

TEST_F(ShippedLayout, HasAKeypadAfterNumLock) {
  EXPECT_TRUE(kb.state.keypadPresent);
  const KeyRecord& num = kb.state.keyMap[KeyNumLock];
  // The loop relies on the keypad codes lying next to each other from KeyPad0 to KeyPadSlash.
  for (int code = KeyPad0; code <= KeyPadSlash; ++code) {
    const KeyRecord& r = kb.state.keyMap[code];
    ASSERT_TRUE(r.hasKey()) << code;
    EXPECT_GT(r.column, 60) << code;
    // Columns stay below 100, so row * 100 + column orders places as they are read: row 5, column
    // 70 is 570 and comes after row 3, column 75, which is 375.
    EXPECT_GT(r.row * 100 + r.column, num.row * 100 + num.column) << code;
  }
  // The keypad keys did not take the main keyboard's digits and signs.
  for (unsigned char c : std::string("0123456789+-*./")) EXPECT_LT(kb.state.keyMap[c].column, 60);
}

TEST_F(ShippedLayout, KeysAreDrawnInTheirClasses) {
  EXPECT_TRUE(kb.shows('q', " q ", keyclass::Ordinary));
  EXPECT_TRUE(kb.shows('a', " a ", keyclass::HomeRow));
  EXPECT_TRUE(kb.shows(';', " ; ", keyclass::HomeRow));
  EXPECT_TRUE(kb.shows('g', " g ", keyclass::Ordinary));
  // The class belongs to the key, so the shifted characters "A" and ":" share it with "a" and ";".
  EXPECT_EQ(kb.state.keyMap['A'].keyClass, keyclass::HomeRow);
  EXPECT_EQ(kb.state.keyMap[':'].keyClass, keyclass::HomeRow);
  EXPECT_TRUE(
      kb.shows(' ', std::string(std::size_t(kb.state.spaceBarWidth), '\xDB'), keyclass::Marked));
}

// A key character's label starts one column to its left, so in column 1 it would have no room and
// the key would be lost.
TEST_F(ShippedLayout, NoKeyCharacterStandsInColumnOne) {
  for (int row = 3; row <= 11; row += 2) {
    const std::uint8_t c = kb.screen.cell(row, 1).ch;
    EXPECT_TRUE(c == ' ' || (c >= 179 && c <= 218)) << "row " << row;
  }
}

// --- Small pictures for the reading rules.

struct MarkerCase {
  const char* name;
  int row, col;
  std::string text;
  std::uint8_t code;
  std::string label;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class MarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerTest, GivesItsKeyAndLabel) {
  const MarkerCase& c = GetParam();
  std::vector<std::string> rows(12);
  rows[c.row - 1] = At(c.col, c.text);
  KeyboardScreen kb(ImageOf(rows));
  const KeyRecord& r = kb.state.keyMap[c.code];
  // A named key's label begins at the name itself, not one column before it as with a single
  // character, and it reads the same with and without Shift.
  EXPECT_EQ(r.column, c.col);
  EXPECT_EQ(r.row, c.row);
  EXPECT_EQ(r.label, c.label);
  EXPECT_EQ(r.shiftedLabel, c.label);
  EXPECT_EQ(r.keyClass, keyclass::Ordinary);
}

// The first letter picks the key, and place settles the doubtful ones. "E" is Esc left of column
// 41 and Enter from there on, but on the top row it is Esc in the right half too. "S" is the top
// row key on row 3 in either half, and elsewhere the left or right Shift key. "Return" counts as
// Enter, and "Backspace" keeps its first seven letters as the label.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerTest,
    ::testing::Values(MarkerCase{"ThreeLetters", 5, 3, "Tab ", KeyTab, "Tab"},
                      MarkerCase{"NineLettersKeepSeven", 5, 3, "Backspace ", KeyBackspace,
                                 "Backspa"},
                      MarkerCase{"EscLeftHalf", 5, 10, "Esc ", KeyEsc, "Esc"},
                      MarkerCase{"EscRightHalfTopRow", 3, 45, "Esc ", KeyEsc, "Esc"},
                      MarkerCase{"EnterRightHalfBelowTop", 5, 45, "Enter ", KeyEnter, "Enter"},
                      MarkerCase{"EnterAtColumn41", 7, 41, "Enter ", KeyEnter, "Enter"},
                      MarkerCase{"EscAtColumn40", 7, 40, "Esc ", KeyEsc, "Esc"},
                      MarkerCase{"ScrollOnTopRowLeft", 3, 5, "Scroll ", KeyTopRowS, "Scroll"},
                      MarkerCase{"ScrollOnTopRowRight", 3, 70, "ScrLk ", KeyTopRowS, "ScrLk"},
                      MarkerCase{"ShiftLeftHalf", 9, 5, "Shift ", KeyShiftLeft, "Shift"},
                      MarkerCase{"ShiftRightHalf", 9, 50, "Shift ", KeyShiftRight, "Shift"},
                      MarkerCase{"CtrlLeft", 11, 2, "Ctrl ", KeyCtrlLeft, "Ctrl"},
                      MarkerCase{"CtrlRight", 11, 60, "Ctrl ", KeyCtrlRight, "Ctrl"},
                      MarkerCase{"ReturnIsEnter", 7, 5, "Return ", KeyEnter, "Return"},
                      MarkerCase{"Lock", 7, 2, "Lock ", KeyCapsLock, "Lock"},
                      MarkerCase{"Alt", 11, 10, "Alt ", KeyAlt, "Alt"},
                      MarkerCase{"PMarker", 3, 60, "PrtSc ", KeyMarkerP, "PrtSc"},
                      MarkerCase{"LabelRunsToColumn80", 5, 76, "Tabs", KeyTab, "Tabs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyMapReading, KeyCharacterGetsCentredLabelsOfItsPair) {
  std::vector<std::string> rows(12);
  // The picture shows only the shifted sign. Both "1" and "!" must still get the same key, with
  // the label three wide from column 9 so that the sign sits in its middle at column 10.
  rows[2] = At(10, "!");
  KeyboardScreen kb(ImageOf(rows));
  for (unsigned char c : {'1', '!'}) {
    const KeyRecord& r = kb.state.keyMap[c];
    EXPECT_EQ(r.column, 9) << c;
    EXPECT_EQ(r.row, 3) << c;
    EXPECT_EQ(r.label, " 1 ") << c;
    EXPECT_EQ(r.shiftedLabel, " ! ") << c;
  }
}

TEST(KeyMapReading, KeyCharacterInColumnOneIsNoKey) {
  std::vector<std::string> rows(12);
  rows[4] = At(1, "x");
  KeyboardScreen kb(ImageOf(rows));
  EXPECT_FALSE(kb.state.keyMap['x'].hasKey());
  EXPECT_FALSE(kb.state.keyMap['X'].hasKey());
  // Lighting a character without a key must leave every cell as it was.
  const platform::CellGrid before = kb.screen.display();
  kb.painter().LightKeys("xX");
  EXPECT_EQ(kb.screen.display(), before);
}

TEST(KeyMapReading, OnlyKeyRowsCarryKeys) {
  std::vector<std::string> rows(12);
  // Rows between the key rows are not searched, so neither a character nor a name in them makes a
  // key.
  rows[3] = At(10, "q Tab");  // row 4
  rows[0] = At(10, "w");  // row 1
  KeyboardScreen kb(ImageOf(rows));
  EXPECT_FALSE(kb.state.keyMap['q'].hasKey());
  EXPECT_FALSE(kb.state.keyMap['w'].hasKey());
  EXPECT_FALSE(kb.state.keyMap[KeyTab].hasKey());
}

TEST(KeyMapReading, TheLastOfTwoEnterKeysWins) {
  std::vector<std::string> rows(12);
  rows[6] = At(50, "Enter");
  rows[8] = At(5, "Return");
  KeyboardScreen kb(ImageOf(rows));
  EXPECT_EQ(kb.state.keyMap[KeyEnter].row, 9);
  EXPECT_EQ(kb.state.keyMap[KeyEnter].label, "Return");

  // The two words trade places, so the result is shown to follow the reading order and not the
  // word or the half of the keyboard.
  rows[6] = At(5, "Return");
  rows[8] = At(50, "Enter");
  KeyboardScreen swapped(ImageOf(rows));
  EXPECT_EQ(swapped.state.keyMap[KeyEnter].row, 9);
  EXPECT_EQ(swapped.state.keyMap[KeyEnter].label, "Enter");
}

TEST(KeyMapReading, SpaceBarIsTheRunOfFullBlocks) {
  std::vector<std::string> rows(12);
  rows[10] = At(20, "\xDB\xDB\xDB\xDBx");
  KeyboardScreen kb(ImageOf(rows));
  const KeyRecord& r = kb.state.keyMap[' '];
  // The bar's record starts at its first block, with no step to the left as for a key character,
  // and only the four blocks count towards its width.
  EXPECT_EQ(r.column, 20);
  EXPECT_EQ(r.row, 11);
  EXPECT_EQ(r.keyClass, keyclass::Marked);
  EXPECT_EQ(kb.state.spaceBarWidth, 4);
  EXPECT_FALSE(kb.state.keyMap['x'].hasKey());  // the character after the bar is skipped
}

TEST(KeyMapReading, NameEndsAtItsFirstNonLetterWhichIsSkipped) {
  std::vector<std::string> rows(12);
  rows[4] = At(3, "Tab!q");  // "!" ends the name and is skipped; "q" is a key
  rows[6] = At(3, "Lockz");  // a letter right after a name belongs to it
  KeyboardScreen kb(ImageOf(rows));
  EXPECT_FALSE(kb.state.keyMap['!'].hasKey());
  // "Tab!" fills columns 3 to 6, so "q" stands in column 7 and its label starts in column 6.
  EXPECT_EQ(kb.state.keyMap['q'].column, 6);
  EXPECT_EQ(kb.state.keyMap[KeyCapsLock].label, "Lockz");
  EXPECT_FALSE(kb.state.keyMap['z'].hasKey());
}

TEST(KeyMapReading, CapitalThatNamesNoKeyMakesNoKeys) {
  std::vector<std::string> rows(12);
  // "D", "F" and "H" begin no known name, yet the whole word is still passed over, or its small
  // letters would become keys. The "1" goes as the non-letter that ends "F".
  rows[2] = At(3, "Del F1 Home q");
  KeyboardScreen kb(ImageOf(rows));
  for (unsigned char c : std::string("DeElFHomeq1")) {
    if (c == 'q') continue;
    EXPECT_FALSE(kb.state.keyMap[c].hasKey()) << c;
  }
  // Reading picks up again after the unknown names.
  EXPECT_TRUE(kb.state.keyMap['q'].hasKey());
}

TEST(KeyMapReading, KeypadCodesOnlyAfterNumLock) {
  std::vector<std::string> rows(12);
  // Column 66 is far to the right, but place does not make this a keypad key: no Num Lock has been
  // read yet.
  rows[6] = At(66, "7");  // row 7, before any "N": the main keyboard's "7"
  rows[8] = At(10, "Num");
  rows[10] = At(66, "8");  // after "N": keypad 8
  KeyboardScreen kb(ImageOf(rows));
  EXPECT_TRUE(kb.state.keypadPresent);
  EXPECT_EQ(kb.state.keyMap['7'].row, 7);
  EXPECT_FALSE(kb.state.keyMap[KeyPad0 + 7].hasKey());
  EXPECT_EQ(kb.state.keyMap[KeyPad0 + 8].row, 11);
  EXPECT_EQ(kb.state.keyMap[KeyPad0 + 8].label, " 8 ");
  // A keypad digit must not give the main keyboard a key as well.
  EXPECT_FALSE(kb.state.keyMap['8'].hasKey());
}

TEST(KeyMapReading, WithoutNumLockDigitsAreMainKeysAndTheLastWins) {
  std::vector<std::string> rows(12);
  rows[2] = At(10, "7");
  rows[6] = At(66, "7");
  KeyboardScreen kb(ImageOf(rows));
  EXPECT_FALSE(kb.state.keypadPresent);
  EXPECT_EQ(kb.state.keyMap['7'].row, 7);
  // The "&" moves with its key: both characters of the pair take the later place.
  EXPECT_EQ(kb.state.keyMap['&'].row, 7);
}

TEST(KeyMapReading, TopRowNeverHoldsKeypadKeys) {
  std::vector<std::string> rows(12);
  // Num Lock comes first in this row, so without the exception for the top row the four signs
  // after it would be taken for keypad keys.
  rows[2] = At(5, "Num 7 + * -");
  KeyboardScreen kb(ImageOf(rows));
  for (unsigned char c : std::string("7+*-")) EXPECT_EQ(kb.state.keyMap[c].row, 3) << c;
  for (int code = KeyPad0; code <= KeyPadSlash; ++code)
    EXPECT_FALSE(kb.state.keyMap[code].hasKey()) << code;
}

TEST(KeyMapReading, PointAndSlashAreKeypadKeysOnlyRightOfColumn60) {
  struct Case {
    int col;
    unsigned char c;
    std::uint8_t code;
  };
  // Num Lock stands on row 3 and the sign on row 7, so the keypad is open in each case. The main
  // keyboard has its own point and slash, hence the column limit: at 60 they are main keys, at 61
  // keypad keys. The other signs are keypad keys even at column 20.
  const Case cases[] = {{60, '.', '.'},         {61, '.', KeyPadPoint}, {60, '/', '/'},
                        {61, '/', KeyPadSlash}, {20, '*', KeyPadStar},  {20, '+', KeyPadPlus},
                        {20, '-', KeyPadMinus}, {20, '0', KeyPad0}};
  for (const Case& c : cases) {
    std::vector<std::string> rows(12);
    rows[2] = At(3, "Num");
    rows[6] = At(c.col, std::string(1, char(c.c)));
    KeyboardScreen kb(ImageOf(rows));
    EXPECT_EQ(kb.state.keyMap[c.code].column, c.col - 1) << c.c << " at " << c.col;
    EXPECT_EQ(kb.state.keyMap[c.code].label, (std::string{' ', char(c.c), ' '}));
    // Where the sign went to the keypad, its main key must be missing; where code and sign are
    // equal there is nothing more to check.
    if (c.code != c.c) {
      EXPECT_FALSE(kb.state.keyMap[c.c].hasKey()) << c.c;
    }
  }
}

TEST(KeyMapReading, HomeRowKeysAndTheirShiftedCharactersGetTheirClass) {
  std::vector<std::string> rows(12);
  // "g" stands on the same row but is no home key, so the class cannot come from the row alone.
  rows[6] = At(10, "a s ; g");
  KeyboardScreen kb(ImageOf(rows));
  for (unsigned char c : std::string("aAsS;:"))
    EXPECT_EQ(kb.state.keyMap[c].keyClass, keyclass::HomeRow) << c;
  EXPECT_EQ(kb.state.keyMap['g'].keyClass, keyclass::Ordinary);
  EXPECT_TRUE(kb.shows('a', " a ", keyclass::HomeRow));
  EXPECT_TRUE(kb.shows('g', " g ", keyclass::Ordinary));
}

TEST(KeyMapReading, MonochromeScreenLightsTheHomeRowOnceMore) {
  std::vector<std::string> rows(12);
  rows[2] = At(5, "Num");
  rows[6] = At(2, "Lock a j");
  // The test calls no painter itself: the home row and both lock keys must already be right from
  // loading the layout.
  KeyboardScreen kb(ImageOf(rows), platform::AdapterType::Monochrome);
  kb.setFlags(0);
  EXPECT_TRUE(kb.shows('a', " a ", keyclass::HomeRow));
  // The pass brought the lock keys up to date as well.
  EXPECT_TRUE(kb.shows(KeyCapsLock, "Lock", keyclass::Ordinary));
  EXPECT_TRUE(kb.shows(KeyNumLock, "Num", keyclass::Ordinary));
}

}  // namespace
}  // namespace keyboard
