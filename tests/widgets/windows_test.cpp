/*
 * Checks the window stack and the text window against exact characters and attributes on a
 * headless screen. For the stack, StackModel composes the expected screen on its own, from a saved
 * background and one saved picture per window, and compares it cell by cell with the real one. The
 * fixture shows four overlapping windows and captures each; the tests then erase, raise, move or
 * dispose of windows and ask the model for a difference. Whenever a window's contents or place
 * change, it must be captured again before the next comparison.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/headless_screen.h"

using namespace platform;
using testsupport::HeadlessScreen;

namespace {

// Keeps what each window shows and what the screen must be: the background
// with every shown window's picture on it, bottom first.
class StackModel {
 public:
  // The background is whatever the screen shows now, so the model must be made before the first
  // window is displayed.
  explicit StackModel(HeadlessScreen& s) : s_(s), background_(s.screen.display()) {}

  // Copies the cells straight from the screen, so the window must be on top at that moment;
  // otherwise parts of the windows over it would be stored as its own. A second capture replaces
  // the first.
  void capture(Window* w) { pictures_[w] = s_.screen.saveRect(w->rect()); }

  CellGrid expected() const {
    CellGrid grid = background_;
    // Goes from bottom to top, so where windows overlap the upper one's cells are written last and
    // win.
    for (Window* w : s_.windows.shown()) {
      // A shown window that was never captured makes at() throw instead of being left out
      // unnoticed.
      const SavedRect& pic = pictures_.at(w);
      std::size_t i = 0;
      for (int r = pic.rect.y1; r <= pic.rect.y2; ++r)
        for (int c = pic.rect.x1; c <= pic.rect.x2; ++c) grid[cellIndex(r, c)] = pic.cells[i++];
    }
    return grid;
  }

  // The first differing cell, or "" when the screen is as expected.
  std::string difference() const {
    // Cells are indexed from 0 row by row, while rows and columns are reported from 1: index 0 is
    // row 1 col 1, and index kScreenCols is row 2 col 1.
    CellGrid want = expected();
    const CellGrid& got = s_.screen.display();
    for (int i = 0; i < kScreenCells; ++i)
      if (!(want[i] == got[i]))
        return "row " + std::to_string(i / kScreenCols + 1) + " col " +
               std::to_string(i % kScreenCols + 1);
    return "";
  }

 private:
  HeadlessScreen& s_;
  CellGrid background_;
  // Pictures of erased windows stay here unused, since expected() looks up only the shown ones.
  std::map<Window*, SavedRect> pictures_;
};

// Inside, frame and header get three neighbouring attributes, so a part drawn in another part's
// colour is noticed: 0x1E gives 0x1F for the frame and 0x20 for the header.
WindowSpec Spec(Rect r, Attr a, std::string header = {}) {
  WindowSpec s;
  s.rect = r;
  s.windowAttr = a;
  s.frameAttr = Attr(a + 1);
  s.headerAttr = Attr(a + 2);
  s.header = std::move(header);
  return s;
}

class WindowStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.pattern();
    model = std::make_unique<StackModel>(s);
    // All four windows share columns 30 to 40 of rows 10 to 12, so each stack operation has
    // covered cells to get right.
    const Rect rects[4] = {{5, 3, 40, 12}, {20, 6, 60, 16}, {30, 2, 50, 20}, {10, 10, 70, 14}};
    for (int i = 0; i < 4; ++i) {
      Window* w = s.windows.create(Spec(rects[i], Attr(0x10 * (i + 1)), "W" + std::to_string(i)));
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(s.windows.display(*w));
      s.screen.write("window " + std::to_string(i) + " text that wraps around the inside");
      // Must happen before the next window is displayed over this one.
      model->capture(w);
      win[i] = w;
    }
  }
  HeadlessScreen s;
  std::unique_ptr<StackModel> model;
  Window* win[4] = {};
};

TEST_F(WindowStackTest, DisplayShowsEveryWindowOverTheOnesBelow) {
  EXPECT_EQ(model->difference(), "");
}

TEST_F(WindowStackTest, ErasingAnyWindowPutsBackExactlyWhatWasUnder) {
  ASSERT_TRUE(s.windows.erase(*win[1]));
  EXPECT_EQ(model->difference(), "") << "after erasing a middle window";
  ASSERT_TRUE(s.windows.erase(*win[0]));
  EXPECT_EQ(model->difference(), "") << "after erasing the bottom window";
  ASSERT_TRUE(s.windows.eraseTop());
  // Windows 2 and 3 are left at this point, and these two calls take them off.
  ASSERT_TRUE(s.windows.eraseTop());
  EXPECT_TRUE(s.windows.shown().empty());
  EXPECT_EQ(model->difference(), "") << "the background must come back";
  EXPECT_FALSE(s.windows.eraseTop());
}

TEST_F(WindowStackTest, BringToTopKeepsEveryWindowsPicture) {
  ASSERT_TRUE(s.windows.bringToTop(*win[0]));
  EXPECT_EQ(s.windows.top(), win[0]);
  EXPECT_EQ(model->difference(), "");
  // The order from the bottom is now 1, 3, 0, 2. The pictures taken in SetUp still apply, as
  // raising a window must not change its contents.
  ASSERT_TRUE(s.windows.bringToTop(*win[2]));
  EXPECT_EQ(model->difference(), "");
  // Writing goes to the raised window's inside.
  EXPECT_EQ(s.screen.window(), win[2]->inside());
  s.screen.clearWindow();
  s.screen.write("raised");
  model->capture(win[2]);
  // Erases everything below the raised window first, so its new text has to survive each redraw
  // before it goes too.
  for (Window* w : {win[3], win[1], win[0]}) {
    ASSERT_TRUE(s.windows.erase(*w));
    EXPECT_EQ(model->difference(), "");
  }
  ASSERT_TRUE(s.windows.eraseTop());
  EXPECT_EQ(model->difference(), "");
}

TEST_F(WindowStackTest, MoveToRedrawsTheWindowAtItsNewRowsOnTop) {
  // The two numbers are the new top and bottom rows; the columns stay 20 to 60, and the height
  // changes from 11 rows to 8.
  ASSERT_TRUE(s.windows.moveTo(*win[1], 15, 22));
  EXPECT_EQ(s.windows.top(), win[1]);
  EXPECT_EQ(win[1]->rect(), (Rect{20, 15, 60, 22}));
  EXPECT_EQ(s.row(15, 20, 20), "\xDA");
  EXPECT_EQ(s.row(22, 60, 60), "\xD9");
  EXPECT_EQ(s.row(16, 21, 59), std::string(39, ' ')) << "the moved window is cleared";
  // The move cleared the inside, so the picture from SetUp no longer applies.
  model->capture(win[1]);
  EXPECT_EQ(model->difference(), "");
  for (int i = 0; i < 4; ++i) s.windows.eraseTop();
  EXPECT_EQ(model->difference(), "");
  EXPECT_FALSE(s.windows.moveTo(*win[1], 20, 21)) << "a framed window needs three rows";
}

TEST_F(WindowStackTest, DisposeTakesADisplayedWindowOff) {
  s.windows.dispose(*win[2]);
  EXPECT_EQ(s.windows.shown().size(), 3u);
  EXPECT_EQ(model->difference(), "");
}

TEST(WindowFrame, FrameAndCentredHeaderInTheirColours) {
  HeadlessScreen s;
  WindowSpec w = Spec(Rect{1, 1, 20, 5}, 0x1E, "Title");
  w.frame = kDoubleFrame;
  Window* win = s.windows.create(w);
  ASSERT_NE(win, nullptr);
  s.windows.display(*win);
  // Five letters in 18 inner columns leave 13 for the frame line: 6 before the title and 7 after
  // it.
  EXPECT_EQ(s.row(1, 1, 20), "\xC9\xCD\xCD\xCD\xCD\xCD\xCDTitle\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(s.row(3, 1, 1), "\xBA");
  EXPECT_EQ(s.row(5, 1, 20), "\xC8" + std::string(18, '\xCD') + "\xBC");
  EXPECT_EQ(s.attr(1, 1), 0x1F);
  EXPECT_EQ(s.attr(1, 8), 0x20);
  EXPECT_EQ(s.attr(3, 5), 0x1E);
  EXPECT_EQ(win->inside(), (Rect{2, 2, 19, 4}));
  win->setHeader("New");
  s.windows.drawFrame(*win);
  EXPECT_EQ(s.row(1, 9, 11), "New");
}

TEST(WindowFrame, UnusableSpecsAreRefused) {
  HeadlessScreen s;
  // Column 81 is past the right edge of the screen.
  EXPECT_EQ(s.windows.create(Spec(Rect{70, 1, 81, 5}, 7)), nullptr);
  // Two columns hold the frame's sides and leave no inside; the unframed window below may be a
  // single cell.
  EXPECT_EQ(s.windows.create(Spec(Rect{1, 1, 2, 5}, 7)), nullptr);
  WindowSpec bare = Spec(Rect{1, 1, 1, 1}, 7);
  bare.framed = false;
  EXPECT_NE(s.windows.create(bare), nullptr);
}

TEST(TextWindow, WritesWrapAtTheRightEdgeAndScrollAtTheBottom) {
  HeadlessScreen s;
  s.screen.fill(kFullScreen, Cell{'.', 0x07});
  s.screen.setWindow(Rect{11, 5, 15, 7});  // 5 wide, 3 high
  s.screen.setTextAttr(0x1F);
  s.screen.write("abcdefgh");
  EXPECT_EQ(s.row(5, 10, 16), ".abcde.");
  EXPECT_EQ(s.row(6, 10, 16), ".fgh...");
  // The cursor position counts from the window's corner, not the screen's: after "fgh" it is
  // column 4 of row 2.
  EXPECT_EQ(s.screen.whereX(), 4);
  EXPECT_EQ(s.screen.whereY(), 2);
  s.screen.writeLine("i");
  // Five letters fill the last row and "opq" needs another, which forces the scroll. The dot after
  // "fghi" was never written over, so it moves up with its row, while the new row is filled with
  // blanks.
  s.screen.write("jklmnopq");
  // The window scrolled once: abcde went, the rows moved up.
  EXPECT_EQ(s.row(5, 10, 16), ".fghi..");
  EXPECT_EQ(s.row(6, 10, 16), ".jklmn.");
  EXPECT_EQ(s.row(7, 10, 16), ".opq  .");
  EXPECT_EQ(s.row(4, 10, 16), ".......") << "nothing outside the window changes";
  EXPECT_EQ(s.row(8, 10, 16), ".......");
  EXPECT_EQ(s.attr(7, 15), 0x1F) << "scrolled-in blanks take the text attribute";
}

TEST(TextWindow, ControlCharactersAndPositioning) {
  HeadlessScreen s;
  s.screen.setWindow(Rect{1, 1, 10, 3});
  // CR goes back to column 1 without erasing, so X replaces only the a and leaves the cursor in
  // column 2, where Y lands after the LF.
  s.screen.write("abc\rX");
  EXPECT_EQ(s.row(1, 1, 3), "Xbc");
  s.screen.write("\nY");
  EXPECT_EQ(s.row(2, 1, 3), " Y ") << "LF moves down only";
  // Two backspaces go from column 3 to column 1 and erase nothing on the way, so the Y stays.
  s.screen.write("\b\bZ");
  EXPECT_EQ(s.row(2, 1, 3), "ZY ");
  s.screen.gotoXY(5, 3);
  EXPECT_EQ(s.screen.cursorRow(), 3);
  EXPECT_EQ(s.screen.cursorCol(), 5);
  s.screen.gotoXY(11, 1);  // outside: ignored
  EXPECT_EQ(s.screen.cursorCol(), 5);
  s.screen.gotoXY(1, 1);
  s.screen.clearToEndOfLine();
  EXPECT_EQ(s.row(1, 1, 11), std::string(11, ' '));
}

}  // namespace
