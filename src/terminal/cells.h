// The 80 x 25 text screen as the PC held it: one code page 437 character byte
// and one attribute byte per cell (bits 0-3 foreground, 4-6 background, 7 blink).
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using Attr = std::uint8_t;

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCells = kScreenCols * kScreenRows;

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using CellGrid = std::array<Cell, kScreenCells>;

// A rectangle of the screen, 1-based and inclusive: columns x1..x2, rows y1..y2.
struct Rect {
  int x1 = 1, y1 = 1, x2 = kScreenCols, y2 = kScreenRows;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  bool contains(int col, int row) const { return col >= x1 && col <= x2 && row >= y1 && row <= y2; }
  bool valid() const {
    return x1 >= 1 && y1 >= 1 && x2 <= kScreenCols && y2 <= kScreenRows && x1 <= x2 && y1 <= y2;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect kFullScreen{1, 1, kScreenCols, kScreenRows};

inline int cellIndex(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }

enum class CursorShape { Normal, Fat, Block, Hidden };

// Where the hardware cursor is and how it looks, as a backend presents it.
struct CursorState {
  int row = 1, col = 1;
  CursorShape shape = CursorShape::Normal;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// What the program knows of a frame that a terminal of 24 rows, which shows
// only 24 of the screen's 25, needs in order to choose them: which edge row
// matters now (the status line on row 25, or the menu's help line on row 1
// while the menu reads keys), and the row of the focus where the cursor does
// not show it (the lit line of a list). A shown cursor is always in view.
struct ViewHint {
  enum class Edge { Bottom, Top };
  Edge wanted = Edge::Bottom;
  int focusRow = 0;  // 0: none
  friend bool operator==(const ViewHint&, const ViewHint&) = default;
};

}  // namespace platform
