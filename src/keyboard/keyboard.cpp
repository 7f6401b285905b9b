#include "keyboard/keyboard.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "dos/dos.h"
#include "dos/whole_file.h"
#include "keyboard/layout_keys.h"
#include "system/session.h"
#include "system/shipped_tables.h"

namespace keyboard {

namespace {

// A characters file is a page of text; anything this long is none.
constexpr std::size_t kCharactersFileLimit = 16384;

// Shows what the last step of reading the layout left pending, with the file
// name. With fatal set a failed open or read ends the program.
// Returns whether the step succeeded.
bool ReportStep(sys::Session& session, const std::string& path, bool fatal) {
  const bool failed = platform::dos::pending().ioResult != 0;
  session.messages.fileName = path;
  session.messages.show();
  if (failed && fatal) {
    session.screen.setCursorShape(platform::CursorShape::Normal);
    session.endProgram(0);
  }
  return !failed;
}

// The message window with the text and the file name; with fatal set the
// program then ends as the system ends it for a layout it cannot read.
void Refuse(sys::Session& session, const std::string& why, const std::string& path, bool fatal) {
  session.messages.text = why;
  session.messages.fileName = path;
  session.messages.show();
  if (fatal) {
    session.screen.setCursorShape(platform::CursorShape::Normal);
    session.endProgram(0);
  }
}

// The layout image of the named file, which must hold exactly one. A file
// that cannot be read or is no layout is reported; with fatal set that ends
// the program, else nothing is returned.
std::optional<std::vector<std::uint8_t>> ReadLayout(sys::Session& session, const std::string& name,
                                                    bool fatal) {
  const std::string& directory = session.dirs.program;
  const std::string path = directory + name;
  platform::dos::File file;
  file.open(platform::dos::resolveNoCase(directory, name), platform::dos::Access::Read);
  if (!ReportStep(session, path, fatal)) return std::nullopt;
  // One byte more than an image, to see a file that is longer.
  std::vector<std::uint8_t> image(kLayoutBytes + 1);
  image.resize(file.read(image.data(), image.size()));
  if (!ReportStep(session, path, fatal)) return std::nullopt;
  file.close();
  ReportStep(session, path, false);
  const std::string layoutSize = std::to_string(kLayoutBytes);
  if (image.size() > kLayoutBytes) {
    Refuse(session, "Not a keyboard layout: longer than the " + layoutSize + " bytes of one", path,
           fatal);
    return std::nullopt;
  }
  if (image.size() < kLayoutBytes) {
    Refuse(session,
           "Not a keyboard layout: " + std::to_string(image.size()) + " bytes, a layout holds " +
               layoutSize,
           path, fatal);
    return std::nullopt;
  }
  return image;
}

// NAME.CHR for NAME.KEY.
std::string CharactersName(const std::string& layout) {
  const std::size_t dot = layout.rfind('.');
  return (dot == std::string::npos ? layout : layout.substr(0, dot)) + ".CHR";
}

// What the layout's keys type, when it brings a characters file: nothing
// read (and no fault) when there is none, a fault said in error when it
// cannot be read or is damaged.
std::optional<LayoutKeys> ReadLayoutKeys(const std::string& path, bool& present,
                                         std::string& error) {
  std::error_code failure;
  present = std::filesystem::exists(path, failure);
  if (!present) return std::nullopt;
  const platform::dos::FileStart start = platform::dos::readFileStart(path, kCharactersFileLimit);
  platform::dos::pending() = {};
  if (start.outcome != platform::dos::FileStart::Outcome::Read) {
    error = "Keyboard characters cannot be read";
    return std::nullopt;
  }
  if (start.bytes.size() >= kCharactersFileLimit) {
    error = "Keyboard characters: longer than a characters file";
    return std::nullopt;
  }
  auto keys = ParseLayoutKeys(start.bytes, error);
  if (!keys) error = "Keyboard characters: " + error;
  return keys;
}

bool HoldsAnyKey(const sys::KeyboardState& keyboard) {
  return std::any_of(keyboard.keyMap.begin() + 1, keyboard.keyMap.end(),
                     [](const KeyRecord& key) { return key.hasKey(); });
}

}  // namespace

std::string ShownLayoutFile(const sys::Session& session) {
  const std::string& forRun = session.keyboard.layoutFileForRun;
  return forRun.empty() ? session.config.settings().keyboardLayoutFile : forRun;
}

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

namespace {

// Shows the named layout. A layout that cannot be shown is reported; with
// fatal set the program then ends, else false is returned.
bool ShowLayout(sys::Session& session, const std::string& name, bool fatal) {
  const auto image = ReadLayout(session, name, fatal);
  if (!image) return false;
  const std::string& directory = session.dirs.program;
  const std::string charsPath = platform::dos::resolveNoCase(directory, CharactersName(name));
  bool present = false;
  std::string error;
  const auto keys = ReadLayoutKeys(charsPath, present, error);
  const ShiftTable table = ShiftTableFrom(session.config.shiftTable());
  const bool colourScreen = session.config.colourScreen();
  if (present) {
    if (keys && ShowLayoutKeyboard(session.screen, session.keyboard, *image, *keys, table,
                                   KeyColoursOf(session.config), colourScreen, error))
      return true;
    Refuse(session, error.starts_with("Keyboard") ? error : "Keyboard characters: " + error,
           directory + CharactersName(name), fatal);
    return false;
  }
  ShowKeyboard(session.screen, session.keyboard, *image, table, StoredShiftSetsOf(session.config),
               KeyColoursOf(session.config), colourScreen);
  if (HoldsAnyKey(session.keyboard)) return true;
  Refuse(session, "Not a keyboard layout: its picture holds no key", directory + name, fatal);
  return false;
}

}  // namespace

void LoadKeyboard(sys::Session& session) {
  const std::string name = ShownLayoutFile(session);
  const std::string us(sys::shipped::kKeyboardLayoutFile);
  // Any other layout that cannot be shown leaves the US keyboard, never a
  // blank one.
  if (name != us && ShowLayout(session, name, false)) return;
  ShowLayout(session, us, true);
}

std::string_view LayoutFileOfName(std::string_view name) {
  for (const LayoutName& layout : kShippedLayouts) {
    if (layout.name.size() != name.size()) continue;
    if (std::equal(name.begin(), name.end(), layout.name.begin(),
                   [](char a, char b) { return std::tolower((unsigned char)a) == b; }))
      return layout.file;
  }
  return {};
}

bool ChooseLayoutForRun(sys::Session& session, std::string_view name) {
  const std::string_view file = LayoutFileOfName(name);
  if (file.empty()) return false;
  session.keyboard.layoutFileForRun = std::string(file);
  return true;
}

sys::CharStrokes StrokesOf(const sys::Session& session, std::uint8_t ch) {
  return session.keyboard.strokes[ch];
}

KeyPainter Keys(sys::Session& session) {
  const auto& own = session.keyboard.layoutShiftSets;
  const StoredShiftSets sets = own ? StoredShiftSets{(*own)[0], (*own)[1], (*own)[2], (*own)[3]}
                                   : StoredShiftSetsOf(session.config);
  return KeyPainter(session.screen, session.keyboard, sets, KeyColoursOf(session.config));
}

void RedrawKeys(sys::Session& session) {
  Keys(session).drawKeysAtRest(session.keyboard.homeKeys, session.config.colourScreen());
}

namespace {

bool FixedCode(std::uint8_t code) { return code >= kFirstFixedCode && code <= kLastFixedCode; }

std::string Label(std::uint8_t c) { return std::string(" ") + char(c) + " "; }

}  // namespace

ShiftChange ChangeShiftedKey(sys::Session& session, std::uint8_t c, std::uint8_t v) {
  sys::KeyboardState& keyboard = session.keyboard;
  KeyMap& map = keyboard.keyMap;
  auto table = session.config.shiftTable();
  if (!map[c].hasKey() || FixedCode(c) || FixedCode(v) || v == 0)
    return ShiftChange::NotConfigurable;
  if (map[v].hasKey() && table[2 * v] == v) return ShiftChange::AlreadyUnshifted;
  const std::uint8_t old = table[2 * c + 1];
  // v is typed as old was: with the Shift key that typed old.
  const sys::KeyStroke oldStroke = keyboard.strokes[old].key;
  if (old != c) {
    session.config.setShiftPair(old, old, old);
    map[old].column = 0;
    keyboard.strokes[old] = sys::CharStrokes{};
  }
  keyboard.strokes[v] = sys::CharStrokes{{}, {v, oldStroke.modifier}};
  session.config.setShiftPair(c, c, v);
  session.config.setShiftPair(v, c, v);
  map[c].shiftedLabel = Label(v);
  KeyRecord& shifted = map[v];
  shifted.column = map[c].column;
  shifted.row = map[c].row;
  shifted.label = Label(c);
  shifted.shiftedLabel = Label(v);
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
