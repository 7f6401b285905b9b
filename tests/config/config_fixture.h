// A headless run for the configuration dialogs: a session with the three main
// windows and the shipped keyboard layout, a student file open in a throw-away
// folder, and a scripted user who answers every wait with the next key while
// the screen at each wait is kept.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "course/student_codec.h"
#include "course/student_file.h"
#include "keyboard/keyboard.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "system/session.h"

namespace config_test {

struct ScriptEnded {};

class ConfigRun {
 public:
  explicit ConfigRun(platform::AdapterType adapter = platform::AdapterType::Colour)
      : adapterSet_((backend_.setAdapter(adapter), true)) {
    platform::dos::pending() = {};
    std::string templ = (std::filesystem::temp_directory_path() / "fingerly-cfg-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    root = templ + "/";
    std::filesystem::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/IBMPCRN.KEY",
                               root + "IBMPCRN.KEY");
    session.dirs.student = session.dirs.course = session.dirs.program = root;
    session.exitProcess = [](int) { throw ScriptEnded{}; };
    backend_.onScriptEnd([this]() -> platform::InputEvent {
      snapshots.push_back(screenText());
      if (keys.empty()) throw ScriptEnded{};
      platform::KeyWord k = keys.front();
      keys.pop_front();
      return platform::InputEvent::ofKey(k);
    });
    openStudent();
    createWindows();
  }
  ~ConfigRun() {
    session.student.file.close();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  void type(std::initializer_list<platform::KeyWord> ks) { keys.insert(keys.end(), ks); }
  void type(const std::string& text) {
    for (char c : text) keys.push_back(platform::charKey(std::uint8_t(c)));
  }
  void typeTimes(platform::KeyWord k, int n) {
    for (int i = 0; i < n; ++i) keys.push_back(k);
  }

  std::string row(int r, int from = 1, int to = platform::kScreenCols) const {
    return session.screen.readText(r, from, to - from + 1);
  }
  std::string screenText() const {
    std::string text;
    for (int r = 1; r <= platform::kScreenRows; ++r) text += row(r) + "\n";
    return text;
  }
  platform::Attr attrAt(int r, int c) const { return session.screen.cell(r, c).attr; }
  // The screen text (CP437) of row r at the wait before key number i was read.
  std::string shownRow(std::size_t wait, int r) const {
    std::size_t at = 0;
    for (int n = 1; n < r; ++n) at = snapshots.at(wait).find('\n', at) + 1;
    return snapshots.at(wait).substr(at, snapshots.at(wait).find('\n', at) - at);
  }
  bool anySnapshotHas(const std::string& text) const {
    return std::any_of(snapshots.begin(), snapshots.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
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

 private:
  platform::HeadlessBackend backend_;
  bool adapterSet_;

 public:
  platform::Screen screen{backend_};
  sys::Session session{screen};
  sys::KeyboardState& keyboard = session.keyboard;
  std::deque<platform::KeyWord> keys;
  std::vector<std::string> snapshots;
  std::string root;
  platform::HeadlessBackend& backend() { return backend_; }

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
    session.main.instructions = windows.create(spec(Instruction, {1, 2, 80, 12}, true));
    windows.display(*session.main.instructions);
    session.main.keyboard = windows.create(spec(KeyBoard, {1, 1, 80, 12}, false));
    windows.display(*session.main.keyboard);
    keyboard::ResetKeyboardState(keyboard);
    keyboard::LoadKeyboard(session);
    session.main.exercise = windows.create(spec(MainDisplay, {1, 13, 80, 25}, true));
    windows.display(*session.main.exercise);
  }
};

}  // namespace config_test
