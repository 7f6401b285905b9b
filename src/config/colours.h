// The Colour Configuration Table, where every named attribute of the working
// colour table is changed, and the colour picker it opens: a grid of the 128
// foreground/background combinations with a box cursor around the chosen one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terminal/screen.h"

namespace sys {
class Session;
}

namespace config {

class ColourPicker {
 public:
  explicit ColourPicker(platform::Screen& screen) : screen_(screen) {}
  ~ColourPicker() { close(); }
  ColourPicker(const ColourPicker&) = delete;
  ColourPicker& operator=(const ColourPicker&) = delete;

  // Opens the grid with its frame at (left, top); false when one is open
  // already or the frame does not fit the screen.
  bool open(int left, int top);
  bool isOpen() const { return open_; }
  int right() const { return left_ + kWidth - 1; }
  int bottom() const { return top_ + kHeight - 1; }
  // Moves the cursor with the arrow keys until RETURN (the attribute under
  // the cursor) or ESC (the attribute given). Keys are read plainly.
  platform::Attr choose(platform::Attr attr);
  // Puts back what the grid covered and the cursor.
  void close();

  // Where the cursor goes from attribute a for an arrow key (a stays for other keys).
  static platform::Attr moved(platform::Attr a, platform::KeyWord key);

  static constexpr int kWidth = 26, kHeight = 18;
  static constexpr platform::Attr kFrameAttr = 0x0E;

 private:
  int cellRow(platform::Attr a) const { return top_ + a % 16 + 1; }
  int cellColumn(platform::Attr a) const { return left_ + 3 * (a / 16) + 1; }
  platform::Attr mapAt(int row, int col) const;
  void drawCursor(platform::Attr a);
  void removeCursor();

  platform::Screen& screen_;
  bool open_ = false;
  int left_ = 0, top_ = 0;
  platform::SavedRect under_, underCursor_;
  bool cursorShown_ = false;
  // For each position of the frame area, the attribute the cursor's box takes
  // there: the cell's background with a white foreground.
  std::vector<platform::Attr> map_;
};

// The Colour Configuration Table state and its key handling, apart from the
// screen, so that the moves can be checked on their own.
struct ColourCell {
  int item = 1;  // 1-15
  int slot = 1;  // 1-8
  // The cell a movement key leads to (the same cell for other keys).
  ColourCell moved(platform::KeyWord key) const;
  friend bool operator==(const ColourCell&, const ColourCell&) = default;
};

inline constexpr platform::Attr kFirstPickedAttribute = 0x1E;

// "Colour Settings": on a colour screen the dialog, then the working table
// stored in the student's file; on a monochrome screen nothing at all.
// Returns true when the dialog ran (the colours may have changed).
bool ColourDialog(sys::Session& session);

}  // namespace config
