// bench_keys: what lighting and restoring the key of one character costs the
// terminal while the student types. A capital letter shows two keys (the
// letter and the Shift key of the other hand); the lock and Ctrl keys are
// redrawn as they are on every call, which must cost nothing on the wire.
//
// Figures: the cells that change, and the bytes the terminal renderer sends
// for them in each colour mode.
#include <cstdio>
#include <string>
#include <vector>

#include "keyboard/key_painter.h"
#include "keyboard/keyboard_inputs.h"
#include "platform/headless.h"
#include "platform/renderer.h"
#include "platform/screen.h"

namespace {

int changedCells(const platform::CellGrid& before, const platform::CellGrid& after) {
  int cells = 0;
  for (std::size_t i = 0; i < before.size(); ++i) cells += before[i] != after[i];
  return cells;
}

struct Mode {
  const char* name;
  platform::ColourMode mode;
};

}  // namespace

int main() {
  using namespace keyboard;
  const std::string path = std::string(FINGERLY_BINARY_DIR) + "/program/IBMPCRN.KEY";
  const std::vector<std::uint8_t> image = testing::ReadBytes(path);
  if (image.size() != kLayoutBytes) {
    std::fprintf(stderr, "bench_keys: %s missing or short; build the program folder first\n",
                 path.c_str());
    return 1;
  }
  const Mode modes[] = {{"true colour", platform::ColourMode::TrueColour},
                        {"256 colours", platform::ColourMode::Colour256},
                        {"16 colours", platform::ColourMode::Ansi16},
                        {"monochrome", platform::ColourMode::Monochrome}};
  const platform::CursorState cursor{1, 1, platform::CursorShape::Hidden};
  const std::string text = "Fingerly types The Quick Brown Fox";
  std::printf("goal: at most 60 bytes for lighting and restoring a capital's two keys\n");
  for (const Mode& mode : modes) {
    platform::HeadlessBackend backend;
    platform::Screen screen(backend);
    KeyboardState state;
    ShowKeyboard(screen, state, image, testing::UsShiftTable(), testing::ShippedShiftSets(),
                 testing::ShippedColours(), true);
    KeyPainter painter(screen, state, testing::ShippedShiftSets(), testing::ShippedColours());
    platform::Renderer renderer({mode.mode, true});
    renderer.render(screen.display(), cursor);

    std::size_t capitalLight = 0, capitalRestore = 0, total = 0;
    int capitalCells = 0;
    for (char ch : text) {
      const std::string one(1, ch);
      const platform::CellGrid atRest = screen.display();
      painter.LightKeys(one);
      const std::size_t light = renderer.render(screen.display(), cursor).size();
      const platform::CellGrid lit = screen.display();
      painter.RestoreKeys(one);
      const std::size_t restore = renderer.render(screen.display(), cursor).size();
      if (ch == 'F') {
        capitalLight = light;
        capitalRestore = restore;
        capitalCells = changedCells(atRest, lit) + changedCells(lit, screen.display());
      }
      total += light + restore;
    }
    std::printf("%-12s \"F\": light %3zu + restore %3zu = %3zu bytes (%d cells); "
                "%zu characters typed: %5.1f bytes each\n",
                mode.name, capitalLight, capitalRestore, capitalLight + capitalRestore,
                capitalCells, text.size(), double(total) / double(text.size()));
  }
  return 0;
}
