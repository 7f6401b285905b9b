// What the word processor keeps from one run to the next until the program
// ends: the margins, the last file mask entered, and a text left unsaved.
// Only the word processor (editor/) writes it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sys {

struct EditorMemory {
  int leftMargin = 1;
  int rightMargin = 76;
  std::string fileMask = "*.*";
  // The Modified flag outlives a run of the word processor, and so does the
  // text it speaks of: left unsaved, the text and its name are the ones the
  // next run starts with, still marked as changed.
  bool modified = false;
  std::string unsavedText;
  std::string unsavedName;
  // While the editor runs: its text when it is changed and not yet saved,
  // for keeping when the program is ended under it.
  std::function<std::optional<std::string>()> textInHand;
};

}  // namespace sys
