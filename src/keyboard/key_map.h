// The on-screen keyboard's key map: for every character or key code, where its
// key stands in the picture and what to write there. The picture itself is a
// stored 12-row text-screen image; the map is found by reading it back.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "platform/screen.h"

namespace keyboard {

// Codes of the keys that type no character of their own. Characters are their
// own codes; these fill the top of the code page.
inline constexpr std::uint8_t KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27,
                              KeyAlt = 179, KeyCtrlLeft = 180, KeyCtrlRight = 181,
                              KeyShiftLeft = 182, KeyShiftRight = 183, KeyCapsLock = 184,
                              KeyNumLock = 185, KeyTopRowS = 186, KeyMarkerP = 187,
                              KeyPad0 = 188, KeyPad9 = 197, KeyPadPlus = 198,
                              KeyPadMinus = 199, KeyPadPoint = 200, KeyPadStar = 201,
                              KeyPadSlash = 202;

// Drawing classes of a key.
namespace keyclass {
inline constexpr int Ordinary = 1;  // at rest; lock, Ctrl and Shift keys when off
inline constexpr int Marked = 2;    // the space bar at rest; keys marked by the engine
inline constexpr int Lit = 4;       // the next key; lock, Ctrl and Shift keys when on
inline constexpr int HomeRow = 5;   // home-row keys at rest
}  // namespace keyclass

inline constexpr int kLabelCapacity = 7;

struct KeyRecord {
  std::uint8_t column = 0;  // where the label is written; 0: the code has no key
  std::uint8_t row = 0;
  std::string label;         // shown normally
  std::string shiftedLabel;  // shown for the shifted character
  std::uint8_t keyClass = keyclass::Ordinary;
  bool hasKey() const { return column != 0; }
};

using KeyMap = std::array<KeyRecord, 256>;
using CharSet = std::bitset<256>;

// For each code, the key character and the shifted character of the key that
// types it: entry 2c is the unshifted, 2c + 1 the shifted character of code c.
using ShiftTable = std::array<std::uint8_t, 512>;
ShiftTable ShiftTableFrom(std::span<const std::uint8_t, 512> bytes);

// A stored 256-bit character set: bit b of byte n holds character 8n + b.
CharSet CharSetFrom(std::span<const std::uint8_t, 32> bytes);

// The four stored shift sets, in the order the configuration keeps them.
struct StoredShiftSets {
  CharSet leftCapsOff, rightCapsOff, leftCapsOn, rightCapsOn;
};

// Everything the keyboard keeps for the run.
struct KeyboardState {
  KeyMap keyMap{};
  int spaceBarWidth = 0;
  bool keypadPresent = false;
  bool capsState = false;  // the Caps Lock state the picture shows
  bool numState = false;   // the Num Lock state the picture shows
  CharSet leftShiftSet, rightShiftSet;  // characters typed with the left / right Shift
};

// The layout image: 12 rows of 80 cells, character then attribute.
inline constexpr int kLayoutRows = 12;
inline constexpr std::size_t kLayoutBytes = std::size_t(kLayoutRows) * platform::kScreenCols * 2;

// Puts the image on screen rows 1 to 12 byte for byte. A short image covers as
// many cells as it has bytes for (a lone last byte sets only the character);
// the rest of the rows stay as they were.
void ShowLayoutImage(platform::Screen& screen, std::span<const std::uint8_t> image);

// Reads the key rows (3, 5, 7, 9, 11) of the current write target and builds the
// key map, the space-bar width and the keypad flag from them.
void BuildKeyMap(const platform::Screen& screen, const ShiftTable& shiftTable,
                 KeyboardState& state);

}  // namespace keyboard
