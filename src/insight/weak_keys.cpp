/*
 * Shows which keys the student misses or types slowly, as a heat map on the on-screen keyboard and
 * two lists in the exercise window. ShowWeakKeys reads the journal tables once, holds a
 * KeyboardInFront for the window order and redraws through ShowScope at each switch between this
 * course and all courses. ShowScope calls PaintHeat for the keys and WeakKeyLines for the text.
 * Leaving repaints the ordinary keys first, and the guard's destructor then puts the windows back.
 */
#include "insight/weak_keys.h"

#include <cstdio>

#include "course/course.h"
#include "exercise/exercise_window.h"
#include "insight/journal_tables.h"
#include "keyboard/keyboard.h"
#include "system/session.h"
#include "terminal/keys.h"

namespace insight {
namespace {

constexpr std::size_t kListed = 5;

// A key's name in its column; a longer name ("Backspace") keeps a blank after it.
std::string Fitted(std::string text, int width) {
  // Only pads, never cuts: the result has `width` characters or one more than the text, whichever
  // is greater. With a width of 6, "a" becomes 6 long and "Backspace" 10. A negative width counts
  // as 0.
  text.resize(std::max(std::size_t(std::max(width, 0)), text.size() + 1), ' ');
  return text;
}

// Gives the key, its error percentage, wrong strokes out of all, and up to three keys typed in its
// place after "as". That last part is left out when there are none.
std::string WeakLine(const RankedKey& key) {
  char figures[48];
  std::snprintf(figures, sizeof figures, "%3d%%  %llu of %llu",
                WholePercent(key.figures.errorPercent()),
                static_cast<unsigned long long>(key.figures.wrong),
                static_cast<unsigned long long>(key.figures.keystrokes()));
  std::string line = Fitted(KeyName(key.ch), 6) + figures;
  const std::vector<std::uint8_t> instead = MostTypedInstead(key.figures, 3);
  if (!instead.empty()) {
    line += "  as";
    for (std::uint8_t ch : instead) line += " " + KeyName(ch);
  }
  return line;
}

std::string SlowLine(const RankedKey& key) {
  char figures[48];
  // The figure is in hundredths of a second, so 42 shows as 0.42 s.
  std::snprintf(figures, sizeof figures, "%5.2f s a key  (%llu)",
                key.figures.hundredthsPerKeystroke() / 100.0,
                static_cast<unsigned long long>(key.figures.keystrokes()));
  return Fitted(KeyName(key.ch), 6) + figures;
}

// While the heat map shows, the keyboard is in front of the instructions.
class KeyboardInFront {
 public:
  // Keeps a reference, so the session must outlive the guard. The exercise window is raised after
  // the keyboard so that it stays on top of it. If the keyboard already shows or a window is
  // missing, nothing moves and the destructor does nothing.
  explicit KeyboardInFront(sys::Session& session) : session_(session) {
    moved_ = !session.flags.keyboardShown && session.main.keyboard && session.main.exercise;
    if (!moved_) return;
    session.windows.bringToTop(*session.main.keyboard);
    session.windows.bringToTop(*session.main.exercise);
  }
  // Raises the instructions over the keyboard, then the exercise window over both, and redraws the
  // instructions' text.
  ~KeyboardInFront() {
    if (!moved_ || !session_.main.instructions) return;
    session_.windows.bringToTop(*session_.main.instructions);
    session_.windows.bringToTop(*session_.main.exercise);
    course::DrawInstructions(session_, *session_.main.instructions);
  }
  // A copy would restore the windows a second time when destroyed.
  KeyboardInFront(const KeyboardInFront&) = delete;
  KeyboardInFront& operator=(const KeyboardInFront&) = delete;

 private:
  sys::Session& session_;
  bool moved_ = false;
};

// The scale's samples: none in the keys' own colour, then each step.
void DrawLegend(const sys::Session& session, int row, int column) {
  const bool colour = session.config.colourScreen();
  const platform::Attr own = keyboard::KeyColoursOf(session.config).ordinary;
  // Indexed by heat step, so the order and the limits named here must agree with the steps
  // HeatOfKeys gives.
  const std::string_view labels[kHeatSteps] = {" none ", " under 5% ", " 5-9% ", " 10-19% ",
                                               " 20% and more "};
  platform::Screen& screen = session.screen;
  const platform::Attr text = screen.textAttr();
  screen.writeString(row, column, "Errors", text);
  // Six letters of "Errors" and a blank.
  column += 7;
  for (int step = 0; step < kHeatSteps; ++step) {
    screen.writeString(row, column, labels[step], HeatAttr(step, own, colour));
    column += int(labels[step].size()) + 1;
  }
}

void ShowScope(const sys::Session& session, const KeyTable& table, bool allCourses) {
  platform::Screen& screen = session.screen;
  // The copy takes over the present display first, so parts not redrawn survive when it is put
  // back at the end. Drawing there lets the new scope appear in one go.
  screen.copyDisplayToCopy();
  screen.writeToCopy(true);
  PaintHeat(session, table);
  exercise::SelectExerciseTextWindow(session);
  screen.clearWindow();
  const platform::Rect in = exercise::ExerciseInside(session);
  const platform::Attr text = screen.textAttr();
  const std::string title =
      allCourses ? "Weak keys in all courses" : "Weak keys in the course " + session.course.name;
  screen.writeString(in.y1, in.x1, Fitted(title, in.width()), text);
  DrawLegend(session, in.y1 + 1, in.x1);
  const std::vector<std::string> lines = WeakKeyLines(table, in.width());
  // The list starts three rows down, below the title, the legend and a blank row, and stops at the
  // window's height. The key hints are written afterwards, so they keep the bottom row.
  for (std::size_t k = 0; k < lines.size() && int(k) + 3 < in.height(); ++k)
    screen.writeString(in.y1 + 3 + int(k), in.x1, lines[k], text);
  screen.writeString(in.y2, in.x1,
                     Fitted("C: this course   A: all courses   Esc: back", in.width()), text);
  screen.writeToCopy(false);
  screen.copyCopyToDisplay();
}

}  // namespace

// Lays the lists out in two halves of `width`; an empty table gives a single line saying so.
std::vector<std::string> WeakKeyLines(const KeyTable& table, int width) {
  const int half = width / 2;
  std::vector<std::string> lines;
  if (table.empty()) {
    lines.push_back(Fitted("No drill has been typed here yet.", width));
    return lines;
  }
  lines.push_back(Fitted(Fitted("Weakest keys", half) + "Slowest keys", width));
  const std::vector<RankedKey> weakest = WeakestKeys(table, kListed);
  const std::vector<RankedKey> slowest = SlowestKeys(table, kListed);
  for (std::size_t k = 0; k < kListed; ++k) {
    // Without any weak key the first row says "no mistakes", so the slowest keys still have
    // something beside them.
    std::string left = k < weakest.size() ? WeakLine(weakest[k]) : k == 0 ? "no mistakes" : "";
    std::string right = k < slowest.size() ? SlowLine(slowest[k]) : "";
    // Both lists are used up; the first row never stops here, as its left side always has text.
    if (left.empty() && right.empty()) break;
    // Padding to half - 1 plus a blank puts the right side under its heading: at width 78 both
    // start after 39 characters. A left side of 38 or more is kept whole and pushes the right one
    // along.
    lines.push_back(Fitted(Fitted(left, half - 1) + " " + right, width));
  }
  return lines;
}

void PaintHeat(const sys::Session& session, const KeyTable& table) {
  const bool colour = session.config.colourScreen();
  const keyboard::KeyColours colours = keyboard::KeyColoursOf(session.config);
  const sys::KeyboardState& state = session.keyboard;
  platform::Screen& screen = session.screen;
  for (const KeyHeat& key : HeatOfKeys(table, state)) {
    const sys::KeyRecord& r = state.keyMap[key.code];
    // Keys whose row is not on the screen are skipped.
    if (r.row < 1 || r.row > platform::kScreenRows) continue;
    const platform::Attr own = colours.forClass(r.keyClass);
    // Columns count from 1, so on a screen of 80 a key at column 75 has room for 6 characters;
    // longer labels are cut there.
    const std::size_t room = std::size_t(platform::kScreenCols - r.column + 1);
    if (key.code == ' ') {
      // The space bar is drawn as a run of full blocks instead of a label. A full block fills its
      // cell, so only the foreground colour shows.
      const std::string bar(std::size_t(std::max(state.spaceBarWidth, 0)), char(219));
      screen.writeString(r.row, r.column, std::string_view(bar).substr(0, room),
                         HeatAttr(key.step, own, colour, true));
    } else {
      screen.writeString(r.row, r.column, std::string_view(r.label).substr(0, room),
                         HeatAttr(key.step, own, colour));
    }
  }
}

void ShowWeakKeys(sys::Session& session) {
  if (!session.main.exercise || !session.main.keyboard) return;
  const JournalTables tables = ReadJournalTables(session);
  // Lives until the function returns, so the windows are put back only after the closing redraw
  // below.
  KeyboardInFront inFront(session);
  bool allCourses = false;
  for (;;) {
    ShowScope(session, allCourses ? tables.allCourses : tables.thisCourse, allCourses);
    const std::uint8_t ch = platform::keyChar(session.ReadKeyWithHelp());
    if (ch == 'a' || ch == 'A') allCourses = true;
    else if (ch == 'c' || ch == 'C') allCourses = false;
    else if (ch == '\t') allCourses = !allCourses;
    else break;
  }
  session.screen.copyDisplayToCopy();
  session.screen.writeToCopy(true);
  // Replaces the heat colours with the keys' ordinary look, again drawn in the copy and shown at
  // once.
  keyboard::RedrawKeys(session);
  exercise::SelectExerciseTextWindow(session);
  session.screen.clearWindow();
  session.screen.writeToCopy(false);
  session.screen.copyCopyToDisplay();
}

}  // namespace insight
