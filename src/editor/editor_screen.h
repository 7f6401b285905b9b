// The editor's window on the screen: above the text area the status row
// (line, column, modes, speed, file name), the ruler and the tick line with
// the margin marks; below them the text, control characters shown by their
// letter in the "CtrlCh" colour (as blanks when that colour is the text's).
#pragma once

#include <string_view>

#include "editor/editor_state.h"
#include "terminal/screen.h"

namespace sys {
class Configuration;
}

namespace editor {

// The corners of the text area in screen columns and rows.
struct EditorArea {
  int x1 = 2, y1 = 3, x2 = 79, y2 = 24;
  int width() const { return x2 - x1 + 1; }
  int rows() const { return y2 - y1 + 1; }
  bool valid() const { return x1 <= x2 && y1 <= y2; }
  friend bool operator==(const EditorArea&, const EditorArea&) = default;
};

// Rows the frame and the status rows take above the text area.
inline constexpr int kRowsAboveText = 5;

// Keeps the frame and the three rows above the text inside the screen: the
// main menu's rows 3 to 24 become 5 to 24.
EditorArea FitEditorArea(EditorArea requested);
// The frame around the text area and the rows above it.
platform::Rect FrameOf(const EditorArea& area);

struct EditorColours {
  platform::Attr title = 0x1F, window = 0x1E, border = 0x17, ctrlCh = 0x1E, ruler = 0x17;
};
EditorColours EditorColoursOf(const sys::Configuration& config);

class EditorScreen {
 public:
  EditorScreen(platform::Screen& screen, EditorArea area, EditorColours colours)
      : screen_(screen), area_(area), colours_(colours) {}

  const EditorArea& area() const { return area_; }
  // The ruler and the tick line with the marks of both margins.
  void drawRuler(int leftMargin, int rightMargin);
  void drawStatus(const EditorState& state, std::string_view fileName);
  void drawText(const EditorState& state);
  // The cursor at its place, fat in insert mode and an underline in replace mode.
  void placeCursor(const EditorState& state);

 private:
  void drawTextRow(int row, std::string_view bytes, int firstColumn);
  void writeField(int offset, int lastColumn, std::string_view text, int width);

  platform::Screen& screen_;
  EditorArea area_;
  EditorColours colours_;
};

}  // namespace editor
