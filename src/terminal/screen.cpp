#include "terminal/screen.h"

#include <algorithm>

namespace platform {

Screen::Screen(Backend& backend) : backend_(backend) {
  display_.fill(Cell{' ', 0x07});
  copy_ = display_;
}

void Screen::writeString(int row, int col, std::string_view text, Attr attr) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  int index = cellIndex(row, col);
  for (unsigned char ch : text) {
    if (index >= kScreenCells) break;
    (*target_)[index++] = Cell{ch, attr};
  }
}

void Screen::writeChars(int row, int col, std::string_view text) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  int index = cellIndex(row, col);
  for (unsigned char ch : text) {
    if (index >= kScreenCells) break;
    (*target_)[index++].ch = ch;
  }
}

void Screen::setAttr(int row, int col, int count, Attr attr) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  int index = cellIndex(row, col);
  for (int i = 0; i < count && index < kScreenCells; ++i) (*target_)[index++].attr = attr;
}

void Screen::putCell(int row, int col, Cell c) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  at(row, col) = c;
}

Cell Screen::cell(int row, int col) const {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return Cell{};
  return at(row, col);
}

std::string Screen::readText(int row, int col, int count) const {
  std::string text;
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return text;
  int index = cellIndex(row, col);
  for (int i = 0; i < count && index < kScreenCells; ++i)
    text.push_back(char((*target_)[index++].ch));
  return text;
}

void Screen::fill(const Rect& rect, Cell c) {
  if (!rect.valid()) return;
  for (int row = rect.y1; row <= rect.y2; ++row)
    for (int col = rect.x1; col <= rect.x2; ++col) at(row, col) = c;
}

SavedRect Screen::saveRect(const Rect& rect) const {
  SavedRect saved{rect, {}};
  if (!rect.valid()) return saved;
  saved.cells.reserve(std::size_t(rect.width()) * rect.height());
  for (int row = rect.y1; row <= rect.y2; ++row)
    for (int col = rect.x1; col <= rect.x2; ++col) saved.cells.push_back(at(row, col));
  return saved;
}

void Screen::restoreRect(const SavedRect& saved) {
  const Rect& r = saved.rect;
  if (!r.valid() || saved.cells.size() != std::size_t(r.width()) * r.height()) return;
  std::size_t i = 0;
  for (int row = r.y1; row <= r.y2; ++row)
    for (int col = r.x1; col <= r.x2; ++col) at(row, col) = saved.cells[i++];
}

void Screen::drawFrame(const Rect& rect, const FrameChars& f, Attr frameAttr,
                       std::string_view header, Attr headerAttr) {
  if (!rect.valid() || rect.width() < 2 || rect.height() < 2) return;
  for (int col = rect.x1 + 1; col < rect.x2; ++col) {
    at(rect.y1, col) = Cell{f.horizontal, frameAttr};
    at(rect.y2, col) = Cell{f.horizontal, frameAttr};
  }
  for (int row = rect.y1 + 1; row < rect.y2; ++row) {
    at(row, rect.x1) = Cell{f.vertical, frameAttr};
    at(row, rect.x2) = Cell{f.vertical, frameAttr};
  }
  at(rect.y1, rect.x1) = Cell{f.upperLeft, frameAttr};
  at(rect.y2, rect.x1) = Cell{f.lowerLeft, frameAttr};
  at(rect.y1, rect.x2) = Cell{f.upperRight, frameAttr};
  at(rect.y2, rect.x2) = Cell{f.lowerRight, frameAttr};
  if (header.empty()) return;
  int room = rect.width() - 2;
  std::string_view shown = header.substr(0, std::size_t(std::max(room, 0)));
  int col = rect.x1 + 1 + (room - int(shown.size())) / 2;
  writeString(rect.y1, col, shown, headerAttr);
}

void Screen::scrollUp(const Rect& rect, int lines, Attr fillAttr) {
  if (!rect.valid() || lines <= 0) return;
  lines = std::min(lines, rect.height());
  for (int row = rect.y1; row <= rect.y2; ++row)
    for (int col = rect.x1; col <= rect.x2; ++col)
      at(row, col) = row + lines <= rect.y2 ? at(row + lines, col) : Cell{' ', fillAttr};
}

void Screen::scrollDown(const Rect& rect, int lines, Attr fillAttr) {
  if (!rect.valid() || lines <= 0) return;
  lines = std::min(lines, rect.height());
  for (int row = rect.y2; row >= rect.y1; --row)
    for (int col = rect.x1; col <= rect.x2; ++col)
      at(row, col) = row - lines >= rect.y1 ? at(row - lines, col) : Cell{' ', fillAttr};
}

void Screen::setWindow(const Rect& rect) {
  if (!rect.valid()) return;
  window_ = rect;
  cursorRow_ = rect.y1;
  cursorCol_ = rect.x1;
}

void Screen::clearWindow() {
  fill(window_, Cell{' ', textAttr_});
  cursorRow_ = window_.y1;
  cursorCol_ = window_.x1;
}

void Screen::clearToEndOfLine() {
  for (int col = cursorCol_; col <= window_.x2; ++col) at(cursorRow_, col) = Cell{' ', textAttr_};
}

void Screen::gotoXY(int x, int y) {
  int col = window_.x1 + x - 1, row = window_.y1 + y - 1;
  if (x < 1 || y < 1 || !window_.contains(col, row)) return;
  cursorCol_ = col;
  cursorRow_ = row;
}

void Screen::newLine() {
  cursorCol_ = window_.x1;
  if (cursorRow_ < window_.y2) ++cursorRow_;
  else scrollUp(window_, 1, textAttr_);
}

void Screen::write(std::string_view text) {
  for (unsigned char ch : text) {
    switch (ch) {
      case '\r': cursorCol_ = window_.x1; break;
      case '\n':
        if (cursorRow_ < window_.y2) ++cursorRow_;
        else scrollUp(window_, 1, textAttr_);
        break;
      case '\b':
        if (cursorCol_ > window_.x1) --cursorCol_;
        break;
      case '\a': beep(800, 50); break;
      default:
        at(cursorRow_, cursorCol_) = Cell{ch, textAttr_};
        if (cursorCol_ < window_.x2) ++cursorCol_;
        else newLine();
    }
  }
}

void Screen::writeLine(std::string_view text) {
  write(text);
  newLine();
}

void Screen::saveCursor() {
  savedCursors_.push_back(CursorState{cursorRow_, cursorCol_, cursor_.shape});
}

void Screen::restoreCursor() {
  if (savedCursors_.empty()) return;
  CursorState c = savedCursors_.back();
  savedCursors_.pop_back();
  cursorRow_ = c.row;
  cursorCol_ = c.col;
  cursor_.shape = c.shape;
}

void Screen::setCursorPosition(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  cursorRow_ = row;
  cursorCol_ = col;
}

Attr Screen::monochrome(Attr attr) {
  // A monochrome adapter knows normal, bright, underline, reverse and blink.
  // Black and blue count as dark backgrounds; any lighter one becomes reverse
  // video with the intensity kept, so a highlight on red, cyan or grey stands
  // apart from text on black or blue even when both foregrounds are bright.
  Attr blink = attr & 0x80, bright = attr & 0x08;
  int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
  if (bg >= 2) return Attr(0x70 | bright | blink);
  if (fg == 0 && bg != 0) return Attr(0x70 | blink);
  if (fg == 0) return Attr((bright ? 0x0F : 0x00) | blink);  // dark grey stays readable
  if (fg == 1) return Attr(0x01 | bright | blink);  // underline
  return Attr(0x07 | bright | blink);
}

void Screen::present() {
  backend_.present(display_, CursorState{cursorRow_, cursorCol_, cursor_.shape}, viewHint_);
}

InputEvent Screen::readEvent() {
  if (std::optional<InputEvent> e = pending_.pop()) return *e;
  present();
  for (;;) {
    auto e = backend_.nextEvent(-1);
    if (!e) continue;
    if (e->kind == InputEvent::Kind::Mouse && !mouseEnabled_) continue;
    return *e;
  }
}

KeyWord Screen::readKey() {
  for (;;) {
    InputEvent e = readEvent();
    if (e.kind == InputEvent::Kind::Key) return e.key;
  }
}

bool Screen::keyPressed() {
  if (!pending_.empty()) return true;
  present();
  for (;;) {
    auto e = backend_.nextEvent(0);
    if (!e) return false;
    if (e->kind == InputEvent::Kind::Mouse && !mouseEnabled_) continue;
    pending_.push(*e);
    return true;
  }
}

void Screen::flushKeys() {
  pending_.clear();
  while (backend_.nextEvent(0)) {
  }
}

void Screen::setMouseEnabled(bool on) {
  mouseEnabled_ = on && backend_.mousePresent();
  backend_.setMouseEnabled(mouseEnabled_);
}

void Screen::beep(int hertz, int ms) {
  if (hertz < 19 || ms <= 0) return;
  backend_.beep(hertz, ms);
}

void Screen::delay(int ms) {
  present();
  if (ms > 0) backend_.sleepMs(ms);
}

}  // namespace platform
