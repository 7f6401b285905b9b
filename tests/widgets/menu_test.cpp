/*
 * Runs a horizontal menu bar with hanging submenus on a headless screen, using scripted keys and
 * clicks, and checks the chosen id, the ending key and the cells drawn. A menu is built with
 * addItem, with submenus between beginSubmenu and endSubmenu, and then finish checks it before it
 * is run. A run leaves the menu on the screen with its selection, so a later run in the same test
 * goes on from there until erase takes the menu away. Erasing must restore the cells underneath,
 * which the fixture compares with a snapshot.
 */
#include "widgets/menu.h"

#include <gtest/gtest.h>

#include "support/headless_screen.h"

using namespace platform;
using testsupport::HeadlessScreen;

namespace {

const MenuColours kColours =
    MenuColours::fromSlots({0x1A, 0x1B, 0x17, 0x70, 0x1E, 0x4F, 0x07, 0x74});

// With its top at row 2 the bar has its labels on row 3 and its bottom line on row 4. Row 1 stays
// free for the help line.
MenuLevelStyle BarStyle() {
  MenuLevelStyle s;
  s.orientation = MenuOrientation::Horizontal;
  s.left = 1;
  s.top = 2;
  s.header = " Menu ";
  s.colours = kColours;
  return s;
}

// The top is the bar's bottom line, so the two frames share row 4 and have to be joined there.
MenuLevelStyle Hanging(int left) {
  MenuLevelStyle s;
  s.left = left;
  s.top = 4;
  s.frame = kHangingFrame;
  s.colours = kColours;
  return s;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen is filled before the snapshot, so that a cell the menu fails to restore shows up
    // as a difference.
    s.pattern();
    before = s.screen.display();
    // The numbers are the position, the hot key's place in the label counting from 1, and the id.
    // In the bar the position is added to the left edge: 1 + 2 puts "Do" at column 3. In a hanging
    // submenu it counts rows below the top.
    menu.addItem("Do (F9)", 2, 1, 1, "Start the Exercise");
    menu.addItem("Move", 14, 1, 2, "Movement");
    // The submenu belongs to the item added just before it, here "Move", so the order of these
    // calls shapes the menu.
    menu.beginSubmenu(Hanging(13));
    menu.addItem("Prior (F3)", 1, 1, 21, "Move to Previous Exercise");
    menu.addItem("Next (F4)", 2, 1, 22, "Move to Next Exercise");
    // The eighth character is the "I" of "Index".
    menu.addItem("Lesson Index (F2)", 3, 8, 26, "Choose from a Lesson Index");
    menu.endSubmenu();
    menu.addItem("Utilities", 24, 1, 6, "More");
    menu.beginSubmenu(Hanging(23));
    menu.addItem("Display", 1, 1, 11, "Display Results");
    menu.addItem("Editor", 2, 1, 16, "Word Processor");
    menu.endSubmenu();
    menu.addItem("Exit (Alt-E)", 40, 1, 5, "Exit the Program");
    ASSERT_TRUE(menu.finish());
    menu.setSelectKeys({key::AltE, key::F9, key::F1});
  }

  // Does not erase or reset anything, so a second call continues with the selection and open
  // submenu the first one left.
  MenuChoice runWith(std::initializer_list<KeyWord> keys) {
    s.backend.pushKeys(keys);
    return menu.run();
  }

  bool screenAsBefore() const { return s.screen.display() == before; }

  HeadlessScreen s;
  CellGrid before;
  // Holds on to the screen inside s, so it must be declared after s: members are built in the
  // order they are declared.
  Menu menu{s.screen, BarStyle()};
};

TEST_F(MenuTest, BarLayoutHighlightAndHelpLine) {
  menu.display();
  EXPECT_EQ(s.row(2, 1, 1), "\xDA");
  EXPECT_EQ(s.row(3, 2, 19), " Do (F9)     Move ");
  // "Exit (Alt-E)" is 12 characters from column 41 to 52. The blank behind it takes 53, and the
  // frame follows at 54.
  EXPECT_EQ(s.row(3, 54, 54), "\xB3") << "frame one column after the last highlight";
  EXPECT_EQ(s.row(2, 25, 30), " Menu ");
  EXPECT_EQ(s.row(1), "Start the Exercise" + std::string(62, ' '));
  EXPECT_EQ(s.attr(1, 80), 0x4F);
  EXPECT_EQ(s.attr(3, 2), 0x70) << "highlight covers a blank before the label";
  EXPECT_EQ(s.attr(3, 3), 0x74) << "hot-key letter of the highlighted item";
  EXPECT_EQ(s.attr(3, 10), 0x70) << "and a blank after it";
  EXPECT_EQ(s.attr(3, 15), 0x1E) << "hot-key letter of another item";
  EXPECT_EQ(s.attr(3, 16), 0x17);
}

TEST_F(MenuTest, ReturnChoosesAndEraseRestoresTheScreen) {
  MenuChoice c = runWith({key::Return});
  EXPECT_EQ(c.id, 1);
  EXPECT_EQ(c.key, key::Return);
  EXPECT_TRUE(menu.displayed()) << "the run leaves the menu on the screen";
  menu.erase();
  EXPECT_TRUE(screenAsBefore());
}

TEST_F(MenuTest, DownOpensTheHangingSubmenu) {
  // Down opens the submenu with "Prior" highlighted, so a second Down is needed for "Next".
  s.backend.pushKeys({key::Right, key::Down});
  s.backend.pushKey(key::Down);  // to "Next"
  s.backend.onScriptEnd([] { return InputEvent::ofKey(key::Return); });
  MenuChoice c = menu.run();
  EXPECT_EQ(c.id, 22);
  EXPECT_EQ(s.row(4, 13, 13), "\xC2") << "T-piece joins the bar's bottom line";
  EXPECT_EQ(s.row(4, 33, 33), "\xC2");
  // The widest label, "Lesson Index (F2)", has 17 characters; with a blank on either side the
  // inside is 19 columns, 14 to 32.
  EXPECT_EQ(s.row(5, 14, 32), " Prior (F3)        ");
  EXPECT_EQ(s.row(1).substr(0, 21), "Move to Next Exercise");
  EXPECT_EQ(s.attr(6, 14), 0x70) << "highlight spans the submenu's inside";
  EXPECT_EQ(s.attr(6, 32), 0x70);
  EXPECT_EQ(s.attr(3, 14), 0x07) << "the bar item whose submenu is open";
  menu.erase();
  EXPECT_TRUE(screenAsBefore());
}

// An open submenu is searched before the bar: "e" alone chooses Exit, but after "u" it chooses
// Editor. Either letter case works, and a hot key reports Return as its key.
TEST_F(MenuTest, HotKeysOpenAndChoose) {
  struct Case {
    std::vector<KeyWord> keys;
    int id;
  } cases[] = {
      {{charKey('m'), charKey('i')}, 26},  // hot key at position 8
      {{charKey('M'), charKey('P')}, 21}, {{charKey('u'), charKey('e')}, 16}, {{charKey('e')}, 5},
      {{charKey('x'), charKey('d')}, 1},  // not a hot key: ignored, then "Do"
  };
  for (const Case& c : cases) {
    for (KeyWord k : c.keys) s.backend.pushKey(k);
    MenuChoice got = menu.run();
    EXPECT_EQ(got.id, c.id);
    EXPECT_EQ(got.key, key::Return);
    // Passing true also resets the selection, so the next case starts on the bar with no submenu
    // open.
    menu.erase(true);
    EXPECT_TRUE(screenAsBefore());
  }
}

// While a submenu is open, moving along the bar opens that of the next item, and this mode
// survives passing Exit and Do, which have none. The three runs build on one another, as the menu
// is not erased between them.
TEST_F(MenuTest, LeftAndRightCarryTheOpenSubmenuAlong) {
  // Move open, then Right: Utilities opens in its place.
  MenuChoice c = runWith({key::Right, key::Down, key::Right, key::Return});
  EXPECT_EQ(c.id, 11);
  EXPECT_EQ(s.row(5, 23, 28), "\xB3 Disp") << "Utilities' submenu starts at column 23";
  // Right to Exit (no submenu), Right to Do (wraps), Right to Move: it opens.
  c = runWith({key::Right, key::Right, key::Right, key::Down, key::Return});
  EXPECT_EQ(c.id, 22);
  // Left from Move's submenu goes back to Do; Left again wraps to Exit.
  c = runWith({key::Left, key::Left, key::Return});
  EXPECT_EQ(c.id, 5);
  menu.erase();
  EXPECT_TRUE(screenAsBefore());
}

TEST_F(MenuTest, EscClosesTheSubmenuThenEndsTheMenu) {
  // The first Esc closes only the submenu and ends the carrying along, so Right merely highlights
  // Utilities. The second Esc ends the run and still reports the highlighted item's id.
  MenuChoice c = runWith({charKey('m'), key::Esc, key::Right, key::Esc});
  EXPECT_EQ(c.key, key::Esc);
  EXPECT_EQ(c.id, 6) << "Right after ESC moves along the bar without opening";
  EXPECT_EQ(s.screen.display()[cellIndex(5, 13)], before[cellIndex(5, 13)])
      << "the closed submenu left nothing behind";
  // The left border of Utilities' submenu would be here if Right had opened it.
  EXPECT_EQ(s.screen.display()[cellIndex(5, 23)], before[cellIndex(5, 23)]);
  menu.erase();
  EXPECT_TRUE(screenAsBefore());
}

// A select key ends the run even inside a submenu, and the id is that of the innermost highlighted
// item, here "Next".
TEST_F(MenuTest, SelectKeysEndTheMenuWherever) {
  MenuChoice c = runWith({charKey('m'), key::Down, key::F9});
  EXPECT_EQ(c.key, key::F9);
  EXPECT_EQ(c.id, 22);
  c = runWith({key::AltE});
  EXPECT_EQ(c.key, key::AltE);
}

// The help line on row 1 is what a terminal of 24 rows must keep while the
// menu reads keys; the hint before it comes back when the menu ends.
TEST_F(MenuTest, WhileItReadsKeysTheTopRowIsWanted) {
  s.screen.setViewHint({ViewHint::Edge::Bottom, 7});
  ViewHint during;
  s.backend.pushKeys({key::Right, key::Down});
  s.backend.onScriptEnd([&] {
    // Read while the menu waits for a key, since the old hint is back by the time run returns.
    during = s.backend.shownHint();
    return InputEvent::ofKey(key::F9);
  });
  menu.run();
  EXPECT_EQ(during, (ViewHint{ViewHint::Edge::Top, 7}));
  EXPECT_EQ(s.screen.viewHint(), (ViewHint{ViewHint::Edge::Bottom, 7}));
}

TEST_F(MenuTest, F1IsPassedOverUnlessItIsASelectKey) {
  menu.setSelectKeys({});
  // F1 is ignored with no select keys set. The first Esc then closes the submenu and the second
  // ends the menu.
  MenuChoice c = runWith({charKey('m'), key::F1, key::Esc, key::Esc});
  EXPECT_EQ(c.key, key::Esc);
  EXPECT_EQ(c.id, 2) << "F1 left the open submenu as it was";
  menu.setSelectKeys({key::F1});
  c = runWith({key::F1});
  EXPECT_EQ(c.key, key::F1);
}

// The program's reader opens help on F1 and never passes it on, so even a
// menu whose select keys include F1 goes on running.
TEST_F(MenuTest, AReaderThatTakesF1KeepsTheMenuRunning) {
  int helpRequests = 0;
  // Replaces the menu's way of getting keys. It has to return a key in the end, so it loops past
  // F1 and reads on.
  menu.input.keyReader = [&] {
    for (;;) {
      KeyWord k = s.screen.readKey();
      if (k != key::F1) return k;
      ++helpRequests;
    }
  };
  menu.setSelectKeys({key::F1, key::AltE});
  MenuChoice c = runWith({charKey('m'), key::F1, key::Down, key::AltE});
  EXPECT_EQ(helpRequests, 1);
  EXPECT_EQ(c.key, key::AltE);
  EXPECT_EQ(c.id, 22);
}

TEST_F(MenuTest, AKeptMenuComesBackWithTheSameSubmenuOpen) {
  MenuChoice c = runWith({charKey('u'), key::Down, key::Return});
  ASSERT_EQ(c.id, 16);
  MenuPath path = menu.savePath();
  // A path holds one index per open level, counted from 0: the bar's third item, then the second
  // in its submenu.
  EXPECT_EQ(path.items, (std::vector<int>{2, 1}));
  CellGrid shown = s.screen.display();
  menu.erase();
  EXPECT_TRUE(screenAsBefore());
  // Restoring only sets the selection; display has to follow to draw it.
  menu.restorePath(path);
  menu.display();
  EXPECT_EQ(s.screen.display(), shown) << "redrawn exactly as it was left";
  c = runWith({key::Return});
  EXPECT_EQ(c.id, 16);
  // With the selection reset, nothing is open and the first item is highlighted.
  menu.erase(true);
  EXPECT_EQ(menu.savePath().items, (std::vector<int>{0}));
  c = runWith({key::Return});
  EXPECT_EQ(c.id, 1);
  // A path that does not fit the menu stops where it stops fitting.
  menu.restorePath(MenuPath{{1, 9}});
  // Index 1 is "Move" and fits. Its submenu has three items, so 9 does not, and the submenu is
  // left on its first item.
  EXPECT_EQ(menu.savePath().items, (std::vector<int>{1, 0}));
  menu.erase();
  EXPECT_TRUE(screenAsBefore());
}

TEST_F(MenuTest, MouseClicksChooseItems) {
  s.backend.setMousePresent(true);
  s.screen.setMouseEnabled(true);
  // "Move" starts at column 15, so this hits its second letter and opens the submenu, whose third
  // item is on row 4 + 3 = 7.
  s.backend.pushClick(3, 16);  // "Move"
  s.backend.pushClick(7, 20);  // "Lesson Index (F2)"
  MenuChoice c = menu.run();
  EXPECT_EQ(c.id, 26);
  s.backend.pushClick(20, 70);  // nowhere: ignored
  // Exit has no submenu, so a single click chooses it, although Move's submenu is still open from
  // the first run.
  s.backend.pushClick(3, 42);  // "Exit"
  c = menu.run();
  EXPECT_EQ(c.id, 5);
}

TEST(MenuBuild, RefusesMenusThatCannotBeShown) {
  HeadlessScreen s;
  Menu offScreen(s.screen, BarStyle());
  // The label has 24 characters and would run from column 71 to 94 on a screen of 80.
  offScreen.addItem("A label far to the right", 70, 1, 1, "");
  EXPECT_FALSE(offScreen.finish());
  // No key is queued: a menu that finish refused must return Esc at once instead of waiting.
  EXPECT_EQ(offScreen.run().key, key::Esc);

  Menu unclosed(s.screen, BarStyle());
  unclosed.addItem("Item", 2, 1, 1, "");
  // Never closed by endSubmenu, which is what finish objects to.
  unclosed.beginSubmenu(Hanging(1));
  unclosed.addItem("Sub", 1, 1, 2, "");
  EXPECT_FALSE(unclosed.finish());
}

TEST(MenuBuild, AHotKeyBeyondItsLabelIsNone) {
  // A label retranslated shorter than its hot-key position keeps the menu
  // working; only that item loses its hot key.
  HeadlessScreen s;
  Menu menu(s.screen, BarStyle());
  menu.addItem("Ab", 2, 3, 1, "");
  menu.addItem("Cd", 8, 1, 2, "");
  ASSERT_TRUE(menu.finish());
  // "b" chooses nothing, and "C" still works as the other item's hot key.
  s.backend.pushKeys({platform::charKey('b'), platform::charKey('C')});
  EXPECT_EQ(menu.run().id, 2);
}

TEST(MenuBuild, KeepsItsOwnCopiesOfTheTexts) {
  HeadlessScreen s;
  Menu menu(s.screen, BarStyle());
  std::string label = "Do", help = "Help text";
  menu.addItem(label, 2, 1, 1, help);
  // Changed after addItem but before finish, so the copy must be made when the item is added.
  label = "XX";
  help = "changed";
  ASSERT_TRUE(menu.finish());
  menu.display();
  EXPECT_EQ(s.row(3, 3, 4), "Do");
  EXPECT_EQ(s.row(1, 1, 9), "Help text");
}

}  // namespace
