// Whatever the screen showed before a message window is back after it,
// cell for cell, whether or not a redraw is being composed off screen.
#include <gtest/gtest.h>

#include "dos/dos.h"
#include "support/headless_session.h"
#include "system/message_window.h"
#include "system/session.h"
#include "terminal/headless.h"

namespace sys {
namespace {

namespace key = platform::key;

// Every cell different from its neighbours, so that a cell put back in the
// wrong place, or not at all, shows.
void FillPattern(platform::Screen& screen, std::uint8_t seed) {
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenCols; ++col)
      screen.putCell(row, col,
                     platform::Cell{std::uint8_t('!' + (row * 7 + col + seed) % 90),
                                    platform::Attr((row + col * 3 + seed) & 0x7F)});
}

class MessageRestore : public testsupport::SessionTest {
 protected:
  void showMessage() {
    backend.pushKey(key::Return);
    session.messages.text = "Something to report";
    session.messages.show();
    ASSERT_EQ(backend.keysLeft(), 0u);
  }
  platform::WindowSpec windowAt(platform::Rect rect) const {
    platform::WindowSpec spec;
    spec.rect = rect;
    spec.windowAttr = 0x1E;
    spec.frameAttr = 0x1F;
    spec.header = "Dialog";
    return spec;
  }
};

TEST_F(MessageRestore, DisplayIsBackAfterTheWindow) {
  FillPattern(screen, 0);
  const platform::CellGrid before = screen.display();
  screen.present();
  showMessage();
  EXPECT_EQ(screen.display(), before);
  screen.present();
  EXPECT_EQ(backend.shown(), before);
}

TEST_F(MessageRestore, WhileComposingTheDisplayAndTheCopyAreBothKept) {
  FillPattern(screen, 0);
  const platform::CellGrid shownBefore = screen.display();
  screen.present();
  screen.copyDisplayToCopy();
  screen.writeToCopy(true);
  FillPattern(screen, 40);  // the redraw under way, not shown yet
  const platform::CellGrid composed = screen.offScreenCopy();
  showMessage();
  EXPECT_NE(backend.shown(), shownBefore) << "the message is shown on the visible screen";
  EXPECT_TRUE(screen.writingToCopy());
  EXPECT_EQ(screen.display(), shownBefore);
  EXPECT_EQ(screen.offScreenCopy(), composed);
  screen.present();
  EXPECT_EQ(backend.shown(), shownBefore);
}

// A dialog window displayed while composing keeps what it covers in the copy;
// a message over it must not disturb that, so that taking the dialog off later
// still puts back the right cells.
TEST_F(MessageRestore, DialogsBelowStillComeOffCleanly) {
  for (bool composing : {false, true}) {
    SCOPED_TRACE(composing ? "composing" : "on the display");
    FillPattern(screen, 3);
    const platform::CellGrid under = screen.display();
    if (composing) {
      screen.copyDisplayToCopy();
      screen.writeToCopy(true);
    }
    platform::Window* dialog = session.windows.create(windowAt({4, 9, 56, 17}));
    ASSERT_NE(dialog, nullptr);
    session.windows.display(*dialog);
    if (composing) {
      screen.writeToCopy(false);
      screen.copyCopyToDisplay();
      screen.writeToCopy(true);
    }
    const platform::CellGrid withDialog = screen.display();
    showMessage();
    EXPECT_EQ(screen.display(), withDialog);
    session.windows.dispose(*dialog);
    if (composing) {
      screen.writeToCopy(false);
      screen.copyCopyToDisplay();
    }
    EXPECT_EQ(screen.display(), under);
  }
}

}  // namespace
}  // namespace sys
