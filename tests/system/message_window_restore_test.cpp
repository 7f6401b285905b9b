// Whatever the screen showed before a message window is back after it,
// cell for cell, whether or not a redraw is being composed off screen.
#include <gtest/gtest.h>

#include "platform/dos.h"
#include "platform/headless.h"
#include "system/message_window.h"
#include "system/session.h"

namespace sys {
namespace {

namespace key = platform::key;

// Every cell different from its neighbours, so that a cell put back in the
// wrong place, or not at all, shows.
void fillPattern(platform::Screen& screen, std::uint8_t seed) {
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenCols; ++col)
      screen.putCell(row, col, platform::Cell{std::uint8_t('!' + (row * 7 + col + seed) % 90),
                                              platform::Attr((row + col * 3 + seed) & 0x7F)});
}

class MessageRestore : public ::testing::Test {
 protected:
  MessageRestore() { platform::dos::pending() = {}; }
  ~MessageRestore() override { platform::dos::pending() = {}; }

  void showMessage() {
    backend_.pushKey(key::Return);
    session_.messages.text = "Something to report";
    session_.messages.show();
    ASSERT_EQ(backend_.keysLeft(), 0u);
  }
  platform::WindowSpec windowAt(platform::Rect rect) const {
    platform::WindowSpec spec;
    spec.rect = rect;
    spec.windowAttr = 0x1E;
    spec.frameAttr = 0x1F;
    spec.header = "Dialog";
    return spec;
  }

  platform::HeadlessBackend backend_;
  platform::Screen screen_{backend_};
  Session session_{screen_};
};

TEST_F(MessageRestore, DisplayIsBackAfterTheWindow) {
  fillPattern(screen_, 0);
  const platform::CellGrid before = screen_.display();
  screen_.present();
  showMessage();
  EXPECT_EQ(screen_.display(), before);
  screen_.present();
  EXPECT_EQ(backend_.shown(), before);
}

TEST_F(MessageRestore, WhileComposingTheDisplayAndTheCopyAreBothKept) {
  fillPattern(screen_, 0);
  const platform::CellGrid shownBefore = screen_.display();
  screen_.present();
  screen_.copyDisplayToCopy();
  screen_.writeToCopy(true);
  fillPattern(screen_, 40);  // the redraw under way, not shown yet
  const platform::CellGrid composed = screen_.offScreenCopy();
  showMessage();
  EXPECT_NE(backend_.shown(), shownBefore) << "the message is shown on the visible screen";
  EXPECT_TRUE(screen_.writingToCopy());
  EXPECT_EQ(screen_.display(), shownBefore);
  EXPECT_EQ(screen_.offScreenCopy(), composed);
  screen_.present();
  EXPECT_EQ(backend_.shown(), shownBefore);
}

// A dialog window displayed while composing keeps what it covers in the copy;
// a message over it must not disturb that, so that taking the dialog off later
// still puts back the right cells.
TEST_F(MessageRestore, DialogsBelowStillComeOffCleanly) {
  for (bool composing : {false, true}) {
    SCOPED_TRACE(composing ? "composing" : "on the display");
    fillPattern(screen_, 3);
    const platform::CellGrid under = screen_.display();
    if (composing) {
      screen_.copyDisplayToCopy();
      screen_.writeToCopy(true);
    }
    platform::Window* dialog = session_.windows.create(windowAt({4, 9, 56, 17}));
    ASSERT_NE(dialog, nullptr);
    session_.windows.display(*dialog);
    if (composing) {
      screen_.writeToCopy(false);
      screen_.copyCopyToDisplay();
      screen_.writeToCopy(true);
    }
    const platform::CellGrid withDialog = screen_.display();
    showMessage();
    EXPECT_EQ(screen_.display(), withDialog);
    session_.windows.dispose(*dialog);
    if (composing) {
      screen_.writeToCopy(false);
      screen_.copyCopyToDisplay();
    }
    EXPECT_EQ(screen_.display(), under);
  }
}

}  // namespace
}  // namespace sys
