/*
 * Finds where each key stands by reading the keyboard picture back from the screen, so the picture
 * has to be drawn before the map is built. The key rows are scanned top to bottom and left to
 * right; a cell's character decides which reader takes it, and the readers of markers and of the
 * space bar return the column where the scan resumes. Records are filed under the character or key
 * code they belong to. The scan order matters: a Num Lock marker switches on the keypad reading of
 * characters met after it.
 */
#include "keyboard/key_map.h"

#include <algorithm>

namespace keyboard {

namespace {

constexpr std::uint8_t kFullBlock = 219;
constexpr int kTopKeyRow = 3;
constexpr int kLastKeyRow = 11;
constexpr int kRightHalf = 41;  // first column of the right half

enum class CellKind { Nothing, KeyChar, Marker, FullBlock };

// Capitals are taken as markers, so a letter key has to be drawn in lower case to count as a key
// character. The range 179 to 218 also covers the codes from KeyAlt to KeyLastUntyped, so none of
// those can be mistaken for a key character.
CellKind kindOf(std::uint8_t c) {
  if (c == 0 || c == ' ') return CellKind::Nothing;
  if (c >= 'A' && c <= 'Z') return CellKind::Marker;
  if (c == kFullBlock) return CellKind::FullBlock;
  if (c >= 179 && c <= 218) return CellKind::Nothing;  // frame characters
  return CellKind::KeyChar;
}

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isHomeRowChar(std::uint8_t c) {
  return c == 'a' || c == 's' || c == 'd' || c == 'f' || c == 'j' || c == 'k' || c == 'l' ||
         c == ';';
}

// The key code a marker letter stands for at this place; 0 for a capital that
// names no special key.
std::uint8_t markerCode(std::uint8_t letter, int row, int col) {
  // The same letter names different keys by place: "S" is KeyTopRowS on row 3, but on row 9 it is
  // KeyShiftLeft at column 10 and KeyShiftRight at column 50.
  const bool left = col < kRightHalf;
  const bool top = row == kTopKeyRow;
  switch (letter) {
    case 'A': return KeyAlt;
    case 'B': return KeyBackspace;
    case 'C': return left ? KeyCtrlLeft : KeyCtrlRight;
    case 'E': return (left || top) ? KeyEsc : KeyEnter;
    case 'L': return KeyCapsLock;
    case 'N': return KeyNumLock;
    case 'P': return KeyMarkerP;
    case 'R': return KeyEnter;
    case 'S': return top ? KeyTopRowS : (left ? KeyShiftLeft : KeyShiftRight);
    case 'T': return KeyTab;
    default: return 0;
  }
}

// The keypad code of a key character on a keypad row, or the character itself.
std::uint8_t keypadCode(std::uint8_t c, int col) {
  // Relies on the ten keypad digit codes being consecutive: '7' gives 188 + 7 = 195.
  if (c >= '0' && c <= '9') return std::uint8_t(KeyPad0 + (c - '0'));
  switch (c) {
    case '+': return KeyPadPlus;
    case '-': return KeyPadMinus;
    case '*': return KeyPadStar;
    case '.': return col >= kKeypadFirstColumn ? KeyPadPoint : c;
    case '/': return col >= kKeypadFirstColumn ? KeyPadSlash : c;
    default: return c;
  }
}

std::string centred(std::uint8_t c) { return std::string{' ', char(c), ' '}; }

void fillCharKey(KeyMap& map, std::uint8_t code, int row, int col, std::uint8_t unshifted,
                 std::uint8_t shifted) {
  KeyRecord& r = map[code];
  // The label is three characters wide with the key character in the middle, so it starts one
  // column to the left.
  r.column = std::uint8_t(col - 1);
  r.row = std::uint8_t(row);
  r.label = centred(unshifted);
  r.shiftedLabel = centred(shifted);
  r.keyClass = keyclass::Ordinary;
}

// A key character at col: fills the records of the key that types it.
void readKeyChar(KeyboardState& state, const ShiftTable& table, std::uint8_t c, int row, int col,
                 int keypadFrom) {
  // Row 3 is left out so that its digits stay main keys. From here on c may be a keypad code, and
  // the shift table is looked up by that code.
  if (state.keypadPresent && row >= 5 && col >= keypadFrom) c = keypadCode(c, col);
  const std::uint8_t u = table[2 * c], s = table[2 * c + 1];
  // A code that is neither character of its own table entry is filed under itself alone. Otherwise
  // both characters lead to the same key: with '1' and '!' in the entry, both records get the same
  // place and labels.
  if (c != u && c != s) {
    fillCharKey(state.keyMap, c, row, col, u, s);
  } else {
    fillCharKey(state.keyMap, u, row, col, u, s);
    fillCharKey(state.keyMap, s, row, col, u, s);
  }
  // Has to follow the filling above, which sets the class to Ordinary.
  if (isHomeRowChar(c)) {
    state.keyMap[c].keyClass = keyclass::HomeRow;
    state.keyMap[s].keyClass = keyclass::HomeRow;
  }
}

// A marker at col: the special key and its label, the letters from col on.
// Returns the column where the scan goes on.
int readMarker(const platform::Screen& screen, KeyboardState& state, int row, int col) {
  std::uint8_t code = markerCode(screen.cell(row, col).ch, row, col);
  std::string label;
  int end = col;
  // Letters beyond the label's capacity are dropped but still stepped over, so the rest of a long
  // name is not read as further keys.
  for (; end <= platform::kScreenCols && isLetter(screen.cell(row, end).ch); ++end)
    if (label.size() < std::size_t(kLabelCapacity)) label.push_back(char(screen.cell(row, end).ch));
  // The first letter alone has given KeyAlt here; only the full name tells the two keys apart.
  if (label == "AltGr") code = KeyAltGr;
  // A capital that names no key leaves no record, yet its whole name is skipped.
  if (code != 0) {
    KeyRecord& r = state.keyMap[code];
    r.column = std::uint8_t(col);
    r.row = std::uint8_t(row);
    r.keyClass = keyclass::Ordinary;
    r.label = label;
    r.shiftedLabel = label;
    if (code == KeyNumLock) state.keypadPresent = true;
  }
  return end + 1;  // the character that ended the name is skipped
}

// The space bar starting at col. Returns the column where the scan goes on.
int readSpaceBar(const platform::Screen& screen, KeyboardState& state, int row, int col) {
  KeyRecord& r = state.keyMap[' '];
  r.column = std::uint8_t(col);
  r.row = std::uint8_t(row);
  r.keyClass = keyclass::Marked;
  r.label.clear();
  r.shiftedLabel.clear();
  int end = col;
  while (end <= platform::kScreenCols && screen.cell(row, end).ch == kFullBlock) ++end;
  // The end column is one past the last block: blocks in columns 20 to 55 give 56 - 20 = 36.
  state.spaceBarWidth = end - col;
  return end + 1;
}

}  // namespace

ShiftTable ShiftTableFrom(std::span<const std::uint8_t, 512> bytes) {
  ShiftTable table;
  std::copy(bytes.begin(), bytes.end(), table.begin());
  return table;
}

CharSet CharSetFrom(std::span<const std::uint8_t, 32> bytes) {
  CharSet set;
  // Character 65 is bit 1 of byte 8.
  for (std::size_t c = 0; c < 256; ++c) set[c] = (bytes[c / 8] >> (c % 8)) & 1;
  return set;
}

void ShowLayoutImage(platform::Screen& screen, std::span<const std::uint8_t> image,
                     bool colourScreen) {
  // Bytes beyond the twelve rows are ignored. Each cell takes two bytes, so byte 162 belongs to
  // cell 81, which is row 2, column 2.
  const std::size_t bytes = std::min(image.size(), kLayoutBytes);
  for (std::size_t i = 0; i < bytes; i += 2) {
    const int cell = int(i / 2);
    const int row = 1 + cell / platform::kScreenCols, col = 1 + cell % platform::kScreenCols;
    if (i + 1 < bytes) {
      const platform::Attr attr =
          colourScreen ? image[i + 1] : platform::Screen::monochrome(image[i + 1]);
      screen.putCell(row, col, platform::Cell{image[i], attr});
    } else {
      screen.writeChars(row, col, std::string(1, char(image[i])));
    }
  }
}

// Shares its test with the scan in BuildKeyMap, so the two agree on what a key is.
bool IsKeyCharacter(std::uint8_t c) { return kindOf(c) == CellKind::KeyChar; }

void BuildKeyMap(const platform::Screen& screen, const ShiftTable& shiftTable, KeyboardState& state,
                 int keypadFrom) {
  // The scan writes only the keys it meets, so everything from an earlier layout is cleared first;
  // a code absent from the picture keeps an empty record.
  state.keyMap.fill(KeyRecord{});
  state.keypadPresent = false;
  state.spaceBarWidth = 0;
  for (int row = kTopKeyRow; row <= kLastKeyRow; row += 2) {
    int col = 1;
    while (col <= platform::kScreenCols) {
      const std::uint8_t c = screen.cell(row, col).ch;
      // Every branch moves col forward by at least one, which is what ends the row; a reader may
      // return a column past the last one.
      switch (kindOf(c)) {
        case CellKind::KeyChar:
          readKeyChar(state, shiftTable, c, row, col, keypadFrom);
          ++col;
          break;
        case CellKind::Marker: col = readMarker(screen, state, row, col); break;
        case CellKind::FullBlock: col = readSpaceBar(screen, state, row, col); break;
        case CellKind::Nothing: ++col; break;
      }
    }
  }
}

}  // namespace keyboard
