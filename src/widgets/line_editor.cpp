/*
 * Runs a one-line edit as a loop of draw, read, apply. LineEditor::edit gives a FieldEdit its own
 * copy of the text, so the caller's string changes only when the loop ends with RETURN or an exit
 * key. FieldEdit keeps the cursor as an index into the text and a scroll offset beside it, and
 * draw() turns the two into a screen column. The number entry repeats that edit until parseInteger
 * and the range accept the text, while the yes/no question runs a smaller loop of its own.
 */
#include "widgets/line_editor.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "dos/letter_case.h"

namespace platform {

namespace {

bool isExitKey(const std::vector<KeyWord>& keys, KeyWord k) {
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// RETURN and ESC by their characters, so the keypad's Enter counts as RETURN.
KeyWord normalised(KeyWord k) {
  if (keyChar(k) == '\r') return key::Return;
  if (keyChar(k) == 0x1B) return key::Esc;
  return k;
}

bool isBlank(char c) { return c == ' '; }

// Skips blanks before the cursor, then the word before them. In "one two", position 7 goes to 4,
// and 4 goes to 0.
int wordLeft(const std::string& text, int pos) {
  while (pos > 0 && isBlank(text[pos - 1])) --pos;
  while (pos > 0 && !isBlank(text[pos - 1])) --pos;
  return pos;
}

// Lands on the start of the next word, or on the text's end when there is none: in "one two", 0
// goes to 4 and 4 goes to 7.
int wordRight(const std::string& text, int pos) {
  int n = int(text.size());
  while (pos < n && !isBlank(text[pos])) ++pos;
  while (pos < n && isBlank(text[pos])) ++pos;
  return pos;
}

void trimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Writes text at row, col cut at the screen's right edge.
void writeClipped(Screen& screen, int row, int col, const std::string& text, Attr attr) {
  // A column off the screen writes nothing, which also keeps room at 1 or more before it becomes
  // an unsigned length.
  if (col > kScreenCols || col < 1) return;
  int room = kScreenCols - col + 1;
  screen.writeString(row, col, std::string_view(text).substr(0, std::size_t(room)), attr);
}

// The state of one edit: the text, the cursor in it and the visible part.
class FieldEdit {
 public:
  // The text is taken by value and edited apart from the caller's. The spec is kept by reference
  // and must outlive this object.
  FieldEdit(Screen& screen, const LineEditSpec& spec, std::string text)
      : screen_(screen), spec_(spec), text_(std::move(text)), insert_(spec.insertMode) {
    // A field running past the right edge is narrowed to the columns left after the prompt, but
    // never below one cell.
    width_ = std::clamp(spec.width, 1, std::max(1, kScreenCols - fieldCol() + 1));
    // The default limit comes from the requested width, not the narrowed one, so a field cut by
    // the screen edge holds as much text and scrolls.
    maxLength_ = spec.maxLength > 0 ? spec.maxLength : spec.width;
    if (int(text_.size()) > maxLength_) text_.resize(std::size_t(maxLength_));
    pos_ = spec.cursorAtEnd ? int(text_.size()) : 0;
  }

  int fieldCol() const { return spec_.col + int(spec_.prompt.size()); }
  const std::string& text() const { return text_; }
  bool insertMode() const { return insert_; }

  void draw() {
    writeClipped(screen_, spec_.row, spec_.col, spec_.prompt, spec_.promptAttr);
    // Must come before offset_ is used below, since the last key may have moved the cursor out of
    // the visible part.
    keepCursorVisible();
    std::string shown = text_.substr(std::min(std::size_t(offset_), text_.size()));
    shown.resize(std::size_t(width_), ' ');
    writeClipped(screen_, spec_.row, fieldCol(), shown, spec_.fieldAttr);
    // After the last character of a full field the cursor has no cell of its own. With width and
    // maximum 10, position 10 and offset 0, it stands on cell 9, the last one.
    int col = fieldCol() + std::min(pos_ - offset_, width_ - 1);
    screen_.setCursorPosition(spec_.row, std::min(col, kScreenCols));
    screen_.setCursorShape(insert_ ? CursorShape::Normal : CursorShape::Block);
  }

  // Applies an editing key; false when the key is not an editing key.
  bool apply(KeyWord k) {
    // Whatever key arrives first uses up the flag, so pressing Left before typing keeps the old
    // text even with clearOnFirstChar.
    bool first = firstKey_;
    firstKey_ = false;
    switch (k) {
      case key::Left: pos_ = std::max(0, pos_ - 1); return true;
      case key::Right: pos_ = std::min(int(text_.size()), pos_ + 1); return true;
      case key::Home: pos_ = 0; return true;
      case key::End: pos_ = int(text_.size()); return true;
      case key::CtrlLeft: pos_ = wordLeft(text_, pos_); return true;
      case key::CtrlRight: pos_ = wordRight(text_, pos_); return true;
      case key::Ins: insert_ = !insert_; return true;
      case key::Del:
        if (pos_ < int(text_.size())) text_.erase(std::size_t(pos_), 1);
        return true;
      default: break;
    }
    std::uint8_t ch = keyChar(k);
    if (ch == '\b') {
      if (pos_ > 0) text_.erase(std::size_t(--pos_), 1);
      return true;
    }
    if (ch < 32 || ch == 0x7F) return false;
    if (first && spec_.clearOnFirstChar) {
      text_.clear();
      pos_ = 0;
    }
    if (spec_.forceUpper && spec_.baseCapitals) {
      // One key may give several capitals. Each goes through type(), so the length limit holds for
      // each of them.
      for (char c : capitalLetters(ch)) type(std::uint8_t(c));
    } else {
      type(spec_.forceUpper ? upperCase(ch) : ch);
    }
    return true;
  }

  // Places the cursor at a clicked column of the field.
  void clickAt(int col) { pos_ = std::clamp(offset_ + col - fieldCol(), 0, int(text_.size())); }

 private:
  // Overwriting inside the text works even when it is full, because the length stays the same.
  // Inserting, or typing at the end in either mode, adds a character and is dropped at maxLength_.
  void type(std::uint8_t ch) {
    if (insert_ || pos_ >= int(text_.size())) {
      if (int(text_.size()) >= maxLength_) return;
      text_.insert(text_.begin() + pos_, char(ch));
    } else {
      text_[std::size_t(pos_)] = char(ch);
    }
    pos_ = std::min(pos_ + 1, maxLength_);
  }

  // Scrolls just far enough to show the cursor. With width 10, maximum 30 and offset 0, position
  // 15 gives offset 6, which puts the cursor on the field's last cell.
  void keepCursorVisible() {
    if (pos_ < offset_) offset_ = pos_;
    if (pos_ - offset_ >= width_) offset_ = pos_ - width_ + 1;
    // A full field shows its start rather than a blank after its last character.
    offset_ = std::clamp(offset_, 0, std::max(0, maxLength_ - width_));
  }

  Screen& screen_;
  const LineEditSpec& spec_;
  std::string text_;
  int width_ = 1, maxLength_ = 1;
  int pos_ = 0, offset_ = 0;
  bool insert_ = true;
  bool firstKey_ = true;
};

}  // namespace

LineEditResult LineEditor::edit(const LineEditSpec& spec, std::string& text) {
  screen_.saveCursor();
  FieldEdit field(screen_, spec, text);
  LineEditResult result;
  for (;;) {
    field.draw();
    InputEvent e = input.next(screen_);
    if (e.kind == InputEvent::Kind::Mouse) {
      if (e.mouse.row == spec.row && e.mouse.col >= field.fieldCol() &&
          e.mouse.col < field.fieldCol() + spec.width)
        field.clickAt(e.mouse.col);
      continue;
    }
    // Exit keys are compared as read, before RETURN, ESC and F1 get their usual meaning, so a
    // caller can list one of those as an exit key.
    if (isExitKey(spec.exitKeys, e.key)) {
      result.key = e.key;
      text = field.text();
      break;
    }
    KeyWord k = normalised(e.key);
    if (k == key::Return) {
      result.key = key::Return;
      text = field.text();
      if (spec.trimTrailing) trimTrailingBlanks(text);
      break;
    }
    if (k == key::Esc) {
      result.key = key::Esc;
      break;
    }
    if (k == key::F1) continue;  // the program's key reader opens help on it
    field.apply(k);
  }
  // Show what the caller now holds, so ESC puts the old text back on screen.
  FieldEdit settled(screen_, spec, text);
  // Drawing moves and reshapes the cursor, so the saved one is restored after it.
  settled.draw();
  screen_.restoreCursor();
  return result;
}

// Strips outer blanks, then wants an optional sign and at least one digit: "  -12 " gives -12,
// while "-", "1 2" and blanks alone fail. On failure value is left as it was.
bool parseInteger(const std::string& text, long& value) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  std::size_t end = text.find_last_not_of(' ');
  std::string digits = text.substr(start, end - start + 1);
  std::size_t i = (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
  if (i == digits.size()) return false;
  for (std::size_t j = i; j < digits.size(); ++j)
    if (digits[j] < '0' || digits[j] > '9') return false;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  char* stop = nullptr;
  long parsed = std::strtol(digits.c_str(), &stop, 10);
  if (errno == ERANGE || *stop != '\0') return false;
  value = parsed;
  return true;
}

NumberResult LineEditor::readInteger(const LineEditSpec& spec, long& value, long min, long max) {
  // Lives outside the loop, so a rejected entry comes back for correction instead of the starting
  // value.
  std::string text = std::to_string(value);
  for (;;) {
    LineEditResult r = edit(spec, text);
    if (!r.accepted()) return NumberResult{r.key};
    long parsed = 0;
    if (parseInteger(text, parsed) && parsed >= min && parsed <= max) {
      value = parsed;
      return NumberResult{key::Return};
    }
    // The message covers the prompt and field completely: its length is the longer of the two,
    // padded with blanks and cut at the right edge.
    int length =
        std::max(int(spec.prompt.size()) + spec.width, int(std::string(kInvalidNumberText).size()));
    length = std::min(length, kScreenCols - spec.col + 1);
    SavedRect under = screen_.saveRect(Rect{spec.col, spec.row, spec.col + length - 1, spec.row});
    std::string message = kInvalidNumberText;
    message.resize(std::size_t(length), ' ');
    writeClipped(screen_, spec.row, spec.col, message, spec.promptAttr);
    // Clicks do not dismiss the message. The key that does is used up here and is not typed into
    // the field.
    for (;;) {
      InputEvent e = input.next(screen_);
      if (e.kind == InputEvent::Kind::Key) break;
    }
    screen_.restoreRect(under);
  }
}

YesNoResult LineEditor::askYesNo(int row, int col, const std::string& prompt, Attr promptAttr,
                                 Attr fieldAttr, bool defaultYes) {
  screen_.saveCursor();
  int fieldCol = col + int(prompt.size());
  writeClipped(screen_, row, col, prompt, promptAttr);
  auto show = [&](bool yes) {
    writeClipped(screen_, row, fieldCol, yes ? "Y" : "N", fieldAttr);
    screen_.setCursorPosition(row, std::min(fieldCol, kScreenCols));
  };
  show(defaultYes);
  // Starts with the default, so RETURN and ESC can leave the loop without setting yes.
  YesNoResult result{defaultYes, false};
  for (;;) {
    InputEvent e = input.next(screen_);
    if (e.kind != InputEvent::Kind::Key) continue;
    KeyWord k = normalised(e.key);
    std::uint8_t ch = upperCase(keyChar(k));
    if (ch == 'Y' || ch == 'N') {
      result.yes = ch == 'Y';
      break;
    }
    if (k == key::Return) break;
    if (k == key::Esc) {
      result.escaped = true;
      break;
    }
  }
  show(result.yes);
  screen_.restoreCursor();
  return result;
}

}  // namespace platform
