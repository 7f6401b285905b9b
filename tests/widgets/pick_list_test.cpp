/*
 * Drives a pick list on a headless screen and checks the keys, the drawing and the positions it
 * reports. Each test queues its input before it starts a run, because the run does not return
 * until some input ends it. The PickResult then tells the ending key, the current item and the
 * first visible one, with items numbered from 1. What is visible only while a list is up is
 * checked from an onScriptEnd callback, which is called when the queued keys are used up and
 * supplies the closing key itself. The last test covers which reader a list takes its keys from.
 */
#include "widgets/pick_list.h"

#include <gtest/gtest.h>

#include "support/headless_screen.h"

using namespace platform;
using testsupport::HeadlessScreen;

namespace {

std::string ItemName(int i) { return "Item " + std::to_string(i); }

// The four colours all differ, so one attribute tells both whether an item is current and whether
// it is an alternate one.
PickWindowSpec ListWindowSpec() {
  PickWindowSpec spec;
  spec.rect = Rect{4, 3, 20, 9};  // five rows inside
  spec.header = "List";
  spec.colours.normal = 0x17;
  spec.colours.selected = 0x70;
  spec.colours.altNormal = 0x1E;
  spec.colours.altSelected = 0x4E;
  return spec;
}

// With 13 items and five rows the first visible item goes no further than 13 - 5 + 1 = 9. Two PgDn
// therefore move the current item 1, 6, 11 but the first one 1, 6, 9, and a third stops at 13. Up
// from the end scrolls only when the current item leaves the page: five Up from 13 give 8, one
// above 9, so the first item becomes 8 too.
TEST(PickList, PagingKeysMoveTheCurrentAndFirstVisibleItems) {
  struct Case {
    const char* name;
    std::vector<KeyWord> keys;
    int current, first;
  } cases[] = {
      {"down within the page", {key::Down, key::Down}, 3, 1},
      {"down past the page scrolls", {key::Down, key::Down, key::Down, key::Down, key::Down}, 6, 2},
      {"up at the top stays", {key::Up}, 1, 1},
      {"page down", {key::PgDn}, 6, 6},
      {"two pages down", {key::PgDn, key::PgDn}, 11, 9},
      {"page down at the end", {key::PgDn, key::PgDn, key::PgDn}, 13, 9},
      {"page up after page down", {key::PgDn, key::Down, key::PgUp}, 2, 1},
      {"end", {key::End}, 13, 9},
      {"end then home", {key::End, key::Home}, 1, 1},
      {"end then up", {key::End, key::Up, key::Up, key::Up, key::Up, key::Up}, 8, 8},
  };
  for (const Case& c : cases) {
    // A new screen for each case keeps keys and drawing from leaking into the next one.
    HeadlessScreen s;
    PickList list(s.screen, s.windows, 13, ItemName);
    for (KeyWord k : c.keys) s.backend.pushKey(k);
    s.backend.pushKey(key::Return);
    PickResult r = list.runInWindow(ListWindowSpec());
    EXPECT_EQ(r.key, key::Return) << c.name;
    EXPECT_EQ(r.current, c.current) << c.name;
    EXPECT_EQ(r.first, c.first) << c.name;
  }
}

TEST(PickList, DrawsItsWindowAndPutsTheScreenBack) {
  HeadlessScreen s;
  s.pattern();
  CellGrid before = s.screen.display();
  PickList list(s.screen, s.windows, 13, ItemName);
  CellGrid during{};
  s.backend.pushKey(key::Down);
  // The picture has to be copied here, while the window is still up; once runInWindow returns, the
  // screen shows the old pattern again.
  s.backend.onScriptEnd([&] {
    during = s.screen.display();
    return InputEvent::ofKey(key::Esc);
  });
  PickResult r = list.runInWindow(ListWindowSpec());
  EXPECT_EQ(r.key, key::Esc);
  EXPECT_EQ(r.current, 2);
  EXPECT_EQ(s.screen.display(), before);
  // Reads the saved picture rather than the live screen; both column bounds are included.
  auto row = [&](int rr, int from, int to) {
    std::string t;
    for (int c = from; c <= to; ++c) t.push_back(char(during[cellIndex(rr, c)].ch));
    return t;
  };
  // The inside is 15 columns from column 5, so a centred four-letter header has (15 - 4) / 2 = 5
  // columns before it and starts at column 10.
  EXPECT_EQ(row(3, 10, 13), "List");
  EXPECT_EQ(row(4, 5, 19), "Item 1         ");
  EXPECT_EQ(row(8, 5, 19), "Item 5         ");
  EXPECT_EQ(during[cellIndex(5, 5)].attr, 0x70);
  EXPECT_EQ(during[cellIndex(5, 19)].attr, 0x70) << "the highlight fills the row";
  // Item 1 was lit until the Down key, so its row must have gone back to the normal colour.
  EXPECT_EQ(during[cellIndex(4, 5)].attr, 0x17);
}

// The lit line is the focus that a terminal of 24 rows keeps in view, on
// whichever row it is drawn; the hint before the list comes back after it.
TEST(PickList, TheLitLineIsTheFocusOfTheView) {
  struct Case {
    const char* name;
    std::vector<KeyWord> keys;
    int focusRow;  // the window's inside is rows 4 to 8
  } cases[] = {
      {"the first item", {}, 4},
      {"two down", {key::Down, key::Down}, 6},
      {"the last item, the list scrolled under the last row", {key::End}, 8},
      {"back to the first", {key::End, key::Home}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessScreen s;
    // A row that no list item is drawn on, so a hint left over from the list can't pass for the
    // restored one.
    const ViewHint before{ViewHint::Edge::Top, 0};
    s.screen.setViewHint(before);
    PickList list(s.screen, s.windows, 13, ItemName);
    for (KeyWord k : c.keys) s.backend.pushKey(k);
    ViewHint during;
    s.backend.onScriptEnd([&] {
      during = s.backend.shownHint();
      return InputEvent::ofKey(key::Esc);
    });
    list.runInWindow(ListWindowSpec());
    // The row follows from the position: after End the current item is 13 and the first 9, which
    // gives row 4 + 13 - 9 = 8.
    EXPECT_EQ(during, (ViewHint{ViewHint::Edge::Top, c.focusRow}));
    EXPECT_EQ(s.screen.viewHint(), before);
  }
}

TEST(PickList, ExitKeysAndTheStartingPosition) {
  HeadlessScreen s;
  PickList list(s.screen, s.windows, 30, ItemName);
  list.setExitKeys({key::AltE});
  s.backend.pushKeys({key::Down, key::AltE});
  // Starts on item 20 with items 18 to 22 visible, so Down reaches 21 without scrolling and the
  // first item stays 18.
  PickResult r = list.runInWindow(ListWindowSpec(), 20, 18);
  EXPECT_EQ(r.key, key::AltE);
  EXPECT_EQ(r.current, 21);
  EXPECT_EQ(r.first, 18);
  // A first visible item that would hide the current one is corrected.
  s.backend.pushKey(key::Esc);
  // Starting at 2 would show items 2 to 6 only. The first item moves just far enough to put 20 on
  // the last row: 20 - 5 + 1 = 16.
  r = list.runInWindow(ListWindowSpec(), 20, 2);
  EXPECT_EQ(r.first, 16);
  s.backend.pushKey(key::Esc);
  // A current item past the end becomes the last one, 30, and the first item follows it to 30 - 5
  // + 1 = 26.
  r = list.runInWindow(ListWindowSpec(), 99, 0);
  EXPECT_EQ(r.current, 30);
  EXPECT_EQ(r.first, 26);
}

TEST(PickList, RunsInAnExistingArea) {
  HeadlessScreen s;
  PickColours colours;
  colours.normal = 0x07;
  colours.selected = 0x70;
  // Each text is 50 letters long against an area of 10 columns, and each item has its own letter,
  // so both cutting and row order show.
  PickList list(s.screen, s.windows, 3, [](int i) { return std::string(50, char('a' + i - 1)); });
  s.backend.pushKeys({key::Down, key::Return});
  PickResult r = list.runInArea(Rect{10, 5, 19, 9}, colours, 1);
  EXPECT_EQ(r.current, 2);
  // Columns 9 and 20 lie just outside the area and must stay blank.
  EXPECT_EQ(s.row(5, 9, 20), " aaaaaaaaaa ") << "texts are cut to the area";
  EXPECT_EQ(s.row(6, 10, 19), "bbbbbbbbbb");
  EXPECT_EQ(s.row(8, 10, 19), std::string(10, ' ')) << "rows past the list are blank";
  EXPECT_EQ(s.attr(6, 10), 0x70) << "the area keeps the last picture";
}

TEST(PickList, MouseClickPicksAnItem) {
  HeadlessScreen s;
  s.backend.setMousePresent(true);
  s.screen.setMouseEnabled(true);
  PickList list(s.screen, s.windows, 13, ItemName);
  s.backend.pushClick(2, 2);  // outside the list: ignored
  s.backend.pushKey(key::PgDn);
  s.backend.pushClick(6, 8);  // third visible row
  PickResult r = list.runInWindow(ListWindowSpec());
  EXPECT_EQ(r.key, key::Return);
  // PgDn makes item 6 the first visible one on row 4, so a click on row 6 means item 8. The click
  // both selects the item and ends the run as Return would.
  EXPECT_EQ(r.current, 8);
}

TEST(PickList, F1PassedOverAlternateItemsAndEmptyLists) {
  HeadlessScreen s;
  PickList list(s.screen, s.windows, 4, ItemName);
  // Items 2 and 4 are the alternate ones; they are drawn on rows 5 and 7.
  list.setAlternate([](int i) { return i % 2 == 0; });
  s.backend.pushKeys({key::Down, key::F1});
  s.backend.onScriptEnd([&] {
    EXPECT_EQ(s.screen.cell(5, 5).attr, 0x4E) << "current alternate item";
    EXPECT_EQ(s.screen.cell(7, 5).attr, 0x1E) << "alternate item";
    EXPECT_EQ(s.screen.cell(6, 5).attr, 0x17);
    return InputEvent::ofKey(key::Return);
  });
  PickResult picked = list.runInWindow(ListWindowSpec());
  EXPECT_EQ(picked.key, key::Return) << "F1 does not end the list";
  EXPECT_EQ(picked.current, 2);

  PickList empty(s.screen, s.windows, 0, ItemName);
  // Drops the callback above, whose colour checks belong to the list of four items.
  s.backend.onScriptEnd({});
  s.backend.pushKeys({key::Down, key::End, key::Return});
  PickResult r = empty.runInWindow(ListWindowSpec());
  EXPECT_EQ(r.key, key::Return);
  // Position 0 stands for no item: Down and End have nothing to move to, yet Return still ends the
  // run.
  EXPECT_EQ(r.current, 0);
  EXPECT_EQ(r.first, 0);
}

}  // namespace

namespace {

// The program installs its reader once on the screen; every component without
// a reader of its own reads through it, and one of its own comes first.
TEST(ComponentReader, ServesEveryComponentWithoutAReaderOfItsOwn) {
  HeadlessScreen s;
  int reads = 0;
  s.screen.setComponentReader([&] {
    ++reads;
    KeyWord k = s.screen.readKey();
    while (k == key::F1) k = s.screen.readKey();  // the program's reader takes F1
    return InputEvent::ofKey(k);
  });
  PickList list(s.screen, s.windows, 4, ItemName);
  s.backend.pushKeys({key::F1, key::Down, key::F1, key::Return});
  PickResult r = list.runInWindow(ListWindowSpec());
  EXPECT_EQ(r.current, 2);
  // Four keys but two reads: each call swallows an F1 and hands on the key after it.
  EXPECT_EQ(reads, 2);

  PickList own(s.screen, s.windows, 4, ItemName);
  own.input.keyReader = [&] { return s.screen.readKey(); };
  s.backend.pushKeys({key::End, key::Return});
  EXPECT_EQ(own.runInWindow(ListWindowSpec()).current, 4);
  // An unchanged count proves that the list's own reader was used instead of the screen's.
  EXPECT_EQ(reads, 2);

  s.screen.setComponentReader({});
  s.backend.pushKeys({key::Return});
  // With the screen's reader removed the list still gets its keys. It also starts at item 1 again,
  // although its earlier run ended on item 2.
  EXPECT_EQ(list.runInWindow(ListWindowSpec()).current, 1);
  EXPECT_EQ(reads, 2);
}

}  // namespace
