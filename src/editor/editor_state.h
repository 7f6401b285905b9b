// The editing state over a TextBuffer and the commands that change it: the
// cursor and the view (first row's line, first shown column), insert and
// wrap modes, the live speed count and the Modified flag. No screen here;
// the editor's window draws what this holds (editor_screen.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

inline constexpr int kLeftMargin = 1;
inline constexpr int kWidestRightMargin = 76;
inline constexpr int kSecondsPerDay = 86400;

class EditorState {
 public:
  // `textRows` is the number of rows of the window that show text.
  EditorState(TextBuffer& buffer, int textRows, int rightMargin = kWidestRightMargin);

  TextBuffer& buffer() { return buffer_; }
  const TextBuffer& buffer() const { return buffer_; }

  // --- Where things stand.
  std::size_t cursor() const { return cursor_; }
  int lineNumber() const { return buffer_.lineNumberAt(cursor_); }
  int lineTotal() const { return buffer_.lineCount(); }
  // 1-based column of the cursor in its line, and in the window.
  int textColumn() const { return int(cursor_ - buffer_.lineStart(cursor_)) + 1; }
  int windowColumn() const { return textColumn() - firstColumn_ + 1; }
  int row() const { return lineNumber() - topLine_ + 1; }
  int firstColumn() const { return firstColumn_; }
  int topLine() const { return topLine_; }
  int textRows() const { return textRows_; }
  int rightMargin() const { return rightMargin_; }
  bool insertMode() const { return insertMode_; }
  bool wrapMode() const { return wrapMode_; }
  bool modified() const { return modified_; }
  std::int32_t typedCount() const { return typedCount_; }
  int wpm() const { return wpm_; }

  void setRightMargin(int margin);
  void setModified(bool on) { modified_ = on; }
  // After the text was replaced as a whole: cursor and view at the start.
  void textReplaced();

  // --- The speed count. Every key read while nothing has been typed yet
  // starts the clock again, so it starts at the first character typed.
  void keyRead(int secondOfDay);
  void restartSpeedCount();

  // --- Typing. False when the buffer is full (the key is ignored).
  bool typeCharacter(char c, int secondOfDay);
  bool newLine();

  // --- Moves.
  // To an offset of the text (clamped to it; off a line end's LF).
  void moveCursorTo(std::size_t offset);
  // To a place in the window (1-based row and column of the text rows): the
  // line shown there (the last line below the text) at that column, or its end.
  void moveToWindowPlace(int row, int column);
  void characterLeft();
  void characterRight();
  void lineUp();
  void lineDown();
  void wordLeft();
  void wordRight();
  void lineStart();
  void lineEnd();
  void pageUp();
  void pageDown();
  void textStart();
  void textEnd();

  // --- Deletions.
  void deleteLeft();
  void deleteAtCursor();
  void deleteWordRight();
  void deleteLine();
  void deleteToLineEnd();
  void deleteToLineStart();

  void switchInsertMode() { insertMode_ = !insertMode_; }
  void switchWrapMode() { wrapMode_ = !wrapMode_; }
  // False when the reformatted paragraph would not fit (nothing changed).
  bool reformatParagraph();

 private:
  void countTypedCharacter(int secondOfDay);
  // Moves to the same text column of the line starting at `start`, or its end.
  void toColumnOfLine(std::size_t start, int column);
  void moveLines(int count);
  void erase(std::size_t at, std::size_t n);
  // Keeps the cursor inside the view: rows by the first line shown, columns
  // so that the cursor's window column never passes the margin's next column.
  void followCursor();

  TextBuffer& buffer_;
  int textRows_;
  int rightMargin_;
  std::size_t cursor_ = 0;
  int firstColumn_ = 1;
  int topLine_ = 1;
  bool insertMode_ = true;
  bool wrapMode_ = true;
  bool modified_ = false;
  std::int32_t typedCount_ = 0;
  int startSecond_ = 0;
  int wpm_ = 0;
};

}  // namespace editor
