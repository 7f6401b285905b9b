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

// Reads the layout file named by the settings (or by --layout for the run)
// from the program directory into the current window (rows 1 to 12), builds
// the key map and draws every key. NAME.CHR beside NAME.KEY, where there is
// one, says what the keys type (layout_keys.h); else the configuration's shift
// table does. A file that cannot be opened or read, or that is no layout (not
// exactly one image, a picture without a key, a damaged characters file), is
// reported and the US layout is shown instead; when that is the one that
// fails, the program ends.
void LoadKeyboard(sys::Session& session);

// How the loaded layout types a character with Caps Lock off: the key and
// the Shift or AltGr key held with it, after a dead key where it takes one
// (dead.key 0 otherwise); key.key 0 where the layout has no key for it. The
// keys are codes of the key map (session.keyboard.keyMap), whose records say
// where they stand; key.key is the character itself for an unshifted or
// shifted one.
sys::CharStrokes StrokesOf(const sys::Session& session, std::uint8_t ch);

// The shipped layouts by the names --layout takes, with their files.
struct LayoutName {
  std::string_view name, file, keyboard;
};
inline constexpr LayoutName kShippedLayouts[] = {
    {"us", "IBMPCRN.KEY", "US"},           {"uk", "UK.KEY", "United Kingdom"},
    {"de", "GERMAN.KEY", "German QWERTZ"}, {"fr", "FRENCH.KEY", "French AZERTY"},
    {"es", "SPANISH.KEY", "Spanish"},      {"dvorak", "DVORAK.KEY", "Dvorak"},
    {"colemak", "COLEMAK.KEY", "Colemak"}};

// The file of a shipped layout's name (either case); empty for none.
std::string_view LayoutFileOfName(std::string_view name);

// The layout file this run shows: --layout's when one was chosen, else the
// setting's.
std::string ShownLayoutFile(const sys::Session& session);

// --layout=NAME: LoadKeyboard shows the shipped layout of that name in this
// run instead of the setting's, which stays as it is. False, and nothing
// chosen, for a name that is none of kShippedLayouts.
bool ChooseLayoutForRun(sys::Session& session, std::string_view name);

// A painter on the session's screen with the configuration as it now is:
//   Keys(session).LightKeys("H");
KeyPainter Keys(sys::Session& session);
// Every key of the session's keyboard as after loading, the US home row lit
// on a monochrome screen: what a screen that painted the keys leaves behind.
void RedrawKeys(sys::Session& session);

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
