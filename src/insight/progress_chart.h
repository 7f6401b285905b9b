// "Progress": the speed and accuracy of the last runs of the current line,
// lesson or course, as two bar charts in the exercise window drawn with the
// block characters of code page 437 (a half block gives two levels a row),
// the line's required speed and accuracy as a line across them. Readable in
// monochrome: bars are blocks, the requirement a rule.
#pragma once

#include <string>
#include <vector>

#include "insight/journal_tables.h"

namespace sys {
class Session;
}

namespace insight {

enum class ChartScope { Line, Lesson, Course };

// The runs of one scope around the current place, oldest first, the latest
// `count` of them.
struct ChartPlace {
  std::string course;
  int line = 0, lesson = 0;
};
std::vector<RunPoint> RunsInScope(const std::vector<RunPoint>& runs, const ChartPlace& place,
                                  ChartScope scope, std::size_t count);

inline constexpr char kFullBlock = char(219), kLowerHalf = char(220), kRule = char(196);

// The bars of `values` (one column each) on a scale from low to high over
// `rows` rows, top row first: a full block for each two levels reached, a
// lower half block for an odd one. Empty cells on the row of `required`
// (when above low) hold the rule.
std::vector<std::string> BarRows(const std::vector<int>& values, int low, int high, int required,
                                 int rows);

// The scales: speed from 0 to the next ten above the fastest run and the
// requirement; accuracy from the ten below the lowest run or requirement
// (so that it still shows as a bar) to 100.
struct Scale {
  int low = 0, high = 0;
};
Scale SpeedScale(const std::vector<int>& speeds, int required);
Scale AccuracyScale(const std::vector<int>& accuracies, int required);

// Shows the chart of the current line; L, S and C choose line, lesson or
// course, Tab the next; any other key leaves.
void ShowProgressChart(sys::Session& session);

}  // namespace insight
