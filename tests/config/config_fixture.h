// A headless run for the configuration dialogs, on the shared headless
// session (support/headless_session.h): the three main windows and the
// shipped keyboard layout, a student file open in the throw-away folder (one
// folder for students, courses and the program), and a scripted user who
// answers every wait with the next typed key. The screen at every wait is
// kept, the last one too (the wait that found no key left), and both that
// wait and the program's end throw ScriptEnded.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/dos.h"
#include "keyboard/keyboard.h"
#include "student/student_codec.h"
#include "student/student_file.h"
#include "support/headless_session.h"
#include "system/session.h"
#include "terminal/headless.h"

namespace testsupport {

class ConfigRun : public HeadlessSession {
 public:
  explicit ConfigRun(platform::AdapterType adapter = platform::AdapterType::Colour)
      : HeadlessSession(adapter) {
    std::filesystem::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/IBMPCRN.KEY",
                               root + "IBMPCRN.KEY");
    session.dirs.student = session.dirs.course = session.dirs.program = root;
    session.exitProcess = [](int) { throw ScriptEnded{}; };
    backend.onScriptEnd([this]() -> platform::InputEvent {
      snapshots.push_back(screenText());
      if (keys.empty()) throw ScriptEnded{};
      platform::KeyWord k = keys.front();
      keys.pop_front();
      return platform::InputEvent::ofKey(k);
    });
    openStudent();
    createWindows();
  }

  void typeTimes(platform::KeyWord k, int n) {
    for (int i = 0; i < n; ++i) keys.push_back(k);
  }

  platform::Attr attrAt(int r, int c) const { return session.screen.cell(r, c).attr; }
  // The screen text (CP437) of row r at the wait before key number i was read.
  std::string shownRow(std::size_t wait, int r) const {
    std::size_t at = 0;
    for (int n = 1; n < r; ++n) at = snapshots.at(wait).find('\n', at) + 1;
    return snapshots.at(wait).substr(at, snapshots.at(wait).find('\n', at) - at);
  }

  // The student file's header as it stands on disk.
  sys::StudentHeader headerOnDisk() const {
    std::ifstream in(root + kStudentFile, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    bytes.resize(sys::kStudentHeaderSize);
    return course::DecodeStudentHeader(
        std::span<const std::uint8_t, sys::kStudentHeaderSize>(bytes.data(), bytes.size()));
  }

  static constexpr const char* kStudentFile = "LEE1.FGR";

  const std::string root = folder.path();  // students, courses and the program
  std::deque<platform::KeyWord>& keys = typed;
  sys::KeyboardState& keyboard = session.keyboard;

 private:
  void openStudent() {
    sys::StudentHeader& header = session.student.header;
    header.startDate = "22/12/26";
    header.familyName = "LEE";
    header.givenName = "Ann";
    auto image = session.config.settingsImage();
    std::copy(image.begin(), image.end(), header.settings.begin());
    session.student.fileName = kStudentFile;
    ASSERT_TRUE(session.student.file.create(root + kStudentFile));
    course::WriteStudentHeader(session);
  }

  platform::WindowSpec spec(int item, platform::Rect rect, bool framed) const {
    using namespace sys::colour;
    platform::WindowSpec s;
    s.rect = rect;
    s.framed = framed;
    s.windowAttr = session.config.colour(item, Window);
    s.frameAttr = session.config.colour(item, Border);
    s.headerAttr = session.config.colour(item, Title);
    return s;
  }

  void createWindows() {
    using namespace sys::colour;
    platform::WindowStack& windows = session.windows;
    session.main.instructions =
        windows.create(spec(Instruction, sys::rows::FullWidth(sys::rows::Instructions), true));
    windows.display(*session.main.instructions);
    session.main.keyboard =
        windows.create(spec(KeyBoard, sys::rows::FullWidth(sys::rows::Keyboard), false));
    windows.display(*session.main.keyboard);
    keyboard::ResetKeyboardState(keyboard);
    keyboard::LoadKeyboard(session);
    session.main.exercise =
        windows.create(spec(MainDisplay, sys::rows::FullWidth(sys::rows::Exercise), true));
    windows.display(*session.main.exercise);
  }
};

}  // namespace testsupport
