// The directory pick list: the files of a directory that match a mask, and
// its subdirectories, in a pick list of their own window. RETURN on a file
// chooses it; RETURN on a directory (shown with "<dir>") moves into it and
// lists the same mask there; ".." moves up.
//
//   DirPickResult r = pickFromDirectory(screen, windows, courseDir + "*.CRS", spec);
//   if (r.error == 0) open(r.path);
//
// Files match without regard to case ("*.CRS" lists keys.crs) whatever their
// attributes; subdirectories are listed whatever their names. Entries are
// sorted by name without regard to case, ".." first. pending().dosError is 18
// when the last directory listed held no matching file, 0 otherwise (3 when
// the directory could not be read).
#pragma once

#include <string>
#include <vector>

#include "terminal/input_hooks.h"
#include "terminal/screen.h"
#include "widgets/pick_list.h"
#include "widgets/windows.h"

namespace platform {

// The result code of a pick list left with ESC (no DOS error has this number).
inline constexpr int kDirPickEscaped = 255;

struct DirPickSpec {
  Rect rect{1, 3, 40, 15};  // outer corners of the window, frame included
  FrameChars frame = kSingleFrame;
  std::string header;  // empty: the directory and mask being listed
  PickColours colours;  // directories use the alternate pair
  std::vector<KeyWord> exitKeys;  // keys that leave the list as ESC does
};

struct DirPickResult {
  // 0: a file was chosen. kDirPickEscaped: ESC or an exit key. 18: RETURN on
  // an empty list. 3: the directory cannot be read. 8: the window cannot be
  // made.
  int error = kDirPickEscaped;
  std::string path;  // the chosen file: directory as given (or moved to) + name
  KeyWord key = key::Esc;  // the key that left the list without a choice
};

DirPickResult pickFromDirectory(Screen& screen, WindowStack& windows, const std::string& mask,
                                const DirPickSpec& spec, const InputHooks& input = {});

}  // namespace platform
