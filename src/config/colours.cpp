#include "config/colours.h"

#include "config/dialog_window.h"
#include "student/student_file.h"
#include "system/session.h"

namespace config {
namespace {

using namespace sys::colour;
namespace key = platform::key;
// The high bit of an attribute. The table uses it to mark the current cell, and the picker leaves
// it out of its 128 choices.
constexpr platform::Attr kBlink = 0x80;
constexpr int kItems = 15, kSlots = 8;
constexpr int kFirstItemRow = 3;  // window rows of item 1

constexpr platform::Rect kDialogRect{1, 5, 80, 24};
// With its 26 by 18 frame the picker covers columns 2 to 27 and rows 5 to 22, within the dialog's
// rectangle.
constexpr int kPickerLeft = 2, kPickerTop = 5;

// The window column of sub-item slot's name.
int SlotColumn(int slot) { return 7 * slot + 16; }

}  // namespace

// --- The picker.

platform::Attr ColourPicker::moved(platform::Attr a, platform::KeyWord k) {
  // The low four bits are the grid's row and the next three its column, so a step of 1 moves down
  // and a step of 16 moves right. Each direction wraps within its own row or column: Up from 0x10
  // gives 0x1F, Left from 0x05 gives 0x75.
  a &= 0x7F;
  switch (k) {
    case key::Up: return platform::Attr(a % 16 == 0 ? a + 15 : a - 1);
    case key::Down: return platform::Attr(a % 16 == 15 ? a - 15 : a + 1);
    case key::Left: return platform::Attr(a < 16 ? a + 112 : a - 16);
    case key::Right: return platform::Attr(a >= 112 ? a - 112 : a + 16);
    default: return a;
  }
}

bool ColourPicker::open(int left, int top) {
  if (open_) return false;
  // Checked before anything is saved or drawn, so a refusal leaves the screen and the picker as
  // they were.
  if (left < 1 || top < 1 || left + kWidth - 1 > platform::kScreenCols ||
      top + kHeight - 1 > platform::kScreenRows)
    return false;
  left_ = left;
  top_ = top;
  const platform::Rect frame{left, top, right(), bottom()};
  under_ = screen_.saveRect(frame);
  screen_.saveCursor();
  screen_.setCursorShape(platform::CursorShape::Hidden);
  screen_.fill(frame, {' ', kFrameAttr});
  screen_.drawFrame(frame, platform::kSingleFrame, kFrameAttr);
  // Frame positions keep this value; the loop below overwrites the three positions of each colour
  // cell.
  map_.assign(std::size_t(kWidth * kHeight), 0x0F);
  for (int a = 0; a < 128; ++a) {
    const auto attr = platform::Attr(a);
    // Attribute 0x1E, for example, has row 14 and column 1, so with the frame at (2, 5) it is
    // drawn at row 20, column 6.
    screen_.writeString(cellRow(attr), cellColumn(attr), " * ", attr);
    for (int i = 0; i < 3; ++i)
      map_[std::size_t((cellRow(attr) - top_) * kWidth + cellColumn(attr) + i - left_)] =
          platform::Attr((a & 0x70) | 0x0F);
  }
  open_ = true;
  return true;
}

platform::Attr ColourPicker::mapAt(int row, int col) const {
  if (row < top_ || row > bottom() || col < left_ || col > right()) return 0x0F;
  return map_[std::size_t((row - top_) * kWidth + col - left_)];
}

// The box reaches one position beyond the three of its cell on each side, onto neighbouring cells
// or the frame but never past it. Each piece of the box takes the background already there, so the
// neighbours' colours stay visible.
void ColourPicker::drawCursor(platform::Attr a) {
  const int row = cellRow(a), col = cellColumn(a);
  const platform::Rect box{col - 1, row - 1, col + 3, row + 1};
  // There is room for one saved box only, so removeCursor must run before the next drawCursor or
  // the first box would stay on the grid.
  underCursor_ = screen_.saveRect(box);
  cursorShown_ = true;
  auto put = [&](int r, int c, std::uint8_t ch) { screen_.putCell(r, c, {ch, mapAt(r, c)}); };
  put(row - 1, col - 1, 0xDA);
  put(row - 1, col + 3, 0xBF);
  put(row + 1, col - 1, 0xC0);
  put(row + 1, col + 3, 0xD9);
  for (int c = col; c < col + 3; ++c) {
    put(row - 1, c, 0xC4);
    put(row + 1, c, 0xC4);
  }
  put(row, col - 1, 0xB3);
  put(row, col + 3, 0xB3);
  screen_.writeString(row, col, " * ", a);
}

void ColourPicker::removeCursor() {
  if (!cursorShown_) return;
  screen_.restoreRect(underCursor_);
  cursorShown_ = false;
}

// RETURN gives an attribute without the high bit, while ESC gives back the argument untouched,
// high bit included. On a closed picker the argument comes straight back.
platform::Attr ColourPicker::choose(platform::Attr attr) {
  if (!open_) return attr;
  platform::Attr a = attr & 0x7F;
  for (;;) {
    drawCursor(a);
    platform::KeyWord k = screen_.readKey();
    removeCursor();
    if (k == key::Return) return a;
    if (k == key::Esc) return attr;
    a = moved(a, k);
  }
}

void ColourPicker::close() {
  if (!open_) return;
  // The cursor goes first: its saved cells belong to the grid and would otherwise be put back over
  // the restored screen.
  removeCursor();
  screen_.restoreRect(under_);
  screen_.restoreCursor();
  open_ = false;
}

// --- The table.

ColourCell ColourCell::moved(platform::KeyWord k) const {
  // Wraps values that count from 1: with n = 15, 0 becomes 15 and 16 becomes 1.
  auto wrap = [](int v, int n) { return (v + n - 1) % n + 1; };
  ColourCell next = *this;
  // Diagonal moves do not wrap. One that would leave the table on either axis stays on the same
  // cell.
  auto diagonal = [&](int di, int ds) {
    ColourCell d{item + di, slot + ds};
    bool inside = d.item >= 1 && d.item <= kItems && d.slot >= 1 && d.slot <= kSlots;
    return inside ? d : *this;
  };
  switch (k) {
    case key::Up: next.item = wrap(item - 1, kItems); break;
    case key::Down: next.item = wrap(item + 1, kItems); break;
    case key::Left: next.slot = wrap(slot - 1, kSlots); break;
    case key::Right: next.slot = wrap(slot + 1, kSlots); break;
    case key::Home: return diagonal(-1, -1);
    case key::PgUp: return diagonal(-1, +1);
    case key::End: return diagonal(+1, -1);
    case key::PgDn: return diagonal(+1, +1);
    default: break;
  }
  return next;
}

namespace {

class ColourTableDialog {
 public:
  explicit ColourTableDialog(sys::Session& session) : session_(session), config_(session.config) {}

  bool run() {
    platform::Screen& screen = session_.screen;
    window_ = OpenDialogWindow(session_, kDialogRect, sys::Prompt::ColourConfigurationTable);
    if (!window_) return false;
    const platform::Rect inside = window_->inside();
    screen.writeString(inside.y1, inside.x1, config_.prompt(sys::Prompt::ConfigurableParts),
                       config_.colour(ConfigurationTables, Window));
    std::string help = config_.prompt(sys::Prompt::ColourTableKeys);
    int width = kDialogRect.x2 - kDialogRect.x1 + 1;
    int col = kDialogRect.x1 + std::max(0, (width - int(help.size())) / 2);
    screen.writeString(kDialogRect.y2, col, help, config_.colour(ConfigurationTables, Select));
    for (int item = 1; item <= kItems; ++item) {
      screen.writeString(rowOf(item), inside.x1, config_.colourItemName(item),
                         config_.colour(ConfigurationTables, Window));
      for (int slot = 1; slot <= kSlots; ++slot) drawCell({item, slot}, false);
    }
    loop();
    session_.windows.dispose(*window_);
    course::StoreStudentSettings(session_);
    return true;
  }

 private:
  int rowOf(int item) const { return window_->inside().y1 + kFirstItemRow - 1 + item - 1; }
  int columnOf(int slot) const { return window_->inside().x1 + SlotColumn(slot) - 1; }

  void drawCell(ColourCell cell, bool current) {
    const sys::ColourItem& item = config_.workingColours()[std::size_t(cell.item - 1)];
    std::string name = item.names[std::size_t(cell.slot - 1)];
    name.resize(6, ' ');
    platform::Attr attr = config_.colour(cell.item, cell.slot);
    // The marker is set or cleared only in what is drawn; the table's own attribute does not
    // change.
    attr = current ? platform::Attr(attr | kBlink) : platform::Attr(attr & ~kBlink);
    session_.screen.writeString(rowOf(cell.item), columnOf(cell.slot), name, attr);
  }

  void loop() {
    ColourCell cell;
    // Kept from cell to cell so that PadPlus can give the same colour to several. Leaving the
    // picker with ESC also sets it, to the colour the cell already has.
    platform::Attr picked = kFirstPickedAttribute;
    ColourPicker picker(session_.screen);
    for (;;) {
      // Drawn on every pass, which is also what shows a colour just set.
      drawCell(cell, true);
      platform::KeyWord k = session_.ReadKeyWithHelp();
      if (k == key::Esc) {
        drawCell(cell, false);
        return;
      }
      if (k == key::Return) {
        if (!picker.open(kPickerLeft, kPickerTop)) continue;
        picked = picker.choose(config_.colour(cell.item, cell.slot));
        picker.close();
        config_.setColour(cell.item, cell.slot, picked);
      } else if (k == key::PadPlus) {
        config_.setColour(cell.item, cell.slot, picked);
      } else {
        ColourCell next = cell.moved(k);
        // Covers keys that do not move as well as diagonals stopped at the edge.
        if (next == cell) continue;
        drawCell(cell, false);
        cell = next;
      }
    }
  }

  sys::Session& session_;
  sys::Configuration& config_;
  platform::Window* window_ = nullptr;
};

}  // namespace

bool ColourDialog(sys::Session& session) {
  // A screen without colour is turned away before any window is created or anything stored.
  if (!session.config.colourScreen()) return false;
  return ColourTableDialog(session).run();
}

}  // namespace config
