// Reading a keyboard layout file from the program directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace keyboard {

struct LayoutFileRead {
  std::string path;                // the directory and the name as asked for
  std::vector<std::uint8_t> bytes; // at most one image; fewer when the file is short
  // DOS error numbers of the three steps; 0 when the step went through.
  int openError = 0, readError = 0, closeError = 0;
  bool ok() const { return openError == 0 && readError == 0; }
};

// Opens directory + name (the name matched without regard to case, as DOS
// did), reads up to one layout image and closes the file.
LayoutFileRead ReadLayoutFile(const std::string& directory, const std::string& name);

}  // namespace keyboard
