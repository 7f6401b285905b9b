/*
 * Carries out the editing commands on the buffer, with the cursor kept as a byte offset. Line and
 * column are worked out from the buffer when asked for, so only the top line and first column have
 * to be kept in step, which followCursor() does once a command has placed the cursor. Moves and
 * deletions treat CR and LF as one step, so that the cursor does not stop between them. The clock
 * comes from the caller as the second of the day: keyRead() sets the start and typeCharacter()
 * measures against it.
 */
#include "editor/editor_state.h"

#include <algorithm>
#include <limits>

#include "editor/text_layout.h"
#include "system/typing_speed.h"

namespace editor {

// At least one text row is needed: with none, followCursor() would put the top line one below the
// cursor's.
EditorState::EditorState(TextBuffer& buffer, int textRows, int rightMargin)
    : buffer_(buffer), textRows_(std::max(textRows, 1)) {
  setRightMargin(rightMargin);
}

void EditorState::setRightMargin(int margin) {
  // The margin ends between 2 and 76. The view is adjusted afterwards because its usable width
  // depends on the margin.
  rightMargin_ = std::clamp(margin, kLeftMargin + 1, kWidestRightMargin);
  followCursor();
}

// Needed after the buffer gets new text, as the old cursor may lie beyond its end.
void EditorState::textReplaced() {
  cursor_ = 0;
  firstColumn_ = 1;
  topLine_ = 1;
}

void EditorState::keyRead(int secondOfDay) {
  if (typedCount_ == 0) startSecond_ = secondOfDay;
}

void EditorState::restartSpeedCount() {
  typedCount_ = 0;
  wpm_ = 0;
}

void EditorState::countTypedCharacter(int secondOfDay) {
  if (typedCount_ < std::numeric_limits<std::int32_t>::max()) ++typedCount_;
  // The speed is worked out anew only at every fifth character and stays as it was in between.
  if (typedCount_ % 5 != 0) return;
  int elapsed = secondOfDay - startSecond_;
  // Typing past midnight: a start at 86390 and a key at 20 give -86370, which becomes 30 seconds.
  if (elapsed < 0) elapsed += kSecondsPerDay;
  wpm_ = int(std::min<std::int64_t>(sys::WordsPerMinute(typedCount_, elapsed), 0xFFFF));
}

bool EditorState::typeCharacter(char c, int secondOfDay) {
  // At a line end or the end of the text, replace mode inserts, so typing does not overwrite a CR.
  // Only an insertion needs room, and a refused one returns before it is counted or marks the text
  // modified.
  const bool replacing = !insertMode_ && cursor_ < buffer_.length() && buffer_[cursor_] != kCR;
  if (!replacing && !buffer_.fits(0, 1)) return false;
  countTypedCharacter(secondOfDay);
  modified_ = true;
  // Taken before the insertion, this is the column the character goes into. With margin 76,
  // columns 1 to 76 do not wrap, and 77, the furthest the view allows, does.
  const int columnBefore = windowColumn();
  if (replacing) buffer_.set(cursor_, c);
  else buffer_.insert(cursor_, std::string_view(&c, 1));
  ++cursor_;
  if (columnBefore > rightMargin_ && wrapMode_) {
    WrapResult wrap = WrapTypedLine(buffer_, cursor_, rightMargin_);
    // Without a wrap the line goes on growing and followCursor() moves the view sideways.
    if (wrap.done) {
      cursor_ = wrap.cursor;
      firstColumn_ = 1;
    }
  }
  followCursor();
  return true;
}

bool EditorState::newLine() {
  const std::size_t start = buffer_.lineStart(cursor_);
  // In replace mode Return only moves, to the next line or, on the last one, to the end of the
  // text.
  if (!insertMode_) {
    std::size_t next = buffer_.nextLineStart(cursor_);
    cursor_ = next == TextBuffer::kNoPosition ? buffer_.length() : next;
    followCursor();
    return true;
  }
  // Blanks just before the cursor are replaced by the line end. Stopping at the line's start keeps
  // the previous line end from being taken for blanks.
  std::size_t from = cursor_;
  while (from > start && IsBlank(buffer_[from - 1])) --from;
  if (!buffer_.replace(from, cursor_ - from, kLineEnd)) return false;
  modified_ = true;
  cursor_ = from + kLineEnd.size();
  firstColumn_ = 1;
  followCursor();
  return true;
}

void EditorState::moveCursorTo(std::size_t offset) {
  offset = std::min(offset, buffer_.length());
  if (offset > 0 && buffer_[offset] == kLF && buffer_[offset - 1] == kCR) --offset;
  cursor_ = offset;
  followCursor();
}

void EditorState::moveToWindowPlace(int row, int column) {
  const std::size_t start = buffer_.startOfLine(topLine_ + std::max(row, 1) - 1);
  toColumnOfLine(start, firstColumn_ + std::max(column, 1) - 1);
  followCursor();
}

void EditorState::characterLeft() {
  if (cursor_ == 0) return;
  std::size_t start = buffer_.lineStart(cursor_);
  // From the start of a line the cursor goes before the previous line's end, passing CR and LF
  // together.
  cursor_ = cursor_ > start ? cursor_ - 1 : buffer_.lineEnd(buffer_.previousLineStart(cursor_));
  followCursor();
}

void EditorState::characterRight() {
  if (cursor_ >= buffer_.length()) return;
  if (buffer_[cursor_] == kCR) {
    std::size_t next = buffer_.nextLineStart(cursor_);
    cursor_ = next == TextBuffer::kNoPosition ? buffer_.length() : next;
  } else {
    ++cursor_;
  }
  followCursor();
}

void EditorState::toColumnOfLine(std::size_t start, int column) {
  std::size_t length = buffer_.lineEnd(start) - start;
  // The line end is not counted in the length: column 20 in a line of 5 characters puts the cursor
  // right after the fifth.
  cursor_ = start + std::min(std::size_t(std::max(column, 1) - 1), length);
}

void EditorState::moveLines(int count) {
  // The column is read once, so short lines passed within one call do not matter. It is not
  // remembered between calls: after stopping on a short line, the next move starts from the column
  // reached there.
  const int column = textColumn();
  std::size_t start = buffer_.lineStart(cursor_);
  for (int i = 0; i < count; ++i) {
    std::size_t next = buffer_.nextLineStart(start);
    if (next == TextBuffer::kNoPosition) break;
    start = next;
  }
  for (int i = 0; i > count; --i) {
    std::size_t previous = buffer_.previousLineStart(start);
    if (previous == TextBuffer::kNoPosition) break;
    start = previous;
  }
  toColumnOfLine(start, column);
}

void EditorState::lineUp() {
  moveLines(-1);
  followCursor();
}

void EditorState::lineDown() {
  moveLines(1);
  followCursor();
}

void EditorState::wordLeft() {
  std::size_t p = cursor_;
  while (p > 0 && IsBlank(buffer_[p - 1])) --p;
  while (p > 0 && !IsBlank(buffer_[p - 1])) --p;
  cursor_ = p;
  followCursor();
}

void EditorState::wordRight() {
  const std::size_t length = buffer_.length();
  std::size_t p = cursor_;
  while (p < length && !IsBlank(buffer_[p])) ++p;
  while (p < length && IsBlank(buffer_[p])) {
    // A line end finishes the move at the start of the next line, even if that line is empty or
    // begins with blanks.
    if (buffer_[p] == kCR) {
      std::size_t next = buffer_.nextLineStart(p);
      p = next == TextBuffer::kNoPosition ? length : next;
      break;
    }
    ++p;
  }
  cursor_ = p;
  followCursor();
}

void EditorState::lineStart() {
  cursor_ = buffer_.lineStart(cursor_);
  firstColumn_ = 1;
  followCursor();
}

void EditorState::lineEnd() {
  cursor_ = buffer_.lineEnd(cursor_);
  followCursor();
}

void EditorState::pageUp() {
  const int step = textRows_ - 1;
  if (lineNumber() > textRows_) {
    moveLines(-step);
    topLine_ = std::max(1, topLine_ - step);
  } else {
    cursor_ = 0;
    firstColumn_ = 1;
  }
  followCursor();
}

void EditorState::pageDown() {
  const int step = textRows_ - 1;
  const int before = lineNumber();
  moveLines(step);
  // The view moves by the lines actually passed, fewer than a page near the end, so the cursor
  // keeps its row.
  topLine_ += lineNumber() - before;
  followCursor();
}

void EditorState::textStart() {
  cursor_ = 0;
  firstColumn_ = 1;
  followCursor();
}

void EditorState::textEnd() {
  cursor_ = buffer_.length();
  followCursor();
}

void EditorState::erase(std::size_t at, std::size_t n) {
  // Deleting nothing leaves the modified flag alone. The cursor is not moved here; callers set it
  // themselves.
  if (n == 0) return;
  buffer_.erase(at, n);
  modified_ = true;
}

void EditorState::deleteLeft() {
  if (cursor_ == 0) return;
  std::size_t start = buffer_.lineStart(cursor_);
  // At the start of a line the whole line end before it is removed, which joins the two lines.
  std::size_t from =
      cursor_ > start ? cursor_ - 1 : buffer_.lineEnd(buffer_.previousLineStart(cursor_));
  erase(from, cursor_ - from);
  cursor_ = from;
  followCursor();
}

void EditorState::deleteAtCursor() {
  // Nothing happens at a line end, so this command does not join lines.
  if (cursor_ >= buffer_.length() || buffer_[cursor_] == kCR) return;
  erase(cursor_, 1);
  followCursor();
}

void EditorState::deleteWordRight() {
  const std::size_t end = buffer_.lineEnd(cursor_);
  std::size_t p = cursor_;
  while (p < end && IsBlank(buffer_[p])) ++p;
  // Blanks before the word are kept and the cursor passes them: from the start of "  one two" the
  // result is "  two". The search ends at the line's end.
  cursor_ = p;
  std::size_t q = p;
  while (q < end && !IsBlank(buffer_[q])) ++q;
  if (q < end) ++q;  // the blank that ends the word goes with it
  erase(p, q - p);
  followCursor();
}

void EditorState::deleteLine() {
  std::size_t start = buffer_.lineStart(cursor_);
  std::size_t next = buffer_.nextLineStart(cursor_);
  // The last line has no line end to take along, so only its text goes and an empty line remains.
  erase(start, (next == TextBuffer::kNoPosition ? buffer_.length() : next) - start);
  cursor_ = start;
  firstColumn_ = 1;
  followCursor();
}

void EditorState::deleteToLineEnd() {
  erase(cursor_, buffer_.lineEnd(cursor_) - cursor_);
  followCursor();
}

void EditorState::deleteToLineStart() {
  std::size_t start = buffer_.lineStart(cursor_);
  erase(start, cursor_ - start);
  cursor_ = start;
  firstColumn_ = 1;
  followCursor();
}

bool EditorState::reformatParagraph() {
  // The copy shows whether reformatting changed anything; a paragraph already in shape does not
  // mark the text modified.
  std::string before = buffer_.text();
  std::size_t end = ReformatParagraph(buffer_, cursor_, rightMargin_);
  if (end == TextBuffer::kNoPosition) return false;
  if (buffer_.text() != before) modified_ = true;
  cursor_ = end;
  firstColumn_ = 1;
  followCursor();
  return true;
}

void EditorState::followCursor() {
  const int line = lineNumber();
  if (line < topLine_) topLine_ = line;
  if (line >= topLine_ + textRows_) topLine_ = line - textRows_ + 1;
  const int column = textColumn();
  if (column < firstColumn_) firstColumn_ = column;
  if (column - firstColumn_ + 1 > rightMargin_ + 1) firstColumn_ = column - rightMargin_;
}

}  // namespace editor
