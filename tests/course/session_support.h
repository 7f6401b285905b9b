// A session on the headless backend with a course folder, and a scripted user
// who answers every wait with the next key and remembers what the screen
// showed at each wait.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "course/course.h"
#include "platform/headless.h"
#include "system/session.h"

namespace course_test {

class CourseSession {
 public:
  CourseSession() {
    std::string templ = (std::filesystem::temp_directory_path() / "fingerly-course-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    folder_ = templ + "/";
    session.dirs.course = folder_;
    backend.onScriptEnd([this] {
      snapshots.push_back(screenText());
      shownScreens.push_back(backend.shown());
      if (keys.empty()) {
        ADD_FAILURE() << "the program waited for a key after the script ended";
        return platform::InputEvent::ofKey(platform::key::Esc);
      }
      platform::KeyWord k = keys.front();
      keys.pop_front();
      return platform::InputEvent::ofKey(k);
    });
  }
  ~CourseSession() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void writeCourse(const std::string& fileName, const std::string& bytes) {
    std::ofstream(folder_ + fileName, std::ios::binary) << bytes;
  }
  // Writes, opens and analyses a course; the current line becomes `line`.
  bool load(const std::string& name, const std::string& bytes, int line = 1) {
    writeCourse(name + ".crs", bytes);
    if (!course::OpenCourseText(session, name) || !course::AnalyseCourse(session, 0)) return false;
    course::BuildLessonIndex(session);
    session.course.currentLine = std::uint16_t(line);
    course::SelectCurrentLine(session);
    return true;
  }

  void type(std::initializer_list<platform::KeyWord> ks) { keys.insert(keys.end(), ks); }
  void type(const std::string& text) {
    for (char c : text) keys.push_back(platform::charKey(std::uint8_t(c)));
  }

  // The characters (code page 437) of a row of the display.
  std::string row(int r, int from = 1, int to = platform::kScreenCols) const {
    return session.screen.readText(r, from, to - from + 1);
  }
  std::string screenText() const {
    std::string text;
    for (int r = 1; r <= platform::kScreenRows; ++r) text += row(r) + "\n";
    return text;
  }
  bool anySnapshotHas(const std::string& text) const {
    for (const auto& s : snapshots)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  platform::HeadlessBackend backend;
  platform::Screen screen{backend};
  sys::Session session{screen};
  std::deque<platform::KeyWord> keys;
  std::vector<std::string> snapshots;
  std::vector<platform::CellGrid> shownScreens;  // cell for cell, at each wait

 private:
  std::string folder_;
};

}  // namespace course_test
