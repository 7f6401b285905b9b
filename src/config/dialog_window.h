// The window the configuration dialogs open: framed, in the colours of the
// configuration tables, with a title from the prompt table.
#pragma once

#include "system/prompts.h"
#include "widgets/windows.h"

namespace sys {
class Session;
}

namespace config {

// Makes and displays the window; nullptr when it cannot be made (the caller
// then leaves its dialog). The caller disposes of it.
platform::Window* OpenDialogWindow(sys::Session& session, platform::Rect rect, sys::Prompt title);

}  // namespace config
