/*
 * Runs start-up with and without a keyboard layout file in the program folder and checks what the
 * screen then shows. The fixture provides the help file, and each test settles whether the layout
 * is there before it calls StartUp. Where it is missing, the run ends through a ProgramEnded
 * exception.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "keyboard/key_map.h"
#include "shell/start_up.h"
#include "support/headless_session.h"
#include "system/session.h"
#include "terminal/headless.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Students, courses and the program folder are all one throw-away folder.
class StartUpKeyboard : public testsupport::SessionTest {
 protected:
  StartUpKeyboard() {
    // The help file of the build, so that start-up has help and says nothing.
    fs::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/FINGERLY.HLP",
                  folder.path() + "FINGERLY.HLP");
  }

  std::vector<std::uint8_t> shippedLayout() {
    std::ifstream in(std::string(FINGERLY_BINARY_DIR) + "/program/IBMPCRN.KEY", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> directories() { return {folder.path(), folder.path(), folder.path()}; }
};

TEST_F(StartUpKeyboard, DrawsTheLayoutInTheKeyboardWindow) {
  const std::vector<std::uint8_t> image = shippedLayout();
  // A wrong size must stop the test here, since the loop below indexes the image without a check
  // of its own.
  ASSERT_EQ(image.size(), keyboard::kLayoutBytes);
  std::ofstream(folder.path() + "IBMPCRN.KEY", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  StartUp(session, directories());
  EXPECT_EQ(session.keyboard.keyMap['q'].row, 5);
  // The picture's key rows are on the display, drawn keys in their classes.
  for (int row = 3; row <= 11; row += 2)
    for (int col = 1; col <= 80; ++col) {
      // The image holds 80 cells a row, two bytes each with the character first, while rows and
      // columns count from 1. Row 3, column 1 is byte 2 * (2 * 80 + 0) = 320.
      const std::uint8_t ch = image[2 * ((row - 1) * 80 + col - 1)];
      EXPECT_EQ(screen.display()[platform::cellIndex(row, col)].ch, ch) << row << "," << col;
    }
  const keyboard::KeyRecord& a = session.keyboard.keyMap['a'];
  EXPECT_EQ(screen.display()[platform::cellIndex(a.row, a.column)].attr,
            session.config.colour(sys::colour::KeyBoard, 5));
}

TEST_F(StartUpKeyboard, MissingLayoutEndsTheRunAfterTheMessage) {
  // Queued before StartUp, which waits for a key at the message before it ends the run.
  backend.pushKey(platform::key::Return);
  try {
    StartUp(session, directories());
    FAIL() << "start-up went on without a keyboard layout";
  } catch (const testsupport::ProgramEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
  bool reported = false;
  for (int row = 1; row <= platform::kScreenRows; ++row)
    reported |= backend.rowText(row).find("File not found") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace shell
