// bench_keys: what lighting and restoring the key of one character costs the
// terminal while the student types. A capital letter shows two keys (the
// letter and the Shift key of the other hand); the lock and Ctrl keys are
// redrawn as they are on every call, which must cost nothing on the wire.
//
// Figures, in each colour mode:
// - the bytes the terminal renderer sends to light and then restore the keys
//   of "F" (16 cells in two runs each time), and the mean over a sentence;
// - a drill keystroke: one frame holding what a correct key changes while the
//   student copies a line (the typed character shown, the caret moved on, the
//   keys of the character just typed restored and those of the next lit, the
//   cursor put back), median and worst over the line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "keyboard/key_painter.h"
#include "keyboard/keyboard_inputs.h"
#include "terminal/headless.h"
#include "terminal/renderer.h"
#include "terminal/screen.h"

namespace {

int CountChangedCells(const platform::CellGrid& before, const platform::CellGrid& after) {
  int cells = 0;
  for (std::size_t i = 0; i < before.size(); ++i) cells += before[i] != after[i];
  return cells;
}

struct Mode {
  const char* name;
  platform::ColourMode mode;
};

const std::string kText = "Fingerly types The Quick Brown Fox";

// The exercise window as the program shows it: inside rows 14-24 from column
// 2, the line on row 18, the caret on row 19, the first repetition on row 20,
// yellow on black; the cursor stays at the start of the line.
constexpr int kLineRow = 18, kCaretRow = 19, kTypedRow = 20, kFirstCol = 2;
constexpr platform::Attr kExerciseAttr = 0x0E;
constexpr platform::CursorState kDrillCursor{kLineRow, kFirstCol, platform::CursorShape::Normal};

struct KeyboardScreen {
  platform::HeadlessBackend backend;
  platform::Screen screen{backend};
  keyboard::KeyboardState state;
  explicit KeyboardScreen(const std::vector<std::uint8_t>& image) {
    using namespace testsupport;
    keyboard::ShowKeyboard(screen, state, image, UsShiftTable(), ShippedShiftSets(),
                           ShippedColours(), true);
  }
  keyboard::KeyPainter painter() {
    using namespace testsupport;
    return keyboard::KeyPainter(screen, state, ShippedShiftSets(), ShippedColours());
  }
};

void PrintKeyFigures(const Mode& mode, const std::vector<std::uint8_t>& image) {
  const platform::CursorState cursor{1, 1, platform::CursorShape::Hidden};
  KeyboardScreen k(image);
  keyboard::KeyPainter painter = k.painter();
  platform::Renderer renderer({mode.mode, true});
  renderer.render(k.screen.display(), cursor);

  // The "F" that starts the sentence comes right after the keyboard is drawn;
  // the one of "Fox" comes while typing.
  std::size_t firstPair = 0, laterPair = 0, total = 0;
  int capitalCells = 0;
  for (char ch : kText) {
    const std::string one(1, ch);
    const platform::CellGrid atRest = k.screen.display();
    painter.LightKeys(one);
    const std::size_t light = renderer.render(k.screen.display(), cursor).size();
    const platform::CellGrid lit = k.screen.display();
    painter.RestoreKeys(one);
    const std::size_t restore = renderer.render(k.screen.display(), cursor).size();
    if (ch == 'F') {
      (firstPair == 0 ? firstPair : laterPair) = light + restore;
      capitalCells = CountChangedCells(atRest, lit) + CountChangedCells(lit, k.screen.display());
    }
    total += light + restore;
  }
  std::printf(
      "%-12s \"F\" lit and restored (%d cells): %3zu bytes first, %3zu while typing; "
      "%zu characters typed: %5.1f bytes each\n",
      mode.name, capitalCells, firstPair, laterPair, kText.size(),
      double(total) / double(kText.size()));
}

void DrillFigures(const Mode& mode, const std::vector<std::uint8_t>& image) {
  KeyboardScreen k(image);
  keyboard::KeyPainter painter = k.painter();
  platform::Screen& screen = k.screen;
  screen.fill({1, 14, 80, 24}, platform::Cell{' ', kExerciseAttr});
  screen.writeString(kLineRow, kFirstCol, kText, kExerciseAttr);
  screen.writeString(kCaretRow, kFirstCol, "^", kExerciseAttr);
  painter.LightKeys(kText.substr(0, 1));
  platform::Renderer renderer({mode.mode, true});
  renderer.render(screen.display(), kDrillCursor);

  std::vector<std::size_t> perKey;
  for (std::size_t i = 0; i < kText.size(); ++i) {
    const int col = kFirstCol + int(i);
    painter.RestoreKeys(kText.substr(i, 1));
    screen.writeString(kTypedRow, col, kText.substr(i, 1), kExerciseAttr);
    screen.writeString(kCaretRow, col, " ", kExerciseAttr);
    if (i + 1 < kText.size()) {
      screen.writeString(kCaretRow, col + 1, "^", kExerciseAttr);
      painter.LightKeys(kText.substr(i + 1, 1));
    }
    perKey.push_back(renderer.render(screen.display(), kDrillCursor).size());
  }
  std::sort(perKey.begin(), perKey.end());
  std::printf("%-12s drill keystroke: median %3zu bytes, worst %3zu\n", mode.name,
              perKey[perKey.size() / 2], perKey.back());
}

}  // namespace

int main() {
  const std::string path = testsupport::ShippedLayoutPath();
  const std::vector<std::uint8_t> image = testsupport::ReadBytes(path);
  if (image.size() != keyboard::kLayoutBytes) {
    std::fprintf(stderr, "bench_keys: %s missing or short; build the program folder first\n",
                 path.c_str());
    return 1;
  }
  const Mode modes[] = {{"true colour", platform::ColourMode::TrueColour},
                        {"256 colours", platform::ColourMode::Colour256},
                        {"16 colours", platform::ColourMode::Ansi16},
                        {"monochrome", platform::ColourMode::Monochrome}};
  std::printf(
      "goals: at most 60 bytes to light and restore a capital's two keys; "
      "a drill keystroke at most 64 bytes (median)\n");
  for (const Mode& mode : modes) PrintKeyFigures(mode, image);
  for (const Mode& mode : modes) DrillFigures(mode, image);
  return 0;
}
