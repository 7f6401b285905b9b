#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "dos/cp437.h"

namespace platform {
namespace {

constexpr std::array<Rgb, 16> kVga = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

Rgb xterm256(int index) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    auto v = std::uint8_t(8 + 10 * (index - 232));
    return {v, v, v};
  }
  int i = index - 16;
  return {std::uint8_t(kLevels[i / 36]), std::uint8_t(kLevels[(i / 6) % 6]),
          std::uint8_t(kLevels[i % 6])};
}

std::string number(int n) { return std::to_string(n); }

// The SGR parameters that show one attribute, slot by slot, so that a change
// of attribute sends only the slots that differ.
struct Pen {
  // colour modes: fg, bg, (16 colours: bold off), blink; monochrome: bold,
  // underline, reverse, blink.
  std::array<std::string, 4> slots;
};

Pen makePen(Attr attr, ColourMode mode) {
  Pen pen;
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  bool blink = attr & 0x80;
  auto& s = pen.slots;
  switch (mode) {
    case ColourMode::TrueColour: {
      Rgb f = kVga[fg], b = kVga[bg];
      s[0] = "38;2;" + number(f.r) + ';' + number(f.g) + ';' + number(f.b);
      s[1] = "48;2;" + number(b.r) + ';' + number(b.g) + ';' + number(b.b);
      break;
    }
    case ColourMode::Colour256:
      s[0] = "38;5;" + number(nearest256(fg));
      s[1] = "48;5;" + number(nearest256(bg));
      break;
    case ColourMode::Ansi16:
      s[0] = fg & 8 ? "9" : "3";
      s[0] += number(ansiOfPc(fg));
      s[1] = "4";
      s[1] += number(ansiOfPc(bg));
      // The Linux console makes 90-97 bold as well, and bold stays with a later
      // 30-37: 22 takes it off, needed only after a bright foreground.
      s[2] = fg & 8 ? "" : "22";
      break;
    case ColourMode::Monochrome: {
      bool reverse = bg != 0;
      s[0] = fg & 8 ? "1" : "22";
      s[1] = !reverse && (fg & 7) == 1 ? "4" : "24";
      s[2] = reverse ? "7" : "27";
      break;
    }
  }
  s[3] = blink ? "5" : "25";
  return pen;
}

// The pens of every attribute in every mode, made once: the renderer looks
// them up for each cell it weighs.
const Pen& penOf(Attr attr, ColourMode mode) {
  static const auto pens = [] {
    std::array<std::array<Pen, 256>, 4> table;
    for (ColourMode m : {ColourMode::TrueColour, ColourMode::Colour256, ColourMode::Ansi16,
                         ColourMode::Monochrome})
      for (int a = 0; a < 256; ++a) table[std::size_t(m)][std::size_t(a)] = makePen(Attr(a), m);
    return table;
  }();
  return pens[std::size_t(mode)][attr];
}

// The parameters of a slot that needs no saying after "0" (all off).
bool isResetValue(const std::string& slot) {
  return slot == "22" || slot == "24" || slot == "27" || slot == "25";
}

int searchNearest256(Rgb want);

}  // namespace

Rgb vgaColour(int pcColour) { return kVga[pcColour & 15]; }

int nearest256(int pcColour) {
  static const std::array<int, 16> table = [] {
    std::array<int, 16> t{};
    for (int c = 0; c < 16; ++c) t[c] = searchNearest256(kVga[c]);
    return t;
  }();
  return table[pcColour & 15];
}

namespace {
int searchNearest256(Rgb want) {
  int best = 16, bestDistance = INT_MAX;
  for (int i = 16; i < 256; ++i) {
    Rgb c = xterm256(i);
    int dr = c.r - want.r, dg = c.g - want.g, db = c.b - want.b;
    int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}
}  // namespace

int ansiOfPc(int pcColour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pcColour & 7];
}

namespace {

std::string csi(std::string_view params, char final) {
  std::string bytes = "\x1b[";
  bytes += params;
  bytes += final;
  return bytes;
}

std::string steps(int n, char final) { return csi(n == 1 ? std::string() : number(n), final); }

void keepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

// The shortest bytes that take the cursor from column from to column to of
// the same row, where column 1 is the terminal's column left. From an unknown
// column (0) only the absolute forms go.
std::string horizontalMove(int from, int to, int left) {
  if (from == to) return {};
  std::string best = csi(number(to - 1 + left), 'G');
  if (to == 1 && left == 1) keepShorter(best, "\r");
  if (from > 0 && to > from) keepShorter(best, steps(to - from, 'C'));
  if (from > 0 && to < from) {
    keepShorter(best, steps(from - to, 'D'));
    keepShorter(best, std::string(std::size_t(from - to), '\b'));
  }
  return best;
}

// The same for rows; the column stays (a line feed keeps it, as output
// processing is off). Line feeds (and reverse index) never scroll here: they
// go to a row of the view. Row r is the terminal's row r + shift.
std::string verticalMove(int from, int to, int shift) {
  if (from == to) return {};
  std::string best = csi(number(to + shift), 'd');
  if (to > from) {
    keepShorter(best, steps(to - from, 'B'));
    keepShorter(best, std::string(std::size_t(to - from), '\n'));
  } else {
    keepShorter(best, steps(from - to, 'A'));
    // RI: a line up, and never a scroll, as the cursor is below the top row.
    if (from - to == 1) keepShorter(best, "\x1bM");
  }
  return best;
}

static_assert(std::has_unique_object_representations_v<Cell>);

// Whether two rows of cells are the same (compared as bytes: a frame mostly
// changes a few rows).
bool sameRow(const Cell* a, const Cell* b) {
  return std::memcmp(a, b, sizeof(Cell) * kScreenCols) == 0;
}

// DECSC and DECRC: the cursor's place and the pen, saved and brought back.
constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";

// A run begun this far from the saved place is reached from it by a short move.
constexpr int kSavedPlaceReach = 2;
// Saving a place costs two bytes, and going back to it two more: it pays only
// for a run that costs more to reach.
constexpr std::size_t kLeastSavedGain = 4;
// How many columns behind the cursor a saved place may be and still do.
constexpr int kStaleSave = 2;

// Writing over a few unchanged cells moves as far as a cursor move of a few
// bytes; longer gaps are never cheaper.
constexpr int kLongestFill = 8;
// Beyond this many runs in one frame, ordering them costs more time than it
// saves bytes (such a frame is a new screen, sent row by row).
constexpr int kMostOrderedRuns = 16;

}  // namespace

View chooseView(int terminalRows, int terminalCols, const CursorState& cursor,
                const ViewHint& hint) {
  View view;
  view.left = std::max(1, (terminalCols - kScreenCols) / 2 + 1);
  if (terminalRows >= kScreenRows) {
    view.top = (terminalRows - kScreenRows) / 2 + 1;
    return view;
  }
  view.rows = kScreenRows - 1;
  view.firstRow = hint.wanted == ViewHint::Edge::Top ? 1 : 2;
  const bool cursorShown =
      cursor.shape != CursorShape::Hidden && cursor.row >= 1 && cursor.row <= kScreenRows;
  const int focus = cursorShown ? cursor.row : hint.focusRow;
  if (focus >= 1 && focus <= kScreenRows && !view.shows(focus)) view.firstRow = 3 - view.firstRow;
  return view;
}

void Renderer::setTerminalSize(int rows, int cols) {
  if (rows == terminalRows_ && cols == terminalCols_) return;
  terminalRows_ = rows;
  terminalCols_ = cols;
  valid_ = false;
}

std::string Renderer::moveView(const View& view) {
  const int by = view.firstRow - view_.firstRow;
  const bool scrolls = valid_ && (by == 1 || by == -1) && view.rows == view_.rows &&
                       view.top == 1 && view.top == view_.top && view.left == view_.left &&
                       view.rows == terminalRows_;
  view_ = view;
  if (!scrolls) {
    valid_ = false;
    return {};
  }
  // The line brought in is blanked in the pen's background: the terminal's
  // own, for the columns beside the screen.
  std::string out = "\x1b[0m";
  if (by > 0) out += csi(number(terminalRows_), 'H') + "\n";
  else out += "\x1b[H\x1bM";
  const int broughtIn = by > 0 ? view.firstRow + view.rows - 1 : view.firstRow;
  for (int col = 1; col <= kScreenCols; ++col)
    unknown_[std::size_t(cellIndex(broughtIn, col))] = true;
  // The place DECSC saved is a terminal position that now shows another row.
  wire_ = Wire{0, 0, -1, wire_.cursorVisible, wire_.shape, wire_.shapeKnown, {}};
  return out;
}

std::string Renderer::render(const CellGrid& cells, const CursorState& cursor,
                             const ViewHint& hint) {
  const View view = chooseView(terminalRows_, terminalCols_, cursor, hint);
  std::string out;
  if (view != view_) out = moveView(view);
  // A cursor out of view is not shown.
  CursorState shownCursor = cursor;
  if (!view_.shows(cursor.row)) shownCursor.shape = CursorShape::Hidden;
  if (!valid_) return out + repaint(cells, shownCursor);
  out += update(cells, shownCursor);
  unknown_.reset();
  return out;
}

std::string Renderer::update(const CellGrid& cells, const CursorState& cursor) {
  ChangedCells changed;
  fresh_ = freshPen(cells, changed);
  Wire wire = wire_;
  std::string out = diff(shown_, unknown_, cells, cursor, wire);
  // A row whose content moved within it may go cheaper as a shift and the
  // cells the shift does not bring into place; the shorter way is sent.
  if (options_.shiftChars && atRightEdge() && !out.empty()) {
    const std::vector<Shift> shifts = planShifts(cells);
    if (!shifts.empty()) {
      CellGrid base = shown_;
      Unknown unknown = unknown_;
      Wire shifted = wire_;
      std::string viaShifts = sendShifts(shifts, base, unknown, shifted);
      viaShifts += diff(base, unknown, cells, cursor, shifted);
      if (viaShifts.size() < out.size()) {
        out = std::move(viaShifts);
        wire = shifted;
      }
    }
  }
  wire_ = wire;
  lastChanged_ = changed;
  shown_ = cells;
  return out;
}

std::string Renderer::diff(const CellGrid& base, const Unknown& unknown, const CellGrid& cells,
                           const CursorState& cursor, Wire& wire) const {
  std::vector<Run> runs;
  const bool anyUnknown = unknown.any();
  for (int row = view_.firstRow; row < view_.firstRow + view_.rows; ++row) {
    const int first = cellIndex(row, 1);
    if (!anyUnknown && sameRow(&cells[first], &base[first])) continue;
    for (int col = 1; col <= kScreenCols; ++col) {
      const int at = cellIndex(row, col);
      if (cells[at] == base[at] && !unknown[std::size_t(at)]) continue;
      if (!runs.empty() && runs.back().row == row && runs.back().last == col - 1)
        runs.back().last = col;
      else runs.push_back({row, col, col});
    }
  }
  // Row order is best for large changes; for a few runs far apart (keys lit
  // on the keyboard, a character typed below) going to the nearest first is
  // often shorter. Both are cheap to try for a few runs.
  // Going first to the runs in the pen the terminal has, and changing the pen
  // as seldom as may be, is shorter again where the colours alternate (a
  // status field and the text, each written in its own colour).
  const Wire start = wire;
  const SavePlan plan = planSave(runs, cells, cursor, start);
  std::string out = send(runs, cells, cursor, wire, plan);
  if (runs.size() > 1 && runs.size() <= std::size_t(kMostOrderedRuns)) {
    for (bool penFirst : {false, true}) {
      Wire other = start;
      std::string reordered =
          send(cheapestFirst(runs, cells, start, penFirst, plan), cells, cursor, other, plan);
      if (reordered.size() + leftFor(other) < out.size() + leftFor(wire)) {
        out = std::move(reordered);
        wire = other;
      }
    }
  }
  return out;
}

namespace {

// How many cells of the new row, from column from on, show the old row's
// cells offset columns further right (offset < 0: left), up to the first
// that does not.
int cellsInPlaceAfterShift(const Cell* now, const Cell* was, int from, int offset) {
  int n = 0;
  for (int col = from; col <= kScreenCols; ++col, ++n) {
    const int old = col + offset;
    if (old < 1 || old > kScreenCols || !(now[col - 1] == was[old - 1])) break;
  }
  return n;
}

// One row as the terminal shows it: its cells, and which of them are unknown.
struct ShownRow {
  std::array<Cell, kScreenCols> cells;
  std::bitset<kScreenCols> unknown;
  Cell& at(int col) { return cells[std::size_t(col - 1)]; }
};

// What ICH (by > 0 cells) or DCH (-by) at col does to the row: the cells from
// col on move right, those past the last column are lost, and the ones
// brought in are unknown (terminals differ in their colour).
void shiftRow(ShownRow& row, int col, int by) {
  auto move = [&row](int to, int from) {
    row.at(to) = row.at(from);
    row.unknown[std::size_t(to - 1)] = row.unknown[std::size_t(from - 1)];
  };
  if (by > 0) {
    for (int c = kScreenCols; c >= col + by; --c) move(c, c - by);
    for (int c = col; c < col + by && c <= kScreenCols; ++c) row.unknown[std::size_t(c - 1)] = true;
  } else {
    const int n = -by;
    for (int c = col; c + n <= kScreenCols; ++c) move(c, c + n);
    for (int c = std::max(col, kScreenCols - n + 1); c <= kScreenCols; ++c)
      row.unknown[std::size_t(c - 1)] = true;
  }
}

// How many cells of the row would still need writing after the shifts
// (column, offset) on what it shows.
int cellsLeft(const Cell* now, ShownRow row, const std::vector<std::pair<int, int>>& shifts) {
  for (auto [col, by] : shifts) shiftRow(row, col, by);
  int left = 0;
  for (int c = 1; c <= kScreenCols; ++c)
    left += row.unknown[std::size_t(c - 1)] || !(row.at(c) == now[c - 1]);
  return left;
}

// The widest shift tried: a word carried to the next line at a wrap.
constexpr int kWidestShift = 24;
// A shift and the move to it cost some bytes: fewer cells than this brought
// into place never pay for it.
constexpr int kFewestShiftedCells = 6;
// What a shift's sequence and the move to it cost, near enough for choosing.
constexpr int kShiftCost = 6;

}  // namespace

std::vector<Renderer::Shift> Renderer::planShifts(const CellGrid& cells) const {
  std::vector<Shift> plan;
  for (int row = view_.firstRow; row < view_.firstRow + view_.rows; ++row) {
    if (unknown_[std::size_t(cellIndex(row, 1))]) continue;  // a row brought in is sent whole
    const Cell* now = &cells[cellIndex(row, 1)];
    const Cell* was = &shown_[cellIndex(row, 1)];
    int first = 1;
    while (first <= kScreenCols && now[first - 1] == was[first - 1]) ++first;
    if (first > kScreenCols - kFewestShiftedCells) continue;
    // The offset that brings most cells into place: content moved right by
    // `by` (an insert) or left.
    int bestBy = 0, bestInPlace = kFewestShiftedCells - 1;
    for (int by = 1; by <= kWidestShift && first + by <= kScreenCols; ++by) {
      for (int sign : {1, -1}) {
        const int from = sign > 0 ? first + by : first;
        const int inPlace = cellsInPlaceAfterShift(now, was, from, -sign * by);
        if (inPlace > bestInPlace) {
          bestInPlace = inPlace;
          bestBy = sign * by;
        }
      }
    }
    if (bestBy == 0) continue;
    // Either the shift alone (the cells it pushes out at the right end, or
    // brings in there, are written after), or a second shift the other way
    // where the moved stretch ends, which keeps the rest of the row (a frame).
    std::vector<std::vector<std::pair<int, int>>> choices;
    choices.push_back({{first, bestBy}});
    if (bestBy > 0) {
      const int end = first + bestBy + bestInPlace - 1;  // last column brought into place
      if (end < kScreenCols) choices.push_back({{end - bestBy + 1, -bestBy}, {first, bestBy}});
    } else {
      const int end = first + bestInPlace - 1;
      if (end - bestBy < kScreenCols) choices.push_back({{first, bestBy}, {end + 1, -bestBy}});
    }
    ShownRow shownRow;
    std::copy(was, was + kScreenCols, shownRow.cells.begin());
    int bestCost = cellsLeft(now, shownRow, {});
    const std::vector<std::pair<int, int>>* best = nullptr;
    for (const auto& choice : choices) {
      const int cost = cellsLeft(now, shownRow, choice) + kShiftCost * int(choice.size());
      if (cost < bestCost) {
        bestCost = cost;
        best = &choice;
      }
    }
    if (!best) continue;
    for (auto [col, by] : *best) plan.push_back({row, col, by > 0 ? by : -by, by > 0});
  }
  return plan;
}

std::string Renderer::sendShifts(const std::vector<Shift>& shifts, CellGrid& base, Unknown& unknown,
                                 Wire& wire) const {
  std::string out;
  for (const Shift& shift : shifts) {
    // The move writes over cells only as base has them: the terminal's own.
    moveTo(out, wire, shift.row, shift.col, base);
    out += steps(shift.count, shift.insert ? '@' : 'P');
    const std::size_t first = std::size_t(cellIndex(shift.row, 1));
    ShownRow row;
    for (std::size_t c = 0; c < std::size_t(kScreenCols); ++c) {
      row.cells[c] = base[first + c];
      row.unknown[c] = unknown[first + c];
    }
    shiftRow(row, shift.col, shift.insert ? shift.count : -shift.count);
    for (std::size_t c = 0; c < std::size_t(kScreenCols); ++c) {
      base[first + c] = row.cells[c];
      unknown[first + c] = row.unknown[c];
    }
  }
  return out;
}

std::string Renderer::repaint(const CellGrid& cells, const CursorState& cursor) {
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  // The cursor is at the terminal's home, which is a cell of the screen only
  // where the view starts there.
  const bool homeShown = view_.top == 1 && view_.left == 1;
  wire_ = Wire{
      homeShown ? view_.firstRow : 0, homeShown ? 1 : 0, -1, false, CursorShape::Hidden, false, {}};
  unknown_.reset();
  for (int row = view_.firstRow; row < view_.firstRow + view_.rows; ++row) {
    const Run whole{row, 1, kScreenCols};
    for (int col = 1; col <= kScreenCols;) col += putStretch(out, wire_, whole, col, cells);
  }
  if (cursor.shape == CursorShape::Hidden) out += "\x1b[?25l";
  showCursor(out, wire_, cursor, cells);
  shown_ = cells;
  lastChanged_.reset();
  valid_ = true;
  return out;
}

Renderer::SavePlan Renderer::planSave(const std::vector<Run>& runs, const CellGrid& cells,
                                      const CursorState& cursor, const Wire& wire) const {
  SavePlan plan;
  if (!options_.saveAndRestore) return plan;
  // The next frame begins where the cursor is left, in the pen of the cell
  // there, near enough (the pen is what the frame wrote last); a hidden cursor
  // stays behind the last run.
  Wire next;
  if (cursor.shape == CursorShape::Hidden && !runs.empty()) {
    const Run& last = runs.back();
    next.row = last.row;
    next.col = last.last < kScreenCols ? last.last + 1 : 0;
    next.attr = cells[cellIndex(last.row, last.last)].attr;
  } else if (cursor.row >= 1 && cursor.row <= kScreenRows && cursor.col >= 1 &&
             cursor.col <= kScreenCols) {
    next.row = cursor.row;
    next.col = cursor.col;
    next.attr = cells[cellIndex(cursor.row, cursor.col)].attr;
  }
  std::size_t bestCost = kLeastSavedGain;
  for (const Run& run : runs) {
    if (!continuesLastFrame(run, cells)) continue;
    const Wire::Saved start{run.row, run.first, cells[cellIndex(run.row, run.first)].attr};
    const Approach way = approach(next, start.row, start.col, start.attr, cells);
    const std::size_t cost = way.move.size() + way.pen.size();
    if (cost <= kLeastSavedGain) continue;
    if (wire.saved.row == start.row && wire.saved.attr == start.attr &&
        std::abs(wire.saved.col - start.col) <= kSavedPlaceReach)
      return SavePlan{std::nullopt, true};
    if (cost > bestCost) {
      bestCost = cost;
      plan.before = start;
    }
  }
  return plan;
}

std::string Renderer::send(const std::vector<Run>& runs, const CellGrid& cells,
                           const CursorState& cursor, Wire& wire, const SavePlan& plan) const {
  std::string out;
  const bool cursorShown = cursor.shape != CursorShape::Hidden;
  bool saved = false;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    if (plan.before && plan.before->row == run.row && plan.before->col == run.first) {
      goTo(out, wire, run.row, run.first, plan.before->attr, cells);
      saved = saveCursor(out, wire);
    }
    for (int col = run.first; col <= run.last;) col += putStretch(out, wire, run, col, cells);
    // Leaving a place that the last frame changed too (the line being typed):
    // the next frame will most likely come back to it, and DECRC takes it
    // there with its pen in two bytes.
    const bool leaving =
        i + 1 < runs.size() ? !continuesLastFrame(runs[i + 1], cells) : cursorShown;
    if (!saved && !plan.before && !plan.keep && leaving && continuesLastFrame(run, cells))
      saved = saveCursor(out, wire);
  }
  showCursor(out, wire, cursor, cells);
  return out;
}

std::size_t Renderer::leftFor(const Wire& wire) const {
  // DECRC gives the saved pen for two bytes: a frame that ends in that pen
  // leaves the next one a single pen in hand, where it could have had two.
  // And the pen of the cells that change where nothing changed before (a key
  // lit) is likely needed again (the next key lit), as is the pen they had
  // (the key goes out): a frame that ends in another leaves the next a change.
  const bool wasted = wire.saved.row != 0 && wire.attr == wire.saved.attr;
  const std::size_t backgroundChange = penBytes(0x07, 0x17).size();
  // At half: the next frame may not need it, and the order that ends in the
  // saved pen is often the shorter by about as much (as when the word
  // processor's status and text take turns).
  if (wasted) return backgroundChange / 2;
  if (fresh_.pen < 0 || wire.attr == fresh_.pen || wire.attr == fresh_.was) return 0;
  std::size_t change = penBytes(wire.attr, Attr(fresh_.pen)).size();
  if (fresh_.was >= 0) change = std::min(change, penBytes(wire.attr, Attr(fresh_.was)).size());
  return change;
}

Renderer::FreshPen Renderer::freshPen(const CellGrid& cells, ChangedCells& changed) const {
  std::array<int, 256> count{};
  std::array<std::uint8_t, 256> was{};
  for (int row = view_.firstRow; row < view_.firstRow + view_.rows; ++row) {
    const Cell* now = &cells[cellIndex(row, 1)];
    const Cell* before = &shown_[cellIndex(row, 1)];
    if (sameRow(now, before)) continue;
    for (int col = 1; col <= kScreenCols; ++col) {
      if (now[col - 1] == before[col - 1]) continue;
      const int at = cellIndex(row, col);
      changed[std::size_t(at)] = true;
      bool near = false;
      for (int c = std::max(1, col - 1); c <= std::min(kScreenCols, col + 1) && !near; ++c)
        near = lastChanged_[std::size_t(cellIndex(row, c))];
      if (near) continue;
      ++count[now[col - 1].attr];
      was[now[col - 1].attr] = before[col - 1].attr;
    }
  }
  const auto most = std::max_element(count.begin(), count.end());
  if (*most == 0) return {};
  const auto pen = std::size_t(most - count.begin());
  return {int(pen), was[pen]};
}

bool Renderer::continuesLastFrame(const Run& run, const CellGrid& cells) const {
  const Attr attr = cells[cellIndex(run.row, run.last)].attr;
  for (int col = std::max(1, run.first - 1); col <= std::min(kScreenCols, run.last + 1); ++col) {
    const int at = cellIndex(run.row, col);
    if (lastChanged_[std::size_t(at)] && shown_[at].attr == attr) return true;
  }
  return false;
}

bool Renderer::saveCursor(std::string& out, Wire& wire) const {
  // Not while the cursor waits to wrap (terminals differ in what they keep
  // of that), nor with a pen not known.
  if (!options_.saveAndRestore || wire.col == 0 || wire.attr < 0) return false;
  const Wire::Saved here{wire.row, wire.col, wire.attr};
  // Saved a cell or two before, in this pen: DECRC and a short step cost
  // less than saving anew each time.
  const int behind = wire.col - wire.saved.col;
  if (wire.saved.row == wire.row && wire.saved.attr == wire.attr && behind >= 0 &&
      behind <= kStaleSave)
    return true;
  out += kSaveCursor;
  wire.saved = here;
  return true;
}

std::vector<Renderer::Run> Renderer::cheapestFirst(std::vector<Run> runs, const CellGrid& cells,
                                                   Wire wire, bool penFirst,
                                                   const SavePlan& plan) const {
  for (auto next = runs.begin(); next != runs.end(); ++next) {
    auto best = next;
    std::size_t bestCost = SIZE_MAX;
    for (auto run = next; run != runs.end(); ++run) {
      const Approach way =
          approach(wire, run->row, run->first, cells[cellIndex(run->row, run->first)].attr, cells);
      // DECRC changes the pen too: with pens first, it counts as a change
      // (the cheapest), so that the runs in the pen at hand go before it.
      const std::size_t pen =
          way.pen.size() + (penFirst && way.restores ? kRestoreCursor.size() : 0);
      const std::size_t cost = way.move.size() + (penFirst ? pen * 1000 : pen);
      if (cost < bestCost) {
        bestCost = cost;
        best = run;
      }
    }
    std::rotate(next, best, best + 1);
    if (plan.before && plan.before->row == next->row && plan.before->col == next->first)
      wire.saved = *plan.before;
    wire.row = next->row;
    wire.col = next->last < kScreenCols ? next->last + 1 : 0;
    wire.attr = cells[cellIndex(next->row, next->last)].attr;
  }
  return runs;
}

int Renderer::putStretch(std::string& out, Wire& wire, const Run& run, int col,
                         const CellGrid& cells) const {
  const Cell cell = cells[cellIndex(run.row, col)];
  int count = 1;
  while (col + count <= run.last && cells[cellIndex(run.row, col + count)] == cell) ++count;
  if (count == 1) {
    putCell(out, wire, run.row, col, cells);
    return 1;
  }
  goTo(out, wire, run.row, col, cell.attr, cells);
  const int last = col + count - 1;
  const std::string& glyph = cp437ToUtf8(cell.ch);
  std::string best;
  for (int i = 0; i < count; ++i) best += glyph;
  bool cursorStays = false;
  if (options_.repeatChars) keepShorter(best, glyph + csi(number(count - 1), 'b'));
  if (options_.eraseChars && erasable(cell)) {
    // An erase leaves the cursor where it was: the cells after it in the run
    // need a move first.
    std::string erase =
        last == kScreenCols && atRightEdge() ? std::string("\x1b[K") : csi(number(count), 'X');
    std::size_t cost = erase.size() + (last < run.last ? steps(count, 'C').size() : 0);
    if (cost < best.size()) {
      best = std::move(erase);
      cursorStays = true;
    }
  }
  out += best;
  // After the last column the terminal holds the cursor there, waiting to wrap.
  if (!cursorStays) wire.col = last < kScreenCols ? last + 1 : 0;
  return count;
}

bool Renderer::erasable(Cell cell) const {
  // A blank shows only its background; blink stays out, as the Linux console
  // shows it as a bright background.
  if (cp437ToUnicode(cell.ch) != U' ' || (cell.attr & 0x80)) return false;
  if (options_.mode != ColourMode::Monochrome) return true;
  // An erase takes neither reverse nor underline.
  int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
  return bg == 0 && (fg & 7) != 1;
}

void Renderer::putCell(std::string& out, Wire& wire, int row, int col,
                       const CellGrid& cells) const {
  const Cell cell = cells[cellIndex(row, col)];
  goTo(out, wire, row, col, cell.attr, cells);
  out += cp437ToUtf8(cell.ch);
  // After the last column the terminal holds the cursor there, waiting to wrap.
  wire.col = col < kScreenCols ? col + 1 : 0;
}

void Renderer::moveTo(std::string& out, Wire& wire, int row, int col, const CellGrid& cells) const {
  goTo(out, wire, row, col, -1, cells);
}

void Renderer::goTo(std::string& out, Wire& wire, int row, int col, int attr,
                    const CellGrid& cells) const {
  const Approach way = approach(wire, row, col, attr, cells);
  out += way.move;
  out += way.pen;
  if (way.restores) wire.attr = wire.saved.attr;
  if (attr >= 0) wire.attr = attr;
  wire.row = row;
  wire.col = col;
}

Renderer::Approach Renderer::approach(const Wire& wire, int row, int col, int attr,
                                      const CellGrid& cells) const {
  auto pen = [this, attr](int had) { return attr < 0 ? std::string() : penBytes(had, Attr(attr)); };
  Approach best{moveBytes(wire, row, col, cells), pen(wire.attr), false};
  if (wire.saved.row == 0 || (wire.row == row && wire.col == col && best.pen.empty())) return best;
  Wire restored = wire;
  restored.row = wire.saved.row;
  restored.col = wire.saved.col;
  restored.attr = wire.saved.attr;
  Approach viaSaved{std::string(kRestoreCursor) + moveBytes(restored, row, col, cells),
                    pen(restored.attr), true};
  if (viaSaved.move.size() + viaSaved.pen.size() < best.move.size() + best.pen.size())
    return viaSaved;
  return best;
}

std::string Renderer::moveBytes(const Wire& wire, int row, int col, const CellGrid& cells) const {
  if (wire.row == row && wire.col == col) return {};
  const int terminalRow = this->terminalRow(row), terminalCol = terminalColumn(col);
  std::string best = "\x1b[";
  if (terminalRow != 1 || terminalCol != 1) best += number(terminalRow);
  if (terminalCol != 1) best += ';' + number(terminalCol);
  best += 'H';
  if (wire.row > 0) {
    std::string move = horizontalMove(wire.col, col, view_.left);
    move += verticalMove(wire.row, row, view_.top - view_.firstRow);
    keepShorter(best, std::move(move));
  }
  if (wire.row == row && wire.col > 0 && wire.col < col && col - wire.col <= kLongestFill) {
    std::string fill;
    for (int c = wire.col; c < col; ++c) {
      const Cell& skipped = cells[cellIndex(row, c)];
      if (skipped.attr != wire.attr) return best;
      fill += cp437ToUtf8(skipped.ch);
    }
    keepShorter(best, std::move(fill));
  }
  return best;
}

std::string Renderer::penBytes(int had, Attr attr) const {
  if (had == attr) return {};
  const Pen& want = penOf(attr, options_.mode);
  auto join = [](std::string& params, const std::string& p) {
    if (p.empty()) return;
    if (!params.empty()) params += ';';
    params += p;
  };
  // All off, then what the pen has on...
  std::string params = "0";
  for (const std::string& slot : want.slots)
    if (!isResetValue(slot)) join(params, slot);
  // ...or only what differs, when that is shorter.
  if (had >= 0) {
    const Pen& was = penOf(Attr(had), options_.mode);
    std::string changes;
    for (std::size_t i = 0; i < want.slots.size(); ++i)
      if (want.slots[i] != was.slots[i]) join(changes, want.slots[i]);
    if (changes.size() < params.size()) params = std::move(changes);
  }
  return params.empty() ? std::string() : csi(params, 'm');
}

void Renderer::showCursor(std::string& out, Wire& wire, const CursorState& cursor,
                          const CellGrid& cells) const {
  if (cursor.shape == CursorShape::Hidden) {
    if (wire.cursorVisible) out += "\x1b[?25l";
    wire.cursorVisible = false;
    return;
  }
  int row = cursor.row >= 1 && cursor.row <= kScreenRows ? cursor.row : 1;
  int col = cursor.col >= 1 && cursor.col <= kScreenCols ? cursor.col : 1;
  moveTo(out, wire, row, col, cells);
  if (options_.cursorShapes && (!wire.shapeKnown || wire.shape != cursor.shape)) {
    // The PC's normal cursor is a blinking underline; fat and block are blocks.
    out += cursor.shape == CursorShape::Normal ? "\x1b[3 q" : "\x1b[1 q";
    wire.shape = cursor.shape;
    wire.shapeKnown = true;
  }
  if (!wire.cursorVisible) out += "\x1b[?25h";
  wire.cursorVisible = true;
}

}  // namespace platform
