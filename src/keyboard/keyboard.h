// The on-screen keyboard as the rest of the system uses it: loading the layout
// at start-up and lighting keys, with the shift table, shift sets and colours
// taken from the session's configuration at each call.
//
// The keyboard's state is the session's (session.keyboard); only these
// functions and the painters they make write it.
#pragma once

#include <cstdint>
#include <string_view>

#include "keyboard/key_map.h"
#include "keyboard/key_painter.h"

namespace sys {
class Configuration;
class Session;
}  // namespace sys

namespace keyboard {

// Colours of the drawing classes from the "KeyBoard Attributes" item.
KeyColours KeyColoursOf(const sys::Configuration& config);
StoredShiftSets StoredShiftSetsOf(const sys::Configuration& config);

// Reads the layout file named by the settings from the program directory into
// the current window (rows 1 to 12), builds the key map and draws every key.
// A file that cannot be opened or read, or that is no layout (not exactly one
// image, or a picture without a key), is reported and ends the program.
void LoadKeyboard(sys::Session& session);

// A painter on the session's screen with the configuration as it now is:
//   Keys(session).LightKeys("H");
KeyPainter Keys(sys::Session& session);

// Codes that cannot be configured: the special-key codes and the picture's
// line-drawing characters.
inline constexpr std::uint8_t kFirstFixedCode = 179, kLastFixedCode = 219;

// What asking for a new shifted character `shifted` of the key that types
// `key` unshifted leads to.
enum class ShiftChange { Done, NotConfigurable, AlreadyUnshifted };

// Gives the key of `key` the shifted character `shifted` ("Modify Keys"): the
// shift table in the configuration, the key map and the working shift sets
// follow.
ShiftChange ChangeShiftedKey(sys::Session& session, std::uint8_t key, std::uint8_t shifted);

}  // namespace keyboard
