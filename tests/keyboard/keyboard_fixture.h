// Inputs the keyboard reads from the configuration, as shipped, and a screen
// with a keyboard picture on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/key_map.h"
#include "keyboard/key_painter.h"
#include "platform/headless.h"
#include "platform/screen.h"

namespace keyboard::testing {

// The shift table of a US keyboard: the key character and shifted character
// under both codes of every pair, the keypad codes under their characters.
inline ShiftTable UsShiftTable() {
  ShiftTable table;
  for (int c = 0; c < 256; ++c) table[2 * c] = table[2 * c + 1] = std::uint8_t(c);
  auto pair = [&](std::uint8_t u, std::uint8_t s) {
    for (std::uint8_t c : {u, s}) {
      table[2 * c] = u;
      table[2 * c + 1] = s;
    }
  };
  const std::string_view pairs = "`~1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?";
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) pair(pairs[i], pairs[i + 1]);
  for (char c = 'a'; c <= 'z'; ++c) pair(c, char(c - 'a' + 'A'));
  const std::string_view keypad = "0123456789+-.*/";
  for (std::size_t i = 0; i < keypad.size(); ++i)
    table[2 * (KeyPad0 + i)] = table[2 * (KeyPad0 + i) + 1] = std::uint8_t(keypad[i]);
  return table;
}

inline CharSet SetOf(std::string_view chars) {
  CharSet set;
  for (unsigned char c : chars) set.set(c);
  return set;
}

inline StoredShiftSets ShippedShiftSets() {
  return StoredShiftSets{SetOf("\"()*+:<>?HIJKLMNOPUY_{}~"), SetOf("!#$%&@ABCDEFGQRSTVWXZ^|"),
                         SetOf("',-./089;=[]`hijklmnopuy"), SetOf("1234567\\abcdefgqrstvwxz")};
}

// The keyboard item's colours as shipped: every class its own attribute.
inline KeyColours ShippedColours() { return KeyColours{0x1E, 0x17, 0x4E, 0x7B}; }

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ShippedLayoutPath() {
  return std::string(FINGERLY_BINARY_DIR) + "/program/IBMPCRN.KEY";
}

// A layout image from rows of code page 437 text (row 1 first), each cell in
// the keyboard's ordinary attribute; missing rows and columns are blank.
inline std::vector<std::uint8_t> ImageOf(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> image(kLayoutBytes);
  for (std::size_t cell = 0; cell < kLayoutBytes / 2; ++cell) {
    const std::size_t row = cell / 80, col = cell % 80;
    const bool inside = row < rows.size() && col < rows[row].size();
    image[2 * cell] = inside ? std::uint8_t(rows[row][col]) : ' ';
    image[2 * cell + 1] = 0x1E;
  }
  return image;
}

// A row of blanks with the text placed at the 1-based column.
inline std::string At(int col, std::string_view text, std::string row = {}) {
  if (row.size() < std::size_t(col - 1 + text.size())) row.resize(col - 1 + text.size(), ' ');
  row.replace(std::size_t(col - 1), text.size(), text);
  return row;
}

// A headless screen with a layout loaded the way start-up loads it.
class KeyboardScreen {
 public:
  explicit KeyboardScreen(const std::vector<std::uint8_t>& image,
                          platform::AdapterType adapter = platform::AdapterType::Colour)
      : screen(backend_init(adapter)) {
    ResetKeyboardState(state);
    ShowKeyboard(screen, state, image, UsShiftTable(), ShippedShiftSets(), ShippedColours());
  }

  KeyPainter painter() { return KeyPainter(screen, state, ShippedShiftSets(), ShippedColours()); }
  void setFlags(std::uint8_t flags) { backend.setShiftFlags(flags); }

  // The text written at the key of code, as many cells as the label has.
  std::string textAt(std::uint8_t code, std::size_t length) const {
    const KeyRecord& r = state.keyMap[code];
    return screen.readText(r.row, r.column, int(length));
  }
  // True when the key of code shows the label in the class's attribute.
  ::testing::AssertionResult shows(std::uint8_t code, std::string_view label, int keyClass) const {
    const KeyRecord& r = state.keyMap[code];
    if (!r.hasKey()) return ::testing::AssertionFailure() << "code " << int(code) << " has no key";
    const std::string text = textAt(code, label.size());
    if (text != label)
      return ::testing::AssertionFailure()
             << "code " << int(code) << " shows \"" << text << "\", not \"" << label << "\"";
    const platform::Attr want = ShippedColours().forClass(keyClass);
    for (std::size_t i = 0; i < label.size(); ++i) {
      const platform::Attr got = screen.cell(r.row, r.column + int(i)).attr;
      if (got != want)
        return ::testing::AssertionFailure() << "code " << int(code) << " cell " << i << " attr "
                                             << std::hex << int(got) << ", class " << keyClass
                                             << " is " << int(want);
    }
    return ::testing::AssertionSuccess();
  }

  platform::HeadlessBackend backend;
  platform::Screen screen;
  KeyboardState state;

 private:
  platform::Backend& backend_init(platform::AdapterType adapter) {
    backend.setAdapter(adapter);
    return backend;
  }
};

}  // namespace keyboard::testing
