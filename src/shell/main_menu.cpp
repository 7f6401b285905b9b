#include "shell/main_menu.h"

#include <string_view>

#include "shell/command_loop.h"

namespace shell {

namespace {

using platform::MenuLevelStyle;
using platform::MenuOrientation;
namespace key = platform::key;

enum class Level { Bar, Move, Utilities, Configure };

// The items that open a submenu; they are never dispatched.
constexpr int kMoveId = 2, kConfigureId = 3, kUtilitiesId = 6;

struct ItemSpec {
  Level level;
  std::string_view label;
  int position;
  int hotKey;  // 1-based index of the hot-key letter in the label
  int id;
  std::string_view help;
  bool supervisorOnly = false;
};

// The menu's labels are the prompt entries from here on; "Translate Prompts"
// also ships earlier as the translation window's title.
constexpr int kFirstMenuLabelEntry = 190;

// In building order; a bar item that opens a submenu is followed by its items.
constexpr ItemSpec kItems[] = {
    {Level::Bar, "Do (F9)", 2, 1, command::Do, "Start the Exercise"},
    {Level::Bar, "Move", 14, 1, kMoveId, "Control to movement to difference exercises"},
    {Level::Move, "Prior (F3)", 1, 1, command::Prior, "Move to Previous Exercise"},
    {Level::Move, "Next (F4)", 2, 1, command::Next, "Move to Next Exercise"},
    {Level::Move, "First (Alt-F3)", 3, 1, command::First, "Move to First Exercise in Course"},
    {Level::Move, "Last (Alt-F4)", 4, 1, command::Last, "Move to Last Exercise in Course"},
    {Level::Move, "Go to (Alt-F2)", 5, 1, command::GoTo, "Go to selected Exercise in Course"},
    {Level::Move, "Lesson Index (F2)", 6, 8, command::LessonIndex, "Choose Exercise from a Lesson Index"},
    {Level::Bar, "Utilities", 24, 1, kUtilitiesId, "Additional Commands related to Exercises"},
    {Level::Utilities, "Display (Alt-F9)", 1, 1, command::Display, "Display Results of Exercise Line"},
    {Level::Utilities, "Type Fullscreen (F7)", 2, 1, command::FullScreen,
     "Switch between full and half size display screens"},
    {Level::Utilities, "Keybd or Instns (F8)", 3, 1, command::KeyboardOrInstructions,
     "Switch between seeing keyboard and seeing instructions"},
    {Level::Utilities, "New Course (F5)", 4, 1, command::NewCourse, "Change to a New or Different Course"},
    {Level::Utilities, "Statistics (F6)", 5, 1, command::Statistics,
     "Display and (optionally) Print Statistics for the Current Course"},
    {Level::Utilities, "Editor (Alt-F5)", 6, 1, command::Editor,
     "Word Processor to provide the opportunity to type any text"},
    {Level::Utilities, "Operating System", 7, 1, command::OperatingSystem, "Enter the MSDOS Operating System"},
    {Level::Bar, "Configure", 38, 1, kConfigureId, "Course Changes, Statistics and Configuration Routines"},
    {Level::Configure, "Basic Defaults", 1, 1, command::BasicDefaults, "See and Modify Basic Fingerly Defaults"},
    {Level::Configure, "Restore Defaults", 2, 1, command::RestoreDefaults,
     "Restore Basic Defaults to their original values, except Key and Course"},
    {Level::Configure, "Colour Settings", 3, 1, command::ColourSettings,
     "Change the Colours associated with Fingerly (NOT for Monochrome)"},
    {Level::Configure, "Modify Keys", 4, 1, command::ModifyKeys,
     "Modify shifted key associated with displayed key", true},
    {Level::Configure, "Display Shifted Keys", 5, 1, command::DisplayShiftedKeys,
     "Display the Keyboard when the SHIFT key is pressed", true},
    {Level::Configure, "Test Special Keys", 6, 1, command::TestSpecialKeys,
     "Test to see if the special keys are registered to Fingerly", true},
    {Level::Configure, "Translate Prompts", 7, 11, command::TranslatePrompts,
     "Modify Program Prompts e.g. RETURN -> ENTER or New Language", true},
    {Level::Configure, "Make Help File", 8, 6, command::MakeHelpFile,
     "Make Binary Help File. Must be run after changes to FINGERLY.TXT", true},
    {Level::Configure, "Save to Fingerly", 9, 9, command::SaveToFingerly,
     "Save All Configurable Components to Fingerly", true},
    {Level::Bar, "Help (F1)", 52, 1, command::Help, "Help Details"},
    {Level::Bar, "Exit (Alt-E)", 66, 1, command::Exit, "Exit the Program"},
};

platform::MenuColours MenuColoursOf(const sys::Configuration& config) {
  using namespace sys::colour;
  constexpr int kHelp = 5, kHilite = 6;
  return platform::MenuColours::fromSlots({config.colour(Menu, Border), config.colour(Menu, Title),
                                           config.colour(Menu, Window), config.colour(Menu, kHilite),
                                           config.colour(Menu, Select), config.colour(Menu, kHelp),
                                           0x07, 0x70});
}

MenuLevelStyle SubmenuStyle(int left, const platform::MenuColours& colours) {
  MenuLevelStyle style;
  style.orientation = MenuOrientation::Vertical;
  style.left = left;
  style.top = 4;
  style.frame = platform::kHangingFrame;
  style.colours = colours;
  style.helpRow = 1;
  return style;
}

int SubmenuLeft(Level level) {
  switch (level) {
    case Level::Move: return 13;
    case Level::Utilities: return 23;
    default: return 37;
  }
}

}  // namespace

std::unique_ptr<platform::Menu> BuildMainMenu(sys::Session& session, bool supervisorMode) {
  const sys::Configuration& config = session.config;
  const platform::MenuColours colours = MenuColoursOf(config);
  MenuLevelStyle bar;
  bar.orientation = MenuOrientation::Horizontal;
  bar.left = 1;
  bar.top = 2;
  bar.frame = platform::kSingleFrame;
  bar.header = config.prompt(" F i n g e r l y   M e n u ");
  bar.colours = colours;
  bar.helpRow = 1;

  auto menu = std::make_unique<platform::Menu>(session.screen, bar);
  // F1 in the menu shows the help of the current context.
  menu->input.eventReader = [&session] { return session.ReadEventWithHelp(); };
  Level open = Level::Bar;
  for (const ItemSpec& item : kItems) {
    if (item.supervisorOnly && !supervisorMode) continue;
    if (item.level != open) {
      if (open != Level::Bar) menu->endSubmenu();
      if (item.level != Level::Bar) menu->beginSubmenu(SubmenuStyle(SubmenuLeft(item.level), colours));
      open = item.level;
    }
    menu->addItem(config.prompt(item.label, kFirstMenuLabelEntry), item.position, item.hotKey, item.id, config.prompt(item.help));
  }
  if (open != Level::Bar) menu->endSubmenu();
  menu->finish();
  return menu;
}

std::vector<platform::KeyWord> MainMenuSelectKeys() {
  return {key::AltE, key::F1,    key::F2,    key::F3,    key::F4,    key::F5,    key::F6,  key::F7,
          key::F8,   key::F9,    key::F10,   key::AltF2, key::AltF3, key::AltF4, key::AltF5, key::AltF9};
}

}  // namespace shell
