// The line editor: one line of text edited in a field of the screen, with a
// prompt before it. Also the bounded number entry and the yes/no question
// built on it.
//
//   LineEditor editor(screen);
//   editor.input.keyReader = ...;           // optional, see input_hooks.h
//   LineEditSpec spec{.row = 13, .col = 5, .prompt = "Name ", .width = 30,
//                     .promptAttr = 0x0E, .fieldAttr = 0x70};
//   std::string name = "old";
//   LineEditResult r = editor.edit(spec, name);   // r.key: Return, Esc or an exit key
//
// Keys: printable characters (codes 32-255 typed as characters) are typed at
// the cursor, in insert or overwrite mode; Left, Right, Home, End; Ctrl-Left and
// Ctrl-Right move by words; Backspace deletes before the cursor, Del at it; Ins
// toggles insert and overwrite (insert shows the normal cursor, overwrite the
// block); RETURN accepts; ESC gives the old text back; F1 (unless an exit key)
// is passed over, the program's key reader having opened help on it. A click in the field
// (with the mouse enabled) moves the cursor there. Other keys are ignored.
// The cursor shape and position are restored when the edit ends.
#pragma once

#include <string>
#include <vector>

#include "terminal/input_hooks.h"
#include "terminal/screen.h"

namespace platform {

struct LineEditSpec {
  int row = 1, col = 1;  // where the prompt starts (1-based screen position)
  std::string prompt;  // written in promptAttr; the field follows it
  int width = 10;  // cells of the field on the screen
  Attr promptAttr = 0x07;
  Attr fieldAttr = 0x70;
  int maxLength = 0;  // most characters the text may hold; 0: width.
                      // A longer text than the field scrolls inside it.
  bool forceUpper = false;  // typed letters become capitals (code page 437)
  bool baseCapitals = false;  // with forceUpper: a letter with no capital in the code
                              // page becomes its base letter's (u acute -> U, sharp s -> SS)
  bool cursorAtEnd = true;  // start with the cursor after the text, else at its start
  bool trimTrailing = true;  // trailing blanks are removed from an accepted text
  bool insertMode = true;  // the mode the edit starts in
  bool clearOnFirstChar = false;  // a character typed first replaces the whole text
  std::vector<KeyWord> exitKeys;  // further keys that end the edit (e.g. Alt-E)
};

struct LineEditResult {
  KeyWord key = key::Return;  // key::Return, key::Esc, or the exit key pressed
  bool escaped() const { return key == key::Esc; }
  bool accepted() const { return key == key::Return; }
};

// The answer of a yes/no question.
struct YesNoResult {
  bool yes = false;
  bool escaped = false;  // ESC was pressed; yes then holds the default
};

// The outcome of a number entry.
struct NumberResult {
  KeyWord key = key::Return;  // key::Return when value is a new valid number
  bool accepted() const { return key == key::Return; }
};

inline constexpr const char* kInvalidNumberText = "Invalid number. Press any key...";

class LineEditor {
 public:
  explicit LineEditor(Screen& screen) : screen_(screen) {}

  InputHooks input;

  // Edits text in the field. RETURN: text becomes the edited text (trimmed of
  // trailing blanks when spec.trimTrailing). ESC: text keeps its old value and
  // the field shows it again. An exit key: text becomes the edited text,
  // untrimmed. Texts longer than the maximum length are cut to it first.
  LineEditResult edit(const LineEditSpec& spec, std::string& text);

  // Reads a whole number from min to max, starting from value. An entry that
  // is not a number in range shows kInvalidNumberText on the edit row, waits
  // for a key and is edited again. value changes only on RETURN with a valid
  // number. Leading and trailing blanks are allowed; a "+" or "-" sign too.
  NumberResult readInteger(const LineEditSpec& spec, long& value, long min, long max);

  // Writes the prompt at row, col and a one-character field after it showing
  // the default ("Y" or "N"), then waits: Y or y answers yes, N or n no, RETURN
  // the default, ESC is reported. The field shows the answer afterwards.
  YesNoResult askYesNo(int row, int col, const std::string& prompt, Attr promptAttr, Attr fieldAttr,
                       bool defaultYes);

 private:
  Screen& screen_;
};

// Parses a whole number the way the number entry does; false when it is not one.
bool parseInteger(const std::string& text, long& value);

}  // namespace platform
