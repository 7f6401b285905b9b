/*
 * Draws the speed and accuracy of past runs as two bar charts side by side and lets the student
 * switch between line, lesson and course. ShowProgressChart reads the journal once and loops over
 * keys; each turn ShowScope filters the runs, derives the scales from them and calls DrawChart
 * twice. Level turns a value into half rows and is shared by the bars and the required rule, so
 * both use the same rounding. BarRows only builds text, and DrawChart puts it on the screen with
 * labels and colours.
 */
#include "insight/progress_chart.h"

#include <algorithm>
#include <cmath>

#include "exercise/exercise_window.h"
#include "system/session.h"
#include "terminal/keys.h"

namespace insight {
namespace {

// Seven rows of two half blocks give 14 levels.
constexpr int kChartRows = 7;
constexpr int kLabelWidth = 4;
// With the 4 label columns and the axis a chart is 38 wide, so one starting at column 1 ends
// before the other begins at 41.
constexpr std::size_t kRunsShown = 33;  // columns of one chart
constexpr char kVertical = char(179), kCorner = char(192);

// Rounds to the nearest level and holds the result within 0 to `levels`: 45 on a scale of 0 to 50
// with 14 levels is 12.6, so 13. A scale without height gives 0 instead of dividing by zero.
int Level(int value, const Scale& scale, int levels) {
  if (scale.high <= scale.low) return 0;
  const double at = double(value - scale.low) * levels / double(scale.high - scale.low);
  return std::clamp(int(std::lround(at)), 0, levels);
}

// Right-aligns the number in three columns and adds a blank, so 30 becomes " 30 ". A number of
// four digits is not cut and would push the axis to the right.
std::string Label(int value) {
  std::string text = std::to_string(value);
  return std::string(std::size_t(std::max<int>(0, kLabelWidth - 1 - int(text.size()))), ' ') +
         text + ' ';
}

std::string ScopeTitle(const ChartPlace& place, ChartScope scope, const sys::Session& session,
                       std::size_t runs) {
  std::string where;
  switch (scope) {
    case ChartScope::Line:
      where = "this line (" + std::to_string(session.course.view.lesson) + "." +
              std::to_string(session.course.view.exercise) + "." +
              std::to_string(session.course.view.line) + ")";
      break;
    case ChartScope::Lesson: where = "lesson " + std::to_string(place.lesson); break;
    case ChartScope::Course: where = "the course"; break;
  }
  return "Progress in " + where + " of " + place.course + ": the last " + std::to_string(runs) +
         (runs == 1 ? " run" : " runs");
}

// One chart at a column of the window's inside: its name, the rows with the
// scale's labels, the axis.
void DrawChart(const sys::Session& session, int column, const std::string& name,
               const std::vector<int>& values, const Scale& scale, int required) {
  platform::Screen& screen = session.screen;
  const platform::Rect in = exercise::ExerciseInside(session);
  const platform::Attr text = screen.textAttr();
  const platform::Attr rule =
      session.config.colour(sys::colour::MainDisplay, sys::colour::main_display_slot::Hilite);
  // `column` counts from 1 within the window's inside.
  const int x = in.x1 + column - 1;
  screen.writeString(in.y1 + 1, x, name, text);
  const std::vector<std::string> rows =
      BarRows(values, scale.low, scale.high, required, kChartRows);
  // Must pick the same row as BarRows, or the label and the rule drift apart. For 30 on 0 to 50
  // the level is 8, (8 - 1) / 2 is 3, and row 7 - 1 - 3 = 3 from the top. Level 0 also lands on
  // the bottom row, since -1 / 2 is 0. The -1 matches no row, so no rule is drawn.
  const int requiredRow =
      required > scale.low ? kChartRows - 1 - (Level(required, scale, 2 * kChartRows) - 1) / 2 : -1;
  for (int r = 0; r < kChartRows; ++r) {
    const int y = in.y1 + 2 + r;
    std::string label(std::size_t(kLabelWidth), ' ');
    if (r == 0) label = Label(scale.high);
    if (r == kChartRows - 1) label = Label(scale.low);
    // Comes last so that the requirement's label wins when it falls on the top or bottom row.
    if (r == requiredRow) label = Label(required);
    screen.writeString(y, x, label + kVertical, text);
    std::string bars = rows[std::size_t(r)];
    // The rule goes on across the columns no run has reached yet.
    if (r == requiredRow) bars.resize(kRunsShown, kRule);
    // Written cell by cell because rule and bar cells on one row have different colours.
    for (std::size_t c = 0; c < bars.size(); ++c)
      screen.writeString(y, x + kLabelWidth + 1 + int(c), std::string_view(&bars[c], 1),
                         bars[c] == kRule ? rule : text);
  }
  screen.writeString(in.y1 + 2 + kChartRows, x + kLabelWidth,
                     std::string(1, kCorner) + std::string(kRunsShown, kRule), text);
}

void ShowScope(const sys::Session& session, const JournalTables& tables, const ChartPlace& place,
               ChartScope scope) {
  platform::Screen& screen = session.screen;
  exercise::SelectExerciseTextWindow(session);
  screen.clearWindow();
  const platform::Rect in = exercise::ExerciseInside(session);
  const platform::Attr text = screen.textAttr();
  const std::vector<RunPoint> runs = RunsInScope(tables.runs, place, scope, kRunsShown);
  screen.writeString(
      in.y1, in.x1,
      ScopeTitle(place, scope, session, runs.size()).substr(0, std::size_t(in.width())), text);
  const sys::ExerciseLine* line = session.course.current();
  // The requirement is the current line's in every scope, also for lesson and course; without a
  // current line it is 0 and no rule shows.
  const int requiredWpm = line ? line->requiredWpm : 0,
            requiredAccuracy = line ? line->requiredAccuracy : 0;
  if (runs.empty()) {
    screen.writeString(in.y1 + 2, in.x1, "No run of it in the journal yet.", text);
  } else {
    std::vector<int> speeds, accuracies;
    for (const RunPoint& run : runs) {
      speeds.push_back(run.wpm);
      // A negative accuracy is drawn as 0.
      accuracies.push_back(std::max(run.accuracy, 0));
    }
    DrawChart(session, 1, "Speed (WPM)", speeds, SpeedScale(speeds, requiredWpm), requiredWpm);
    DrawChart(session, 41, "Accuracy (%)", accuracies, AccuracyScale(accuracies, requiredAccuracy),
              requiredAccuracy);
  }
  std::string keys = "L: line  S: lesson  C: course  Esc: back   ";
  keys += std::string(3, kRule) + " required";
  screen.writeString(in.y2, in.x1, keys.substr(0, std::size_t(in.width())), text);
}

}  // namespace

// Relies on `runs` being oldest first. The course must match in every scope; line and lesson
// narrow it further.
std::vector<RunPoint> RunsInScope(const std::vector<RunPoint>& runs, const ChartPlace& place,
                                  ChartScope scope, std::size_t count) {
  std::vector<RunPoint> chosen;
  for (const RunPoint& run : runs) {
    if (run.course != place.course) continue;
    if (scope == ChartScope::Line && run.line != place.line) continue;
    if (scope == ChartScope::Lesson && run.lesson != place.lesson) continue;
    chosen.push_back(run);
  }
  // Drops the oldest from the front: of 40 matching runs with a count of 33, the first 7 go.
  if (chosen.size() > count) chosen.erase(chosen.begin(), chosen.end() - std::ptrdiff_t(count));
  return chosen;
}

std::vector<std::string> BarRows(const std::vector<int>& values, int low, int high, int required,
                                 int rows) {
  const Scale scale{low, high};
  const int levels = 2 * rows;
  std::vector<std::string> out(std::size_t(rows), std::string(values.size(), ' '));
  for (std::size_t c = 0; c < values.size(); ++c) {
    const int level = Level(values[c], scale, levels);
    for (int r = 0; r < rows; ++r) {  // r counts from the bottom
      // Levels fill from the bottom while `out` is stored top row first, hence the reversed index.
      // At level 13 of 14 the six lower rows are full blocks and the top one a half.
      char& cell = out[std::size_t(rows - 1 - r)][c];
      if (level >= 2 * r + 2) cell = kFullBlock;
      else if (level == 2 * r + 1) cell = kLowerHalf;
    }
  }
  if (required > low) {
    // A requirement just above the low end may round to level 0; raising it to 1 keeps the rule on
    // the bottom row.
    const int level = std::max(Level(required, scale, levels), 1);
    std::string& row = out[std::size_t(rows - 1 - (level - 1) / 2)];
    // Only blanks are replaced, so a bar that reaches the requirement covers the rule.
    std::replace(row.begin(), row.end(), ' ', kRule);
  }
  return out;
}

Scale SpeedScale(const std::vector<int>& speeds, int required) {
  // Starting from at least 1 makes the scale at least 10 high, even when all speeds are 0.
  int top = std::max(required, 1);
  for (int v : speeds) top = std::max(top, v);
  // Rounds up to a ten: 43 gives 50, while 50 stays 50.
  return {0, (top + 9) / 10 * 10};
}

Scale AccuracyScale(const std::vector<int>& accuracies, int required) {
  int bottom = required > 0 ? required : 100;
  for (int v : accuracies) bottom = std::min(bottom, v);
  // The lowest run stands above the bottom, so that it shows as a bar.
  bottom = std::clamp(bottom, 1, 100);
  // Subtracting 1 first puts an exact ten above the low end: 95 gives 90, but 90 gives 80. After
  // the clamp the low end is between 0 and 90, so the scale always has height.
  return {(bottom - 1) / 10 * 10, 100};
}

void ShowProgressChart(sys::Session& session) {
  if (!session.main.exercise) return;
  const JournalTables tables = ReadJournalTables(session);
  ChartPlace place;
  place.course = session.course.name;
  place.line = session.course.currentLine;
  // Without a current line the lesson stays 0.
  if (const sys::ExerciseLine* line = session.course.current()) place.lesson = line->lesson;
  ChartScope scope = ChartScope::Line;
  // Switching scope redraws from the tables already read. Tab goes from line to lesson to course
  // and round again.
  for (;;) {
    ShowScope(session, tables, place, scope);
    const std::uint8_t ch = platform::keyChar(session.ReadKeyWithHelp());
    if (ch == 'l' || ch == 'L') scope = ChartScope::Line;
    else if (ch == 's' || ch == 'S') scope = ChartScope::Lesson;
    else if (ch == 'c' || ch == 'C') scope = ChartScope::Course;
    else if (ch == '\t')
      scope = scope == ChartScope::Line     ? ChartScope::Lesson
              : scope == ChartScope::Lesson ? ChartScope::Course
                                            : ChartScope::Line;
    else break;
  }
  exercise::SelectExerciseTextWindow(session);
  session.screen.clearWindow();
}

}  // namespace insight
