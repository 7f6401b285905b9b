// The progress chart: bars of half-block resolution, the requirement as a
// rule, the scales, the runs of a line, lesson or course, and the chart as
// the exercise window shows it.
#include <gtest/gtest.h>

#include "exercise/drill_fixture.h"
#include "insight/progress_chart.h"
#include "journal/journal.h"

namespace {

using insight::BarRows;

// The bars written with # for a full block, o for a lower half, - for the rule.
std::vector<std::string> Readable(std::vector<std::string> rows) {
  // Works on its own copy of the rows. Characters other than the three named pass unchanged, so a
  // blank still stands for an empty cell.
  for (std::string& row : rows)
    for (char& c : row)
      c = c == insight::kFullBlock   ? '#'
          : c == insight::kLowerHalf ? 'o'
          : c == insight::kRule      ? '-'
                                     : c;
  return rows;
}

TEST(ProgressBars, EachRowHoldsTwoLevelsAndTheRequirementIsARule) {
  struct Case {
    const char* name;
    std::vector<int> values;
    int low, high, required;
    std::vector<std::string> rows;  // top row first
  };
  // Three rows hold six levels. On a scale of 0 to 30 a level is 5, so 15 gives three: a full
  // bottom row and a lower half above it. A requirement of 0 draws no rule, one of 1 already does.
  // The -5 is held at no level, 99 on 50 to 100 comes to 5.88 and fills all six, and no values
  // still give three rows, each empty.
  const std::vector<Case> cases = {
      {"levels 0 to 6 on three rows",
       {0, 5, 10, 15, 20, 25, 30},
       0,
       30,
       0,
       {"     o#", "   o###", " o#####"}},
      {"a rule where the bars do not reach", {10, 30}, 0, 30, 20, {" #", "-#", "##"}},
      {"a rule on the bottom row", {0, 0}, 0, 30, 1, {"  ", "  ", "--"}},
      {"values outside the scale stay in it", {-5, 99}, 50, 100, 0, {" #", " #", " #"}},
      {"no values", {}, 0, 10, 5, {"", "", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Readable(BarRows(c.values, c.low, c.high, c.required, 3)), c.rows) << c.name;
}

TEST(ProgressScales, SpeedFromNoughtAccuracyToAHundred) {
  // The top is the next ten at or above the fastest run: 27 gives 30, while 40 stays 40. Without
  // runs it is 10, so the scale never shrinks to nothing.
  EXPECT_EQ(insight::SpeedScale({12, 27, 5}, 20).high, 30);
  EXPECT_EQ(insight::SpeedScale({12}, 0).high, 20);
  EXPECT_EQ(insight::SpeedScale({}, 0).high, 10);
  EXPECT_EQ(insight::SpeedScale({40}, 0).high, 40);
  // The bottom lies below the requirement, so a rule at 90 has room under it: 80, not 90. With no
  // requirement the lowest run, 93, gives 90.
  EXPECT_EQ(insight::AccuracyScale({97, 93, 100}, 90).low, 80);
  EXPECT_EQ(insight::AccuracyScale({97, 93, 100}, 0).low, 90);
  EXPECT_EQ(insight::AccuracyScale({97, 73}, 90).low, 70);
  // A perfect run alone still leaves a span of ten, and a run of 0 does not push the bottom below
  // 0.
  EXPECT_EQ(insight::AccuracyScale({100}, 0).low, 90);
  EXPECT_EQ(insight::AccuracyScale({0}, 90).low, 0);
  EXPECT_EQ(insight::AccuracyScale({97}, 90).high, 100);
}

TEST(ProgressRuns, TheLatestRunsOfTheLineLessonOrCourse) {
  std::vector<insight::RunPoint> runs;
  for (int k = 0; k < 10; ++k) runs.push_back({"KEYS", 1 + k % 3, 1 + k % 3 / 2, 1, 10 + k, 90});
  // The same line and lesson numbers in another course: its 99 must turn up in no scope of KEYS.
  runs.push_back({"NUMS", 1, 1, 1, 99, 99});
  auto wpms = [](const std::vector<insight::RunPoint>& chosen) {
    std::vector<int> out;
    for (const auto& r : chosen) out.push_back(r.wpm);
    return out;
  };
  const insight::ChartPlace place{"KEYS", 1, 1};
  EXPECT_EQ(wpms(RunsInScope(runs, place, insight::ChartScope::Line, 33)),
            (std::vector<int>{10, 13, 16, 19}));
  // The limit drops the oldest runs, and those kept stay oldest first.
  EXPECT_EQ(wpms(RunsInScope(runs, place, insight::ChartScope::Line, 2)),
            (std::vector<int>{16, 19}));
  EXPECT_EQ(wpms(RunsInScope(runs, place, insight::ChartScope::Lesson, 33)),
            (std::vector<int>{10, 11, 13, 14, 16, 17, 19}));
  EXPECT_EQ(RunsInScope(runs, place, insight::ChartScope::Course, 33).size(), 10u);
}

class ProgressChartScreen : public testsupport::DrillFixture {};

TEST_F(ProgressChartScreen, TheRunsOfTheLineAsBarsWithTheRequiredSpeedAsARule) {
  // The chart finds its journal through this name, LEE1.FGJ beside LEE1.FGR.
  session.student.fileName = "LEE1.FGR";
  std::string journal;
  for (int wpm : {10, 20, 30}) {
    sys::JournalRun run;
    run.kind = "lines";
    run.course = "KEYS";
    run.line = 1;
    run.lesson = 1;
    run.wpm = wpm;
    run.accuracy = 100 - wpm / 5;
    journal += sys::EncodeJournalLine(run);
  }
  testsupport::WriteText(session.dirs.student + "LEE1.FGJ", journal);
  // The keys are queued before the call, because the chart takes them while it runs. Each key has
  // its own snapshot: the first shows the line, the second the course.
  type("cx");  // the course, then leave
  insight::ShowProgressChart(session);
  ASSERT_EQ(snapshots.size(), 2u);
  // Screen rows count from 1, and each takes 81 characters in a snapshot, 80 cells and a line end.
  auto row = [&](int r) { return snapshots[0].substr(std::size_t(r - 1) * 81, 80); };
  EXPECT_EQ(row(14).substr(1, 54), "Progress in this line (1.1.1) of KEYS: the last 3 runs");
  EXPECT_EQ(row(15).substr(1, 11), "Speed (WPM)");
  EXPECT_EQ(row(15).substr(41, 12), "Accuracy (%)");
  // Speed from 0 to 30 over 14 levels: 10 is 5 levels, 20 is 9, 30 all 14;
  // the required 20 WPM is the rule on the row of level 9.
  EXPECT_EQ(row(16).substr(1, 8), " 30 \xB3  \xDB");
  // Rows 16 to 22 hold two levels each, so row 18 is levels 9 and 10. The bar of 20 WPM ends there
  // in a lower half, that of 30 passes through, and that of 10 stops below and leaves its column
  // to the rule.
  EXPECT_EQ(row(18).substr(1, 8), " 20 \xB3\xC4\xDC\xDB");
  EXPECT_EQ(row(18).substr(9, 3), "\xC4\xC4\xC4") << "the rule runs across the empty columns";
  EXPECT_EQ(row(22).substr(1, 8), "  0 \xB3\xDB\xDB\xDB");
  EXPECT_EQ(row(23).substr(5, 2), "\xC0\xC4");
  EXPECT_NE(row(24).find("L: line  S: lesson  C: course  Esc: back"), std::string::npos);
  EXPECT_NE(snapshots[1].find("Progress in the course of KEYS: the last 3 runs"),
            std::string::npos);
}

TEST_F(ProgressChartScreen, ALineWithoutRunsSaysSo) {
  session.student.fileName = "LEE1.FGR";
  // No journal is written here, and the chart still opens, waits for its key and closes.
  type("x");
  insight::ShowProgressChart(session);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(snapshots[0].find("No run of it in the journal yet."), std::string::npos);
  EXPECT_NE(snapshots[0].find("the last 0 runs"), std::string::npos);
}

}  // namespace
