/*
 * Turns a cell grid and a cursor state into terminal escape bytes by comparing the grid with the
 * copy of what was last sent. The renderer keeps a model of the terminal (cells, cursor place,
 * attribute, cursor shape and visibility), and each helper that adds bytes updates its part of
 * that model. A differing cell goes through putCell, which moves the cursor, sets the attribute
 * and writes the glyph; the cursor is placed last, since painting moves it. The returned bytes
 * must reach the terminal complete and in order, or the model no longer matches until invalidate()
 * is called.
 */
#include "platform/renderer.h"

#include <array>
#include <climits>

#include "platform/cp437.h"

namespace platform {
namespace {

// In PC attribute order: bit 0 is blue, bit 1 green, bit 2 red, bit 3 bright. Entry 6 breaks the
// pattern with half green, which makes it brown instead of dark yellow.
constexpr std::array<Rgb, 16> kVga = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

// Takes 16 to 255 only; a lower index would read before kLevels. The cube is 16 + 36r + 6g + b:
// index 214 leaves 198, levels 5, 3 and 0, so 255, 175, 0. From 232 on come the greys, 8 to 238 in
// steps of 10.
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
  std::array<std::string, 5> slots;  // colour modes: fg, bg, blink; monochrome: bold, underline, reverse, blink
};

// The low four bits are the foreground, the next three the background and the top bit blink: 0x1E
// is colour 14 on colour 1, steady. Slots that a mode does not use stay empty, and setAttr skips
// them.
Pen penOf(Attr attr, ColourMode mode) {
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
      // The Linux console makes 90-97 bold as well; 22 takes that off again.
      s[0] = fg & 8 ? "9" + number(ansiOfPc(fg)) : "22;3" + number(ansiOfPc(fg));
      s[1] = "4" + number(ansiOfPc(bg));
      break;
    case ColourMode::Monochrome: {
      // Any background but black becomes reverse. Underline stands for foregrounds 1 and 9, and
      // only when not reversed.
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

// The parameters of a slot that needs no saying after "0" (all off).
bool isResetValue(const std::string& slot) {
  return slot == "22" || slot == "24" || slot == "27" || slot == "25";
}

// Declared ahead because nearest256 calls it before its definition.
int searchNearest256(Rgb want);

}  // namespace

Rgb vgaColour(int pcColour) { return kVga[pcColour & 15]; }

int nearest256(int pcColour) {
  // The search runs once per colour, on the first call; later calls only read the table.
  static const std::array<int, 16> table = [] {
    std::array<int, 16> t{};
    for (int c = 0; c < 16; ++c) t[c] = searchNearest256(kVga[c]);
    return t;
  }();
  return table[pcColour & 15];
}

namespace {
// Tries the cube and the greys by squared RGB distance. Indexes 0 to 15 are left out because users
// can redefine them in the terminal. Colour 7 (170, 170, 170) is 75 away from cube entry 145 but
// only 12 from grey 248, so 248 wins. On a tie the lower index stays.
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
  // PC and ANSI numbers differ by swapping the red and blue bits: 3 (cyan) becomes 6, and 6
  // becomes 3.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pcColour & 7];
}

std::string Renderer::render(const CellGrid& cells, const CursorState& cursor) {
  std::string out;
  if (!valid_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    row_ = col_ = 1;
    // An unknown attribute makes the first setAttr start from a full reset instead of a
    // difference.
    attr_ = -1;
    shapeKnown_ = false;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col) putCell(out, row, col, cells[cellIndex(row, col)]);
    valid_ = true;
    out += cursor.shape == CursorShape::Hidden ? "\x1b[?25l" : "";
    // Marked hidden whatever the terminal shows, so that showCursor sends the show sequence for a
    // visible cursor; the hide sequence has gone out just above.
    cursorVisible_ = false;
    showCursor(out, cursor);
    return out;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      int index = cellIndex(row, col);
      if (cells[index] == shown_[index]) continue;
      // Across a short run of unchanged cells in the same colours, writing
      // them again is cheaper than moving over them.
      if (row_ == row && col_ > 0 && col_ < col && col - col_ <= 4) {
        // Compares bytes, not cells: two columns to the right cost four bytes as a move, so two
        // letters are rewritten (two bytes), but two line-drawing characters (six bytes) are moved
        // over.
        std::size_t textBytes = 0;
        bool samePen = true;
        for (int c = col_; c < col; ++c) {
          const Cell& skipped = cells[cellIndex(row, c)];
          samePen = samePen && skipped.attr == attr_;
          textBytes += cp437ToUtf8(skipped.ch).size();
        }
        if (samePen && textBytes <= moveBytes(row, col).size()) {
          for (int c = col_; c < col; ++c) out += cp437ToUtf8(cells[cellIndex(row, c)].ch);
          // The cursor now stands at the target, so the move in putCell adds nothing.
          col_ = col;
        }
      }
      putCell(out, row, col, cells[index]);
    }
  }
  showCursor(out, cursor);
  return out;
}

void Renderer::putCell(std::string& out, int row, int col, Cell cell) {
  moveTo(out, row, col);
  setAttr(out, cell.attr);
  out += cp437ToUtf8(cell.ch);
  shown_[cellIndex(row, col)] = cell;
  // After the last column the terminal holds the cursor there, waiting to wrap.
  col_ = col < kScreenCols ? col + 1 : 0;
}

void Renderer::moveTo(std::string& out, int row, int col) {
  out += moveBytes(row, col);
  row_ = row;
  col_ = col;
}

// Starts from the absolute move and takes a relative one only when it is strictly shorter. From
// column 10 to 12 in row 5, the absolute form is seven bytes and the step right four. With col_ at
// 0 the column is not known, so only forms that begin with a carriage return or give the full
// position are tried.
std::string Renderer::moveBytes(int row, int col) const {
  if (row_ == row && col_ == col) return {};
  std::string best = "\x1b[";
  if (row != 1 || col != 1) best += number(row);
  if (col != 1) best += ';' + number(col);
  best += 'H';
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  auto steps = [](int n, char final) {
    return n == 1 ? std::string("\x1b[") + final : "\x1b[" + number(n) + final;
  };
  if (row_ == row) {
    if (col == 1) consider("\r");
    else if (col_ > 0 && col > col_) consider(steps(col - col_, 'C'));
    else if (col_ > 0 && col < col_) consider(col_ - col == 1 ? "\b" : steps(col_ - col, 'D'));
    if (col_ == 0 && col > 1) consider("\r" + steps(col - 1, 'C'));
  } else if (row_ > 0) {
    int down = row - row_;
    std::string vertical = down > 0 ? steps(down, 'B') : steps(-down, 'A');
    if (col_ == col) consider(vertical);
    if (col == 1) consider(down == 1 ? std::string("\r\n") : "\r" + vertical);
  }
  return best;
}

// From a known attribute only the differing slots go out: in Ansi16, 0x07 to 0x0F sends just 97,
// as the background and blink slots match. This works because each slot's value also undoes the
// one it replaces, as 25 ends blinking.
void Renderer::setAttr(std::string& out, Attr attr) {
  if (attr_ == attr) return;
  Pen want = penOf(attr, options_.mode);
  std::string params;
  auto add = [&params](const std::string& p) {
    if (p.empty()) return;
    if (!params.empty()) params += ';';
    params += p;
  };
  if (attr_ < 0) {
    add("0");
    for (const std::string& slot : want.slots)
      if (!isResetValue(slot)) add(slot);
  } else {
    Pen had = penOf(Attr(attr_), options_.mode);
    for (std::size_t i = 0; i < want.slots.size(); ++i)
      if (want.slots[i] != had.slots[i]) add(want.slots[i]);
  }
  if (!params.empty()) out += "\x1b[" + params + 'm';
  attr_ = attr;
}

void Renderer::showCursor(std::string& out, const CursorState& cursor) {
  if (cursor.shape == CursorShape::Hidden) {
    if (cursorVisible_) out += "\x1b[?25l";
    cursorVisible_ = false;
    return;
  }
  // A position off the screen falls back to 1, separately for row and column.
  int row = cursor.row >= 1 && cursor.row <= kScreenRows ? cursor.row : 1;
  int col = cursor.col >= 1 && cursor.col <= kScreenCols ? cursor.col : 1;
  moveTo(out, row, col);
  if (options_.cursorShapes && (!shapeKnown_ || shape_ != cursor.shape)) {
    // The PC's normal cursor is a blinking underline; fat and block are blocks.
    out += cursor.shape == CursorShape::Normal ? "\x1b[3 q" : "\x1b[1 q";
    shape_ = cursor.shape;
    shapeKnown_ = true;
  }
  if (!cursorVisible_) out += "\x1b[?25h";
  cursorVisible_ = true;
}

}  // namespace platform
