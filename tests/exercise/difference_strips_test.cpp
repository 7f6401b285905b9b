/*
 * Checks the strips that show a source text above the typed one, with a row of markers between
 * them. Build takes the whole path: both texts become word lists, the lists are analysed, and the
 * result is laid out as strips. Most tests compare the rows as text, while the last one looks at
 * single cells and their colours.
 */
#include "exercise/difference_strips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using exercise::BuildDifferenceStrips;
using exercise::StripRowText;

// The values all differ, so a cell that took the colour of another role is noticed.
const exercise::StripColours kColours{0x0A, 0x0E, 0x0F, 0x0B, 0x0C};

// rows() lays the strips end to end, three rows each, so the source row of strip n, counted from
// 0, is at index 3n.
struct Built {
  std::vector<sys::DifferenceStrip> strips;
  // The rows of every strip, right blanks cut: source, markers, typed.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const auto& strip : strips)
      for (int r = 0; r < sys::kStripRows; ++r) {
        std::string text = StripRowText(strip, r);
        // In a row of blanks nothing is found, and npos + 1 wraps to 0, so the whole row is erased
        // and compares equal to "".
        text.erase(text.find_last_not_of(' ') + 1);
        out.push_back(text);
      }
    return out;
  }
};

// Both lists use the same prime, which comes from the length of the source and not of the typed
// text.
Built Build(const std::string& source, const std::string& typed) {
  const int prime = exercise::WordTablePrime(source.size());
  const auto s = exercise::BuildWordList(source, prime), t = exercise::BuildWordList(typed, prime);
  return {BuildDifferenceStrips(exercise::AnalysePassage(s, t), s, t, kColours)};
}

// Words that belong together start in the same column, and the wider one sets the distance to the
// next. In the joined pair "catsat" starts at column 4, counted from 0, and takes six, so the
// source's "sat" moves to column 11 and "on" to column 15 in both rows.
TEST(BuildDifferenceStrips, ShowsEveryClassUnderItsWord) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<std::string> rows;
  };
  const std::string source = "The cat sat on the mat.";
  const std::vector<Case> cases = {
      {"a missing word: its letters marked, nothing typed under them",
       "The cat on the mat.",
       {"The cat sat on the mat.", "        MMM", "The cat     on the mat."}},
      {"a joined pair: the joined word marked, the second source word unmarked",
       "The catsat on the mat.",
       {"The cat    sat on the mat.", "    JJJJJJ", "The catsat     on the mat."}},
      {"a split word: the source word marked",
       "The c at sat on the mat.",
       {"The cat    sat on the mat.", "    SSS", "The c   at sat on the mat."}},
      {"an extra word",
       "The cat sat on big the mat.",
       {"The cat sat on     the mat.", "               EEE", "The cat sat on big the mat."}},
      {"a spelling error",
       "The cat sta on the mat.",
       {"The cat sat on the mat.", "        XXX", "The cat sta on the mat."}},
      {"two blanks: Y after the shorter word",
       "The cat  sat on the mat.",
       {"The cat  sat on the mat.", "        Y", "The cat  sat on the mat."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Build(source, c.typed).rows(), c.rows);
  }
}

TEST(BuildDifferenceStrips, EachLineOfTheTextIsAStrip) {
  const std::string text = "One two.\r\nThree four.\r\nFive six.";
  // The typed text ends with one more line end, which must not add a fourth strip.
  const Built three = Build(text, text + "\r\n");
  EXPECT_EQ(three.rows(), (std::vector<std::string>{"One two.", "", "One two.", "Three four.", "",
                                                    "Three four.", "Five six.", "", "Five six."}));
  // A blank line between paragraphs is an empty strip.
  EXPECT_EQ(Build("One.\r\n\r\nTwo.", "One. Two.").strips.size(), 3u);
}

// Word 15 ends at column 73, counted from 0, and the next would take columns 75 to 78. It moves to
// a second strip, and the blank at column 74 is dropped: the first strip shows 74 characters, the
// second the last 24.
TEST(BuildDifferenceStrips, AWordThatWouldReachTheLastColumnStartsANewStrip) {
  std::string line;
  for (int k = 0; k < 20; ++k) line += "word ";  // 100 characters on one line
  line.pop_back();
  const Built built = Build(line, line);
  ASSERT_EQ(built.strips.size(), 2u);
  EXPECT_EQ(built.rows()[0], line.substr(0, 74));
  EXPECT_EQ(built.rows()[3], line.substr(75));
}

TEST(BuildDifferenceStrips, CellsCarryTheColoursOfTheirRows) {
  const Built built = Build("The cat sat.", "The cat sta.");
  ASSERT_EQ(built.strips.size(), 1u);
  const auto& rows = built.strips[0].rows;
  EXPECT_EQ(rows[0][0], (platform::Cell{'T', kColours.source}));
  EXPECT_EQ(rows[2][0], (platform::Cell{'T', kColours.typed}));
  EXPECT_EQ(rows[1][8], (platform::Cell{'X', kColours.spell}));
  // An untouched cell holds character 0 and not a blank, although both look empty.
  EXPECT_EQ(rows[1][0], (platform::Cell{0, 0}));  // never written
  // "two" would start at column 4, which is where its mark is expected.
  EXPECT_EQ(Build("one two three", "one three").strips[0].rows[1][4],
            (platform::Cell{'M', kColours.miss}));
  EXPECT_EQ(Build("one two three", "one big two three").strips[0].rows[1][4],
            (platform::Cell{'E', kColours.extra}));
}

}  // namespace
