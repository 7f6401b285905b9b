/*
 * Turns the bytes a program writes to its terminal into a grid of cells, a cursor and a set of
 * modes that a test can look at. feed() cuts the stream into control bytes, UTF-8 characters for
 * print() and escape sequences for parseEscape(), which passes the longer ones to csi() and on to
 * privateMode() or sgr(). Rows and columns count from 1. What a chunk cuts off waits in partial_
 * for the next feed(), answers gather in replies_ until takeReplies(), and sequences without a
 * case are noted in unexpected_.
 */
#include "support/terminal_model.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport {
namespace {

// Encodes one code point in one to four bytes: U+250C becomes E2 94 8C, the top 4 bits in the lead
// byte and 6 bits in each of the other two.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s.push_back(char(c));
  } else if (c < 0x800) {
    s.push_back(char(0xC0 | (c >> 6)));
    s.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(char(0xE0 | (c >> 12)));
    s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(char(0x80 | (c & 0x3F)));
  } else {
    s.push_back(char(0xF0 | (c >> 18)));
    s.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(char(0x80 | (c & 0x3F)));
  }
  return s;
}

// Makes control bytes readable in a test's message: ESC by name, others as ^ and their decimal
// value, so a tab reads ^9. Bytes from 0x80 pass unchanged, which keeps UTF-8 text whole; the
// unsigned loop variable stops them from counting as below 0x20.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1B) out += "ESC";
    else if (c < 0x20 || c == 0x7F) out += '^' + std::to_string(int(c));
    else out.push_back(char(c));
  }
  return out;
}

// Gives the fallback for a parameter that is absent or left empty (-1). A 0 that was sent comes
// back as 0, so callers that need at least 1 apply std::max themselves.
int Param(const std::vector<int>& p, std::size_t i, int fallback) {
  return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}

}  // namespace

TerminalModel::TerminalModel(int rows, int cols)
    : rows_(rows), cols_(cols), grid_(std::size_t(rows * cols)) {}

void TerminalModel::resize(int rows, int cols) {
  // Keeps the top left part that both sizes share, without rewrapping lines. The loops need the
  // old rows_ and cols_, so these change only after the copy, and the cursor is clamped last,
  // against the new size.
  Grid next(std::size_t(rows * cols));
  for (int r = 1; r <= std::min(rows, rows_); ++r)
    for (int c = 1; c <= std::min(cols, cols_); ++c)
      next[std::size_t((r - 1) * cols + (c - 1))] = at(r, c);
  grid_ = std::move(next);
  rows_ = rows;
  cols_ = cols;
  clampCursor();
}

const ModelCell& TerminalModel::cell(int row, int col) const {
  // The row and column must lie within the grid. With 80 columns, row 2 column 1 is index 80.
  return grid_[std::size_t((row - 1) * cols_ + (col - 1))];
}

// The row at its full width, trailing blanks included. An offset into this text counts bytes, not
// columns.
std::string TerminalModel::rowText(int row) const {
  std::string s;
  for (int c = 1; c <= cols_; ++c) s += Utf8(cell(row, c).ch);
  return s;
}

std::string TerminalModel::screenText() const {
  std::string s;
  for (int r = 1; r <= rows_; ++r) s += rowText(r) + '\n';
  return s;
}

// Searches row by row, so a text that wraps onto the next row is not found.
bool TerminalModel::contains(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r)
    if (rowText(r).find(text) != std::string::npos) return true;
  return false;
}

ModelPlace TerminalModel::placeOf(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r) {
    const std::string line = rowText(r);
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    // Turns the byte offset into a column by counting the bytes before it that are not UTF-8
    // continuation bytes (10xxxxxx). After two box-drawing characters of 3 bytes each, offset 6
    // gives column 3.
    int col = 1;
    for (std::size_t i = 0; i < at; ++i)
      col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return {r, col};
  }
  return {};
}

std::string TerminalModel::takeReplies() {
  std::string r;
  // The swap empties replies_, so each answer is handed out once.
  r.swap(replies_);
  return r;
}

void TerminalModel::feed(std::string_view bytes) {
  std::string data = partial_ + std::string(bytes);
  partial_.clear();
  std::string_view s = data;
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b == 0x1B) {
      // A result of 0 means the sequence is not complete yet: it is kept from its ESC on and
      // parsed afresh with the next chunk. lastPrinted_ is cleared only after the parse, because
      // the repeat sequence in csi() still needs it.
      std::size_t used = parseEscape(s, i);
      if (used != 0) lastPrinted_.reset();
      if (used == 0) {
        partial_ = std::string(s.substr(i));
        return;
      }
      i += used;
      continue;
    }
    if (b < 0x20 || b == 0x7F) {
      lastPrinted_.reset();
      switch (b) {
        case '\r':
          col_ = 1;
          pendingWrap_ = false;
          break;
        // A line feed keeps the column; only a carriage return goes back to column 1.
        case '\n': lineFeed(); break;
        case '\b':
          if (col_ > 1) --col_;
          pendingWrap_ = false;
          break;
        case '\a': ++bells_; break;
        default: unexpected_.push_back(Printable(s.substr(i, 1)));
      }
      ++i;
      continue;
    }
    // The lead byte's high bits give the length: 110 for 2 bytes, 1110 for 3, 11110 for 4. A
    // continuation byte in this place gives 0 and is skipped with a note.
    std::size_t len = b < 0x80         ? 1
                      : (b >> 5) == 6  ? 2
                      : (b >> 4) == 14 ? 3
                      : (b >> 3) == 30 ? 4
                                       : 0;
    if (len == 0) {
      unexpected_.push_back("bad UTF-8 byte " + std::to_string(int(b)));
      ++i;
      continue;
    }
    if (i + len > s.size()) {
      partial_ = std::string(s.substr(i));
      return;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 94 8C
    // starts as 2, becomes 0x94 with the second byte and 0x250C with the third.
    char32_t c = len == 1 ? b : (b & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    print(c);
    i += len;
  }
}

// Returns how many bytes the sequence at i takes, or 0 when its end has not arrived. No state
// changes before the end is there, so parsing it again from the start does no harm.
std::size_t TerminalModel::parseEscape(std::string_view s, std::size_t i) {
  if (i + 1 >= s.size()) return 0;
  char next = s[i + 1];
  if (next != '[') {
    switch (next) {
      case '=': keypadApplication_ = true; break;
      case '>': keypadApplication_ = false; break;
      case '7':
        // DECSC keeps the pen with the cursor, and DECRC brings both back.
        savedRow_ = row_;
        savedCol_ = col_;
        savedPen_ = pen_;
        break;
      case 'M':  // RI: a line up, scrolling down at the top
        pendingWrap_ = false;
        if (row_ > 1) --row_;
        else reverseScroll();
        break;
      case '8':
        row_ = savedRow_;
        col_ = savedCol_;
        pen_ = savedPen_;
        pendingWrap_ = false;
        clampCursor();
        break;
      default: unexpected_.push_back(Printable(s.substr(i, 2)));
    }
    return 2;
  }
  std::size_t j = i + 2;
  char priv = 0;
  if (j < s.size() && std::string_view("?<>=").find(s[j]) != std::string_view::npos) priv = s[j++];
  std::vector<int> params;
  // -1 marks a parameter without digits, so that each sequence can apply its own default: ESC[;5H
  // gives {-1, 5}, which is row 1, column 5.
  int current = -1;
  std::string intermediates;
  for (; j < s.size(); ++j) {
    char c = s[j];
    if (c >= '0' && c <= '9') {
      current = (current < 0 ? 0 : current) * 10 + (c - '0');
    } else if (c == ';' || c == ':') {
      params.push_back(current);
      current = -1;
    } else if (c >= 0x20 && c <= 0x2F) {
      intermediates.push_back(c);
    } else if (c >= 0x40 && c <= 0x7E) {
      params.push_back(current);
      csi(priv, params, intermediates, c, s.substr(i, j + 1 - i));
      return j + 1 - i;
    } else {
      unexpected_.push_back("broken CSI " + Printable(s.substr(i, j + 1 - i)));
      // The byte that broke the sequence is not counted, so feed() reads it next; if it is an ESC,
      // it starts a sequence of its own.
      return j - i;
    }
  }
  return 0;
}

void TerminalModel::csi(char priv, const std::vector<int>& p, std::string_view inter, char final,
                        std::string_view whole) {
  // A case that returns has dealt with its sequence; one that breaks falls through to the note in
  // unexpected_ at the end.
  if (priv == 0 && inter.empty()) {
    switch (final) {
      case 'H':
      case 'f':
        row_ = Param(p, 0, 1);
        col_ = Param(p, 1, 1);
        pendingWrap_ = false;
        clampCursor();
        return;
      case 'A':
        // A count of 0 moves by 1, as an absent one does; clampCursor() then stops the move at the
        // edge.
        row_ -= std::max(1, Param(p, 0, 1));
        pendingWrap_ = false;
        clampCursor();
        return;
      case 'B':
        row_ += std::max(1, Param(p, 0, 1));
        pendingWrap_ = false;
        clampCursor();
        return;
      case 'C':
        col_ += std::max(1, Param(p, 0, 1));
        pendingWrap_ = false;
        clampCursor();
        return;
      case 'D':
        col_ -= std::max(1, Param(p, 0, 1));
        pendingWrap_ = false;
        clampCursor();
        return;
      case 'G':
        col_ = Param(p, 0, 1);
        pendingWrap_ = false;
        clampCursor();
        return;
      case 'd':
        row_ = Param(p, 0, 1);
        pendingWrap_ = false;
        clampCursor();
        return;
      case 'J': {
        int mode = Param(p, 0, 0);
        if (mode == 2 || mode == 3) {
          for (int r = 1; r <= rows_; ++r) erase(r, 1, cols_);
        } else if (mode == 0) {
          erase(row_, col_, cols_);
          for (int r = row_ + 1; r <= rows_; ++r) erase(r, 1, cols_);
        } else {
          unexpected_.push_back(std::string(whole));
        }
        return;
      }
      case 'K': {
        int mode = Param(p, 0, 0);
        if (mode == 0) erase(row_, col_, cols_);
        else if (mode == 1) erase(row_, 1, col_);
        else erase(row_, 1, cols_);
        return;
      }
      case 'X':
        // Erases in place without moving the rest of the row: at column 5 a count of 3 blanks
        // columns 5 to 7.
        erase(row_, col_, col_ + std::max(1, Param(p, 0, 1)) - 1);
        pendingWrap_ = false;
        return;
      case '@': shift(std::max(1, Param(p, 0, 1))); return;
      case 'P': shift(-std::max(1, Param(p, 0, 1))); return;
      case 'b': {
        // Only straight after a character: a terminal may lose it across
        // other sequences.
        if (!lastPrinted_ || !knowsRepeat_) break;
        char32_t c = *lastPrinted_;
        // Stands for a terminal that ignores a repeat of a non-ASCII character: the copies are
        // simply missing from the screen.
        if (repeatsOnlyAscii_ && c > 0x7F) return;
        for (int n = std::max(1, Param(p, 0, 1)); n > 0; --n) print(c);
        return;
      }
      case 'm': sgr(p, whole); return;
      case 't':
        if (Param(p, 0, 0) != 8) break;
        // The request is only recorded; the grid keeps its size until resize() is called.
        sizeRequests_.emplace_back(Param(p, 1, rows_), Param(p, 2, cols_));
        return;
      case 'c':
        if (answerDa_) replies_ += "\x1b[?62;22c";
        return;
      case 'n':
        if (Param(p, 0, 0) == 6)
          replies_ += "\x1b[" + std::to_string(row_) + ';' + std::to_string(col_) + 'R';
        return;
    }
  }
  if (priv == '?' && (final == 'h' || final == 'l')) {
    // One sequence may switch several modes, as ESC[?1000;1006h does.
    for (int mode : p) privateMode(mode, final == 'h', whole);
    return;
  }
  // XTSAVE and XTRESTORE of the modes the model keeps a value of.
  if (priv == '?' && (final == 's' || final == 'r') && !p.empty()) {
    for (int mode : p) {
      if (mode != 1036) {
        unexpected_.push_back(Printable(whole));
        continue;
      }
      // Saved values form a stack, so a restore takes the latest save; with nothing saved, the
      // mode stays as it is.
      if (final == 's') savedMetaSendsEscape_.push_back(metaSendsEscape_);
      else if (!savedMetaSendsEscape_.empty()) {
        metaSendsEscape_ = savedMetaSendsEscape_.back();
        savedMetaSendsEscape_.pop_back();
      }
    }
    return;
  }
  if (priv == 0 && inter == " " && final == 'q') {
    cursorShape_ = Param(p, 0, 0);
    return;
  }
  if (final == 'u' && priv == '>') {
    kittyStack_.push_back(Param(p, 0, 0));
    return;
  }
  if (final == 'u' && priv == '<') {
    // Popping more entries than were pushed empties the stack and stops there.
    for (int n = std::max(1, Param(p, 0, 1)); n > 0 && !kittyStack_.empty(); --n)
      kittyStack_.pop_back();
    return;
  }
  if (final == 'u' && priv == '?') {
    if (answerKitty_)
      replies_ += "\x1b[?" + std::to_string(kittyStack_.empty() ? 0 : kittyStack_.back()) + 'u';
    return;
  }
  unexpected_.push_back(Printable(whole));
}

void TerminalModel::privateMode(int mode, bool on, std::string_view whole) {
  switch (mode) {
    case 25: cursorVisible_ = on; return;
    case 1000: mouseButtons_ = on; return;
    case 1006: sgrMouse_ = on; return;
    case 1036: metaSendsEscape_ = on; return;
    case 1049:
      // Entering twice must not save again, or the alternate screen would replace the saved normal
      // one.
      if (on == altScreen_) return;
      // As xterm: the cursor is saved with the normal screen and comes back with it.
      if (on) {
        savedMain_ = grid_;
        savedMainRow_ = row_;
        savedMainCol_ = col_;
        for (int r = 1; r <= rows_; ++r) erase(r, 1, cols_);
      } else if (savedMain_.size() == grid_.size()) {
        // Copied back only if the cell count still matches. After a resize that changed it, the
        // grid and cursor stay as they are, though the mode still ends.
        grid_ = savedMain_;
        row_ = savedMainRow_;
        col_ = savedMainCol_;
        pendingWrap_ = false;
        clampCursor();
      }
      altScreen_ = on;
      return;
  }
  unexpected_.push_back(Printable(whole));
}

void TerminalModel::sgr(const std::vector<int>& p, std::string_view whole) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    // An empty parameter counts as 0, so a bare ESC[m resets the pen.
    int v = p[i] < 0 ? 0 : p[i];
    // Reads the colour behind a 38 or 48 and moves i past it. In 38;5;196;1 the colour is 196 and
    // the loop goes on at the 1, which sets bold; 38;2;255;128;0 gives 0xFF8000.
    auto extended = [&](ModelColour& colour) {
      int kind = Param(p, i + 1, -1);
      if (kind == 5 && i + 2 < p.size()) {
        colour = {ModelColour::Kind::Indexed, Param(p, i + 2, 0)};
        i += 2;
      } else if (kind == 2 && i + 4 < p.size()) {
        colour = {ModelColour::Kind::Rgb,
                  (Param(p, i + 2, 0) << 16) | (Param(p, i + 3, 0) << 8) | Param(p, i + 4, 0)};
        i += 4;
      } else {
        unexpected_.push_back(Printable(whole));
        // Ends the loop, so that the rest of a malformed colour is not taken for attributes.
        i = p.size();
      }
    };
    if (v == 0) pen_ = ModelPen{};
    else if (v == 1) pen_.bold = true;
    else if (v == 22) pen_.bold = false;
    else if (v == 4) pen_.underline = true;
    else if (v == 24) pen_.underline = false;
    else if (v == 5) pen_.blink = true;
    else if (v == 25) pen_.blink = false;
    else if (v == 7) pen_.reverse = true;
    else if (v == 27) pen_.reverse = false;
    else if (v >= 30 && v <= 37) pen_.fg = {ModelColour::Kind::Indexed, v - 30};
    else if (v >= 90 && v <= 97) {
      // Bright colours are indexes 8 to 15: 91 gives 9. With brightBolds_ they also switch bold
      // on, and it stays on until 22 or a reset.
      pen_.fg = {ModelColour::Kind::Indexed, v - 90 + 8};
      pen_.bold = pen_.bold || brightBolds_;
    } else if (v >= 40 && v <= 47) pen_.bg = {ModelColour::Kind::Indexed, v - 40};
    else if (v >= 100 && v <= 107) pen_.bg = {ModelColour::Kind::Indexed, v - 100 + 8};
    else if (v == 39) pen_.fg = {};
    else if (v == 49) pen_.bg = {};
    else if (v == 38) extended(pen_.fg);
    else if (v == 48) extended(pen_.bg);
    else unexpected_.push_back(Printable(whole));
  }
}

void TerminalModel::print(char32_t c) {
  // A character in the last column leaves the cursor there, and only the next one wraps. A full
  // bottom row therefore does not scroll the screen until more text comes.
  if (pendingWrap_) {
    col_ = 1;
    lineFeed();
    pendingWrap_ = false;
  }
  lastPrinted_ = c;
  ModelCell& cell = at(row_, col_);
  cell.ch = c;
  cell.pen = pen_;
  if (col_ == cols_) pendingWrap_ = true;
  else ++col_;
}

void TerminalModel::lineFeed() {
  pendingWrap_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  ++scrolls_;
  // On the last row the top row is dropped and a blank one added below, in the pen's background
  // colour. The column stays the same.
  grid_.erase(grid_.begin(), grid_.begin() + cols_);
  grid_.resize(std::size_t(rows_ * cols_));
  for (int c = 1; c <= cols_; ++c) at(rows_, c) = ModelCell{U' ', ModelPen{{}, pen_.bg}};
}

void TerminalModel::reverseScroll() {
  ++scrolls_;
  // The new row goes in at the top first; cutting the grid back to its size then drops the bottom
  // row.
  grid_.insert(grid_.begin(), std::size_t(cols_), ModelCell{U' ', ModelPen{{}, pen_.bg}});
  grid_.resize(std::size_t(rows_ * cols_));
}

void TerminalModel::erase(int row, int fromCol, int toCol) {
  // Both ends are clipped to the row, so callers may pass columns beyond it. The blanks take only
  // the background from the pen, not its bold or underline.
  for (int c = std::max(1, fromCol); c <= std::min(cols_, toCol); ++c)
    at(row, c) = ModelCell{U' ', ModelPen{{}, pen_.bg}};
}

void TerminalModel::shift(int by) {
  pendingWrap_ = false;
  // Positive inserts cells at the cursor, negative deletes them, and the cursor stays. The count
  // is limited to the cells up to the right edge: at column 78 of 80, 5 becomes 3.
  const int n = std::min(std::abs(by), cols_ - col_ + 1);
  auto rowAt = grid_.begin() + (row_ - 1) * cols_;
  // Source and target overlap, so a move to the right must start from the end or it would
  // overwrite cells not yet moved. Inserting 2 at column 10 of 80 takes columns 10 to 78 to 12 to
  // 80.
  if (by > 0) std::move_backward(rowAt + (col_ - 1), rowAt + (cols_ - n), rowAt + cols_);
  else std::move(rowAt + (col_ - 1 + n), rowAt + cols_, rowAt + (col_ - 1));
  // The cells brought in are blanks in a colour that differs between
  // terminals: here a mark no program may count on.
  const int from = by > 0 ? col_ : cols_ - n + 1;
  // An insertion leaves the marks at the cursor, a deletion at the right edge: columns 79 and 80
  // after deleting 2 of 80.
  for (int c = from; c < from + n; ++c) at(row_, c) = ModelCell{kUnknownCell, ModelPen{}};
}

void TerminalModel::clampCursor() {
  // std::clamp needs its lower bound not above the upper, so the grid must have at least one row
  // and one column.
  row_ = std::clamp(row_, 1, rows_);
  col_ = std::clamp(col_, 1, cols_);
}

}  // namespace testsupport
