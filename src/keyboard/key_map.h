// The on-screen keyboard's key map: for every character or key code, where its
// key stands in the picture and what to write there. The picture itself is a
// stored 12-row text-screen image; the map is found by reading it back.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "system/keyboard_model.h"
#include "terminal/screen.h"

namespace keyboard {

// Codes of the keys that type no character of their own. Characters are their
// own codes; these fill the top of the code page.
inline constexpr std::uint8_t KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27,
                              KeyAlt = 179, KeyCtrlLeft = 180, KeyCtrlRight = 181,
                              KeyShiftLeft = 182, KeyShiftRight = 183, KeyCapsLock = 184,
                              KeyNumLock = 185, KeyTopRowS = 186, KeyMarkerP = 187, KeyPad0 = 188,
                              KeyPad9 = 197, KeyPadPlus = 198, KeyPadMinus = 199, KeyPadPoint = 200,
                              KeyPadStar = 201, KeyPadSlash = 202;
// The right Alt key of national keyboards, a marker "A" whose name is "AltGr".
inline constexpr std::uint8_t KeyAltGr = 203;
// Keys of a layout's own that type no code page 437 character (a dead accent
// such as the acute or the diaeresis) take codes from this range, which no
// picture can hold as a key character.
inline constexpr std::uint8_t KeyFirstUntyped = 204, KeyLastUntyped = 218;

// The keyboard's state lives in the session (system/keyboard_model.h); these
// are its names here.
namespace keyclass = sys::keyclass;
using sys::CharSet;
using sys::KeyboardState;
using sys::KeyMap;
using sys::KeyRecord;
using sys::kLabelCapacity;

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

// The layout image: 12 rows of 80 cells, character then attribute.
inline constexpr int kLayoutRows = 12;
inline constexpr std::size_t kLayoutBytes = std::size_t(kLayoutRows) * platform::kScreenCols * 2;

// Puts the image on screen rows 1 to 12 byte for byte. A short image covers as
// many cells as it has bytes for (a lone last byte sets only the character);
// the rest of the rows stay as they were. On a monochrome screen each
// attribute is shown as the monochrome adapter shows it
// (platform::Screen::monochrome), as the colour table's are, so the frames and
// the blanks beside a label such as "Tab" look like the keys drawn over them.
void ShowLayoutImage(platform::Screen& screen, std::span<const std::uint8_t> image,
                     bool colourScreen = true);

// A picture character that stands for the key typing it (not blank, marker,
// frame or space bar).
bool IsKeyCharacter(std::uint8_t c);

// The first column of the keypad: a layout that brings its own characters
// types + - * and digits on its main keys, so only there are they keypad keys.
inline constexpr int kKeypadFirstColumn = 61;

// Reads the key rows (3, 5, 7, 9, 11) of the current write target and builds the
// key map, the space-bar width and the keypad flag from them. Keypad
// characters count as keypad keys from keypadFrom on (the "." and "/" only
// from kKeypadFirstColumn on in any case).
void BuildKeyMap(const platform::Screen& screen, const ShiftTable& shiftTable, KeyboardState& state,
                 int keypadFrom = 1);

}  // namespace keyboard
