// The on-screen keyboard's state for the run: for every character or key
// code, where its key stands in the picture and what to write there, and the
// lock states the picture shows. The session holds the one KeyboardState
// (session.keyboard); only the keyboard subsystem (keyboard/keyboard.h) writes
// it, every other part reads it or asks the keyboard subsystem to draw or to
// change a key. It lives in the system library only because the session
// holds it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace sys {

// Drawing classes of a key.
namespace keyclass {
inline constexpr int Ordinary = 1;  // at rest; lock, Ctrl and Shift keys when off
inline constexpr int Marked = 2;  // the space bar at rest; keys marked by the engine
inline constexpr int Lit = 4;  // the next key; lock, Ctrl and Shift keys when on
inline constexpr int HomeRow = 5;  // home-row keys at rest
}  // namespace keyclass

inline constexpr int kLabelCapacity = 7;

struct KeyRecord {
  std::uint8_t column = 0;  // where the label is written; 0: the code has no key
  std::uint8_t row = 0;
  std::string label;  // shown normally
  std::string shiftedLabel;  // shown for the shifted character
  std::uint8_t keyClass = keyclass::Ordinary;
  bool hasKey() const { return column != 0; }
};

using KeyMap = std::array<KeyRecord, 256>;
using CharSet = std::bitset<256>;

struct KeyboardState {
  KeyMap keyMap{};
  int spaceBarWidth = 0;
  bool keypadPresent = false;
  bool capsState = false;  // the Caps Lock state the picture shows
  bool numState = false;  // the Num Lock state the picture shows
  CharSet leftShiftSet, rightShiftSet;  // characters typed with the left / right Shift
};

}  // namespace sys
