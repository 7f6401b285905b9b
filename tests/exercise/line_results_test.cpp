/*
 * Checks how one run of a line becomes the result text and the updated record, and which line
 * comes next. Each table entry holds the record before, the run, the requirements and everything
 * expected afterwards, and one test passes them all through ComputeLineResults. The wording
 * reaches that function through a lookup passed as an argument, so another test can swap in an
 * upper-case lookup and see the change in the output.
 */
#include "exercise/line_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using exercise::ComputeLineResults;
using exercise::LineRequirements;
using exercise::LineRun;
using exercise::RunRecord;

std::string Shipped(sys::Prompt entry) { return std::string(sys::ShippedText(entry)); }

using Rows = std::vector<std::string>;

// The run's fields of a record, in the order the cases list them.
struct Rec {
  // The cases fill these by position, so reordering them silently changes the meaning of the
  // entries whose types still fit.
  std::int16_t attempts = 0;
  std::string lastDate;
  std::int32_t lastSeconds = 0;
  std::uint8_t fastestWpm = 0, lastWpm = 0;
  std::int16_t lastMistakes = 0;
  std::int32_t totalSeconds = 0;
  std::int16_t totalCharacters = 0, totalMistakes = 0;
  bool completed = false;
  // Copies field by field, so the cases do not depend on the order in which RunRecord declares its
  // members. A field not copied here keeps its default on both the before and the expected side.
  RunRecord record() const {
    RunRecord r;
    r.attempts = attempts;
    r.lastDate = lastDate;
    r.lastSeconds = lastSeconds;
    r.fastestWpm = fastestWpm;
    r.lastWpm = lastWpm;
    r.lastMistakes = lastMistakes;
    r.totalSeconds = totalSeconds;
    r.totalCharacters = totalCharacters;
    r.totalMistakes = totalMistakes;
    r.completed = completed;
    return r;
  }
};

struct Case {
  const char* name;
  Rec before;
  LineRun run;
  LineRequirements req;
  // Compared as a whole, so blank rows, their places and the number of rows all count.
  Rows text;
  // Its completed flag is also the completion expected of the result itself.
  Rec after;
  // Can fall below zero: 30 mistakes in 20 characters give -50.
  int accuracy;
};

std::vector<Case> Cases() {
  Rec fresh;
  // In the first case 40 x 3 = 120 characters in 60 s give 120 x 12 / 60 = 24 WPM, 116 of 120
  // right is 96 % with the fraction dropped, and a fastest group of 200 hundredths gives 6000 /
  // 200 = 30 WPM. A group of 2147483647 comes out as 0, and the fastest speed then has no row. In
  // the last case 360 and 300 WPM are both kept as 255, 32700 + 300 characters stop at 32767, and
  // the attempts stay at 32767 instead of wrapping. With both requirements 0 the mistakes and
  // speed rows are left out.
  return {
      {"40 x 3 with 4 mistakes in 60 s meets 20 WPM and 90 %",
       fresh,
       {40, 3, 4, 60, 200},
       {sys::KindLines, 20, 90},
       {"You have had 1 go at this line", "There were 120 characters typed.", "You took 60 seconds",
        "You had  4 Mistakes", "", "Your speed was 24 WPM and accuracy was 96%",
        "Required speed 20 WPM and accuracy is 90%", "Your fastest speed was 30 WPM", "",
        "You completed this line OK"},
       {1, "03-Apr-92", 60, 30, 24, 4, 60, 120, 4, true},
       96},
      {"the same in 90 s is too slow",
       fresh,
       {40, 3, 4, 90, 200},
       {sys::KindLines, 20, 90},
       {"You have had 1 go at this line", "There were 120 characters typed.", "You took 90 seconds",
        "You had  4 Mistakes", "", "Your speed was 16 WPM and accuracy was 96%",
        "Required speed 20 WPM and accuracy is 90%", "Your fastest speed was 30 WPM", ""},
       {1, "03-Apr-92", 90, 30, 16, 4, 90, 120, 4, false},
       96},
      {"no speed required: completed whatever the accuracy, quietly",
       fresh,
       {40, 3, 60, 60, 2147483647},
       {sys::KindLines, 0, 90},
       {"You have had 1 go at this line", "There were 120 characters typed.", "You took 60 seconds",
        "You had  60 Mistakes", ""},
       {1, "03-Apr-92", 60, 0, 24, 60, 60, 120, 60, true},
       50},
      {"350 characters without mistakes, second attempt",
       {1, "01-Apr-92", 50, 40, 30, 2, 50, 350, 2, false},
       {70, 5, 0, 70, 150},
       {sys::KindLines, 20, 90},
       {"You have had 2 goes at this line", "There were 350 characters typed.",
        "You took 70 seconds", "You had  0 Mistakes", "",
        "Your speed was 60 WPM and accuracy was 100%", "Required speed 20 WPM and accuracy is 90%",
        "Your fastest speed was 40 WPM", "", "You completed this line OK"},
       {2, "03-Apr-92", 70, 40, 60, 0, 120, 700, 2, true},
       100},
      {"a run of 0 seconds has speed 0 and fails a speed requirement",
       fresh,
       {3, 1, 0, 0, 2147483647},
       {sys::KindLines, 20, 90},
       {"You have had 1 go at this line", "There were 3 characters typed.", "You took 0 seconds",
        "You had  0 Mistakes", "", "Your speed was 0 WPM and accuracy was 100%",
        "Required speed 20 WPM and accuracy is 90%", ""},
       {1, "03-Apr-92", 0, 0, 0, 0, 0, 3, 0, false},
       100},
      {"plain lines are completed by every run",
       fresh,
       {10, 2, 30, 12, 100},
       {sys::KindPlainLines, 20, 50},
       {"You have had 1 go at this line", "There were 20 characters typed.", "You took 12 seconds",
        "You had  30 Mistakes", "", "Your speed was 20 WPM and accuracy was -50%", "",
        "You have completed this line"},
       {1, "03-Apr-92", 12, 60, 20, 30, 12, 20, 30, true},
       -50},
      {"speeds above 255 are kept as 255; totals stop at 32767",
       {32767, "02-Apr-92", 1, 1, 1, 1, 2147483600, 32700, 32760, true},
       {75, 4, 10, 10, 20},
       {sys::KindLines, 0, 0},
       {"You have had 32767 goes at this line", "There were 300 characters typed.",
        "You took 10 seconds", ""},
       {32767, "03-Apr-92", 10, 255, 255, 10, 2147483610, 32767, 32767, true},
       96},
  };
}

TEST(LineResults, ShowTextAndUpdateTheRecord) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The date is handed in and not read from a clock, so the expected records can hold a fixed
    // one.
    auto r = ComputeLineResults(c.before.record(), c.run, c.req, "03-Apr-92", Shipped);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.record, c.after.record());
    EXPECT_EQ(r.accuracy, c.accuracy);
    EXPECT_EQ(r.completed, c.after.completed);
  }
}

TEST(LineResults, TextsComeFromThePromptTable) {
  auto upper = [](sys::Prompt entry) {
    std::string out(sys::ShippedText(entry));
    // toupper is undefined for negative values other than EOF, hence the cast before the call.
    for (char& ch : out) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return out;
  };
  auto r =
      ComputeLineResults({}, {40, 3, 4, 60, 200}, {sys::KindLines, 20, 90}, "03-Apr-92", upper);
  EXPECT_EQ(r.text.front(), "YOU HAVE HAD 1 GO AT THIS LINE");
  // This row appears because the run meets both requirements, 24 WPM against 20 and 96 % against
  // 90.
  EXPECT_EQ(r.text.back(), "YOU COMPLETED THIS LINE OK");
}

TEST(LineResults, CompletedLineMovesOnExceptOnTheLast) {
  EXPECT_EQ(exercise::LineAfterRun(4, 10, true), 5);
  EXPECT_EQ(exercise::LineAfterRun(4, 10, false), 4);
  EXPECT_EQ(exercise::LineAfterRun(10, 10, true), 10);
}

}  // namespace
