#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "keyboard/keyboard.h"
#include "keyboard/keyboard_inputs.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "support/headless_session.h"
#include "system/session.h"

namespace keyboard {
namespace {

namespace fs = std::filesystem;

class LoadKeyboardTest : public testsupport::SessionTest {
 protected:

  void place(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(session.dirs.program + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<std::uint8_t> shipped() { return testsupport::ReadBytes(testsupport::ShippedLayoutPath()); }

  bool shownAnywhere(const std::string& text) {
    for (int row = 1; row <= platform::kScreenRows; ++row)
      if (backend.rowText(row).find(text) != std::string::npos) return true;
    return false;
  }

};

TEST_F(LoadKeyboardTest, FindsTheLayoutWithoutRegardToCase) {
  ASSERT_EQ(session.config.settings().keyboardLayoutFile, "IBMPCRN.KEY");
  place("ibmpcrn.key", shipped());
  LoadKeyboard(session);
  EXPECT_TRUE(session.keyboard.keypadPresent);
  EXPECT_EQ(session.keyboard.keyMap['q'].row, 5);
  EXPECT_EQ(screen.readText(5, 8, 3), " q ");
  EXPECT_EQ(screen.cell(5, 8).attr, session.config.colour(sys::colour::KeyBoard, 2));
}

TEST_F(LoadKeyboardTest, UsesTheConfiguredShiftTableAndColours) {
  place("IBMPCRN.KEY", shipped());
  LoadKeyboard(session);
  EXPECT_EQ(session.keyboard.keyMap['!'].label, " 1 ");
  EXPECT_EQ(session.keyboard.keyMap['!'].shiftedLabel, " ! ");
  EXPECT_EQ(session.keyboard.keyMap[KeyPad0 + 7].label, " 7 ");
  backend.setShiftFlags(platform::shift::CapsLock);
  Keys(session).LightKeys("h");
  const KeyRecord& shiftLeft = session.keyboard.keyMap[KeyShiftLeft];
  EXPECT_EQ(screen.cell(shiftLeft.row, shiftLeft.column).attr,
            session.config.colour(sys::colour::KeyBoard, sys::colour::Select));
  EXPECT_EQ(screen.readText(session.keyboard.keyMap['q'].row, session.keyboard.keyMap['q'].column, 3), " Q ");
}

TEST_F(LoadKeyboardTest, MissingLayoutIsReportedAndEndsTheProgram) {
  backend.pushKey(platform::key::Return);  // the message window waits for a key
  screen.setCursorShape(platform::CursorShape::Hidden);
  try {
    LoadKeyboard(session);
    FAIL() << "the program went on without its keyboard layout";
  } catch (const testsupport::ProgramEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
  EXPECT_TRUE(shownAnywhere("File not found"));
  EXPECT_TRUE(shownAnywhere("IBMPCRN.KEY"));
  EXPECT_EQ(screen.cursorShape(), platform::CursorShape::Normal);
}

TEST_F(LoadKeyboardTest, ShortLayoutLoadsWithoutAMessage) {
  std::vector<std::uint8_t> image = shipped();
  image.resize(700);
  place("IBMPCRN.KEY", image);
  LoadKeyboard(session);  // no key scripted: a message would abort the test
  EXPECT_TRUE(session.keyboard.keyMap[KeyEsc].hasKey());
  EXPECT_FALSE(session.keyboard.keyMap['a'].hasKey());
}

}  // namespace
}  // namespace keyboard
