// The supervisor's commands on the on-screen keyboard: giving a key a new
// shifted character, showing the keyboard with its shifted labels, and the
// test that lights the Shift, Ctrl, Alt and lock keys of the picture while
// the real ones are held or switched. Text goes to the exercise window.
#pragma once

#include <cstdint>
#include <string>

namespace sys {
class Session;
struct KeyboardState;
}  // namespace sys
namespace keyboard {
class KeyPainter;
}

namespace config {

// Codes that cannot be configured: the special-key codes and the picture's
// line-drawing characters.
inline constexpr std::uint8_t kFirstFixedCode = 179, kLastFixedCode = 219;

// What asking for a new shifted character `shifted` of the key that types
// `key` unshifted leads to.
enum class ShiftChange { Done, NotConfigurable, AlreadyUnshifted };

// Gives the key of `key` the shifted character `shifted`: the shift table in
// the configuration, the key map and the working shift sets follow.
ShiftChange ChangeShiftedKey(sys::Session& session, std::uint8_t key, std::uint8_t shifted);

void ModifyKeys(sys::Session& session);
void DisplayShiftedKeys(sys::Session& session);
void TestSpecialKeys(sys::Session& session);

// One round of the special-key test: the lock, Ctrl, Shift and Alt keys by the
// shift flags, Backspace, Tab, Enter and Esc by the last key's character.
void DrawSpecialKeys(keyboard::KeyPainter& painter, const sys::KeyboardState& keyboard,
                     std::uint8_t shiftFlags, std::uint8_t lastKey);

}  // namespace config
