// A headless screen for the toolkit tests (which have no Session), with
// helpers to read it back; throw-away folders come from support/temp_folder.h.
#pragma once

#include <string>

#include "support/temp_folder.h"
#include "terminal/headless.h"
#include "terminal/screen.h"
#include "widgets/windows.h"

namespace testsupport {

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
        screen.putCell(r, c,
                       platform::Cell{std::uint8_t('A' + (r * 7 + c) % 26),
                                      platform::Attr((r + c) % 0x7F + 1)});
  }
};

}  // namespace testsupport
