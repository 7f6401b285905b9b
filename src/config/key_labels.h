// The supervisor's commands on the on-screen keyboard: giving a key a new
// shifted character (the change itself is the keyboard's ChangeShiftedKey),
// showing the keyboard with its shifted labels, and the test that lights the
// Shift, Ctrl, Alt and lock keys of the picture while the real ones are held
// or switched. Text goes to the exercise window.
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

void ModifyKeys(sys::Session& session);
void DisplayShiftedKeys(sys::Session& session);
void TestSpecialKeys(sys::Session& session);

// One round of the special-key test: the lock, Ctrl, Shift and Alt keys by the
// shift flags, Backspace, Tab, Enter and Esc by the last key's character.
void DrawSpecialKeys(keyboard::KeyPainter& painter, const sys::KeyboardState& keyboard,
                     std::uint8_t shiftFlags, std::uint8_t lastKey);

}  // namespace config
