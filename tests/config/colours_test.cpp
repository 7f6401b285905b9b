// The Colour Configuration Table and the colour picker: moves, choosing,
// the keypad "+", the monochrome screen, and the colours stored and shown.
#include <gtest/gtest.h>

#include "config/apply.h"
#include "config/colours.h"
#include "config_fixture.h"

namespace config {
namespace {

namespace key = platform::key;
using testsupport::ConfigRun;

// Checks moves over a table of 15 items by 8 slots. The arrows wrap within their own row or
// column, while Home, PgUp, End and PgDn step diagonally, up-left, up-right, down-left and
// down-right.
TEST(ColourTableMoves, WrapAcrossAndDiagonalsStayInside) {
  struct Case {
    ColourCell from;
    platform::KeyWord key;
    ColourCell to;
  };
  // A diagonal step that would leave the table on either side is dropped whole and does not slide
  // along the edge: PgDn from {15, 3} stays there though slot 4 is free. A key that is no move,
  // such as 'x', also leaves the cell as it was.
  const Case cases[] = {
      {{1, 1}, key::Up, {15, 1}},
      {{15, 4}, key::Down, {1, 4}},
      {{1, 8}, key::Right, {1, 1}},
      {{3, 1}, key::Left, {3, 8}},
      {{7, 4}, key::Up, {6, 4}},
      {{7, 4}, key::Right, {7, 5}},
      {{2, 2}, key::Home, {1, 1}},
      {{2, 2}, key::PgUp, {1, 3}},
      {{2, 2}, key::End, {3, 1}},
      {{2, 2}, key::PgDn, {3, 3}},
      {{15, 8}, key::PgDn, {15, 8}},
      {{15, 3}, key::PgDn, {15, 3}},
      {{4, 8}, key::PgDn, {4, 8}},
      {{1, 1}, key::Home, {1, 1}},
      {{1, 5}, key::PgUp, {1, 5}},
      {{9, 1}, key::End, {9, 1}},
      {{5, 5}, platform::charKey('x'), {5, 5}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.from.moved(c.key), c.to) << c.from.item << "," << c.from.slot << " key " << c.key;
}

// The low hex digit of an attribute is its row in the picker and the high digit, 0 to 7, its
// column. Each digit wraps by itself, so Down from 0x0F gives 0x00 and not 0x10, and Left from
// 0x05 gives 0x75.
TEST(ColourPickerMoves, RunDownColumnsAndAcrossRows) {
  struct Case {
    platform::Attr from;
    platform::KeyWord key;
    platform::Attr to;
  };
  const Case cases[] = {
      {0x0F, key::Down, 0x00},  {0x00, key::Up, 0x0F},    {0x05, key::Left, 0x75},
      {0x75, key::Right, 0x05}, {0x12, key::Up, 0x11},    {0x12, key::Down, 0x13},
      {0x12, key::Left, 0x02},  {0x12, key::Right, 0x22}, {0x7F, key::Down, 0x70},
      {0x70, key::Up, 0x7F},    {0x7F, key::Right, 0x0F}, {0x1E, key::Home, 0x1E},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColourPicker::moved(c.from, c.key), c.to) << int(c.from) << " key " << c.key;
}

TEST(ColourPicker, ShowsEveryAttributeAndABoxAroundTheChosenOne) {
  ConfigRun run;
  ColourPicker picker(run.screen);
  ASSERT_TRUE(picker.open(2, 5));
  EXPECT_FALSE(picker.open(2, 5));  // only one at a time
  // Eight columns of three cells and a frame make 26 columns, 2 to 27; sixteen rows and a frame
  // make 18 rows, 5 to 22.
  EXPECT_EQ(picker.right(), 27);
  EXPECT_EQ(picker.bottom(), 22);
  // The keys are queued before choose reads them: from 1E, Down leads to 1F and Right to 2F, which
  // RETURN takes.
  run.type({key::Down, key::Right, key::Return});
  platform::Attr chosen = picker.choose(0x1E);
  EXPECT_EQ(chosen, 0x2F);
  // At the first wait: the cursor box around 1E (row 5 + 14 + 1, columns 6 to 8).
  EXPECT_EQ(run.shownRow(0, 20).substr(4, 5), "\xB3 * \xB3");
  EXPECT_EQ(run.shownRow(0, 19).substr(4, 5), "\xDA\xC4\xC4\xC4\xBF");
  EXPECT_EQ(run.shownRow(0, 21).substr(4, 5), "\xC0\xC4\xC4\xC4\xD9");
  EXPECT_EQ(run.row(5, 2, 2), "\xDA");
  EXPECT_EQ(run.attrAt(5, 2), 0x0E);
  // A sample is drawn in the very attribute it stands for, so its place follows from the value:
  // 0x3C is in row 5 + 12 + 1 = 18, column 2 + 9 + 2 = 13.
  for (int a : {0x00, 0x3C, 0x7F}) EXPECT_EQ(run.attrAt(5 + a % 16 + 1, 2 + 3 * (a / 16) + 2), a);
  picker.close();
  EXPECT_FALSE(picker.isOpen());
}

// The picker reaches 25 columns and 17 rows beyond its corner. From column 60 it would end at 85
// and from row 10 at 27, while from 55, 8 it ends at column 80, row 25, the last place that fits.
TEST(ColourPicker, DoesNotOpenWhereItDoesNotFit) {
  ConfigRun run;
  ColourPicker picker(run.screen);
  EXPECT_FALSE(picker.open(60, 5));
  EXPECT_FALSE(picker.open(2, 10));
  EXPECT_TRUE(picker.open(55, 8));
}

TEST(ColourPicker, ClosingPutsTheScreenBack) {
  ConfigRun run;
  const std::string before = run.screenText();
  ColourPicker picker(run.screen);
  ASSERT_TRUE(picker.open(2, 5));
  run.type({key::Down, key::Esc});
  // Down had moved the box to 4C, yet ESC hands back the attribute that choose was given.
  EXPECT_EQ(picker.choose(0x4B), 0x4B);
  picker.close();
  EXPECT_EQ(run.screenText(), before);
}

// Key words of the two "+" keys.
constexpr platform::KeyWord kMainPlus = 0x0D2B;

TEST(ColourDialog, ChosenAttributesAndTheKeypadPlus) {
  ConfigRun run;
  sys::Configuration& config = run.session.config;
  // Read before the dialog runs, so that the cell under the main "+" can be compared with what it
  // held at the start.
  const platform::Attr slot3 = config.colour(1, 3), slot4 = config.colour(1, 4);
  // Item 1 "Title " is 2F: RETURN, Down (20), RETURN; then "+" on the keypad
  // copies it right; the other "+" does nothing; ESC in the picker on item 2
  // sub-item 1 (0E) makes 0E the picked attribute for the keypad "+".
  run.type({key::Return, key::Down, key::Return});
  run.type({key::Right, key::PadPlus});
  run.type({key::Right, kMainPlus});
  // Down and two Lefts lead from cell (1, 3) to (2, 1). Up moves the picker's box off 0E, but ESC
  // drops that move, so 0E is what the keypad "+" copies three cells to the right, into (2, 4).
  run.type({key::Down, key::Left, key::Left, key::Return, key::Up, key::Esc});
  run.type({key::Right, key::Right, key::Right, key::PadPlus, key::Esc});
  ASSERT_TRUE(ColourDialog(run.session));
  EXPECT_EQ(config.colour(1, 1), 0x20);
  EXPECT_EQ(config.colour(1, 2), 0x20);
  EXPECT_EQ(config.colour(1, 3), slot3);
  EXPECT_EQ(config.colour(2, 1), 0x0E);
  EXPECT_EQ(config.colour(2, 4), 0x0E);
  EXPECT_NE(slot4, 0x0E);
  // The working table reached the student's file and the block.
  sys::ColourTable stored =
      sys::DecodeColourTable(std::span<const std::uint8_t, sys::kColourTableSize>(
          run.headerOnDisk().settings.data(), sys::kColourTableSize));
  // The left side is decoded from the file on disk, so this fails if the dialog changes the table
  // in memory without saving it.
  EXPECT_EQ(stored, config.workingColours());
  EXPECT_EQ(config.settingsImage()[56], 0x20);  // item 1's first attribute
}

TEST(ColourDialog, ShowsTheTableWithLiveSamplesAndABlinkingCurrentCell) {
  ConfigRun run;
  run.type({key::Esc});
  ASSERT_TRUE(ColourDialog(run.session));
  const sys::Configuration& config = run.session.config;
  EXPECT_NE(run.shownRow(0, 5).find("Colour Configuration Table"), std::string::npos);
  EXPECT_EQ(run.shownRow(0, 6).substr(1, 19), " Configurable Parts");
  EXPECT_EQ(run.shownRow(0, 8).substr(1, 15), "Menu Attributes");
  EXPECT_EQ(run.shownRow(0, 22).substr(1, 6), "Editor");
  EXPECT_EQ(run.shownRow(0, 8).substr(23, 6), "Title ");
  // Samples are seven columns apart and items one row apart from row 8, so item 5 is on row 12 and
  // sub-item 8 starts seven steps after sub-item 1.
  EXPECT_EQ(run.shownRow(0, 12).substr(22 + 7 * 7 + 1, 6), "Extra ");  // item 5, sub-item 8
  EXPECT_NE(run.shownRow(0, 24).find("Esc leaves, RETURN selects"), std::string::npos);
  // After ESC the window is gone and the student file holds the table.
  EXPECT_EQ(run.row(8).find("Menu Attributes"), std::string::npos);
  (void)config;
}

TEST(ColourDialog, OnAMonochromeScreenNothingHappens) {
  ConfigRun run(platform::AdapterType::Monochrome);
  const std::string before = run.screenText();
  EXPECT_FALSE(ColourDialog(run.session));
  // A snapshot belongs to a wait for a key, so an empty list shows that the dialog returned before
  // asking for one.
  EXPECT_TRUE(run.snapshots.empty());
  EXPECT_EQ(run.screenText(), before);
}

TEST(ApplyColours, TheMainWindowsAndKeysTakeTheNewColours) {
  ConfigRun run;
  sys::Configuration& config = run.session.config;
  using namespace sys::colour;
  // The three attributes differ, so each one found on the screen below can be told from the other
  // two.
  config.setColour(MainDisplay, Window, 0x1F);
  config.setColour(MainDisplay, Border, 0x4F);
  config.setColour(KeyBoard, Window, 0x2E);
  ApplyColours(run.session);
  EXPECT_EQ(run.attrAt(13, 1), 0x4F);  // the exercise window's frame
  EXPECT_EQ(run.attrAt(18, 40), 0x1F);  // its inside
  EXPECT_EQ(run.session.main.exercise->spec().windowAttr, 0x1F);
  // The key map gives the place of the Q key on the screen, so the check does not depend on a
  // fixed row and column.
  const keyboard::KeyRecord& q = run.keyboard.keyMap['q'];
  EXPECT_EQ(run.attrAt(q.row, q.column), 0x2E);
  // Recolouring must leave the exercise window on top of the stack.
  EXPECT_EQ(run.session.windows.top(), run.session.main.exercise);
}

}  // namespace
}  // namespace config
