// Inputs the keyboard reads from the configuration, as shipped: the US shift
// table, the four stored shift sets and the keyboard item's colours.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/key_map.h"
#include "keyboard/key_painter.h"
#include "support/files.h"

namespace testsupport {

// The shift table of a US keyboard: the key character and shifted character
// under both codes of every pair, the keypad codes under their characters.
inline keyboard::ShiftTable UsShiftTable() {
  keyboard::ShiftTable table;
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
    table[2 * (keyboard::KeyPad0 + i)] = table[2 * (keyboard::KeyPad0 + i) + 1] =
        std::uint8_t(keypad[i]);
  return table;
}

inline keyboard::CharSet SetOf(std::string_view chars) {
  keyboard::CharSet set;
  for (unsigned char c : chars) set.set(c);
  return set;
}

inline keyboard::StoredShiftSets ShippedShiftSets() {
  return keyboard::StoredShiftSets{
      SetOf("\"()*+:<>?HIJKLMNOPUY_{}~"), SetOf("!#$%&@ABCDEFGQRSTVWXZ^|"),
      SetOf("',-./089;=[]`hijklmnopuy"), SetOf("1234567\\abcdefgqrstvwxz")};
}

// The keyboard item's colours as shipped: every class its own attribute.
inline keyboard::KeyColours ShippedColours() {
  return keyboard::KeyColours{0x1E, 0x17, 0x4E, 0x7B};
}

}  // namespace testsupport
