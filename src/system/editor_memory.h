// What the word processor keeps from one run to the next until the program
// ends: the margins and the last file mask entered. Only the word processor
// (editor/) writes it.
#pragma once

#include <string>

namespace sys {

struct EditorMemory {
  int leftMargin = 1;
  int rightMargin = 76;
  std::string fileMask = "*.*";
};

}  // namespace sys
