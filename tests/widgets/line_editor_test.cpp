/*
 * Drives the line editor through scripted keys on a headless screen and checks the edited text,
 * the key that ended the edit and the cells shown. The caller's string goes in as the start text
 * and is changed in place; Return accepts it and Esc puts the old text back. Number entry and the
 * yes/no question are tested as variants of the same field. Keys are queued before the editor is
 * called, and a script-end callback inspects the screen while the editor still waits.
 */
#include "widgets/line_editor.h"

#include <gtest/gtest.h>

#include "support/headless_screen.h"

using namespace platform;
using testsupport::HeadlessScreen;

namespace {

// The prompt takes six columns, 5 to 10, so the field covers columns 11 to 22. The screen
// positions in the tests below follow from this.
LineEditSpec FieldSpec() {
  LineEditSpec spec;
  spec.row = 10;
  spec.col = 5;
  spec.prompt = "Name: ";
  spec.width = 12;
  spec.promptAttr = 0x1E;
  spec.fieldAttr = 0x70;
  return spec;
}

// The cursor starts behind the last character of the start text, which is why the cases that edit
// at the front begin with Home.
struct EditCase {
  const char* name;
  std::string start;
  std::vector<KeyWord> keys;  // RETURN is added
  std::string result;
};

// The length case works without a maxLength: twelve letters already fill the field's width of 12,
// so the "m" is refused. The blanks typed in the trimming case vanish because Return ends the
// edit.
TEST(LineEditor, EditingKeys) {
  const EditCase cases[] = {
      {"typing appends at the end", "ab", {charKey('c')}, "abc"},
      {"left and insert", "ac", {key::Left, charKey('b')}, "abc"},
      {"home", "bc", {key::Home, charKey('a')}, "abc"},
      {"end after home", "ab", {key::Home, key::End, charKey('c')}, "abc"},
      {"backspace", "abx", {key::Backspace, charKey('c')}, "abc"},
      {"backspace at the start does nothing", "ab", {key::Home, key::Backspace}, "ab"},
      {"del at the cursor", "xabc", {key::Home, key::Del}, "abc"},
      {"ins toggles overwrite", "abX", {key::Left, key::Ins, charKey('c')}, "abc"},
      {"overwrite past the end appends", "ab", {key::Ins, charKey('c')}, "abc"},
      {"ctrl-left goes to the word start", "one two", {key::CtrlLeft, charKey('X')}, "one Xtwo"},
      {"ctrl-left twice", "one two", {key::CtrlLeft, key::CtrlLeft, charKey('X')}, "Xone two"},
      {"ctrl-right to the next word",
       "one two",
       {key::Home, key::CtrlRight, charKey('X')},
       "one Xtwo"},
      {"ctrl-right at the last word goes to the end",
       "one two",
       {key::Home, key::CtrlRight, key::CtrlRight, charKey('!')},
       "one two!"},
      {"trailing blanks trimmed", "ab", {charKey(' '), charKey(' ')}, "ab"},
      {"the maximum length holds", "abcdefghijkl", {charKey('m')}, "abcdefghijkl"},
      {"unknown keys ignored", "ab", {key::F5, key::Up, 0x0109}, "ab"},
      {"accented characters typed", "", {0x0082}, "\x82"},
  };
  for (const EditCase& c : cases) {
    // A new screen and editor for each case keep insert mode and leftover keys from reaching the
    // next one.
    HeadlessScreen s;
    LineEditor editor(s.screen);
    std::string text = c.start;
    for (KeyWord k : c.keys) s.backend.pushKey(k);
    s.backend.pushKey(key::Return);
    LineEditResult r = editor.edit(FieldSpec(), text);
    EXPECT_TRUE(r.accepted()) << c.name;
    EXPECT_EQ(text, c.result) << c.name;
  }
}

TEST(LineEditor, ShowsPromptAndFieldAndPlacesTheCursor) {
  HeadlessScreen s;
  LineEditor editor(s.screen);
  std::string text = "abc";
  LineEditSpec spec = FieldSpec();
  // Without this the cursor would start behind "abc", at column 14; here it starts at column 11
  // and Right moves it to 12.
  spec.cursorAtEnd = false;
  s.backend.pushKey(key::Right);
  s.backend.onScriptEnd([&] {
    EXPECT_EQ(s.backend.rowText(10, 5, 22), "Name: abc         ");
    EXPECT_EQ(s.backend.attrAt(10, 5), 0x1E);
    EXPECT_EQ(s.backend.attrAt(10, 11), 0x70);
    EXPECT_EQ(s.backend.attrAt(10, 22), 0x70);
    EXPECT_EQ(s.backend.attrAt(10, 23), 0x07) << "the field is width cells";
    EXPECT_EQ(s.backend.shownCursor().row, 10);
    EXPECT_EQ(s.backend.shownCursor().col, 12) << "started at the field's start, then Right";
    EXPECT_EQ(s.backend.shownCursor().shape, CursorShape::Normal);
    return InputEvent::ofKey(key::Return);
  });
  // Hidden beforehand, so that the Normal shape seen during the edit and the Hidden one after it
  // prove both the change and the return.
  s.screen.setCursorShape(CursorShape::Hidden);
  editor.edit(spec, text);
  EXPECT_EQ(s.screen.cursorShape(), CursorShape::Hidden) << "the cursor is given back";
}

TEST(LineEditor, EscRestoresTheOldText) {
  HeadlessScreen s;
  LineEditor editor(s.screen);
  std::string text = "old";
  // The text has become "olX" when Esc arrives, so there is something to undo.
  s.backend.pushKeys({key::Backspace, charKey('X'), key::Esc});
  LineEditResult r = editor.edit(FieldSpec(), text);
  EXPECT_TRUE(r.escaped());
  EXPECT_EQ(text, "old");
  EXPECT_EQ(s.row(10, 11, 16), "old   ") << "the field shows the old text again";
}

TEST(LineEditor, ForcedUpperCaseAndExitKeys) {
  HeadlessScreen s;
  LineEditor editor(s.screen);
  LineEditSpec spec = FieldSpec();
  spec.forceUpper = true;
  spec.exitKeys = {key::AltE};
  std::string text;
  // Upper-casing also covers the accented character: 0x84 becomes 0x8E.
  s.backend.pushText("smith \x84");
  s.backend.pushKey(key::Return);
  editor.edit(spec, text);
  EXPECT_EQ(text, "SMITH \x8E");
  // The blank at the end tells the two ways out apart: Return would trim it, an exit key does not.
  s.backend.pushText("x ");
  s.backend.pushKey(key::AltE);
  LineEditResult r = editor.edit(spec, text);
  EXPECT_EQ(r.key, key::AltE);
  EXPECT_EQ(text, "SMITH \x8EX ") << "an exit key keeps the edited text untrimmed";
}

// Eight letters go into five cells. The cursor stands behind the "h" and needs a cell of its own,
// so the text scrolls by four: "efgh" and a blank, with the cursor at column 11 + 8 - 4 = 15.
TEST(LineEditor, LongTextsScrollInsideTheField) {
  HeadlessScreen s;
  LineEditor editor(s.screen);
  LineEditSpec spec = FieldSpec();
  spec.width = 5;
  spec.maxLength = 20;
  std::string text;
  s.backend.pushText("abcdefgh");
  s.backend.onScriptEnd([&] {
    EXPECT_EQ(s.backend.rowText(10, 11, 15), "efgh ");
    EXPECT_EQ(s.backend.shownCursor().col, 15);
    return InputEvent::ofKey(key::Return);
  });
  editor.edit(spec, text);
  EXPECT_EQ(text, "abcdefgh");
}

TEST(LineEditor, ClearOnFirstCharacter) {
  HeadlessScreen s;
  LineEditor editor(s.screen);
  LineEditSpec spec = FieldSpec();
  spec.clearOnFirstChar = true;
  std::string text = "12";
  // The "\r" acts as Return and ends the edit.
  s.backend.pushText("7\r");
  editor.edit(spec, text);
  EXPECT_EQ(text, "7");
  text = "12";
  // End moves nothing here, as the cursor is already at the end, but it counts as the first key,
  // so the "7" is appended.
  s.backend.pushKeys({key::End, charKey('7'), key::Return});
  editor.edit(spec, text);
  EXPECT_EQ(text, "127") << "only a character typed first clears";
}

// A refused number leads back to the same field with the refused text still in it, until a valid
// number or Esc ends the entry. The value changes only on success.
TEST(LineEditor, IntegerEntryReEditsAfterAnInvalidNumber) {
  HeadlessScreen s;
  LineEditor editor(s.screen);
  LineEditSpec spec = FieldSpec();
  spec.prompt = "Lesson (1 to 9) ";
  spec.width = 5;
  long value = 3;
  int messages = 0;
  // "30" is out of range, "x" is no number; each shows the message and waits.
  s.backend.pushKeys({charKey('0'), key::Return});
  // Answers the message and does not reach the field. The field still holds "30", hence the two
  // Dels that follow.
  s.backend.pushKey(key::Space);
  s.backend.pushKeys({key::Home, key::Del, key::Del, charKey('x'), key::Return});
  s.backend.pushKey(key::Space);
  s.backend.pushKeys({key::Backspace, charKey('7'), key::Return});
  auto watch = [&] {
    // The last argument is a length, 32 characters for the message, whereas s.row takes the last
    // column.
    if (s.screen.readText(10, 5, 32) == "Invalid number. Press any key...") ++messages;
  };
  // The reader looks at the screen before it fetches a key. One key answers each message, so each
  // is counted once.
  editor.input.keyReader = [&] {
    watch();
    return s.screen.readKey();
  };
  NumberResult r = editor.readInteger(spec, value, 1, 9);
  EXPECT_TRUE(r.accepted());
  EXPECT_EQ(value, 7);
  EXPECT_EQ(messages, 2);
  // The field ends at column 25. Column 26 lies outside it but under the message, so the message
  // must be erased beyond the field too.
  EXPECT_EQ(s.row(10, 5, 26), "Lesson (1 to 9) 7     ") << "the message is gone again";
}

TEST(LineEditor, IntegerEntryEscapeKeepsTheValue) {
  HeadlessScreen s;
  LineEditor editor(s.screen);
  long value = 3;
  // The field reads "35", a valid number for this range, so it is Esc alone that keeps the 3.
  s.backend.pushKeys({charKey('5'), key::Esc});
  NumberResult r = editor.readInteger(FieldSpec(), value, 1, 99);
  EXPECT_EQ(r.key, key::Esc);
  EXPECT_EQ(value, 3);
}

// Blanks around the number and a sign before it are accepted, a blank inside is not. A number too
// large for a long is refused, not cut to the largest value.
TEST(LineEditor, ParsesWholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    long value;
  } cases[] = {{"12", true, 12},  {"  7 ", true, 7},
               {"-4", true, -4},  {"+5", true, 5},
               {"", false, 0},    {"  ", false, 0},
               {"1 2", false, 0}, {"abc", false, 0},
               {"-", false, 0},   {"99999999999999999999", false, 0}};
  for (const Case& c : cases) {
    long value = 0;
    EXPECT_EQ(parseInteger(c.text, value), c.ok) << c.text;
    // In rows that fail, the value column is only a filler and is not compared.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Letters count in either case, and Return takes the default. Esc also reports the default as the
// answer, so a caller has to look at escaped before trusting yes.
TEST(LineEditor, YesNoQuestion) {
  struct Case {
    KeyWord key;
    bool defaultYes;
    bool yes, escaped;
    const char* shown;
  } cases[] = {
      {charKey('y'), false, true, false, "Y"}, {charKey('N'), true, false, false, "N"},
      {key::Return, true, true, false, "Y"},   {key::Return, false, false, false, "N"},
      {key::Esc, true, true, true, "Y"},
  };
  for (const Case& c : cases) {
    HeadlessScreen s;
    LineEditor editor(s.screen);
    s.backend.pushKeys({charKey('q'), c.key});  // q is no answer
    YesNoResult r = editor.askYesNo(20, 1, "Print? ", 0x07, 0x70, c.defaultYes);
    EXPECT_EQ(r.yes, c.yes);
    EXPECT_EQ(r.escaped, c.escaped);
    // The question fills columns 1 to 7 and the answer stands in column 8, shown even when Return
    // or Esc chose it.
    EXPECT_EQ(s.row(20, 1, 8), std::string("Print? ") + c.shown);
  }
}

TEST(LineEditor, F1IsPassedOverAndClicksMoveInTheField) {
  HeadlessScreen s;
  s.backend.setMousePresent(true);
  s.screen.setMouseEnabled(true);
  LineEditor editor(s.screen);
  std::string text = "abcdef";
  s.backend.pushKey(key::F1);
  // The field starts at column 11, so column 13 is offset 2, and the X goes in before the "c".
  s.backend.pushClick(10, 13);  // on "c"
  s.backend.pushKeys({charKey('X'), key::F1, key::Return});
  editor.edit(FieldSpec(), text);
  EXPECT_EQ(text, "abXcdef");
}

// The program's key reader takes F1 (opening help) before the editor sees it.
TEST(LineEditor, AnInstalledReaderDecidesWhatTheEditorSees) {
  HeadlessScreen s;
  LineEditor editor(s.screen);
  int helpRequests = 0;
  // Loops until it has a key other than F1, because whatever it returns goes to the editor. The
  // editor gets just the "c" and Return.
  editor.input.keyReader = [&] {
    for (;;) {
      KeyWord k = s.screen.readKey();
      if (k != key::F1) return k;
      ++helpRequests;
    }
  };
  std::string text = "ab";
  s.backend.pushKeys({key::F1, charKey('c'), key::F1, key::Return});
  editor.edit(FieldSpec(), text);
  EXPECT_EQ(helpRequests, 2);
  EXPECT_EQ(text, "abc");
}

}  // namespace
