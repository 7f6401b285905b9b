// Translate Prompts: every entry of the prompt table listed in a window, one
// per row, each rewritable in place within its capacity. The texts change in
// memory at once; "Save to Fingerly" makes them last.
#pragma once

#include <vector>

#include "terminal/keys.h"

namespace sys {
class Session;
}

namespace config {

// Which entries the window's rows show, and the current row, apart from the
// screen. Rows hold consecutive entries; a page never ends in empty rows.
class PromptPage {
 public:
  PromptPage(int rows, int entries);
  // The entry shown on row r (1-based rows), and the current row.
  int entryAt(int row) const { return first_ + row - 1; }
  int currentRow() const { return current_; }
  int currentEntry() const { return entryAt(current_); }
  int rows() const { return rows_; }

  // What a key did to the page.
  enum class Change { None, Current, ScrolledDown, ScrolledUp, Refilled };
  Change press(platform::KeyWord key);

  void fillForward(int entry);  // entry on the top row
  void fillBackward(int entry);  // entry on the bottom row

 private:
  int rows_, entries_;
  int first_ = 1, current_ = 1;
};

void TranslatePrompts(sys::Session& session);

}  // namespace config
