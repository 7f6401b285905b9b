// The bytes that bring a terminal from the screen it shows to a new one: only
// the cells that differ, the cheapest cursor moves, SGR only where the
// attribute changes, UTF-8 text of the code page 437 glyphs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cells.h"

namespace platform {

enum class ColourMode {
  TrueColour,  // the exact VGA colours
  Colour256,   // the nearest of the xterm 256-colour cube and grey ramp
  Ansi16,      // the 8 ANSI colours and their bright forms
  Monochrome,  // no colour: bold, underline, reverse and blink
};

// The VGA palette of the 16 PC colours.
struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb vgaColour(int pcColour);
// The xterm 256-colour index nearest to a PC colour (from the cube and the grey ramp).
int nearest256(int pcColour);
// The ANSI colour number (0-7) of a PC colour's hue (PC blue 1 is ANSI 4, PC brown is ANSI yellow).
int ansiOfPc(int pcColour);

struct RendererOptions {
  ColourMode mode = ColourMode::Ansi16;
  // DECSCUSR for the cursor shapes; off where the terminal would show it as text.
  bool cursorShapes = true;
};

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {}) : options_(options) {}

  // The bytes to show cells and cursor. The first call, and the first after
  // invalidate(), clear the terminal and paint every cell.
  std::string render(const CellGrid& cells, const CursorState& cursor);
  // What the terminal shows is unknown (resized, or written by someone else):
  // the next render repaints everything.
  void invalidate() { valid_ = false; }
  const RendererOptions& options() const { return options_; }
  const CellGrid& shown() const { return shown_; }

 private:
  void moveTo(std::string& out, int row, int col);
  // The shortest bytes that take the cursor from where it is to row, col.
  std::string moveBytes(int row, int col) const;
  void setAttr(std::string& out, Attr attr);
  void putCell(std::string& out, int row, int col, Cell cell);
  void showCursor(std::string& out, const CursorState& cursor);

  RendererOptions options_;
  CellGrid shown_{};
  bool valid_ = false;
  // The terminal's cursor (0: unknown, as after writing the last column) and pen.
  int row_ = 0, col_ = 0;
  int attr_ = -1;  // -1: unknown
  bool cursorVisible_ = false;
  CursorShape shape_ = CursorShape::Hidden;
  bool shapeKnown_ = false;
};

}  // namespace platform
