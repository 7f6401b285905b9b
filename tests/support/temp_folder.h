// A folder under the system's temporary directory, removed with everything in
// it when the object goes. Every test that writes files makes its own.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempFolder {
 public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "fingerly-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    path_ = templ + "/";
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, with a trailing slash.
  const std::string& path() const { return path_; }
  // Writes a file here; returns its path.
  std::string file(const std::string& name, const std::string& contents = "x") const {
    std::ofstream(path_ + name, std::ios::binary) << contents;
    return path_ + name;
  }
  // Makes a folder here; returns its path with a trailing slash.
  std::string folder(const std::string& name) const {
    std::filesystem::create_directories(path_ + name);
    return path_ + name + "/";
  }

 private:
  std::string path_;
};

}  // namespace testsupport
