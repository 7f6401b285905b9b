/*
 * Runs a dialog in which flags are toggled, beep numbers typed and files picked from a list of
 * text lines. Each value is held twice: in the session's settings, and as text at a fixed column
 * of the configuration's lines, which the list shows. A change is made on a copy of the settings,
 * which is then set back as a whole. Changes reach the session at once, but the student's settings
 * are stored only when the dialog closes.
 */
#include "config/basic_defaults.h"

#include <string_view>

#include "config/dialog_window.h"
#include "course/course.h"
#include "exercise/exercise_window.h"
#include "student/student_file.h"
#include "system/session.h"
#include "system/trim.h"
#include "widgets/line_editor.h"
#include "widgets/pick_list.h"

namespace config {
namespace {

using namespace sys::colour;
// Positions in an item's row of the colour table. The value 5 has two names because it is used
// with two items, ConfigurationTables and PopUp.
constexpr int kHilite = 5, kHelp = 6, kAltNormal = 5;

constexpr int kFlagLines = 10;
// ChangeLine tells the kinds of line apart by comparing with these numbers, so flags come first,
// then numbers, then files. The 12 student rows stop just before the file lines.
constexpr int kFrequencyLine = 11, kDurationLine = 12, kLayoutLine = 13, kCourseLine = 14;
constexpr int kSupervisorRows = 14, kStudentRows = 12;
// Value columns (1-based) of a 47-character line.
constexpr std::size_t kFlagColumn = 44, kNumberColumn = 42, kFileColumn = 35;
// Number and file values both end in column 46 (42 + 5 - 1 and 35 + 12 - 1), leaving the last
// column blank. EnterValue relies on that blank to find the number field.
constexpr int kNumberWidth = 5;
constexpr std::size_t kFileWidth = 12;
constexpr std::size_t kLineLength = sys::kDefaultsLineLength;

// The frame leaves one row and 47 columns inside, 16 to 62, which is exactly one line.
constexpr platform::Rect kValueBox{15, 20, 63, 22};

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The settings' flags in line order.
std::array<bool*, kFlagLines> FlagsOf(sys::BasicDefaults& v) {
  return {&v.lineBeep, &v.beepAvailable,    &v.highlightNext,      &v.returnNeeded, &v.fullScreen,
          &v.seeMenu,  &v.instructionsOnce, &v.continueOnWrongKey, &v.seeKeyboard,  &v.useMouse};
}

// Overwrites as many characters as the value has, so callers pad it to the full field: 800 put
// unpadded over 12000 would read 80000. The value must end within the line, or the line grows.
void PutValue(std::string& line, std::size_t column, const std::string& value) {
  line.resize(kLineLength, ' ');
  line.replace(column - 1, value.size(), value);
}

std::string FlagText(const sys::Session& session, bool on) {
  return Padded(session.config.prompt(on ? sys::Prompt::Yes : sys::Prompt::No), 3);
}

std::uint16_t& NumberOf(sys::BasicDefaults& values, int line) {
  return line == kFrequencyLine ? values.beepFrequency : values.beepDuration;
}

// A whole number that fits the 16-bit setting.
std::optional<std::uint16_t> ReadNumber(std::string text) {
  text = std::string(sys::TrimControls(text));
  long value = 0;
  // The range is checked while the value is still a long: 65535 passes, whereas 65536 would become
  // 0 in the conversion below.
  if (text.empty() || !platform::parseInteger(text, value) || value < 0 || value > 0xFFFF)
    return std::nullopt;
  return std::uint16_t(value);
}

void ToggleFlag(sys::Session& session, int line) {
  sys::BasicDefaults values = session.config.settings();
  bool& flag = *FlagsOf(values)[std::size_t(line - 1)];
  flag = !flag;
  session.config.setSettings(values);
  PutValue(session.config.defaultsLine(line), kFlagColumn, FlagText(session, flag));
}

void ChangeNumber(sys::Session& session, int line) {
  std::string& text = session.config.defaultsLine(line);
  sys::BasicDefaults values = session.config.settings();
  // The line is filled from the settings first, so the editor offers the value in force.
  PutValue(text, kNumberColumn, Padded(std::to_string(NumberOf(values, line)), kNumberWidth));
  if (!EnterValue(session, text, kNumberWidth)) return;
  auto number = ReadNumber(text.substr(kNumberColumn - 1, kNumberWidth));
  // The duration has a limit of its own; the frequency only has to fit 16 bits. A refused number
  // leaves the settings as they were.
  if (line == kDurationLine && number > sys::kLongestBeepMilliseconds) number.reset();
  if (number) {
    NumberOf(values, line) = *number;
    session.config.setSettings(values);
  }
}

void ChooseFile(sys::Session& session, int line) {
  const bool layout = line == kLayoutLine;
  // Layouts are read from the program folder, so they are chosen there.
  const std::string& folder = layout ? session.dirs.program : session.dirs.course;
  auto name = course::PickFileName(session, folder, layout ? "*.KEY" : "*.CRS");
  if (!name) return;
  // Checked before anything is stored, because Padded would silently cut a longer name to the
  // field.
  if (name->size() > kFileWidth) {
    session.messages.fileName = *name;
    session.messages.text = "Name longer than 12 characters: not taken";
    session.messages.offersExit = false;
    session.messages.show();
    return;
  }
  sys::BasicDefaults values = session.config.settings();
  (layout ? values.keyboardLayoutFile : values.defaultCourseFile) = *name;
  session.config.setSettings(values);
  PutValue(session.config.defaultsLine(line), kFileColumn, Padded(*name, kFileWidth));
}

void ChangeLine(sys::Session& session, int line) {
  // Files need supervisor mode here too, besides being left out of the student's rows.
  if (line <= kFlagLines) ToggleFlag(session, line);
  else if (line <= kDurationLine) ChangeNumber(session, line);
  else if (session.supervisorMode) ChooseFile(session, line);
}

}  // namespace

int DefaultsRowCount(const sys::Session& session) {
  return session.supervisorMode ? kSupervisorRows : kStudentRows;
}

void FillDefaultsValues(sys::Session& session) {
  sys::Configuration& config = session.config;
  sys::BasicDefaults values = config.settings();
  auto flags = FlagsOf(values);
  // Lines the student does not see are filled as well, so the text of all 14 matches the settings.
  for (int line = 1; line <= kFlagLines; ++line)
    PutValue(config.defaultsLine(line), kFlagColumn,
             FlagText(session, *flags[std::size_t(line - 1)]));
  for (int line : {kFrequencyLine, kDurationLine})
    PutValue(config.defaultsLine(line), kNumberColumn,
             Padded(std::to_string(NumberOf(values, line)), kNumberWidth));
  PutValue(config.defaultsLine(kLayoutLine), kFileColumn,
           Padded(values.keyboardLayoutFile, kFileWidth));
  PutValue(config.defaultsLine(kCourseLine), kFileColumn,
           Padded(values.defaultCourseFile, kFileWidth));
}

bool EnterValue(sys::Session& session, std::string& line, int width) {
  platform::Screen& screen = session.screen;
  const sys::Configuration& config = session.config;
  line.resize(kLineLength, ' ');
  // For width 5 this is 47 - 5 - 1 = 41, the same place as the 1-based kNumberColumn, 42. The text
  // before it becomes the prompt.
  const auto fieldStart = kLineLength - std::size_t(width) - 1;  // 0-based
  platform::SavedRect saved = screen.saveRect(kValueBox);
  screen.fill(kValueBox, {' ', config.colour(PopUp, Window)});
  screen.drawFrame(kValueBox, platform::kSingleFrame, config.colour(ConfigurationTables, Border),
                   config.prompt(sys::Prompt::EnterValue),
                   config.colour(ConfigurationTables, Title));
  platform::LineEditor editor(screen);
  sys::InstallInputHooks(session, editor.input);
  platform::LineEditSpec spec;
  spec.row = kValueBox.y1 + 1;
  spec.col = kValueBox.x1 + 1;
  spec.prompt = line.substr(0, fieldStart);
  spec.width = width;
  spec.promptAttr = config.colour(PopUp, kAltNormal);
  spec.fieldAttr = config.colour(PopUp, Select);
  spec.forceUpper = true;
  spec.cursorAtEnd = false;
  // A character typed first replaces the value offered; the blanks that pad
  // the value are not part of it, or a full field would take nothing typed.
  spec.clearOnFirstChar = true;
  std::string field = line.substr(fieldStart, std::size_t(width));
  // In an all-blank field nothing is found, and npos + 1 wraps to 0, so the whole field is erased.
  field.erase(field.find_last_not_of(' ') + 1);
  platform::LineEditResult result = editor.edit(spec, field);
  // Restored before the result is looked at, so the box also goes away when the edit is abandoned.
  screen.restoreRect(saved);
  if (!result.accepted()) return false;
  // Padding back to the full width keeps the line's length and wipes what is left of a longer old
  // value.
  line.replace(fieldStart, std::size_t(width), Padded(field, std::size_t(width)));
  return true;
}

void BasicDefaultsDialog(sys::Session& session) {
  platform::Screen& screen = session.screen;
  const sys::Configuration& config = session.config;
  exercise::ShowTitleOnly(session);
  FillDefaultsValues(session);
  const int rows = DefaultsRowCount(session);

  // Leaves 47 columns and exactly `rows` rows inside the frame: with 14 rows it runs from row 4 to
  // row 19.
  const platform::Rect rect{4, 4, 52, 5 + rows};
  platform::Window* window = OpenDialogWindow(session, rect, sys::Prompt::ChangeBasicDefaults);
  if (!window) return;
  screen.writeString(rect.y2, rect.x1 + 2, config.prompt(sys::Prompt::LeaveOrSelect),
                     config.colour(ConfigurationTables, Select));

  platform::PickColours colours;
  colours.normal = config.colour(ConfigurationTables, Window);
  colours.frame = config.colour(ConfigurationTables, Border);
  colours.header = config.colour(ConfigurationTables, Title);
  colours.selected = config.colour(ConfigurationTables, Select);
  colours.altNormal = config.colour(ConfigurationTables, kHilite);
  colours.altSelected = config.colour(ConfigurationTables, kHelp);
  // The list asks for each line's text through this function, so a value changed by ChangeLine
  // shows when the list is drawn again.
  platform::PickList list(screen, session.windows, rows,
                          [&session](int line) { return session.config.defaultsLine(line); });
  sys::InstallInputHooks(session, list.input);
  int current = 1, first = 1;
  for (;;) {
    platform::PickResult picked = list.runInArea(window->inside(), colours, current, first);
    // Both positions go into the next run, so the list comes back at the line just changed;
    // neither may fall below 1, the first line.
    current = std::max(picked.current, 1);
    first = std::max(picked.first, 1);
    if (picked.key == platform::key::Esc) break;
    if (picked.key == platform::key::Return) ChangeLine(session, current);
  }
  session.windows.dispose(*window);
  // Esc is the way out of the loop and undoes nothing: whatever was changed is stored here.
  course::StoreStudentSettings(session);
}

}  // namespace config
