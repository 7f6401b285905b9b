#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "dos/cp437.h"
#include "support/terminal_model.h"

using platform::Attr;
using platform::Cell;
using platform::CellGrid;
using platform::ColourMode;
using platform::CursorShape;
using platform::CursorState;
using platform::Renderer;
using testsupport::ModelColour;
using testsupport::TerminalModel;

namespace {

// The VGA colours and the ANSI numbers of the PC colours, written out here
// rather than taken from the renderer.
constexpr int kVgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int XtermRgb(int index) {
  const int levels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    int v = 8 + 10 * (index - 232);
    return (v << 16) | (v << 8) | v;
  }
  int i = index - 16;
  return (levels[i / 36] << 16) | (levels[(i / 6) % 6] << 8) | levels[i % 6];
}

int Distance(int a, int b) {
  int dr = ((a >> 16) & 255) - ((b >> 16) & 255), dg = ((a >> 8) & 255) - ((b >> 8) & 255),
      db = (a & 255) - (b & 255);
  return dr * dr + dg * dg + db * db;
}

// How near the nearest of the 256 colours (cube and grey ramp) comes to a PC colour.
int NearestDistance(int pc) {
  static const std::vector<int> table = [] {
    std::vector<int> t;
    for (int c = 0; c < 16; ++c) {
      int best = 1 << 30;
      for (int i = 16; i < 256; ++i) best = std::min(best, Distance(XtermRgb(i), kVgaRgb[c]));
      t.push_back(best);
    }
    return t;
  }();
  return table[std::size_t(pc)];
}

// Checks that the model's cell shows the attribute as the mode should. A
// blank shows no foreground: neither its colour nor bold can be seen.
::testing::AssertionResult ShowsAttr(const testsupport::ModelCell& cell, Attr attr,
                                     ColourMode mode) {
  const bool blank = cell.ch == U' ';
  int fg = attr & 15, bg = (attr >> 4) & 7;
  bool blink = attr & 0x80;
  const auto& pen = cell.pen;
  auto fail = [&](const char* what) {
    return ::testing::AssertionFailure() << what << " for attribute " << int(attr);
  };
  if (pen.blink != blink) return fail("blink");
  switch (mode) {
    case ColourMode::TrueColour:
      if (!blank && pen.fg != ModelColour{ModelColour::Kind::Rgb, kVgaRgb[fg]})
        return fail("fg rgb");
      if (pen.bg != ModelColour{ModelColour::Kind::Rgb, kVgaRgb[bg]}) return fail("bg rgb");
      if ((pen.bold && !blank) || pen.reverse || pen.underline) return fail("style");
      break;
    case ColourMode::Colour256:
      for (auto [colour, want, shown] :
           {std::tuple{pen.fg, fg, !blank}, std::tuple{pen.bg, bg, true}}) {
        if (!shown) continue;
        if (colour.kind != ModelColour::Kind::Indexed || colour.value < 16)
          return fail("256 index");
        if (Distance(XtermRgb(colour.value), kVgaRgb[want]) != NearestDistance(want))
          return fail("not the nearest of 256");
      }
      break;
    case ColourMode::Ansi16:
      if (!blank && pen.fg != ModelColour{ModelColour::Kind::Indexed, kAnsiOfPc[fg & 7] + (fg & 8)})
        return fail("fg ansi");
      if (pen.bg != ModelColour{ModelColour::Kind::Indexed, kAnsiOfPc[bg]}) return fail("bg ansi");
      // Bold may come with a bright colour (the Linux console), never after it.
      if (!blank && pen.bold && !(fg & 8)) return fail("bold left on");
      break;
    case ColourMode::Monochrome: {
      bool reverse = bg != 0;
      if (pen.fg.kind != ModelColour::Kind::Default || pen.bg.kind != ModelColour::Kind::Default)
        return fail("colour in monochrome");
      if (pen.reverse != reverse) return fail("reverse");
      if (!blank && pen.bold != bool(fg & 8)) return fail("bold");
      if (pen.underline != (!reverse && (fg & 7) == 1)) return fail("underline");
      break;
    }
  }
  return ::testing::AssertionSuccess();
}

void ExpectModelShows(const TerminalModel& model, const CellGrid& grid, const CursorState& cursor,
                      ColourMode mode) {
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenCols; ++col) {
      const Cell& want = grid[platform::cellIndex(row, col)];
      const auto& got = model.cell(row, col);
      ASSERT_EQ(got.ch, platform::cp437ToUnicode(want.ch)) << "row " << row << " col " << col;
      ASSERT_TRUE(ShowsAttr(got, want.attr, mode)) << "row " << row << " col " << col;
    }
  ASSERT_EQ(model.cursorVisible(), cursor.shape != CursorShape::Hidden);
  if (cursor.shape != CursorShape::Hidden) {
    ASSERT_EQ(model.cursorRow(), cursor.row);
    ASSERT_EQ(model.cursorCol(), cursor.col);
  }
  ASSERT_TRUE(model.unexpected().empty()) << model.unexpected().front();
  ASSERT_EQ(model.scrolls(), 0);
}

CellGrid BlankGrid() {
  CellGrid g;
  g.fill(Cell{' ', 0x07});
  return g;
}

// One random change of the kind the toolkit makes: a filled box, a framed
// window, a string, attribute changes, single cells.
void RandomChange(CellGrid& g, std::mt19937& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int r1 = pick(1, 25), r2 = pick(r1, 25), c1 = pick(1, 80), c2 = pick(c1, 80);
  Attr attr = Attr(pick(0, 255));
  auto put = [&g](int r, int c, std::uint8_t ch, Attr a) {
    g[platform::cellIndex(r, c)] = Cell{ch, a};
  };
  switch (pick(0, 8)) {
    case 0:
      for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) put(r, c, ' ', attr);
      break;
    case 1:  // a double frame
      for (int c = c1; c <= c2; ++c) {
        put(r1, c, 0xCD, attr);
        put(r2, c, 0xCD, attr);
      }
      for (int r = r1; r <= r2; ++r) {
        put(r, c1, 0xBA, attr);
        put(r, c2, 0xBA, attr);
      }
      put(r1, c1, 0xC9, attr), put(r1, c2, 0xBB, attr), put(r2, c1, 0xC8, attr),
          put(r2, c2, 0xBC, attr);
      break;
    case 2:  // a string of any codes, running on at the right edge
      for (int i = 0, n = pick(1, 120), at = platform::cellIndex(r1, c1);
           i < n && at + i < platform::kScreenCells; ++i)
        g[std::size_t(at + i)] = Cell{std::uint8_t(pick(0, 255)), attr};
      break;
    case 3:
      for (int c = c1; c <= c2; ++c) g[platform::cellIndex(r1, c)].attr = attr;
      break;
    case 4:
      for (int i = pick(1, 5); i > 0; --i)
        put(pick(1, 25), pick(1, 80), std::uint8_t(pick(0, 255)), Attr(pick(0, 255)));
      break;
    case 5:  // new characters a few cells apart in a row, in the colours they had
      for (int c = c1; c <= c2 && c <= c1 + 12; c += pick(1, 4))
        g[platform::cellIndex(r1, c)].ch = std::uint8_t(pick(0, 255));
      break;
    case 6:  // keys lit elsewhere on the screen: a few short runs in one colour
      for (int i = pick(1, 4); i > 0; --i)
        for (int r = pick(1, 25), c = pick(1, 76), k = 0; k < 5; ++k)
          g[platform::cellIndex(r, c + k)].attr = attr;
      break;
    case 7: {  // a bar of one character, as the space bar's blocks, often up to the last column
      const std::uint8_t bar[] = {0xDB, 0xB0, ' ', 0x00, 'x', 0xC4};
      std::uint8_t ch = bar[pick(0, 5)];
      int last = pick(0, 1) ? 80 : c2;
      for (int c = c1; c <= last; ++c) put(r1, c, ch, attr);
      break;
    }
    case 8: {  // characters typed or deleted in a line: the rest of it up to c2 (a frame after)
               // moves
      const int by = pick(1, 6), end = pick(0, 1) ? 80 : c2;
      auto cell = [&g, r1](int c) -> Cell& { return g[platform::cellIndex(r1, c)]; };
      if (pick(0, 1)) {
        for (int c = end; c >= c1 + by; --c) cell(c) = cell(c - by);
        for (int c = c1; c < c1 + by && c <= end; ++c)
          cell(c) = Cell{std::uint8_t(pick(32, 126)), attr};
      } else {
        for (int c = c1; c + by <= end; ++c) cell(c) = cell(c + by);
        for (int c = std::max(c1, end - by + 1); c <= end; ++c) cell(c) = Cell{' ', attr};
      }
      break;
    }
  }
}

// How often the bytes hold a sequence.
int CountOf(const std::string& bytes, std::string_view sequence) {
  int n = 0;
  for (std::size_t at = bytes.find(sequence); at != std::string::npos;
       at = bytes.find(sequence, at + 1))
    ++n;
  return n;
}

// Writes n left-aligned in a field of three cells at row 2, column 23, in the
// colour of a status row.
void PutField(CellGrid& grid, int n) {
  std::string text = std::to_string(n);
  text.resize(3, ' ');
  for (int i = 0; i < 3; ++i)
    grid[platform::cellIndex(2, 23 + i)] = Cell{std::uint8_t(text[std::size_t(i)]), 0x17};
}

// A colour mode and what the terminal takes besides plain text.
struct Wiring {
  ColourMode mode;
  bool repeatChars, eraseChars, shiftChars;
};

std::string WiringName(const ::testing::TestParamInfo<Wiring>& info) {
  const char* modes[] = {"TrueColour", "Colour256", "Ansi16", "Monochrome"};
  std::string name = modes[int(info.param.mode)];
  if (info.param.repeatChars) name += "Repeat";
  if (info.param.eraseChars) name += "Erase";
  if (info.param.shiftChars) name += "Shift";
  return name;
}

class RendererModes : public ::testing::TestWithParam<Wiring> {
 protected:
  ColourMode mode() const { return GetParam().mode; }
  platform::RendererOptions options() const {
    return {GetParam().mode, true, GetParam().repeatChars, GetParam().eraseChars,
            GetParam().shiftChars};
  }
};

TEST_P(RendererModes, ReplayedOutputEqualsTheScreenAfterManyChanges) {
  ColourMode mode = this->mode();
  Renderer renderer(options());
  TerminalModel model;
  model.brightForegroundBolds(mode == ColourMode::Ansi16);
  std::mt19937 rng(2024);
  CellGrid grid = BlankGrid();
  // Every code page 437 code once, in every attribute that a row allows.
  for (int i = 0; i < 256; ++i) grid[std::size_t(i)] = Cell{std::uint8_t(i), Attr(i)};
  CursorState cursor{1, 1, CursorShape::Normal};
  // Besides the changes, a typist often types on at a line of its own (so
  // that frames come back to where the last ones wrote), in one of two pens.
  std::mt19937 typist(7);
  int typedAt = 0;
  int repeats = 0, erases = 0, shifts = 0, restores = 0;
  for (int step = 0; step < 2000; ++step) {
    const std::string bytes = renderer.render(grid, cursor);
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
      std::size_t end = bytes.find_first_not_of("0123456789", at + 2);
      if (end == std::string::npos) break;
      repeats += bytes[end] == 'b';
      erases += bytes[end] == 'X' || bytes[end] == 'K';
      shifts += bytes[end] == '@' || bytes[end] == 'P';
    }
    restores += bytes.find(
                    "\x1b"
                    "8") != std::string::npos;
    model.feed(bytes);
    ExpectModelShows(model, grid, cursor, mode);
    if (HasFatalFailure()) return;
    RandomChange(grid, rng);
    if (typist() % 3 != 0) {
      const int at = platform::cellIndex(22, 1) + typedAt++ % (3 * platform::kScreenCols);
      grid[std::size_t(at)] =
          Cell{std::uint8_t('a' + typist() % 26), Attr(typist() % 2 ? 0x1E : 0x4F)};
    }
    const CursorShape shapes[] = {CursorShape::Normal, CursorShape::Fat, CursorShape::Block,
                                  CursorShape::Hidden};
    cursor = CursorState{int(rng() % 25) + 1, int(rng() % 80) + 1, shapes[rng() % 4]};
    if (step % 97 == 0) {
      renderer.invalidate();
      // As another program would have done meanwhile: a cursor saved elsewhere.
      model.feed(
          "\x1b[3;3H\x1b[31m\x1b"
          "7");
    }
  }
  // The changes gave the repeat and the erase their chances.
  EXPECT_EQ(repeats > 0, GetParam().repeatChars);
  EXPECT_EQ(erases > 0, GetParam().eraseChars);
  EXPECT_EQ(shifts > 0, GetParam().shiftChars);
  EXPECT_GT(restores, 0);
}

// The kept place among changes of every kind: a status field rewritten on
// every frame while the rest of the screen changes at random (shifts and
// repaints included); whatever the kept place and pen, the picture is exact.
TEST_P(RendererModes, ReplayedOutputEqualsTheScreenWhileAFieldIsRewrittenAmongOtherChanges) {
  const ColourMode mode = this->mode();
  Renderer renderer(options());
  TerminalModel model;
  model.brightForegroundBolds(mode == ColourMode::Ansi16);
  std::mt19937 rng(1989);
  CellGrid grid = BlankGrid();
  CursorState cursor{12, 40, CursorShape::Fat};
  int restores = 0;
  for (int step = 0; step < 1000; ++step) {
    const std::string bytes = renderer.render(grid, cursor);
    restores += CountOf(bytes, "\0338");
    model.feed(bytes);
    ExpectModelShows(model, grid, cursor, mode);
    if (HasFatalFailure()) return;
    if (step % 3 == 0) RandomChange(grid, rng);
    PutField(grid, step % 120);
    cursor = CursorState{int(rng() % 25) + 1, int(rng() % 80) + 1,
                         rng() % 5 ? CursorShape::Fat : CursorShape::Hidden};
    if (step % 89 == 0) renderer.invalidate();
  }
  EXPECT_GT(restores, 0);
}

TEST_P(RendererModes, UnchangedCellsAreNeverSentAgain) {
  Renderer renderer(options());
  CellGrid grid = BlankGrid();
  CursorState cursor{5, 5, CursorShape::Normal};
  renderer.render(grid, cursor);
  EXPECT_EQ(renderer.render(grid, cursor), "");
  grid[platform::cellIndex(12, 40)] = Cell{'X', 0x07};
  std::string one = renderer.render(grid, cursor);
  EXPECT_LE(one.size(), 20u) << one;
  EXPECT_EQ(one.find(' '), std::string::npos) << "a blank cell was sent again";
  grid[platform::cellIndex(12, 41)] = Cell{'Y', 0x07};
  std::string next = renderer.render(grid, cursor);
  EXPECT_EQ(next.find('X'), std::string::npos);
}

// As in the word processor: on every frame a character is typed in the text
// (one colour) and a status field far above it shows the new column (another
// colour). The field's place and pen are kept once (ESC 7) and gone back to
// (ESC 8) on the frames after, in fewer bytes than moving and changing the pen.
TEST_P(RendererModes, AFieldRewrittenOnEveryFrameIsReachedByGoingBackToItsKeptPlace) {
  std::size_t total[2] = {0, 0};
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keeping the place" : "not keeping it");
    platform::RendererOptions options = this->options();
    options.saveAndRestore = keep;
    Renderer renderer(options);
    TerminalModel model;
    model.brightForegroundBolds(mode() == ColourMode::Ansi16);
    CellGrid grid;
    grid.fill(Cell{' ', 0x1E});
    for (int col = 1; col <= 80; ++col) grid[platform::cellIndex(2, col)] = Cell{' ', 0x17};
    CursorState cursor{12, 5, CursorShape::Fat};
    model.feed(renderer.render(grid, cursor));
    int keeps = 0, restores = 0;
    for (int typed = 0; typed < 40; ++typed) {
      grid[platform::cellIndex(12, cursor.col)] = Cell{std::uint8_t('a' + typed % 26), 0x1E};
      ++cursor.col;
      PutField(grid, cursor.col);
      const std::string bytes = renderer.render(grid, cursor);
      model.feed(bytes);
      ExpectModelShows(model, grid, cursor, mode());
      if (HasFatalFailure()) return;
      keeps += CountOf(bytes, "\0337");
      restores += CountOf(bytes, "\0338");
      total[keep] += bytes.size();
    }
    if (keep) {
      EXPECT_EQ(keeps, 1);
      EXPECT_GE(restores, 38);
    } else {
      EXPECT_EQ(keeps + restores, 0);
    }
  }
  EXPECT_LT(total[1], total[0]);
}

std::vector<Wiring> EveryWiring() {
  std::vector<Wiring> all;
  for (ColourMode m :
       {ColourMode::TrueColour, ColourMode::Colour256, ColourMode::Ansi16, ColourMode::Monochrome})
    for (bool repeat : {false, true})
      for (bool erase : {false, true})
        for (bool shift : {false, true}) all.push_back({m, repeat, erase, shift});
  return all;
}

// The screen through a view on a terminal of another size: the rows it shows
// where the view puts them, every other cell blank in the terminal's own
// colours, the cursor where the program put it when it is in view.
void ExpectViewShows(const TerminalModel& model, const CellGrid& grid, const CursorState& cursor,
                     ColourMode mode, const platform::View& view) {
  for (int row = 1; row <= model.rows(); ++row)
    for (int col = 1; col <= model.cols(); ++col) {
      const int screenRow = row - view.top + view.firstRow, screenCol = col - view.left + 1;
      const auto& got = model.cell(row, col);
      if (view.shows(screenRow) && screenCol >= 1 && screenCol <= platform::kScreenCols) {
        const Cell& want = grid[platform::cellIndex(screenRow, screenCol)];
        ASSERT_EQ(got.ch, platform::cp437ToUnicode(want.ch)) << "row " << row << " col " << col;
        ASSERT_TRUE(ShowsAttr(got, want.attr, mode)) << "row " << row << " col " << col;
      } else {
        ASSERT_TRUE(SameLook(got, testsupport::ModelCell{}))
            << "beside the screen: row " << row << " col " << col;
      }
    }
  const bool cursorInView = cursor.shape != CursorShape::Hidden && view.shows(cursor.row);
  ASSERT_EQ(model.cursorVisible(), cursorInView);
  if (cursorInView) {
    ASSERT_EQ(model.cursorRow(), cursor.row - view.firstRow + view.top);
    ASSERT_EQ(model.cursorCol(), cursor.col - 1 + view.left);
  }
  ASSERT_TRUE(model.unexpected().empty()) << model.unexpected().front();
}

// Random frames, cursors and hints on terminals of 24 rows and larger ones:
// the view moves with the hints and the cursor, and whatever the renderer
// sends (scrolls, erases, shifts), the terminal shows the view exactly.
TEST_P(RendererModes, ReplayedOutputEqualsTheViewOnTerminalsOfOtherSizes) {
  const ColourMode mode = this->mode();
  struct Size {
    int rows, cols;
  };
  for (Size size : {Size{24, 80}, Size{24, 100}, Size{40, 120}, Size{26, 81}}) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.cols));
    Renderer renderer(options());
    renderer.setTerminalSize(size.rows, size.cols);
    TerminalModel model(size.rows, size.cols);
    model.brightForegroundBolds(mode == ColourMode::Ansi16);
    model.feed("junk everywhere\x1b[44m\x1b[2J");
    std::mt19937 rng(size.rows * 1000 + size.cols);
    CellGrid grid = BlankGrid();
    CursorState cursor{25, 1, CursorShape::Hidden};
    platform::ViewHint hint;
    int moves = 0;
    platform::View last = renderer.view();
    for (int step = 0; step < 400; ++step) {
      model.feed(renderer.render(grid, cursor, hint));
      const platform::View view = renderer.view();
      moves += step > 0 && !(view == last);
      last = view;
      EXPECT_EQ(view, platform::chooseView(size.rows, size.cols, cursor, hint));
      ExpectViewShows(model, grid, cursor, mode, view);
      if (HasFatalFailure()) return;
      RandomChange(grid, rng);
      if (rng() % 4 == 0)
        hint.wanted = rng() % 2 ? platform::ViewHint::Edge::Top : platform::ViewHint::Edge::Bottom;
      if (rng() % 5 == 0) hint.focusRow = int(rng() % 26);
      const CursorShape shapes[] = {CursorShape::Normal, CursorShape::Hidden, CursorShape::Hidden};
      cursor = CursorState{int(rng() % 25) + 1, int(rng() % 80) + 1, shapes[rng() % 3]};
    }
    if (size.rows == 24) EXPECT_GT(moves, 20) << "the view hardly moved";
    else EXPECT_EQ(moves, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, RendererModes, ::testing::ValuesIn(EveryWiring()), WiringName);

// The SGR sequences in bytes, in order.
std::vector<std::string> SgrsIn(const std::string& bytes) {
  std::vector<std::string> found;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = bytes.find_first_not_of("0123456789;?", at + 2);
    if (end != std::string::npos && bytes[end] == 'm')
      found.push_back(bytes.substr(at, end + 1 - at));
  }
  return found;
}

// A renderer and a model that have shown a screen; change() sends one frame
// to both.
struct ShownScreen {
  Renderer renderer;
  TerminalModel model;
  CellGrid grid = BlankGrid();
  CursorState cursor{1, 1, CursorShape::Hidden};
  ColourMode mode;

  explicit ShownScreen(ColourMode m, Attr fill = 0x07)
      : ShownScreen(platform::RendererOptions{m, true}, fill) {}
  explicit ShownScreen(platform::RendererOptions options, Attr fill = 0x07)
      : renderer(options), mode(options.mode) {
    model.brightForegroundBolds(mode == ColourMode::Ansi16);
    grid.fill(Cell{' ', fill});
  }
  void put(int row, int col, Cell cell) { grid[platform::cellIndex(row, col)] = cell; }
  std::string frame() {
    std::string bytes = renderer.render(grid, cursor);
    model.feed(bytes);
    return bytes;
  }
};

struct PenChange {
  const char* what;
  ColourMode mode;
  Attr from, to;
  std::vector<std::string> sgr;
};

TEST(Renderer, APenChangeSendsOnlyWhatDiffersOrAResetWhenThatIsShorter) {
  const PenChange cases[] = {
      {"background only", ColourMode::TrueColour, 0x1E, 0x4E, {"\x1b[48;2;170;0;0m"}},
      {"foreground only", ColourMode::TrueColour, 0x1E, 0x1C, {"\x1b[38;2;255;85;85m"}},
      {"blink on", ColourMode::TrueColour, 0x1E, 0x9E, {"\x1b[5m"}},
      {"blink off", ColourMode::TrueColour, 0x9E, 0x1E, {"\x1b[25m"}},
      {"all three: a reset is shorter than 25",
       ColourMode::TrueColour,
       0x9E,
       0x4C,
       {"\x1b[0;38;2;255;85;85;48;2;170;0;0m"}},
      {"256: background only", ColourMode::Colour256, 0x1E, 0x4E, {"\x1b[48;5;124m"}},
      {"16: normal to normal needs no bold off", ColourMode::Ansi16, 0x07, 0x03, {"\x1b[36m"}},
      {"16: bright to normal takes bold off", ColourMode::Ansi16, 0x0E, 0x07, {"\x1b[37;22m"}},
      {"16: to bright", ColourMode::Ansi16, 0x07, 0x0F, {"\x1b[97m"}},
      {"16: background only", ColourMode::Ansi16, 0x07, 0x47, {"\x1b[41m"}},
      {"mono: bold on", ColourMode::Monochrome, 0x07, 0x0F, {"\x1b[1m"}},
      {"mono: bold off", ColourMode::Monochrome, 0x7F, 0x70, {"\x1b[22m"}},
      {"mono: bold off by a reset", ColourMode::Monochrome, 0x0F, 0x07, {"\x1b[0m"}},
      {"mono: underline", ColourMode::Monochrome, 0x07, 0x01, {"\x1b[4m"}},
      {"mono: reverse", ColourMode::Monochrome, 0x07, 0x70, {"\x1b[7m"}},
      {"mono: reverse and blink off by reset", ColourMode::Monochrome, 0xF0, 0x07, {"\x1b[0m"}},
      {"mono: another colour that looks the same", ColourMode::Monochrome, 0x07, 0x02, {}},
  };
  for (const PenChange& c : cases) {
    SCOPED_TRACE(c.what);
    ShownScreen shown(c.mode, c.from);
    shown.frame();
    shown.put(12, 40, Cell{'X', c.to});
    EXPECT_EQ(SgrsIn(shown.frame()), c.sgr);
    ExpectModelShows(shown.model, shown.grid, shown.cursor, c.mode);
  }
}

struct Move {
  const char* what;
  int fromRow, fromCol, toRow, toCol;
  std::string bytes;
  Attr gapAttr = 0x07;  // of the cells from fromCol + 1 on, up to 12 of them
};

TEST(Renderer, TheCursorTakesTheShortestWayToTheNextChangedCell) {
  const Move cases[] = {
      {"over two blanks: write them again", 5, 10, 5, 13, "  "},
      {"over three blanks: write them again", 5, 10, 5, 14, "   "},
      {"over five blanks: a move is shorter", 5, 10, 5, 16, "\x1b[5C"},
      {"over cells in other colours: a move", 5, 10, 5, 13, "\x1b[2C", 0x1F},
      {"back to the same cell", 5, 10, 5, 10, "\b"},
      {"back two: backspaces", 5, 10, 5, 9, "\b\b"},
      {"back three: backspaces", 5, 10, 5, 8, "\b\b\b"},
      {"back four: the column number is as short", 5, 10, 5, 7, "\x1b[7G"},
      {"back to column 1", 5, 10, 5, 1, "\r"},
      {"one row down", 5, 10, 6, 11, "\n"},
      {"two rows down", 5, 10, 7, 11, "\n\n"},
      {"seven rows down", 5, 10, 12, 11, "\x1b[7B"},
      {"one row up: reverse index", 5, 10, 4, 11, "\x1bM"},
      {"two rows up: the row number is as short", 5, 10, 3, 11, "\x1b[3d"},
      {"far up: the row number", 15, 10, 3, 11, "\x1b[3d"},
      {"the next row's start", 5, 10, 6, 1, "\r\n"},
      {"far away", 5, 10, 20, 60, "\x1b[20;60H"},
      {"home", 9, 3, 1, 1, "\x1b[H"},
      {"after the last column, the next row's start", 5, 80, 6, 1, "\r\n"},
      {"after the last column the column is unknown", 5, 80, 5, 78, "\x1b[78G"},
      {"after the last column, one row down", 5, 80, 6, 80, "\x1b[80G\n"},
  };
  for (const Move& c : cases) {
    SCOPED_TRACE(c.what);
    ShownScreen shown(ColourMode::Ansi16);
    for (int col = c.fromCol + 1; col <= std::min(80, c.fromCol + 12); ++col)
      shown.put(c.fromRow, col, Cell{' ', c.gapAttr});
    shown.frame();
    shown.put(c.fromRow, c.fromCol, Cell{'A', 0x07});
    shown.frame();
    shown.put(c.toRow, c.toCol, Cell{'B', 0x07});
    EXPECT_EQ(shown.frame(), c.bytes + "B");
    ExpectModelShows(shown.model, shown.grid, shown.cursor, ColourMode::Ansi16);
  }
}

TEST(Renderer, ChangesNearTheCursorGoFirstWhenThatIsShorter) {
  // As when a capital's keys are restored: the Shift key was lit last, the
  // cursor stands after it, and the letter key is rows away.
  ShownScreen shown(ColourMode::Ansi16, 0x1E);
  shown.frame();
  for (int col = 52; col <= 56; ++col)
    shown.put(9, col, Cell{std::uint8_t("Shift"[col - 52]), 0x4E});
  shown.frame();
  for (int col = 21; col <= 23; ++col) shown.put(7, col, Cell{std::uint8_t(" f "[col - 21]), 0x7B});
  for (int col = 52; col <= 56; ++col)
    shown.put(9, col, Cell{std::uint8_t("Shift"[col - 52]), 0x1E});
  std::string out = shown.frame();
  EXPECT_EQ(out.rfind("\x1b[5D\x1b[44mShift", 0), 0u) << out;
  ExpectModelShows(shown.model, shown.grid, shown.cursor, ColourMode::Ansi16);
}

struct Stretch {
  const char* what;
  ColourMode mode;
  bool repeatChars, eraseChars;
  int first, last;  // columns of row 12
  Cell cell;
  std::string bytes;  // after the move to row 12, column first
  Cell after{};  // when ch is set: one more cell of the run, after the stretch
};

TEST(Renderer, AStretchOfOneCellGoesAsARepeatOrAnEraseWhereThatIsShorter) {
  const std::string block = "\xe2\x96\x88";
  std::string blocks36;
  for (int i = 0; i < 36; ++i) blocks36 += block;
  const Stretch cases[] = {
      {"the space bar's blocks: one and a repeat",
       ColourMode::Ansi16,
       true,
       false,
       20,
       55,
       {0xDB, 0x07},
       block + "\x1b[35b"},
      {"no repeat where the terminal has not shown it",
       ColourMode::Ansi16,
       false,
       true,
       20,
       55,
       {0xDB, 0x07},
       blocks36},
      {"two blocks: a repeat is no shorter",
       ColourMode::Ansi16,
       true,
       true,
       20,
       21,
       {0xDB, 0x07},
       block + block},
      {"three blocks: a repeat is",
       ColourMode::Ansi16,
       true,
       false,
       20,
       22,
       {0xDB, 0x07},
       block + "\x1b[2b"},
      {"blanks to the row's end: erase the line",
       ColourMode::Ansi16,
       false,
       true,
       20,
       80,
       {' ', 0x47},
       "\x1b[41m\x1b[K"},
      {"blanks in a row: erase characters",
       ColourMode::TrueColour,
       false,
       true,
       20,
       59,
       {' ', 0x47},
       "\x1b[48;2;170;0;0m\x1b[40X"},
      {"blanks and more of the run: erase, then step over",
       ColourMode::Ansi16,
       false,
       true,
       20,
       39,
       {' ', 0x47},
       "\x1b[41m\x1b[20X\x1b[40GX",
       {'X', 0x47}},
      {"blanks and more of the run: a repeat moves on by itself",
       ColourMode::Ansi16,
       true,
       true,
       20,
       39,
       {' ', 0x47},
       "\x1b[41m \x1b[19bX",
       {'X', 0x47}},
      {"no erase without background colour erase",
       ColourMode::Ansi16,
       false,
       false,
       20,
       29,
       {' ', 0x47},
       "\x1b[41m          "},
      {"four blanks: an erase is no shorter",
       ColourMode::Ansi16,
       false,
       true,
       20,
       23,
       {' ', 0x47},
       "\x1b[41m    "},
      {"monochrome: plain blanks are erased",
       ColourMode::Monochrome,
       false,
       true,
       20,
       80,
       {' ', 0x00},
       "\x1b[K"},
      {"monochrome: an erase takes no reverse",
       ColourMode::Monochrome,
       false,
       true,
       20,
       29,
       {' ', 0x70},
       "\x1b[7m          "},
      {"monochrome: an erase takes no underline",
       ColourMode::Monochrome,
       false,
       true,
       20,
       29,
       {' ', 0x01},
       "\x1b[4m          "},
      {"blinking blanks are written",
       ColourMode::Ansi16,
       false,
       true,
       20,
       29,
       {' ', 0xC7},
       "\x1b[41;5m          "},
  };
  for (const Stretch& c : cases) {
    SCOPED_TRACE(c.what);
    ShownScreen shown(platform::RendererOptions{c.mode, true, c.repeatChars, c.eraseChars});
    shown.frame();
    for (int col = c.first; col <= c.last; ++col) shown.put(12, col, c.cell);
    if (c.after.ch != 0) shown.put(12, c.last + 1, c.after);
    EXPECT_EQ(shown.frame(), "\x1b[12;" + std::to_string(c.first) + "H" + c.bytes);
    ExpectModelShows(shown.model, shown.grid, shown.cursor, c.mode);
  }
}

TEST(Renderer, ARepaintErasesBlankRowsWhereTheTerminalTakesIt) {
  for (bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "erase" : "no erase");
    ShownScreen shown(platform::RendererOptions{ColourMode::TrueColour, true, false, erase}, 0x1E);
    shown.put(3, 10, Cell{'A', 0x1E});
    const std::string bytes = shown.frame();
    ExpectModelShows(shown.model, shown.grid, shown.cursor, ColourMode::TrueColour);
    if (erase) EXPECT_LT(bytes.size(), 200u);
    else EXPECT_GT(bytes.size(), 2000u);
  }
}

// As in a drill: each keystroke types on in one line and lights a key far
// away; a frame that begins at the key comes back to the line by DECRC, which
// brings back the line's pen too.
TEST(Renderer, AFrameComesBackToTheLineBeingTypedByRestoringTheSavedCursor) {
  for (ColourMode mode : {ColourMode::TrueColour, ColourMode::Colour256, ColourMode::Monochrome}) {
    SCOPED_TRACE(int(mode));
    ShownScreen shown(mode);
    shown.frame();
    const char* typed = "uvwxyz";  // none a final byte of the sequences sent
    for (int i = 0; i < 6; ++i) {
      shown.put(20, 10 + i, Cell{std::uint8_t(typed[i]), 0x0E});
      // The key lit last time goes out, the next one lights.
      if (i > 0) shown.put(5, 10 + 4 * (i - 1), Cell{'K', 0x07});
      shown.put(5, 10 + 4 * i, Cell{'K', 0x4F});
      const std::string bytes = shown.frame();
      ExpectModelShows(shown.model, shown.grid, shown.cursor, mode);
      // The typed character needs neither a move nor a pen: the frame begins
      // where the last one left off, or DECRC takes it back there (and at
      // most writes a cell already shown again on its way).
      if (i >= 2) {
        const std::size_t restore = bytes.find(std::string("\x1b") + "8");
        const std::size_t at = bytes.find(typed[i]);
        EXPECT_TRUE(at == 0 || (restore < at && bytes.find('\x1b', restore + 2) > at)) << bytes;
      }
    }
  }
}

TEST(Renderer, OneCellChangeIsCheapInTheSameColours) {
  Renderer renderer({ColourMode::TrueColour, true});
  CellGrid grid = BlankGrid();
  CursorState cursor{25, 80, CursorShape::Normal};
  renderer.render(grid, cursor);
  grid[platform::cellIndex(1, 1)] = Cell{0xC9, 0x07};  // a 3-byte UTF-8 box corner
  std::string out = renderer.render(grid, cursor);
  EXPECT_LE(out.size(), 20u);
  EXPECT_NE(out.find("\xe2\x95\x94"), std::string::npos);
}

struct RowEdit {
  const char* what;
  int col;  // where characters go in or out
  std::string typed;  // inserted there (empty: `deleted` cells go)
  int deleted;
  int frameCol;  // the row's last column of text: a frame stands after it
  std::string shift;  // the sequence that must be sent
};

// A framed line of text, as in the word processor, in the text's colour with
// a frame in another: typing or deleting in its middle moves the rest of the
// line by an insert or delete of characters, and the frame is kept or mended.
TEST(Renderer, TypingInTheMiddleOfALineShiftsTheRestOfItInsteadOfSendingItAgain) {
  const std::string text = "A line already typed, in whose middle the student inserts some words.";
  const RowEdit cases[] = {
      {"one character typed", 10, "q", 0, 79, "\x1b[@"},
      {"a word carried in at the line's start", 2, "words ", 0, 79, "\x1b[6@"},
      {"one character deleted", 10, "", 1, 79, "\x1b[P"},
      {"three deleted", 20, "", 3, 79, "\x1b[3P"},
      {"typed in a line up to the last column", 10, "q", 0, 80, "\x1b[@"},
  };
  for (ColourMode mode : {ColourMode::TrueColour, ColourMode::Ansi16, ColourMode::Monochrome})
    for (const RowEdit& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in mode " + std::to_string(int(mode)));
      auto framedLine = [&](const std::string& line) {
        std::vector<Cell> row(80, Cell{' ', 0x1E});
        for (std::size_t i = 0; i < line.size() && int(i) + 2 <= c.frameCol; ++i)
          row[i + 1] = Cell{std::uint8_t(line[i]), 0x1E};
        row[0] = Cell{0xB3, 0x17};
        if (c.frameCol < 80) row[std::size_t(c.frameCol)] = Cell{0xB3, 0x17};
        return row;
      };
      std::string after = text;
      if (c.typed.empty()) after.erase(std::size_t(c.col - 2), std::size_t(c.deleted));
      else after.insert(std::size_t(c.col - 2), c.typed);
      std::size_t sizes[2];
      for (bool shifts : {false, true}) {
        ShownScreen shown(platform::RendererOptions{mode, true, true, true, shifts});
        shown.cursor = CursorState{5, c.col, CursorShape::Normal};
        std::vector<Cell> row = framedLine(text);
        for (int col = 1; col <= 80; ++col) shown.put(5, col, row[std::size_t(col - 1)]);
        shown.frame();
        row = framedLine(after);
        for (int col = 1; col <= 80; ++col) shown.put(5, col, row[std::size_t(col - 1)]);
        shown.cursor.col = c.col + int(c.typed.size());
        const std::string bytes = shown.frame();
        ExpectModelShows(shown.model, shown.grid, shown.cursor, mode);
        EXPECT_EQ(bytes.find(c.shift) != std::string::npos, shifts) << bytes;
        // The rest of the line stays where the shift put it: none of it goes again.
        if (shifts) {
          EXPECT_EQ(bytes.find("inserts"), std::string::npos) << bytes;
        }
        sizes[shifts] = bytes.size();
      }
      EXPECT_LT(sizes[1], sizes[0]) << "with shifts " << sizes[1] << " bytes, without " << sizes[0];
    }
}

TEST(Renderer, FullRepaintOnALargerTerminalFillsTheTopLeft) {
  Renderer renderer({ColourMode::Ansi16, true});
  TerminalModel model(40, 120);
  model.feed("junk everywhere");
  CellGrid grid = BlankGrid();
  grid[platform::cellIndex(25, 80)] = Cell{'Z', 0x4F};
  CursorState cursor{3, 3, CursorShape::Normal};
  model.feed(renderer.render(grid, cursor));
  renderer.invalidate();
  model.feed(renderer.render(grid, cursor));
  EXPECT_EQ(model.cell(25, 80).ch, U'Z');
  EXPECT_EQ(model.cell(1, 1).ch, U' ');
  EXPECT_EQ(model.cell(1, 100).ch, U' ');
  EXPECT_EQ(model.cell(26, 1).ch, U' ');
  EXPECT_EQ(model.scrolls(), 0);
  EXPECT_EQ(model.cursorRow(), 3);
}

TEST(RendererView, TheViewOfEachTerminalSizeHintAndFocus) {
  using Edge = platform::ViewHint::Edge;
  const CursorState hidden{25, 80, CursorShape::Hidden};
  struct Case {
    const char* name;
    int rows, cols;
    CursorState cursor;
    platform::ViewHint hint;
    platform::View view;
  };
  const Case cases[] = {
      {"the screen's size", 25, 80, hidden, {}, {1, 25, 1, 1}},
      {"larger: centred, a spare row and column go below and right",
       40,
       121,
       hidden,
       {},
       {1, 25, 8, 21}},
      {"24 rows leave out the date line", 24, 80, hidden, {}, {2, 24, 1, 1}},
      {"and the status line while the menu runs", 24, 80, hidden, {Edge::Top, 0}, {1, 24, 1, 1}},
      {"wider, 24 rows: centred across", 24, 100, hidden, {}, {2, 24, 1, 11}},
      {"the cursor on row 1 is kept in view",
       24,
       80,
       {1, 5, CursorShape::Normal},
       {},
       {1, 24, 1, 1}},
      {"the cursor on row 25 is kept in view",
       24,
       80,
       {25, 5, CursorShape::Fat},
       {Edge::Top, 0},
       {2, 24, 1, 1}},
      {"a hidden cursor is no focus", 24, 80, {1, 5, CursorShape::Hidden}, {}, {2, 24, 1, 1}},
      {"a lit line on row 1", 24, 80, hidden, {Edge::Bottom, 1}, {1, 24, 1, 1}},
      {"a lit line on row 25 while the menu runs", 24, 80, hidden, {Edge::Top, 25}, {2, 24, 1, 1}},
      {"the shown cursor comes before the lit line",
       24,
       80,
       {2, 1, CursorShape::Normal},
       {Edge::Top, 25},
       {1, 24, 1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::chooseView(c.rows, c.cols, c.cursor, c.hint), c.view) << c.name;
}

// Opening and closing the menu on a terminal of 24 rows moves the view by a
// row: the terminal scrolls, and only the row brought in is sent.
TEST(RendererView, AViewMovedByARowScrollsAndSendsOnlyTheRowBroughtIn) {
  Renderer renderer({ColourMode::Ansi16, true});
  renderer.setTerminalSize(24, 80);
  TerminalModel model(24, 80);
  CellGrid grid = BlankGrid();
  for (int row = 1; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenCols; ++col)
      grid[platform::cellIndex(row, col)] = Cell{std::uint8_t('A' + (row + col) % 26), 0x1E};
  const CursorState hidden{25, 80, CursorShape::Hidden};
  model.feed(renderer.render(grid, hidden));
  for (auto [edge, firstRow] : {std::pair{platform::ViewHint::Edge::Top, 1},
                                std::pair{platform::ViewHint::Edge::Bottom, 2}}) {
    const std::string bytes = renderer.render(grid, hidden, {edge, 0});
    model.feed(bytes);
    EXPECT_EQ(renderer.view().firstRow, firstRow);
    EXPECT_LT(bytes.size(), 120u) << "more than a scroll and a row";
    ExpectViewShows(model, grid, hidden, ColourMode::Ansi16, renderer.view());
  }
  EXPECT_EQ(model.scrolls(), 2);
}

// On a wider terminal the screen's last column is not the terminal's: an erase
// to the end of the line, or a shift of the row, would reach the cells beside
// the screen, so neither is sent.
TEST(RendererView, BesideTheScreenNothingIsErasedOrShiftedIn) {
  platform::RendererOptions options{ColourMode::Ansi16, true};
  options.eraseChars = options.shiftChars = true;
  for (int cols : {80, 120}) {
    Renderer renderer(options);
    renderer.setTerminalSize(25, cols);
    CellGrid grid = BlankGrid();
    for (int col = 1; col <= platform::kScreenCols; ++col)
      grid[platform::cellIndex(5, col)] = Cell{std::uint8_t('a' + col % 26), 0x17};
    renderer.render(grid, {1, 1, CursorShape::Hidden});
    // A character typed near the start of the row pushes the rest on; then the
    // end of the row is blanked in a background colour.
    CellGrid typed = grid;
    for (int col = platform::kScreenCols; col > 3; --col)
      typed[platform::cellIndex(5, col)] = typed[platform::cellIndex(5, col - 1)];
    typed[platform::cellIndex(5, 3)] = Cell{'X', 0x17};
    const std::string shifted = renderer.render(typed, {1, 1, CursorShape::Hidden});
    for (int col = 40; col <= platform::kScreenCols; ++col)
      typed[platform::cellIndex(5, col)] = Cell{' ', 0x17};
    const std::string erased = renderer.render(typed, {1, 1, CursorShape::Hidden});
    const bool edge = cols == 80;
    EXPECT_EQ(shifted.find("\x1b[@") != std::string::npos, edge) << cols;
    EXPECT_EQ(erased.find("\x1b[K") != std::string::npos, edge) << cols;
  }
}

TEST(Renderer, CursorShapesOnlyWhereTheTerminalTakesThem) {
  Renderer withShapes({ColourMode::Ansi16, true}), without({ColourMode::Ansi16, false});
  CellGrid grid = BlankGrid();
  CursorState block{1, 1, CursorShape::Block};
  EXPECT_NE(withShapes.render(grid, block).find(" q"), std::string::npos);
  EXPECT_EQ(without.render(grid, block).find(" q"), std::string::npos);
}

}  // namespace
