// The toolkit's screen: the virtual 80 x 25 display, a second buffer to compose
// in off screen, fast writes, frames, the DOS-style text window, cursor shapes,
// and the key, sound and clock services of the backend behind it.
//
// Rows and columns are 1-based. Writes never reach the terminal directly: the
// backend is shown the display buffer whenever the program is about to wait.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/backend.h"
#include "terminal/cells.h"
#include "terminal/key_queue.h"
#include "terminal/keys.h"

namespace platform {

// The six frame characters: upper-left, lower-left, upper-right, lower-right,
// horizontal, vertical (code page 437).
struct FrameChars {
  std::uint8_t upperLeft, lowerLeft, upperRight, lowerRight, horizontal, vertical;
};
inline constexpr FrameChars kSingleFrame{0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xB3};
inline constexpr FrameChars kDoubleFrame{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
// A submenu hanging from a bar: its top corners join the bar's bottom line.
inline constexpr FrameChars kHangingFrame{0xC2, 0xC0, 0xC2, 0xD9, 0xC4, 0xB3};

// A saved rectangle of cells.
struct SavedRect {
  Rect rect;
  std::vector<Cell> cells;
};

class Screen {
 public:
  explicit Screen(Backend& backend);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Backend& backend() { return backend_; }

  // --- Cells of the current write target.
  // Writes the characters from row, col on in the given attribute, running on
  // to the next row at the right edge as the video memory did; stops at the end
  // of the screen. The cursor does not move.
  void writeString(int row, int col, std::string_view text, Attr attr);
  // Writes the characters and leaves the attributes as they are.
  void writeChars(int row, int col, std::string_view text);
  void setAttr(int row, int col, int count, Attr attr);
  void putCell(int row, int col, Cell cell);
  Cell cell(int row, int col) const;
  // The characters of n cells from row, col on.
  std::string readText(int row, int col, int count) const;
  void fill(const Rect& rect, Cell cell);

  SavedRect saveRect(const Rect& rect) const;
  void restoreRect(const SavedRect& saved);

  // A frame on the border of rect; the header, when not empty, is centred on
  // the top line in headerAttr.
  void drawFrame(const Rect& rect, const FrameChars& chars, Attr frameAttr,
                 std::string_view header = {}, Attr headerAttr = 0);
  void scrollUp(const Rect& rect, int lines, Attr fillAttr);
  void scrollDown(const Rect& rect, int lines, Attr fillAttr);

  // --- The text window: DOS-style writes that wrap and scroll inside it.
  void setWindow(const Rect& rect);
  const Rect& window() const { return window_; }
  void clearWindow();
  void clearToEndOfLine();
  // Window-relative, 1-based; outside the window nothing happens.
  void gotoXY(int x, int y);
  int whereX() const { return cursorCol_ - window_.x1 + 1; }
  int whereY() const { return cursorRow_ - window_.y1 + 1; }
  void setTextAttr(Attr attr) { textAttr_ = attr; }
  Attr textAttr() const { return textAttr_; }
  // Writes at the cursor in the text attribute: wraps at the window's right
  // edge and scrolls the window at its bottom. CR, LF, BS and BEL act as DOS
  // made them act.
  void write(std::string_view text);
  void writeLine(std::string_view text = {});

  // --- Cursor.
  void setCursorShape(CursorShape shape) { cursor_.shape = shape; }
  CursorShape cursorShape() const { return cursor_.shape; }
  void saveCursor();
  void restoreCursor();
  // Absolute screen position of the hardware cursor.
  void setCursorPosition(int row, int col);
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }

  // --- Composing off screen.
  // Switches writes between the display and the off-screen copy.
  void writeToCopy(bool on) { target_ = on ? &copy_ : &display_; }
  bool writingToCopy() const { return target_ == &copy_; }
  void copyDisplayToCopy() { copy_ = display_; }
  void copyCopyToDisplay() { display_ = copy_; }
  const CellGrid& display() const { return display_; }
  const CellGrid& offScreenCopy() const { return copy_; }

  // --- What a terminal of 24 rows keeps in view (see ViewHint): set by the
  // components that know it, for as long as they run (ViewHintScope).
  void setViewHint(const ViewHint& hint) { viewHint_ = hint; }
  const ViewHint& viewHint() const { return viewHint_; }
  void setFocusRow(int row) { viewHint_.focusRow = row; }

  // --- Adapter.
  AdapterType adapter() const { return backend_.adapter(); }
  bool colour() const { return adapter() == AdapterType::Colour; }
  // The attribute a monochrome adapter shows for a colour attribute.
  static Attr monochrome(Attr attr);

  // --- Input, sound and time. Each wait presents the display first.
  void present();
  KeyWord readKey();
  // The next key or, when the mouse is on, click.
  InputEvent readEvent();
  bool keyPressed();
  void flushKeys();
  std::uint8_t shiftFlags() { return backend_.shiftFlags(); }
  void setMouseEnabled(bool on);
  bool mouseEnabled() const { return mouseEnabled_; }
  // The program's reader for the toolkit's components (menus, pick lists,
  // line editors) that have no reader of their own; without one they read
  // the screen.
  void setComponentReader(std::function<InputEvent()> reader) {
    componentReader_ = std::move(reader);
  }
  const std::function<InputEvent()>& componentReader() const { return componentReader_; }
  // A tone that does not hold the program up (frequencies below 19 Hz are
  // not sounded).
  void beep(int hertz, int ms);
  void delay(int ms);
  Clock& clock() { return backend_.clock(); }

 private:
  Cell& at(int row, int col) { return (*target_)[cellIndex(row, col)]; }
  const Cell& at(int row, int col) const { return (*target_)[cellIndex(row, col)]; }
  void newLine();
  void syncCursor();

  Backend& backend_;
  CellGrid display_{};
  CellGrid copy_{};
  CellGrid* target_ = &display_;
  Rect window_ = kFullScreen;
  int cursorRow_ = 1, cursorCol_ = 1;
  Attr textAttr_ = 0x07;
  CursorState cursor_{};
  std::vector<CursorState> savedCursors_;
  KeyQueue pending_;  // events read by keyPressed but not yet taken
  bool mouseEnabled_ = false;
  std::function<InputEvent()> componentReader_;
  ViewHint viewHint_;
};

// Sets the screen's view hint, or only the edge row wanted, for a scope and
// gives the one before back at its end.
class ViewHintScope {
 public:
  ViewHintScope(Screen& screen, ViewHint hint) : screen_(screen), before_(screen.viewHint()) {
    screen.setViewHint(hint);
  }
  ViewHintScope(Screen& screen, ViewHint::Edge wanted)
      : ViewHintScope(screen, ViewHint{wanted, screen.viewHint().focusRow}) {}
  ~ViewHintScope() { screen_.setViewHint(before_); }
  ViewHintScope(const ViewHintScope&) = delete;
  ViewHintScope& operator=(const ViewHintScope&) = delete;

 private:
  Screen& screen_;
  ViewHint before_;
};

}  // namespace platform
