// Settings and colours taking effect at once: the three main windows and the
// on-screen keyboard redrawn in the working colour table, the keyboard
// brought to the front for the commands that work on it, and Restore Defaults.
#pragma once

#include <functional>

namespace sys {
class Session;
}

namespace config {

// Gives the keyboard, instructions and exercise windows the working table's
// colours and redraws them and the keys, composed off screen and shown in one
// move; the window order stays as it was.
void ApplyColours(sys::Session& session);

// Runs `work` with the keyboard window and then the exercise window on top;
// when the instructions were the visible one they come back on top
// afterwards (below the exercise window) and are redrawn.
void WithKeyboardInFront(sys::Session& session, const std::function<void()>& work);

// "Restore Defaults": the built-in settings image over the current one (the
// file names, shift table and prompts stay), stored in the student's file,
// the working colours rebuilt and shown.
void RestoreDefaults(sys::Session& session);

}  // namespace config
