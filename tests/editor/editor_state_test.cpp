/*
 * Drives the editing state without a screen: text and cursor are written as lines with a "|" in
 * them, an operation runs, and the result is compared in the same notation. Editing builds the
 * buffer and the state over it, type() feeds characters, and shown() puts the bar back at the
 * cursor. Tables cover word wrap, replace mode, a full buffer, moves and deletions, and separate
 * tests cover paging, the margin limits and the typing speed. A long pseudo-random run then checks
 * the rules that must hold after each step.
 */
#include "editor/editor_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using editor::EditorState;
using editor::TextBuffer;

// Joins with CR LF and puts none after the last line, so {"ab", ""} becomes "ab\r\n", a text whose
// last line is empty. A line end counts as two characters in cursor offsets.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// A buffer and the state over it, with the text and the cursor placed by a
// "|" in the given lines.
struct Editing {
  // The bar's offset is the cursor's offset once the bar is erased: {"ab", "|cd"} joins to a bar
  // at 4, and 'c' then stands at 4. The order is fixed: the text goes into the buffer, the state
  // is told of it, and then the cursor moves within the new text. Without a bar the cursor stays
  // where textReplaced() leaves it.
  explicit Editing(const std::vector<std::string>& lines,
                   std::size_t bufferSize = editor::kStandingBufferSize, int rows = 20)
      : buffer(bufferSize), state(buffer, rows) {
    std::string text = Lines(lines);
    std::size_t bar = text.find('|');
    if (bar != std::string::npos) text.erase(bar, 1);
    buffer.assign(text);
    state.textReplaced();
    if (bar != std::string::npos) state.moveCursorTo(bar);
  }
  void type(std::string_view text, int second = 0) {
    for (char c : text) state.typeCharacter(c, second);
  }
  // The text with "|" at the cursor.
  std::string shown() const {
    std::string text = buffer.text();
    text.insert(state.cursor(), "|");
    return text;
  }
  // Declared before state because members are built in this order and state is constructed over
  // buffer.
  TextBuffer buffer;
  EditorState state;
};

std::string Word(char c, int n) { return std::string(std::size_t(n), c); }

TEST(EditorTyping, WrapAtTheRightMargin) {
  // With the margin at 76, typing " cc" here puts the blank in column 76 and the first c in 77,
  // which is what moves the word down; the blank that became the break is dropped.
  const std::string line75 = Word('a', 70) + " bbbb";  // 75 characters
  struct Case {
    const char* what;
    std::vector<std::string> before;
    std::string typed;
    std::vector<std::string> after;  // with "|" at the cursor
  } cases[] = {
      {"a word reaching column 77 moves to the next line, cursor behind it",
       {line75 + "|"},
       " cc",
       {line75, "cc|"}},
      {"a character at column 76 stays on the line", {line75 + "|"}, "c", {line75 + "c|"}},
      {"the overflow goes in front of the next line with one blank",
       {line75 + "|", "next line"},
       " cc",
       {line75, "cc| next line"}},
      {"before an empty line a new line is made",
       {line75 + "|", "", "after"},
       " cc",
       {line75, "cc|", "", "after"}},
      {"three blanks after a full stop become two, two between words one",
       {Word('a', 60) + ".   x  y " + Word('b', 7) + "|"},
       "cc",
       {Word('a', 60) + ".  x y " + Word('b', 7) + "cc|"}},
      {"the wrapped part keeps two blanks after a full stop and one between words",
       {Word('a', 60) + ".   x  y " + Word('b', 7) + "|"},
       " dddddddddd",
       {Word('a', 60) + ".  x y " + Word('b', 7), "dddddddddd|"}},
      {"a first word longer than the margin is cut at the margin",
       {Word('w', 76) + "|"},
       "xy",
       {Word('w', 76), "xy|"}},
      {"typed inside a long word at the margin: the cursor stays after the typed character",
       {Word('a', 70) + " bbbbbb|dd"},
       "Z",
       {Word('a', 70), "bbbbbbZ|dd"}},
      {"a blank typed at the margin ends the line and leaves the next one alone",
       {Word('a', 76) + "|", "next"},
       " ",
       {Word('a', 76), "|next"}},
  };
  for (const Case& c : cases) {
    Editing e(c.before);
    e.type(c.typed);
    EXPECT_EQ(e.shown(), Lines(c.after)) << c.what;
    EXPECT_EQ(e.state.firstColumn(), 1) << c.what;
  }
}

TEST(EditorTyping, WithoutWrapTheViewScrollsPastTheMargin) {
  Editing e({Word('a', 76) + "|"});
  e.state.switchWrapMode();
  e.type("bc");
  EXPECT_EQ(e.shown(), Word('a', 76) + "bc|");
  // 76 characters plus two make 78, so the cursor stands in column 79 of the line. The window
  // shows it in column 77, and 79 - 77 + 1 gives the first visible column 3.
  EXPECT_EQ(e.state.windowColumn(), 77);
  EXPECT_EQ(e.state.firstColumn(), 3) << "one column a character";
}

TEST(EditorTyping, ReplaceModeAndTheFullBuffer) {
  struct Case {
    const char* what;
    std::vector<std::string> before;
    bool insert;
    // A buffer of size n takes n - 1 characters: with 5, "abc" has room for X alone, and Y and Z
    // are dropped. Replacing leaves the length as it is, so "abcd" in the same size can still be
    // overwritten.
    std::size_t bufferSize;
    std::string typed;
    std::vector<std::string> after;
  } cases[] = {
      {"replace overwrites", {"|abc"}, false, 100, "XY", {"XY|c"}},
      {"replace inserts on a line end", {"a|", "b"}, false, 100, "XY", {"aXY|", "b"}},
      {"replace extends the text at its end", {"ab|"}, false, 100, "XY", {"abXY|"}},
      {"a full buffer ignores inserted characters", {"abc|"}, true, 5, "XYZ", {"abcX|"}},
      {"a full buffer still takes replacements", {"|abcd"}, false, 5, "XYZ", {"XYZ|d"}},
  };
  for (const Case& c : cases) {
    Editing e(c.before, c.bufferSize);
    if (!c.insert) e.state.switchInsertMode();
    e.type(c.typed);
    EXPECT_EQ(e.shown(), Lines(c.after)) << c.what;
    EXPECT_LE(e.buffer.length(), e.buffer.capacity()) << c.what;
  }
}

using Command = std::function<void(EditorState&)>;

TEST(EditorCommands, MovesAndDeletions) {
  struct Case {
    const char* what;
    std::vector<std::string> before;
    Command command;
    std::vector<std::string> after;
  } cases[] = {
      {"Del at a line end does not join",
       {"ab|", "cd"},
       &EditorState::deleteAtCursor,
       {"ab|", "cd"}},
      {"Del at the text end does nothing", {"ab|"}, &EditorState::deleteAtCursor, {"ab|"}},
      {"Del removes the character at the cursor", {"a|bc"}, &EditorState::deleteAtCursor, {"a|c"}},
      {"Backspace at a line start joins", {"ab", "|cd"}, &EditorState::deleteLeft, {"ab|cd"}},
      {"Backspace at the text start does nothing", {"|ab"}, &EditorState::deleteLeft, {"|ab"}},
      {"Backspace removes the character before", {"ab|c"}, &EditorState::deleteLeft, {"a|c"}},
      {"Enter takes the blanks before the cursor away",
       {"ab  |cd"},
       &EditorState::newLine,
       {"ab", "|cd"}},
      {"character left at a line start", {"ab", "|cd"}, &EditorState::characterLeft, {"ab|", "cd"}},
      {"character right on a line end", {"ab|", "cd"}, &EditorState::characterRight, {"ab", "|cd"}},
      {"character right stops at the end", {"ab|"}, &EditorState::characterRight, {"ab|"}},
      {"line up to a shorter line's end", {"ab", "cdef|"}, &EditorState::lineUp, {"ab|", "cdef"}},
      {"line down to the same column",
       {"ab|cd", "efgh"},
       &EditorState::lineDown,
       {"abcd", "ef|gh"}},
      {"word left over blanks and line ends",
       {"one two", "  |x"},
       &EditorState::wordLeft,
       {"one |two", "  x"}},
      {"word right over blanks", {"o|ne  two"}, &EditorState::wordRight, {"one  |two"}},
      {"word right to the next line's start",
       {"o|ne", "  two"},
       &EditorState::wordRight,
       {"one", "|  two"}},
      {"start and end of the line", {"ab|cd"}, &EditorState::lineEnd, {"abcd|"}},
      {"^T deletes the word and its blank",
       {"one |two three"},
       &EditorState::deleteWordRight,
       {"one |three"}},
      {"^T moves over blanks first",
       {"one|  two three"},
       &EditorState::deleteWordRight,
       {"one  |three"}},
      {"^T never passes the line end",
       {"one |two", "next"},
       &EditorState::deleteWordRight,
       {"one |", "next"}},
      {"^Y deletes the line and its end",
       {"ab", "c|d", "ef"},
       &EditorState::deleteLine,
       {"ab", "|ef"}},
      {"^Y on the last line empties it", {"ab", "c|d"}, &EditorState::deleteLine, {"ab", "|"}},
      {"delete to the line end", {"ab|cd", "ef"}, &EditorState::deleteToLineEnd, {"ab|", "ef"}},
      {"delete to the line start", {"x", "ab|cd"}, &EditorState::deleteToLineStart, {"x", "|cd"}},
      {"start of the text", {"ab", "c|d"}, &EditorState::textStart, {"|ab", "cd"}},
      {"end of the text", {"a|b", "cd"}, &EditorState::textEnd, {"ab", "cd|"}},
  };
  for (const Case& c : cases) {
    Editing e(c.before);
    c.command(e.state);
    EXPECT_EQ(e.shown(), Lines(c.after)) << c.what;
  }
}

// In replace mode newLine() goes to the start of the next line and leaves the text alone. On the
// last line there is none to go to, so the second call moves to the text's end.
TEST(EditorCommands, EnterInReplaceModeOnlyMoves) {
  Editing e({"ab|cd", "ef"});
  e.state.switchInsertMode();
  e.state.newLine();
  EXPECT_EQ(e.shown(), Lines({"abcd", "|ef"}));
  e.state.newLine();
  EXPECT_EQ(e.shown(), Lines({"abcd", "ef|"}));
  EXPECT_FALSE(e.state.modified());
}

TEST(EditorCommands, ChangesSetModifiedAndMovesDoNot) {
  Editing e({"ab|cd"});
  e.state.characterLeft();
  e.state.lineEnd();
  e.state.deleteAtCursor();  // nothing to delete at the end
  EXPECT_FALSE(e.state.modified());
  e.state.deleteLeft();
  EXPECT_TRUE(e.state.modified());
}

// With 10 rows a page is 9 lines: from 1 to 10, from 10 to 19, and back from 19 to 10.
TEST(EditorCommands, PagesMoveByOneLessThanTheWindowRows) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 50; ++i) lines.push_back("line " + std::to_string(i));
  Editing e(lines, editor::kStandingBufferSize, 10);
  e.state.pageDown();
  EXPECT_EQ(e.state.lineNumber(), 10);
  e.state.pageDown();
  EXPECT_EQ(e.state.lineNumber(), 19);
  EXPECT_EQ(e.state.row(), 10 - (e.state.topLine() - 10));
  e.state.pageUp();
  EXPECT_EQ(e.state.lineNumber(), 10);
  e.state.pageUp();  // line 10 is not above 10 rows: the start of the text
  EXPECT_EQ(e.state.cursor(), 0u);
  e.state.textEnd();
  e.state.pageDown();
  EXPECT_EQ(e.state.lineNumber(), 50) << "stops at the last line";
  EXPECT_GE(e.state.row(), 1);
  EXPECT_LE(e.state.row(), 10);
}

TEST(EditorCommands, RightMarginKeepsToItsLimits) {
  struct Case {
    int asked, kept;
  } cases[] = {{1, 2}, {2, 2}, {40, 40}, {76, 76}, {77, 76}};
  for (const Case& c : cases) {
    TextBuffer buffer;
    EditorState state(buffer, 20);
    // Values outside 2 to 76 are moved to the nearer limit, not refused.
    state.setRightMargin(c.asked);
    EXPECT_EQ(state.rightMargin(), c.kept) << c.asked;
  }
}

TEST(EditorSpeedCount, FiftyCharactersInSixtySecondsIsTenWordsPerMinute) {
  TextBuffer buffer;
  EditorState state(buffer, 20);
  const int start = 9 * 3600;
  std::vector<int> shown;
  for (int i = 1; i <= 50; ++i) {
    // Integer division spreads the characters over the minute: the 2nd falls at 60 / 49 = 1 s and
    // the 50th at 49 * 60 / 49 = 60 s. Five characters count as a word, so 50 in 60 s make 10.
    int second = start + (i - 1) * 60 / 49;  // the first at 0 s, the 50th at 60 s
    state.keyRead(second);
    state.typeCharacter('x', second);
    shown.push_back(state.wpm());
  }
  EXPECT_EQ(shown.back(), 10);
  for (int i = 1; i <= 50; ++i) {
    // The shown speed may change just on a fifth character; in between it repeats the value before
    // it, and before the first fifth it is 0.
    if (i % 5 != 0) {
      EXPECT_EQ(shown[std::size_t(i - 1)], i < 5 ? 0 : shown[std::size_t(i - 2)]) << i;
    }
  }
  EXPECT_EQ(state.typedCount(), 50);
}

TEST(EditorSpeedCount, ClockStartsAtTheFirstCharacterAndRunsAcrossMidnight) {
  TextBuffer buffer;
  EditorState state(buffer, 20);
  state.keyRead(100);  // keys before the first character move the start
  state.keyRead(23 * 3600 + 59 * 60 + 50);
  state.typeCharacter('a', 23 * 3600 + 59 * 60 + 50);
  state.keyRead(5);  // no longer moves it
  for (int i = 0; i < 3; ++i) state.typeCharacter('a', 5);
  // The fifth character is the one that works out the speed. The start is 23:59:50, so the elapsed
  // time is 20 s and 5 * 12 / 20 gives 3; had keyRead(5) moved the start, 5 s would give 12.
  state.typeCharacter('a', 10);  // 00:00:10, 20 seconds after 23:59:50
  EXPECT_EQ(state.wpm(), 5 * 12 / 20);

  state.restartSpeedCount();
  EXPECT_EQ(state.wpm(), 0);
  EXPECT_EQ(state.typedCount(), 0);
  state.keyRead(1000);
  // Five characters are typed so that a new speed falls due with zero seconds elapsed, where
  // dividing by the time has to be avoided.
  for (int i = 0; i < 5; ++i) state.typeCharacter('a', 1000);
  EXPECT_EQ(state.wpm(), 0) << "no time has passed";
}

}  // namespace

namespace {

// Every command, in long random runs over small and large buffers: the text
// stays within the buffer, the cursor on a character of it (never between a
// CR and its LF) and inside the window.
TEST(EditorCommands, AnyRunOfCommandsKeepsTextCursorAndViewSound) {
  // Picks that divide by three type a character, the others choose by remainder from these 23
  // entries. Neither 23 nor the 19 characters below is a multiple of three, so every entry can
  // come up; with 24 commands, every third one would never be picked.
  const std::vector<Command> commands = {
      &EditorState::characterLeft,
      &EditorState::characterRight,
      &EditorState::lineUp,
      &EditorState::lineDown,
      &EditorState::wordLeft,
      &EditorState::wordRight,
      &EditorState::lineStart,
      &EditorState::lineEnd,
      &EditorState::pageUp,
      &EditorState::pageDown,
      &EditorState::textStart,
      &EditorState::textEnd,
      &EditorState::deleteLeft,
      &EditorState::deleteAtCursor,
      &EditorState::deleteWordRight,
      &EditorState::deleteLine,
      &EditorState::deleteToLineEnd,
      &EditorState::deleteToLineStart,
      &EditorState::switchInsertMode,
      &EditorState::switchWrapMode,
      [](EditorState& s) { s.reformatParagraph(); },
      [](EditorState& s) { s.newLine(); },
      [](EditorState& s) { s.setRightMargin(s.rightMargin() == 76 ? 10 : 76); },
  };
  const std::string typed = "abc de.  f\x82  ghij  ";
  // The starting text is 67 characters with its line ends, more than a size of 40 can hold, so the
  // smallest run begins with a text that had to be cut.
  for (std::size_t bufferSize : {std::size_t(40), std::size_t(400), editor::kStandingBufferSize}) {
    Editing e({"first line  of text", "", "  second\tparagraph", "\nlone LF and a lone CR\r!"},
              bufferSize, 6);
    // A fixed seed repeats the same picks, so the step number in a failure is enough to find the
    // place again. The unsigned product wraps by definition, and bits 16 to 30 are used because
    // the low bits of such a generator repeat after short cycles.
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int step = 0; step < 20000; ++step) {
      unsigned pick = next();
      if (pick % 3 == 0) e.state.typeCharacter(typed[pick % typed.size()], step);
      else commands[pick % commands.size()](e.state);
      const std::string& text = e.buffer.text();
      ASSERT_LE(text.size(), e.buffer.capacity()) << step;
      ASSERT_LE(e.state.cursor(), text.size()) << step;
      ASSERT_FALSE(e.state.cursor() > 0 && e.state.cursor() < text.size() &&
                   text[e.state.cursor()] == '\n' && text[e.state.cursor() - 1] == '\r')
          << step;
      ASSERT_EQ(text.find('\0'), std::string::npos) << step;
      ASSERT_GE(e.state.row(), 1) << step;
      ASSERT_LE(e.state.row(), e.state.textRows()) << step;
      ASSERT_GE(e.state.windowColumn(), 1) << step;
      // One column beyond the margin is allowed, because the cursor can stand behind a character
      // in the last column.
      ASSERT_LE(e.state.windowColumn(), e.state.rightMargin() + 1) << step;
    }
  }
}

}  // namespace
