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
#include <optional>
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

// One stroke of typing a character: a key and the key held down with it.
struct KeyStroke {
  std::uint8_t key = 0;  // the code of the key's record in the key map; 0: no stroke
  std::uint8_t modifier = 0;  // 0, or the code of the Shift or AltGr key held with it
};

// How a character is typed with Caps Lock off: its key, after a dead key
// where the layout makes it from two strokes (a dead accent, then the letter).
struct CharStrokes {
  KeyStroke dead;  // key 0: typed with one stroke
  KeyStroke key;  // key 0: the layout has no key for the character
};

// The four shift sets of a layout that brings its own (Caps Lock off and on,
// left and right Shift), in the order the configuration stores its own.
using ShiftSetsOfLayout = std::array<CharSet, 4>;

struct KeyboardState {
  KeyMap keyMap{};
  int spaceBarWidth = 0;
  bool keypadPresent = false;
  bool capsState = false;  // the Caps Lock state the picture shows
  bool numState = false;  // the Num Lock state the picture shows
  CharSet leftShiftSet, rightShiftSet;  // characters typed with the left / right Shift
  std::array<CharStrokes, 256> strokes{};  // by character, as the layout types it
  // Set when the layout brings what its keys type (NAME.CHR beside NAME.KEY):
  // its shift sets replace the configuration's stored ones.
  std::optional<ShiftSetsOfLayout> layoutShiftSets;
  // The characters of the keys a monochrome picture lights at rest: the home
  // row of the layout shown.
  std::string homeKeys;
  // --layout: the layout file shown in this run instead of the setting's.
  std::string layoutFileForRun;
};

}  // namespace sys
