#include "shell/configure_commands.h"

#include "config/config.h"
#include "shell/command_loop.h"
#include "system/session.h"

namespace shell {

void InstallConfigureCommands(CommandLoop& loop, sys::Session& s, keyboard::KeyboardState& keyboard) {
  loop.setCommand(command::BasicDefaults, [&s] { config::BasicDefaultsDialog(s); });
  loop.setCommand(command::RestoreDefaults, [&s, &keyboard] { config::RestoreDefaults(s, keyboard); });
  loop.setCommand(command::ColourSettings, [&s, &keyboard] {
    if (config::ColourDialog(s)) config::ApplyColours(s, keyboard);
  });
  // The keyboard commands work with the keyboard in front.
  auto inFront = [&s, &keyboard](void (*command)(sys::Session&, keyboard::KeyboardState&)) {
    return [&s, &keyboard, command] {
      config::WithKeyboardInFront(s, [&] { command(s, keyboard); });
    };
  };
  loop.setCommand(command::ModifyKeys, inFront(config::ModifyKeys));
  loop.setCommand(command::DisplayShiftedKeys, inFront(config::DisplayShiftedKeys));
  loop.setCommand(command::TestSpecialKeys, inFront(config::TestSpecialKeys));
  loop.setCommand(command::TranslatePrompts, [&s] { config::TranslatePrompts(s); });
  loop.setCommand(command::SaveToFingerly, [&s] { config::SaveToExecutable(s); });
}

}  // namespace shell
