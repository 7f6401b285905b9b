/*
 * Checks how the instruction text of an exercise is found in an analysed course and how it is
 * paged through in a window of a given height. InstructionRangeOf yields a first and last file
 * line, counted from 1, and InstructionPages is built from such a range. Moves return whether the
 * text moved and are refused at either end.
 */
#include "course/instruction_pages.h"

#include <gtest/gtest.h>

#include "course/analysis.h"
#include "course_text.h"

namespace {

using course::InstructionHint;
using course::InstructionPages;

TEST(InstructionPages, TwentyFiveLinesInTenRows) {
  InstructionPages pages({1, 25}, 10);
  EXPECT_EQ(pages.top(), 1);
  EXPECT_EQ(pages.shown(), 10);
  EXPECT_EQ(pages.hint(), InstructionHint::MoreBelow);
  EXPECT_FALSE(pages.atEnd());

  EXPECT_TRUE(pages.pageDown());
  EXPECT_EQ(pages.top(), 10);
  EXPECT_EQ(pages.shown(), 19);
  EXPECT_EQ(pages.hint(), InstructionHint::MoreAboveAndBelow);

  EXPECT_TRUE(pages.pageDown());
  EXPECT_EQ(pages.top(), 19);
  EXPECT_EQ(pages.lineInRow(7), 25);
  EXPECT_EQ(pages.lineInRow(8), 0) << "rows past the end stay blank";
  EXPECT_TRUE(pages.atEnd());
  EXPECT_EQ(pages.hint(), InstructionHint::MoreAbove);
  EXPECT_FALSE(pages.pageDown());

  EXPECT_TRUE(pages.pageUp());
  EXPECT_EQ(pages.top(), 10);
  EXPECT_EQ(pages.shown(), 19);
  EXPECT_TRUE(pages.pageUp());
  EXPECT_EQ(pages.top(), 1);
  EXPECT_FALSE(pages.pageUp());
}

TEST(InstructionPages, LineMoves) {
  InstructionPages pages({5, 16}, 10);
  EXPECT_FALSE(pages.lineUp());
  EXPECT_TRUE(pages.lineDown());
  EXPECT_TRUE(pages.lineDown());
  EXPECT_EQ(pages.top(), 7);
  EXPECT_EQ(pages.shown(), 16);
  EXPECT_TRUE(pages.atEnd());
  EXPECT_FALSE(pages.lineDown());
  EXPECT_TRUE(pages.lineUp());
  EXPECT_EQ(pages.top(), 6);
}

TEST(InstructionPages, ShortTextIsAtEndAtOnce) {
  InstructionPages pages({5, 7}, 10);
  EXPECT_TRUE(pages.atEnd());
  EXPECT_EQ(pages.hint(), InstructionHint::None);
  EXPECT_EQ(pages.lineInRow(3), 7);
  EXPECT_EQ(pages.lineInRow(4), 0);
}

TEST(InstructionRange, RunsToTheFirstTextBlockOfTheExercise) {
  sys::StoredText text = testsupport::Text({
      ".NUMBER 5",  // 1
      ".LESSON",  // 2
      ".EXER",  // 3
      ".INSTR",  // 4
      "one",  // 5
      "two",  // 6
      ".LINES",  // 7
      "a",  // 8
      "b",  // 9
      ".PLAINLINES",  // 10
      "c",  // 11
      ".EXER",  // 12
      ".CONTINUOUS",  // 13
      "passage",  // 14
      ".EXER",  // 15
      ".INSTR",  // 16
      ".PROOF",  // 17
      "x",  // 18
  });
  auto result = course::AnalyseCourseText(text, 0);
  ASSERT_TRUE(result.ok);
  for (int line : {1, 2, 3}) {
    auto range = course::InstructionRangeOf(result.lines, line);
    EXPECT_EQ(range.first, 5) << line;
    EXPECT_EQ(range.last, 6) << line << ": every block of the exercise shows the same text";
  }
  EXPECT_EQ(course::InstructionRangeOf(result.lines, 4).first, 0);
  // Instructions directly before the block: nothing to show, but at the end.
  auto empty = course::InstructionRangeOf(result.lines, 5);
  // The empty range ends one line before it starts, which keeps it apart from the first of 0 given
  // when there are no instructions.
  EXPECT_EQ(empty.first, 17);
  EXPECT_EQ(empty.last, 16);
  InstructionPages pages(empty, 10);
  EXPECT_TRUE(pages.atEnd());
  EXPECT_EQ(pages.lineInRow(1), 0);
  EXPECT_EQ(course::InstructionRangeOf(result.lines, 0).first, 0);
  // The course holds five text lines (a, b, c, passage, x), so 0 and 6 lie outside it.
  EXPECT_EQ(course::InstructionRangeOf(result.lines, 6).first, 0);
}

}  // namespace
