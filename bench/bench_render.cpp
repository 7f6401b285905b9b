// Figures of the terminal renderer: bytes sent for typical changes in each
// colour mode, and the time of a full repaint and of a frame of scattered
// changes (median of many).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/renderer.h"

using namespace platform;

namespace {

// The seed shifts characters and attributes alike, so seeds 3 and 5 give different grids. The
// attribute holds for 13 cells, then steps, staying under 128: with seed 3, cell 0 gets character
// 3 and attribute 3, cell 13 gets 94 and 4.
CellGrid Patterned(int seed) {
  CellGrid g;
  for (int i = 0; i < kScreenCells; ++i)
    g[std::size_t(i)] = Cell{std::uint8_t((i * 7 + seed) % 256), Attr((i / 13 + seed) % 128)};
  return g;
}

// Takes a copy because nth_element reorders it. The list must not be empty; with 301 samples index
// 150 is the exact middle.
double Median(std::vector<double> times) {
  std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
  return times[times.size() / 2];
}

void Measure(ColourMode mode, const char* name) {
  CursorState cursor{25, 1, CursorShape::Normal};
  CellGrid screen;
  screen.fill(Cell{' ', 0x1F});

  Renderer r({mode, true});
  // Sets the starting picture, so the sizes taken below count only the change from it.
  r.render(screen, cursor);
  CellGrid one = screen;
  one[cellIndex(12, 40)] = Cell{'X', 0x1F};
  std::size_t oneCell = r.render(one, cursor).size();
  // Starts from the grid just sent, not from the blank one, or the figure would include wiping out
  // the X.
  CellGrid oneColoured = one;
  oneColoured[cellIndex(3, 3)] = Cell{'Y', 0x4E};
  std::size_t oneCellNewColour = r.render(oneColoured, cursor).size();

  Renderer labels({mode, true});
  labels.render(screen, cursor);
  CellGrid label = screen;
  const char* text = "Lesson7";
  for (int i = 0; i < 7; ++i) label[cellIndex(2, 60 + i)] = Cell{std::uint8_t(text[i]), 0x1E};
  std::size_t labelBytes = labels.render(label, cursor).size();

  Renderer whole({mode, true});
  whole.render(screen, cursor);
  std::size_t wholeBytes = whole.render(Patterned(3), cursor).size();

  std::vector<double> times;
  Renderer repaint({mode, true});
  CellGrid full = Patterned(5);
  for (int i = 0; i < 301; ++i) {
    // The grid is the same in each round, so without this only the first would be a full repaint.
    repaint.invalidate();
    auto start = std::chrono::steady_clock::now();
    std::string out = repaint.render(full, cursor);
    auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (out.empty()) std::puts("empty repaint");
  }
  // Must be taken before the list is emptied for the scattered frames.
  double repaintTime = Median(times);

  // 16 cells in as many places and colours: the most runs a frame is ordered for.
  Renderer scatter({mode, true});
  scatter.render(screen, cursor);
  CellGrid scattered = screen;
  for (int i = 0; i < 16; ++i)
    scattered[std::size_t(i * 613 % kScreenCells)] = Cell{'*', Attr(i * 37 % 128)};
  times.clear();
  std::size_t scatteredBytes = 0;
  for (int i = 0; i < 301; ++i) {
    // Puts the plain screen back outside the timing, so each timed frame has the same 16 cells to
    // change.
    scatter.render(screen, cursor);
    auto start = std::chrono::steady_clock::now();
    scatteredBytes = scatter.render(scattered, cursor).size();
    auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::printf(
      "%-11s one cell %3zu B (new colour %3zu B), 7-char label %3zu B, new screen %6zu B, "
      "16 scattered cells %4zu B in %.1f us, full repaint median %.1f us\n",
      name, oneCell, oneCellNewColour, labelBytes, wholeBytes, scatteredBytes, Median(times),
      repaintTime);
}

}  // namespace

int main() {
  Measure(ColourMode::TrueColour, "true colour");
  Measure(ColourMode::Colour256, "256");
  Measure(ColourMode::Ansi16, "16");
  Measure(ColourMode::Monochrome, "monochrome");
  return 0;
}
