// A headless run for the student tests: a session over a throw-away student
// folder and course folder, with the program's end caught instead of taken.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/screen.h"
#include "system/session.h"

namespace students_test {

// Thrown by the session's end of the program, so that a test sees it.
struct ProgramEnded {
  int code;
};
// Thrown when the program waits for a key the test did not script.
struct ScriptEnded {};

// A course of `lines` drill lines, two per exercise; `declared` is the
// count its first line declares (a different count fails the analysis).
// Lines end with CR LF, as in every course file.
inline std::string CourseText(int lines, int declared = -1) {
  std::string text = ".NUMBER " + std::to_string(declared < 0 ? lines : declared) + "\n";
  text += ".LESSON First lesson =79 10 90 2\n";
  for (int i = 0; i < lines; ++i) {
    if (i % 2 == 0) text += (i ? "\n" : "") + std::string(".EXER Exercise\n.LINES\n");
    text += "asdf jkl; line " + std::to_string(i + 1) + "\n";
  }
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

class StudentRun : public ::testing::Test {
 protected:
  StudentRun() {
    std::string templ = (std::filesystem::temp_directory_path() / "fingerly-st-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    root_ = templ + "/";
    std::filesystem::create_directories(root_ + "students");
    std::filesystem::create_directories(root_ + "courses");
    session.dirs.student = root_ + "students/";
    session.dirs.course = root_ + "courses/";
    session.dirs.program = root_;
    session.exitProcess = [](int code) { throw ProgramEnded{code}; };
    backend.onScriptEnd([this]() -> platform::InputEvent {
      if (std::getenv("FINGERLY_TEST_SHOW_WAIT")) std::fputs(screenText().c_str(), stderr);
      throw ScriptEnded{};
    });
    writeCourse("KEYS", CourseText(4));
  }
  ~StudentRun() override {
    session.student.file.close();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void writeCourse(const std::string& name, const std::string& text) {
    std::ofstream(session.dirs.course + name + ".CRS", std::ios::binary) << text;
  }
  std::string studentPath(const std::string& file) const { return session.dirs.student + file; }
  std::vector<std::uint8_t> readStudent(const std::string& file) const {
    std::ifstream in(studentPath(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeStudent(const std::string& file, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(studentPath(file), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  bool exists(const std::string& file) const { return std::filesystem::exists(studentPath(file)); }
  std::vector<std::string> studentFiles() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(session.dirs.student))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The shown screen as text, row by row.
  std::string screenText() const {
    std::string all;
    for (int r = 1; r <= platform::kScreenRows; ++r) all += backend.rowText(r) + "\n";
    return all;
  }

  platform::HeadlessBackend backend;
  platform::Screen screen{backend};
  sys::Session session{screen};

 private:
  std::string root_;
};

// The test's own little-endian reading of a file image.
struct Bytes {
  const std::vector<std::uint8_t>& b;
  int u8(std::size_t at) const { return b.at(at); }
  int i16(std::size_t at) const { return std::int16_t(b.at(at) | b.at(at + 1) << 8); }
  std::int32_t i32(std::size_t at) const {
    return std::int32_t(std::uint32_t(b.at(at)) | std::uint32_t(b.at(at + 1)) << 8 |
                        std::uint32_t(b.at(at + 2)) << 16 | std::uint32_t(b.at(at + 3)) << 24);
  }
  std::string str(std::size_t at) const {
    return std::string(reinterpret_cast<const char*>(&b.at(at + 1)), b.at(at));
  }
};

}  // namespace students_test
