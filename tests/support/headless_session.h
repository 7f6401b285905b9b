// The one fixture for tests that need a whole Session: the headless backend
// and screen, a Session with its own configuration (a copy of the shipped
// block), throw-away student, course and program folders, the program's end
// thrown as ProgramEnded, and typed keys that reach the program one at a time
// whenever it waits, so that a keyboard flush cannot drop them.
//
//   class MyTest : public testsupport::SessionTest {};
//   TEST_F(MyTest, Something) {
//     writeCourse("KEYS.CRS", text);
//     type("Ann\r");
//     type({platform::key::F9});
//     EXPECT_THROW(shell::RunSession(session, directories()), testsupport::ProgramEnded);
//   }
//
// Keys pushed onto the backend's own script (backend.pushKeys) come first, as
// before; when both are used up a wait throws ScriptEnded (set
// FINGERLY_TEST_SHOW_WAIT=1 to see the screen at that moment).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "system/session.h"
#include "terminal/headless.h"
#include "terminal/screen.h"

namespace testsupport {

// Thrown by the session's end of the program, so that a test sees it.
struct ProgramEnded {
  int code;
};
// Thrown when the program waits for a key the test did not type.
struct ScriptEnded {};

class HeadlessSession {
 public:
  explicit HeadlessSession(platform::AdapterType adapter = platform::AdapterType::Colour)
      : screen(prepared(adapter)), session(screen) {
    platform::dos::pending() = {};
    session.dirs.student = folder.folder("students");
    session.dirs.course = folder.folder("courses");
    session.dirs.program = folder.folder("program");
    session.exitProcess = [](int code) { throw ProgramEnded{code}; };
    backend.onScriptEnd([this] { return nextTypedKey(); });
  }
  virtual ~HeadlessSession() {
    session.student.file.close();
    platform::dos::pending() = {};
  }
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // --- Typed keys, handed out one a wait.
  void type(std::initializer_list<platform::KeyWord> keys) { typed.insert(typed.end(), keys); }
  // Each character as the key word the keyboard gives for it.
  void type(std::string_view text) {
    for (char c : text) typed.push_back(platform::charKey(std::uint8_t(c)));
  }
  // Runs before each typed key is handed out, with the screen presented.
  void beforeEachKey(std::function<void()> look) { look_ = std::move(look); }

  // --- The folders (each with a trailing slash) and their files.
  std::vector<std::string> directories() const {
    return {session.dirs.student, session.dirs.course, session.dirs.program};
  }
  // Files: ReadBytes, WriteBytes, WriteText and ShippedLayoutPath (support/files.h).
  void writeCourse(const std::string& fileName, const std::string& bytes) const {
    WriteText(session.dirs.course + fileName, bytes);
  }

  // --- The screen.
  // The characters (code page 437) of a row of the screen's display buffer.
  std::string row(int r, int from = 1, int to = platform::kScreenCols) const {
    return screen.readText(r, from, to - from + 1);
  }
  std::string screenText() const {
    std::string text;
    for (int r = 1; r <= platform::kScreenRows; ++r) text += row(r) + "\n";
    return text;
  }
  // What the backend was last shown, as UTF-8 text, row by row.
  std::string shownText() const {
    std::string text;
    for (int r = 1; r <= platform::kScreenRows; ++r) text += backend.rowText(r) + "\n";
    return text;
  }
  // The screen at each wait that took a typed key: its text, and the shown
  // cells one for one.
  std::vector<std::string> snapshots;
  std::vector<platform::CellGrid> shownScreens;
  bool anySnapshotHas(const std::string& text) const {
    for (const auto& s : snapshots)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  TempFolder folder;
  platform::HeadlessBackend backend;
  platform::Screen screen;
  sys::Session session;
  std::deque<platform::KeyWord> typed;

 private:
  platform::Backend& prepared(platform::AdapterType adapter) {
    backend.setAdapter(adapter);
    return backend;
  }
  platform::InputEvent nextTypedKey() {
    if (typed.empty()) {
      if (std::getenv("FINGERLY_TEST_SHOW_WAIT")) std::fputs(shownText().c_str(), stderr);
      throw ScriptEnded{};
    }
    if (look_) {
      screen.present();
      look_();
    }
    snapshots.push_back(screenText());
    shownScreens.push_back(backend.shown());
    platform::KeyWord key = typed.front();
    typed.pop_front();
    return platform::InputEvent::ofKey(key);
  }

  std::function<void()> look_;
};

// The same as a gtest fixture.
class SessionTest : public ::testing::Test, public HeadlessSession {};

}  // namespace testsupport
