// The Configure menu's commands, installed into the command loop.
#pragma once

namespace sys {
class Session;
}

namespace shell {

class CommandLoop;

// Basic Defaults, Restore Defaults, Colour Settings, Modify Keys, Display
// Shifted Keys, Test Special Keys, Translate Prompts and Save to Fingerly.
void InstallConfigureCommands(CommandLoop& loop, sys::Session& session);

}  // namespace shell
