// Shared fixture pieces for the toolkit tests: a headless screen and helpers
// to read it back and to make throw-away folders.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/windows.h"

namespace testing_support {

struct HeadlessScreen {
  platform::HeadlessBackend backend;
  platform::Screen screen{backend};
  platform::WindowStack windows{screen};

  // The characters of a row of the display buffer, columns from..to.
  std::string row(int r, int from = 1, int to = platform::kScreenCols) const {
    std::string text;
    for (int c = from; c <= to; ++c)
      text.push_back(char(screen.display()[platform::cellIndex(r, c)].ch));
    return text;
  }
  platform::Attr attr(int r, int c) const {
    return screen.display()[platform::cellIndex(r, c)].attr;
  }
  // Fills the screen with a pattern so that restored cells can be told apart.
  void pattern() {
    for (int r = 1; r <= platform::kScreenRows; ++r)
      for (int c = 1; c <= platform::kScreenCols; ++c)
        screen.putCell(r, c, platform::Cell{std::uint8_t('A' + (r * 7 + c) % 26),
                                            platform::Attr((r + c) % 0x7F + 1)});
  }
};

// A folder under the system's temporary directory, removed afterwards.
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
  const std::string& path() const { return path_; }
  std::string file(const std::string& name, const std::string& contents = "x") const {
    std::ofstream(path_ + name, std::ios::binary) << contents;
    return path_ + name;
  }
  std::string folder(const std::string& name) const {
    std::filesystem::create_directories(path_ + name);
    return path_ + name + "/";
  }

 private:
  std::string path_;
};

}  // namespace testing_support
