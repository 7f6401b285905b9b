// The shared headless session for the student tests, with a course KEYS of
// four lines in its course folder.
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

#include "support/headless_session.h"

namespace testsupport {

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

class StudentRun : public SessionTest {
 protected:
  StudentRun() { writeCourse("KEYS", CourseText(4)); }

  void writeCourse(const std::string& name, const std::string& text) {
    WriteText(session.dirs.course + name + ".CRS", text);
  }
  std::string studentPath(const std::string& file) const { return session.dirs.student + file; }
  std::vector<std::uint8_t> readStudent(const std::string& file) const {
    return ReadBytes(studentPath(file));
  }
  void writeStudent(const std::string& file, const std::vector<std::uint8_t>& bytes) const {
    WriteBytes(studentPath(file), bytes);
  }
  bool exists(const std::string& file) const { return std::filesystem::exists(studentPath(file)); }
  std::vector<std::string> studentFiles() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(session.dirs.student))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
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

}  // namespace testsupport
