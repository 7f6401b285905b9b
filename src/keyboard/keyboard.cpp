#include "keyboard/keyboard.h"

#include <vector>

#include "platform/dos.h"

namespace keyboard {

namespace {

// Shows what the last step of reading the layout left pending, with the file
// name. A failed open or read ends the program.
void reportStep(sys::Session& session, const std::string& path, bool fatal) {
  const bool failed = platform::dos::pending().ioResult != 0;
  session.messages.fileName = path;
  session.messages.show();
  if (failed && fatal) {
    session.screen.setCursorShape(platform::CursorShape::Normal);
    session.endProgram(0);
  }
}

// The layout image as far as the file goes (at most one image).
std::vector<std::uint8_t> readLayout(sys::Session& session) {
  const std::string& directory = session.dirs.program;
  const std::string name = session.config.settings().keyboardLayoutFile;
  const std::string path = directory + name;
  platform::dos::File file;
  file.open(platform::dos::resolveNoCase(directory, name), platform::dos::Access::Read);
  reportStep(session, path, true);
  std::vector<std::uint8_t> image(kLayoutBytes);
  image.resize(file.read(image.data(), image.size()));
  reportStep(session, path, true);
  file.close();
  reportStep(session, path, false);
  return image;
}

}  // namespace

KeyColours KeyColoursOf(const sys::Configuration& config) {
  using namespace sys::colour;
  KeyColours colours;
  colours.ordinary = config.colour(KeyBoard, Window);
  colours.lit = config.colour(KeyBoard, Select);
  colours.homeRow = config.colour(KeyBoard, keyboard_slot::HomeKey);
  colours.marked = config.colour(KeyBoard, keyboard_slot::Marked);
  return colours;
}

StoredShiftSets StoredShiftSetsOf(const sys::Configuration& config) {
  return StoredShiftSets{CharSetFrom(config.shiftSet(0)), CharSetFrom(config.shiftSet(1)),
                         CharSetFrom(config.shiftSet(2)), CharSetFrom(config.shiftSet(3))};
}

void LoadKeyboard(sys::Session& session) {
  const std::vector<std::uint8_t> image = readLayout(session);
  ShowKeyboard(session.screen, session.keyboard, image, ShiftTableFrom(session.config.shiftTable()),
               StoredShiftSetsOf(session.config), KeyColoursOf(session.config),
               session.config.colourScreen());
}

KeyPainter Keys(sys::Session& session) {
  return KeyPainter(session.screen, session.keyboard, StoredShiftSetsOf(session.config),
                    KeyColoursOf(session.config));
}

}  // namespace keyboard
