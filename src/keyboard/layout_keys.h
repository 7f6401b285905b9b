// What the keys of a layout type, for a layout that brings its own: the
// characters file NAME.CHR beside NAME.KEY. It lists the four key rows from
// the top, each key as the characters it types unshifted, shifted and with
// AltGr, parts the keys of the two hands, and names the dead keys and the
// letters they make. A layout without one types as the configuration's shift
// table says (the US keyboard, IBMPCRN.KEY).
//
// How a course or drill asks what a character needs: StrokesOf (keyboard.h)
// or KeyboardState::strokes, filled at load for every layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/key_map.h"

namespace keyboard {

// The three levels of a key: unshifted, with Shift, with AltGr.
enum KeyLevel { Unshifted = 0, Shifted = 1, WithAltGr = 2 };

struct LayoutKey {
  // The code page 437 character of each level; -1 where the key types none
  // there or types one that code page 437 lacks (kept in written).
  std::array<int, 3> chars{-1, -1, -1};
  std::array<char32_t, 3> written{};  // each level as the file writes it; 0: none
  bool rightHand = false;
  bool home = false;
};

struct DeadKey {
  char32_t accent = 0;  // the dead key's character as the file writes it
  std::vector<std::pair<std::uint8_t, std::uint8_t>> letters;  // (letter, what both make)
};

struct LayoutKeys {
  std::array<std::vector<LayoutKey>, 4> rows;  // digits, top, home, bottom
  std::vector<DeadKey> deadKeys;
};

// The characters file's text, read; a fault is said in error (with the line).
std::optional<LayoutKeys> ParseLayoutKeys(std::string_view text, std::string& error);

// The unshifted characters of the home keys, the left hand's first.
std::string HomeKeyCharacters(const LayoutKeys& keys);

// After BuildKeyMap: the character records come from the layout keys instead
// of the shift table. The n-th key character of a picture row (left of the
// keypad) is the n-th key of that row of the file. Fills the strokes of every
// character and returns the layout's shift sets; a picture whose key rows do
// not match the file is said in error and gives nothing.
std::optional<sys::ShiftSetsOfLayout> ApplyLayoutKeys(const platform::Screen& screen,
                                                      const LayoutKeys& keys, KeyboardState& state,
                                                      std::string& error);

// The strokes of the characters that have a key but no stroke yet, from the
// key map and the Caps-Lock-off shift sets (the layouts that type as the
// shift table says).
void FillPlainStrokes(KeyboardState& state, const CharSet& leftCapsOff,
                      const CharSet& rightCapsOff);

}  // namespace keyboard
