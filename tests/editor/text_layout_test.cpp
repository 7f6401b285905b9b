/*
 * Checks the editor's line layout from the smallest step up: the blanks within one line, the split
 * of one line at a margin, then the reflow of a whole paragraph inside a TextBuffer. Tables of
 * cases drive most of it, and the reflow table builds both its starting and its expected text with
 * the same helper, so the two differ in their lines and not in how those are joined.
 */
#include "editor/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor::NormaliseLine;
using editor::ReformatParagraph;
using editor::SplitAtMargin;
using editor::TextBuffer;

// Puts CR LF between the lines and none after the last, so an empty element becomes an empty line:
// {"a", "", "b"} gives a, CR LF, CR LF, b.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// One blank stays between words and up to two after a full stop, but a single one is not widened.
// The first blanks of a run are the ones kept: tab, blank, tab shrinks to one tab.
TEST(NormaliseLine, BlanksBetweenWordsAndAfterFullStops) {
  struct Case {
    std::string line, normalised;
  } cases[] = {
      {"  lead and trail  ", "lead and trail"},
      {"one  two   three", "one two three"},
      {"End.   Next  word", "End.  Next word"},
      {"End. Next", "End. Next"},
      {"a.\t\t\tb", "a.\t\tb"},
      {"tab\t \tmixed", "tab\tmixed"},
      {"   ", ""},
      {"", ""},
      {"x", "x"},
      {"3.  14", "3.  14"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormaliseLine(c.line), c.normalised) << '"' << c.line << '"';
}

// A line as long as the margin still fits: "aaaa bbbb" has 9 characters and stays whole at 9,
// while at 8 only "aaaa" does. Blanks at the break go to neither part.
TEST(SplitAtMargin, WholeWordsOrTheFirstMarginsWorth) {
  struct Case {
    std::string line;
    int margin;
    std::string first, overflow;
  } cases[] = {
      {"short line", 76, "short line", ""},        {"aaaa bbbb cccc", 9, "aaaa bbbb", "cccc"},
      {"aaaa bbbb cccc", 10, "aaaa bbbb", "cccc"}, {"aaaa bbbb cccc", 8, "aaaa", "bbbb cccc"},
      {"aaaa.  bbbb", 6, "aaaa.", "bbbb"},         {"abcdefghijkl mn", 5, "abcde", "fghijkl mn"},
      {"abcdefghij", 10, "abcdefghij", ""},        {"abcdefghijk", 10, "abcdefghij", "k"},
  };
  for (const Case& c : cases) {
    auto split = SplitAtMargin(c.line, c.margin);
    EXPECT_EQ(split.first, c.first) << c.line << " at " << c.margin;
    EXPECT_EQ(split.overflow, c.overflow) << c.line << " at " << c.margin;
  }
}

TEST(ReformatParagraph, JoinsShortLinesSplitsLongOnesAndStopsAtTheEmptyLine) {
  struct Case {
    const char* what;
    std::vector<std::string> before;
    int margin;
    std::size_t fromLine;
    std::vector<std::string> after;
    std::size_t cursorLine, cursorColumn;  // 0-based line, column behind the last word
  } cases[] = {
      {"short lines joined up to the empty line",
       {"one two", "three four", "five six seven", "", "next paragraph"},
       12,
       0,
       {"one two", "three four", "five six", "seven", "", "next paragraph"},
       3,
       5},
      {"joined into one line",
       {"one", "two", "three", "", "rest"},
       40,
       0,
       {"one two three", "", "rest"},
       0,
       13},
      {"a long line runs on into the next",
       {"aaa bbb ccc ddd eee", "fff", "", "x"},
       8,
       0,
       {"aaa bbb", "ccc ddd", "eee fff", "", "x"},
       2,
       7},
      {"overflow at the end of the text makes new lines",
       {"aaa bbb ccc ddd"},
       4,
       0,
       {"aaa", "bbb", "ccc", "ddd"},
       3,
       3},
      {"full stops keep two blanks, others one",
       {"End.   Then  some", "more"},
       76,
       0,
       {"End.  Then some more"},
       0,
       20},
      {"from the cursor's line only",
       {"keep  this", "", "a", "b"},
       76,
       2,
       {"keep  this", "", "a b"},
       2,
       3},
      {"a first word longer than the margin is cut",
       {"abcdefghijkl"},
       5,
       0,
       {"abcde", "fghij", "kl"},
       2,
       2},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.assign(Lines(c.before));
    // startOfLine counts from 1, the table from 0.
    std::size_t end = ReformatParagraph(buffer, buffer.startOfLine(int(c.fromLine) + 1), c.margin);
    EXPECT_EQ(buffer.text(), Lines(c.after)) << c.what;
    // The line start is looked up after the reflow, so the offset refers to the new text. In the
    // first case "seven" starts at 9 + 12 + 10 = 31, and the expected end is 36.
    EXPECT_EQ(end, buffer.startOfLine(int(c.cursorLine) + 1) + c.cursorColumn) << c.what;
  }
}

TEST(ReformatParagraph, ChangesNothingWhenTheResultWouldNotFit) {
  TextBuffer buffer(12);  // 11 bytes of text
  buffer.assign("aaa bbb ccc");
  // Both blanks would turn into CR LF, making 13 bytes where 11 fit.
  EXPECT_EQ(ReformatParagraph(buffer, 0, 3), TextBuffer::kNoPosition);
  EXPECT_EQ(buffer.text(), "aaa bbb ccc");
}

}  // namespace
