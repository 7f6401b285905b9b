#include "keyboard/keyboard.h"

#include <algorithm>
#include <vector>

#include "dos/dos.h"
#include "system/session.h"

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

std::string layoutPath(const sys::Session& session) {
  return session.dirs.program + session.config.settings().keyboardLayoutFile;
}

// A file that is no layout image ends the program as a missing one does.
[[noreturn]] void refuseLayout(sys::Session& session, const std::string& why) {
  session.messages.text = why;
  session.messages.fileName = layoutPath(session);
  session.messages.show();
  session.screen.setCursorShape(platform::CursorShape::Normal);
  session.endProgram(0);
}

// The layout image: the file must hold exactly one.
std::vector<std::uint8_t> readLayout(sys::Session& session) {
  const std::string& directory = session.dirs.program;
  const std::string name = session.config.settings().keyboardLayoutFile;
  const std::string path = layoutPath(session);
  platform::dos::File file;
  file.open(platform::dos::resolveNoCase(directory, name), platform::dos::Access::Read);
  reportStep(session, path, true);
  // One byte more than an image, to see a file that is longer.
  std::vector<std::uint8_t> image(kLayoutBytes + 1);
  image.resize(file.read(image.data(), image.size()));
  reportStep(session, path, true);
  file.close();
  reportStep(session, path, false);
  const std::string layoutSize = std::to_string(kLayoutBytes);
  if (image.size() > kLayoutBytes)
    refuseLayout(session, "Not a keyboard layout: longer than the " + layoutSize + " bytes of one");
  if (image.size() < kLayoutBytes)
    refuseLayout(session, "Not a keyboard layout: " + std::to_string(image.size()) +
                              " bytes, a layout holds " + layoutSize);
  return image;
}

bool holdsAnyKey(const sys::KeyboardState& keyboard) {
  return std::any_of(keyboard.keyMap.begin() + 1, keyboard.keyMap.end(),
                     [](const KeyRecord& key) { return key.hasKey(); });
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
  if (!holdsAnyKey(session.keyboard))
    refuseLayout(session, "Not a keyboard layout: its picture holds no key");
}

KeyPainter Keys(sys::Session& session) {
  return KeyPainter(session.screen, session.keyboard, StoredShiftSetsOf(session.config),
                    KeyColoursOf(session.config));
}

namespace {

bool fixedCode(std::uint8_t code) { return code >= kFirstFixedCode && code <= kLastFixedCode; }

std::string label(std::uint8_t c) { return std::string(" ") + char(c) + " "; }

}  // namespace

ShiftChange ChangeShiftedKey(sys::Session& session, std::uint8_t c, std::uint8_t v) {
  sys::KeyboardState& keyboard = session.keyboard;
  KeyMap& map = keyboard.keyMap;
  auto table = session.config.shiftTable();
  if (!map[c].hasKey() || fixedCode(c) || fixedCode(v) || v == 0)
    return ShiftChange::NotConfigurable;
  if (map[v].hasKey() && table[2 * v] == v) return ShiftChange::AlreadyUnshifted;
  const std::uint8_t old = table[2 * c + 1];
  if (old != c) {
    session.config.setShiftPair(old, old, old);
    map[old].column = 0;
  }
  session.config.setShiftPair(c, c, v);
  session.config.setShiftPair(v, c, v);
  map[c].shiftedLabel = label(v);
  KeyRecord& shifted = map[v];
  shifted.column = map[c].column;
  shifted.row = map[c].row;
  shifted.label = label(c);
  shifted.shiftedLabel = label(v);
  shifted.keyClass = keyclass::Ordinary;
  for (CharSet* set : {&keyboard.leftShiftSet, &keyboard.rightShiftSet})
    if (set->test(old)) {
      set->reset(old);
      set->set(v);
      break;
    }
  return ShiftChange::Done;
}

}  // namespace keyboard
