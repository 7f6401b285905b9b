#include "shell/configure_commands.h"

#include "config/config.h"
#include "shell/command_loop.h"
#include "system/command_ids.h"
#include "system/session.h"

namespace shell {

void InstallConfigureCommands(CommandLoop& loop, sys::Session& s, keyboard::KeyboardState& keyboard) {
  loop.setCommand(sys::command::BasicDefaults, [&s] { config::BasicDefaultsDialog(s); });
  loop.setCommand(sys::command::RestoreDefaults, [&s, &keyboard] { config::RestoreDefaults(s, keyboard); });
  loop.setCommand(sys::command::ColourSettings, [&s, &keyboard] {
    if (config::ColourDialog(s)) config::ApplyColours(s, keyboard);
  });
  // The keyboard commands work with the keyboard in front.
  auto inFront = [&s, &keyboard](void (*command)(sys::Session&, keyboard::KeyboardState&)) {
    return [&s, &keyboard, command] {
      config::WithKeyboardInFront(s, [&] { command(s, keyboard); });
    };
  };
  loop.setCommand(sys::command::ModifyKeys, inFront(config::ModifyKeys));
  loop.setCommand(sys::command::DisplayShiftedKeys, inFront(config::DisplayShiftedKeys));
  loop.setCommand(sys::command::TestSpecialKeys, inFront(config::TestSpecialKeys));
  loop.setCommand(sys::command::TranslatePrompts, [&s] { config::TranslatePrompts(s); });
  loop.setCommand(sys::command::SaveToFingerly, [&s] { config::SaveToExecutable(s); });
}

}  // namespace shell
