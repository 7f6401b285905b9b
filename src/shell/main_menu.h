// The main menu: a bar with three pull-down submenus and two direct items,
// built once after log-on from the prompt table (the menu keeps copies of its
// texts). The supervisor's six configuration items are added only in
// supervisor mode.
#pragma once

#include <memory>
#include <vector>

#include "widgets/menu.h"

namespace sys {
class Session;
}

namespace shell {

// Builds and finishes the menu; its select keys are set by the caller.
std::unique_ptr<platform::Menu> BuildMainMenu(sys::Session& session, bool supervisorMode);

// The keys that end the menu wherever it is and issue their command.
std::vector<platform::KeyWord> MainMenuSelectKeys();

}  // namespace shell
