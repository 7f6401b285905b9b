#include "keyboard/keyboard.h"

#include "keyboard/layout_file.h"
#include "platform/dos.h"

namespace keyboard {

namespace {

// Shows the pending failure of one step of reading the layout, with the file
// name; a failed open or read ends the program.
void report(sys::Session& session, const std::string& path, int dosError, bool fatal) {
  if (dosError == 0) return;
  platform::dos::pending().ioResult = dosError;
  session.messages.fileName = path;
  session.messages.show();
  if (fatal) {
    session.screen.setCursorShape(platform::CursorShape::Normal);
    session.endProgram(0);
  }
}

}  // namespace

KeyColours KeyColoursOf(const sys::Configuration& config) {
  using namespace sys::colour;
  KeyColours colours;
  colours.ordinary = config.colour(KeyBoard, Window);
  colours.lit = config.colour(KeyBoard, Select);
  colours.homeRow = config.colour(KeyBoard, 5);
  colours.marked = config.colour(KeyBoard, 6);
  return colours;
}

StoredShiftSets StoredShiftSetsOf(const sys::Configuration& config) {
  return StoredShiftSets{CharSetFrom(config.shiftSet(0)), CharSetFrom(config.shiftSet(1)),
                         CharSetFrom(config.shiftSet(2)), CharSetFrom(config.shiftSet(3))};
}

void LoadKeyboard(sys::Session& session, KeyboardState& state) {
  const LayoutFileRead file =
      ReadLayoutFile(session.dirs.program, session.config.settings().keyboardLayoutFile);
  report(session, file.path, file.openError, true);
  report(session, file.path, file.readError, true);
  report(session, file.path, file.closeError, false);
  ShowKeyboard(session.screen, state, file.bytes, ShiftTableFrom(session.config.shiftTable()),
               StoredShiftSetsOf(session.config), KeyColoursOf(session.config),
               session.screen.colour());
}

KeyPainter Keys(sys::Session& session, KeyboardState& state) {
  return KeyPainter(session.screen, state, StoredShiftSetsOf(session.config),
                    KeyColoursOf(session.config));
}

}  // namespace keyboard
