/*
 * Fills the loop's action table with the Configure commands, each a small closure over the session
 * that calls into `config`. MakeHelpFile is not among them: the loop installs it itself.
 */
#include "shell/configure_commands.h"

#include "config/config.h"
#include "shell/command_loop.h"
#include "system/command_ids.h"
#include "system/session.h"

namespace shell {

void InstallConfigureCommands(CommandLoop& loop, sys::Session& s) {
  loop.setCommand(sys::command::BasicDefaults, [&s] { config::BasicDefaultsDialog(s); });
  loop.setCommand(sys::command::RestoreDefaults, [&s] { config::RestoreDefaults(s); });
  loop.setCommand(sys::command::ColourSettings, [&s] {
    // Colours are applied only when the dialog returns true.
    if (config::ColourDialog(s)) config::ApplyColours(s);
  });
  // The keyboard commands work with the keyboard in front.
  auto inFront = [&s](void (*command)(sys::Session&)) {
    // The function pointer is captured by value because the parameter is gone once `inFront`
    // returns; the session is captured by reference.
    return [&s, command] { config::WithKeyboardInFront(s, [&] { command(s); }); };
  };
  loop.setCommand(sys::command::ModifyKeys, inFront(config::ModifyKeys));
  loop.setCommand(sys::command::DisplayShiftedKeys, inFront(config::DisplayShiftedKeys));
  loop.setCommand(sys::command::TestSpecialKeys, inFront(config::TestSpecialKeys));
  loop.setCommand(sys::command::TranslatePrompts, [&s] { config::TranslatePrompts(s); });
  // The program file's path is read when the command runs, not when it is installed.
  loop.setCommand(sys::command::SaveToFingerly,
                  [&s] { config::SaveToExecutable(s, s.dirs.programFile); });
}

}  // namespace shell
