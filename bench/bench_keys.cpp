// bench_keys: what lighting and restoring the key of one character costs the
// terminal while the student types. A capital letter shows two keys (the
// letter and the Shift key of the other hand); the lock and Ctrl keys are
// redrawn as they are on every call, which must cost nothing on the wire.
//
// Until the terminal renderer is in place the figure is the set of cells that
// differ before and after, with the bytes a cell-diffing renderer needs for
// them: a cursor move per run of changed cells, one 16-colour SGR per change
// of attribute, and the characters as UTF-8.
#include <cstdio>
#include <string>

#include "keyboard/key_painter.h"
#include "keyboard/keyboard_inputs.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/screen.h"

namespace {

struct Cost {
  int cells = 0, runs = 0, bytes = 0;
};

// "ESC [ fg ; bg m" with blink and bright as extra parameters.
int sgrBytes(platform::Attr attr) {
  int bytes = 2 + 2 + 1 + 2 + 1;  // CSI, 3x, ;, 4x, m
  if (attr & 0x08) bytes += 2;    // 1;
  if (attr & 0x80) bytes += 2;    // 5;
  return bytes;
}

int cupBytes(int row, int col) {
  return 2 + int(std::to_string(row).size()) + 1 + int(std::to_string(col).size()) + 1;
}

Cost diff(const platform::CellGrid& before, const platform::CellGrid& after) {
  Cost cost;
  int lastAttr = -1;
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    bool inRun = false;
    for (int col = 1; col <= platform::kScreenCols; ++col) {
      const platform::Cell& a = before[platform::cellIndex(row, col)];
      const platform::Cell& b = after[platform::cellIndex(row, col)];
      if (a == b) {
        inRun = false;
        continue;
      }
      ++cost.cells;
      if (!inRun) {
        ++cost.runs;
        cost.bytes += cupBytes(row, col);
        inRun = true;
      }
      if (b.attr != lastAttr) {
        cost.bytes += sgrBytes(b.attr);
        lastAttr = b.attr;
      }
      cost.bytes += int(platform::cp437ToUtf8(b.ch).size());
    }
  }
  return cost;
}

void print(const char* what, const Cost& cost) {
  std::printf("%-34s %3d cells %2d runs %4d bytes\n", what, cost.cells, cost.runs, cost.bytes);
}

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
  platform::HeadlessBackend backend;
  platform::Screen screen(backend);
  KeyboardState state;
  ShowKeyboard(screen, state, image, testing::UsShiftTable(), testing::ShippedShiftSets(),
               testing::ShippedColours(), true);
  KeyPainter painter(screen, state, testing::ShippedShiftSets(), testing::ShippedColours());

  const char* text = "Fingerly";
  Cost light, restore;
  for (const char* p = text; *p; ++p) {
    const std::string one(1, *p);
    const platform::CellGrid atRest = screen.display();
    painter.LightKeys(one);
    const platform::CellGrid lit = screen.display();
    painter.RestoreKeys(one);
    const Cost l = diff(atRest, lit), r = diff(lit, screen.display());
    if (*p == 'F') {
      print("light \"F\" (letter and Shift)", l);
      print("restore \"F\"", r);
      print("light and restore \"F\"", Cost{l.cells + r.cells, l.runs + r.runs, l.bytes + r.bytes});
    }
    light.cells += l.cells, light.runs += l.runs, light.bytes += l.bytes;
    restore.cells += r.cells, restore.runs += r.runs, restore.bytes += r.bytes;
  }
  print("light each of \"Fingerly\"", light);
  print("restore each of \"Fingerly\"", restore);
  std::printf("goal: at most 60 bytes for the letter key and the Shift key\n");
  return 0;
}
