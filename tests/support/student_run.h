// For end-to-end runs that get past the log-on: a throw-away current folder
// with what the run reads there, and the keys that register a new student.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/pty_session.h"

namespace testsupport {

class RunFolder {
 public:
  // Copies the named files in: "IBMPCRN.KEY" and "FINGERLY.HLP" from the
  // build's program folder, course files from data/courses.
  explicit RunFolder(const std::vector<std::string>& files = {"IBMPCRN.KEY", "FINGERLY.HLP",
                                                              "KEYS.CRS"}) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "fingerly-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    for (const auto& name : files) {
      std::string from = name.ends_with(".CRS")
                             ? std::string(FINGERLY_SOURCE_DIR) + "/data/courses/" + name
                             : std::string(FINGERLY_BINARY_DIR) + "/program/" + name;
      fs::copy_file(from, path_ + "/" + name);
    }
  }
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Logs a new student on: "New Person", then the given and family names.
inline void RegisterStudent(PtySession& s, int waitMs = 5000) {
  ASSERT_TRUE(s.waitForText("New Person", waitMs)) << s.screen().screenText();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("Enter your Name Details", waitMs)) << s.screen().screenText();
  s.send("Ann\r");
  s.send("LEE\r");
}

}  // namespace testsupport
