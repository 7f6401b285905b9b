/*
 * Runs LoadKeyboard on files put into the session's program folder and checks the key map, the
 * screen and the way the program ends. Good layouts must fill session.keyboard and draw the keys.
 * Refused ones must show a message and then leave by ProgramEnded, so those tests supply a RETURN
 * before the call and look at the result after the catch.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos.h"
#include "keyboard/keyboard.h"
#include "keyboard/keyboard_inputs.h"
#include "support/headless_session.h"
#include "system/session.h"
#include "terminal/headless.h"

namespace keyboard {
namespace {

namespace fs = std::filesystem;

class LoadKeyboardTest : public testsupport::SessionTest {
 protected:
  // Opening the stream truncates, so a test can place one case after another under the same name.
  // The name is appended as it stands: dirs.program has to end in a slash.
  void place(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(session.dirs.program + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<std::uint8_t> shipped() {
    return testsupport::ReadBytes(testsupport::ShippedLayoutPath());
  }

  // Searches row by row from row 1, so a text broken over two rows is not found.
  bool shownAnywhere(const std::string& text) {
    for (int row = 1; row <= platform::kScreenRows; ++row)
      if (backend.rowText(row).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LoadKeyboardTest, FindsTheLayoutWithoutRegardToCase) {
  ASSERT_EQ(session.config.settings().keyboardLayoutFile, "IBMPCRN.KEY");
  // The configured name is in capitals and the file in small letters; on a case-sensitive file
  // system an exact lookup would miss it.
  place("ibmpcrn.key", shipped());
  LoadKeyboard(session);
  EXPECT_TRUE(session.keyboard.keypadPresent);
  EXPECT_EQ(session.keyboard.keyMap['q'].row, 5);
  // A label is three cells wide with the character in the middle: q stands in column 9, its label
  // starts in column 8.
  EXPECT_EQ(screen.readText(5, 8, 3), " q ");
  EXPECT_EQ(screen.cell(5, 8).attr, session.config.colour(sys::colour::KeyBoard, 2));
}

TEST_F(LoadKeyboardTest, UsesTheConfiguredShiftTableAndColours) {
  place("IBMPCRN.KEY", shipped());
  LoadKeyboard(session);
  // Both characters of a key lead to the same pair of labels, so the record of ! also has 1 as its
  // plain label.
  EXPECT_EQ(session.keyboard.keyMap['!'].label, " 1 ");
  EXPECT_EQ(session.keyboard.keyMap['!'].shiftedLabel, " ! ");
  EXPECT_EQ(session.keyboard.keyMap[KeyPad0 + 7].label, " 7 ");
  // Set after loading, so LightKeys itself has to take notice of it. With Caps Lock on, a small h
  // needs Shift, and since h is a right-hand key the left Shift lights.
  backend.setShiftFlags(platform::shift::CapsLock);
  Keys(session).LightKeys("h");
  const KeyRecord& shiftLeft = session.keyboard.keyMap[KeyShiftLeft];
  EXPECT_EQ(screen.cell(shiftLeft.row, shiftLeft.column).attr,
            session.config.colour(sys::colour::KeyBoard, sys::colour::Select));
  // Lighting h also relabels the letters that are not lit: q now reads Q.
  EXPECT_EQ(
      screen.readText(session.keyboard.keyMap['q'].row, session.keyboard.keyMap['q'].column, 3),
      " Q ");
}

TEST_F(LoadKeyboardTest, MissingLayoutIsReportedAndEndsTheProgram) {
  backend.pushKey(platform::key::Return);  // the message window waits for a key
  // Hidden beforehand, so that the Normal expected below can only come from the call.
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

// A layout name holding a link (even to a good layout), a FIFO or a device is
// refused with its name as a missing file is; a FIFO never makes it wait.
TEST_F(LoadKeyboardTest, OnlyARegularLayoutFileIsRead) {
  // The link's target is a valid layout, so a refusal can only be due to the link and not to the
  // contents.
  const std::string good = folder.path() + "elsewhere.key";
  testsupport::WriteBytes(good, shipped());
  const std::string layout = session.dirs.program + "IBMPCRN.KEY";
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"link", [&] { ASSERT_EQ(::symlink(good.c_str(), layout.c_str()), 0); }},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(layout.c_str(), 0600), 0); }},
      {"device", [&] { ASSERT_EQ(::symlink("/dev/zero", layout.c_str()), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // symlink and mkfifo fail on a name that exists. remove takes away the link itself, never its
    // target, and does nothing on the first pass.
    fs::remove(layout);
    c.make();
    backend.pushKey(platform::key::Return);
    EXPECT_THROW(LoadKeyboard(session), testsupport::ProgramEnded);
    EXPECT_TRUE(shownAnywhere("Not a regular file"));
    EXPECT_TRUE(shownAnywhere("IBMPCRN.KEY"));
  }
}

// A file that is not one layout image is refused as a missing one is: the
// message names it and says why, and the program ends.
TEST_F(LoadKeyboardTest, AFileThatIsNoLayoutIsReportedAndEndsTheProgram) {
  std::vector<std::uint8_t> longer = shipped();
  longer.push_back(0);
  std::vector<std::uint8_t> shorter = shipped();
  shorter.resize(700);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* why;
  };
  // The first three cases fail on size. The last two have exactly 1920 bytes, 12 rows of 80 cells
  // at two bytes each, so they get as far as the check for keys; 0xC4 is a line-drawing character
  // in code page 437.
  const Case cases[] = {
      {"cut short", shorter, "Not a keyboard layout: 700 bytes, a layout holds 1920"},
      {"empty", {}, "Not a keyboard layout: 0 bytes, a layout holds 1920"},
      {"one byte too many", longer, "Not a keyboard layout: longer than the 1920 bytes of one"},
      {"all blanks", std::vector<std::uint8_t>(kLayoutBytes, ' '),
       "Not a keyboard layout: its picture holds no key"},
      {"only frames", std::vector<std::uint8_t>(kLayoutBytes, 0xC4),
       "Not a keyboard layout: its picture holds no key"},
  };
  for (const Case& c : cases) {
    place("IBMPCRN.KEY", c.bytes);
    std::string shown;
    // Copies the screen when a key is asked for, while the message is still up. Assigning keeps
    // only the latest copy.
    beforeEachKey([&] { shown = shownText(); });
    type({platform::key::Return});  // the message window waits for a key
    screen.setCursorShape(platform::CursorShape::Hidden);
    try {
      LoadKeyboard(session);
      // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
      ADD_FAILURE() << c.what << ": the program went on with a file that is no layout";
    } catch (const testsupport::ProgramEnded& ended) {
      EXPECT_EQ(ended.code, 0) << c.what;
    }
    EXPECT_NE(shown.find(c.why), std::string::npos) << c.what << "\n" << shown;
    EXPECT_NE(shown.find("File " + session.dirs.program + "IBMPCRN.KEY"), std::string::npos)
        << c.what << "\n"
        << shown;
    EXPECT_EQ(screen.cursorShape(), platform::CursorShape::Normal) << c.what;
    // Nothing left over means that the message did wait for its RETURN. The clear below keeps an
    // unused key from answering the next case.
    EXPECT_TRUE(typed.empty()) << c.what;
    typed.clear();
  }
}

// The smallest picture that is a layout: one key is enough.
TEST_F(LoadKeyboardTest, APictureWithOneKeyIsALayout) {
  std::vector<std::uint8_t> image(kLayoutBytes, ' ');
  // Characters are on the even bytes, attributes on the odd ones: 2 * (4 * 80 + 9) = 658.
  image[2 * (4 * 80 + 9)] = 'q';  // row 5, column 10
  place("IBMPCRN.KEY", image);
  LoadKeyboard(session);  // no key scripted: a message would abort the test
  EXPECT_EQ(session.keyboard.keyMap['q'].row, 5);
  // The record holds the column where the label starts, one to the left of the character in column
  // 10.
  EXPECT_EQ(session.keyboard.keyMap['q'].column, 9);
}

}  // namespace
}  // namespace keyboard
