/*
 * Builds the pull-down menu from two constant tables, one whose texts come from the
 * configuration's prompts and one with fixed texts for the practice insight items. `BuildMainMenu`
 * walks the first table once, opening and closing submenus as the level changes and inserting the
 * second table after Statistics. Item ids are the command ids that the command loop dispatches, so
 * a new item also needs an action there. The order of the table is therefore part of the menu's
 * structure, not only its look.
 */
#include "shell/main_menu.h"

#include <iterator>
#include <string_view>

#include "shell/command_loop.h"
#include "system/session.h"

namespace shell {

namespace {

using platform::MenuLevelStyle;
using platform::MenuOrientation;
namespace key = platform::key;
namespace command = sys::command;

enum class Level { Bar, Move, Utilities, Configure };

// The items that open a submenu; they are never dispatched.
constexpr int kMoveId = 2, kConfigureId = 3, kUtilitiesId = 6;

// `position` is a column for bar items and a row, counted from 1, for submenu items. Supervisor
// items stand at the end of their submenu, so leaving them out makes no gap: Configure then has
// rows 1 to 3 only.
struct ItemSpec {
  Level level;
  sys::Prompt label;
  int position;
  int hotKey;  // 1-based index of the hot-key letter in the label
  int id;
  sys::Prompt help;
  bool supervisorOnly = false;
};

// In building order; a bar item that opens a submenu is followed by its items.
constexpr ItemSpec kItems[] = {
    {Level::Bar, sys::Prompt::MenuDo, 2, 1, command::Do, sys::Prompt::MenuHelpDo},
    {Level::Bar, sys::Prompt::MenuMove, 14, 1, kMoveId, sys::Prompt::MenuHelpMove},
    {Level::Move, sys::Prompt::MenuPrior, 1, 1, command::Prior, sys::Prompt::MenuHelpPrior},
    {Level::Move, sys::Prompt::MenuNext, 2, 1, command::Next, sys::Prompt::MenuHelpNext},
    {Level::Move, sys::Prompt::MenuFirst, 3, 1, command::First, sys::Prompt::MenuHelpFirst},
    {Level::Move, sys::Prompt::MenuLast, 4, 1, command::Last, sys::Prompt::MenuHelpLast},
    {Level::Move, sys::Prompt::MenuGoTo, 5, 1, command::GoTo, sys::Prompt::MenuHelpGoTo},
    {Level::Move, sys::Prompt::MenuLessonIndex, 6, 8, command::LessonIndex,
     sys::Prompt::MenuHelpLessonIndex},
    {Level::Bar, sys::Prompt::MenuUtilities, 24, 1, kUtilitiesId, sys::Prompt::MenuHelpUtilities},
    {Level::Utilities, sys::Prompt::MenuDisplay, 1, 1, command::Display,
     sys::Prompt::MenuHelpDisplay},
    {Level::Utilities, sys::Prompt::MenuTypeFullscreen, 2, 1, command::FullScreen,
     sys::Prompt::MenuHelpTypeFullscreen},
    {Level::Utilities, sys::Prompt::MenuKeyboardOrInstructions, 3, 1,
     command::KeyboardOrInstructions, sys::Prompt::MenuHelpKeyboardOrInstructions},
    {Level::Utilities, sys::Prompt::MenuNewCourse, 4, 1, command::NewCourse,
     sys::Prompt::MenuHelpNewCourse},
    {Level::Utilities, sys::Prompt::MenuStatistics, 5, 1, command::Statistics,
     sys::Prompt::MenuHelpStatistics},
    {Level::Utilities, sys::Prompt::MenuEditor, 6, 1, command::Editor, sys::Prompt::MenuHelpEditor},
    {Level::Utilities, sys::Prompt::MenuOperatingSystem, 7, 1, command::OperatingSystem,
     sys::Prompt::MenuHelpOperatingSystem},
    {Level::Bar, sys::Prompt::MenuConfigure, 38, 1, kConfigureId, sys::Prompt::MenuHelpConfigure},
    {Level::Configure, sys::Prompt::MenuBasicDefaults, 1, 1, command::BasicDefaults,
     sys::Prompt::MenuHelpBasicDefaults},
    {Level::Configure, sys::Prompt::MenuRestoreDefaults, 2, 1, command::RestoreDefaults,
     sys::Prompt::MenuHelpRestoreDefaults},
    {Level::Configure, sys::Prompt::MenuColourSettings, 3, 1, command::ColourSettings,
     sys::Prompt::MenuHelpColourSettings},
    {Level::Configure, sys::Prompt::MenuModifyKeys, 4, 1, command::ModifyKeys,
     sys::Prompt::MenuHelpModifyKeys, true},
    {Level::Configure, sys::Prompt::MenuDisplayShiftedKeys, 5, 1, command::DisplayShiftedKeys,
     sys::Prompt::MenuHelpDisplayShiftedKeys, true},
    {Level::Configure, sys::Prompt::MenuTestSpecialKeys, 6, 1, command::TestSpecialKeys,
     sys::Prompt::MenuHelpTestSpecialKeys, true},
    {Level::Configure, sys::Prompt::MenuTranslatePrompts, 7, 11, command::TranslatePrompts,
     sys::Prompt::MenuHelpTranslatePrompts, true},
    {Level::Configure, sys::Prompt::MenuMakeHelpFile, 8, 6, command::MakeHelpFile,
     sys::Prompt::MenuHelpMakeHelpFile, true},
    {Level::Configure, sys::Prompt::MenuSaveToFingerly, 9, 9, command::SaveToFingerly,
     sys::Prompt::MenuHelpSaveToFingerly, true},
    {Level::Bar, sys::Prompt::MenuHelp, 52, 1, command::Help, sys::Prompt::MenuHelpHelp},
    {Level::Bar, sys::Prompt::MenuExit, 66, 1, command::Exit, sys::Prompt::MenuHelpExit},
};

// The practice insight items follow Statistics in the Utilities submenu,
// where a student looks for the figures of the work done; the items after
// them move down. Their texts are the program's own: the prompt table has no
// entries for them, so a translation leaves them as they are.
struct InsightItem {
  std::string_view label;
  // Counted from 1 as in `ItemSpec`: the letters here are W, g, a and p.
  int hotKey;
  int id;
  std::string_view help;
};
constexpr InsightItem kInsightItems[] = {
    {"Weak Keys (Alt-W)", 1, command::WeakKeys,
     "Show the keyboard coloured by your mistakes on each key"},
    {"Progress (Alt-P)", 4, command::ProgressChart,
     "Chart the speed and accuracy of your last runs of this line, lesson or course"},
    {"Practise (Alt-K)", 3, command::PractiseWeakKeys,
     "Type a drill line made from your weakest keys (kept in the journal only)"},
    {"Adaptive Practice (Alt-A)", 4, command::AdaptivePractice,
     "Lines written for you, one new key at a time as you master them (journal only)"},
};
// Taken from the table, so adding an insight item moves the later Utilities rows down without
// further change.
constexpr int kInsightCount = int(std::size(kInsightItems));
// Must equal the position of Statistics in `kItems`; the items below it are recognised by
// comparing with this row.
constexpr int kStatisticsRow = 5;  // of the Utilities submenu

// A bar item whose submenu is open below it is grey on black. On a monochrome
// screen that is what the bar itself is, so there it is shown in reverse.
platform::Attr openItemColour(const sys::Configuration& config) {
  return config.colourScreen() ? 0x07 : 0x70;
}

platform::MenuColours MenuColoursOf(const sys::Configuration& config) {
  using namespace sys::colour;
  // The slots go by position, so the order of this list decides which part of the menu gets which
  // colour.
  return platform::MenuColours::fromSlots(
      {config.colour(Menu, Border), config.colour(Menu, Title), config.colour(Menu, Window),
       config.colour(Menu, menu_slot::Hilite), config.colour(Menu, Select),
       config.colour(Menu, menu_slot::Help), openItemColour(config), 0x70});
}

// The same for all submenus except the left edge; the help line shares row 1 with the bar's, so
// only one row is used for help.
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

// Each edge is one column left of its bar item: Move at 14 gives 13, Utilities at 24 gives 23, and
// Configure at 38 gives 37 through the default. Moving a bar item means changing its number here
// as well.
int SubmenuLeft(Level level) {
  switch (level) {
    case Level::Move: return 13;
    case Level::Utilities: return 23;
    default: return 37;
  }
}

}  // namespace

// The caller owns the menu, but it keeps using the session's screen and events, so the session
// must outlive it. Prompts and colours are read from the configuration during this call.
std::unique_ptr<platform::Menu> BuildMainMenu(sys::Session& session, bool supervisorMode) {
  const sys::Configuration& config = session.config;
  const platform::MenuColours colours = MenuColoursOf(config);
  MenuLevelStyle bar;
  bar.orientation = MenuOrientation::Horizontal;
  bar.left = 1;
  bar.top = 2;
  bar.frame = platform::kSingleFrame;
  bar.header = config.prompt(sys::Prompt::MenuTitle);
  bar.colours = colours;
  bar.helpRow = 1;

  auto menu = std::make_unique<platform::Menu>(session.screen, bar);
  // F1 in the menu shows the help of the current context.
  menu->input.eventReader = [&session] { return session.ReadEventWithHelp(); };
  // The level whose items are being added; Bar means that no submenu is open.
  Level open = Level::Bar;
  for (const ItemSpec& item : kItems) {
    // Skipped before the level is looked at, so an item left out can neither open nor close a
    // submenu.
    if (item.supervisorOnly && !supervisorMode) continue;
    // Prior, the first Move item, opens a submenu under the bar item just added; Utilities, back
    // on the bar, closes it before being added itself. A step straight from one submenu to another
    // would close the first and open the second.
    if (item.level != open) {
      if (open != Level::Bar) menu->endSubmenu();
      if (item.level != Level::Bar)
        menu->beginSubmenu(SubmenuStyle(SubmenuLeft(item.level), colours));
      open = item.level;
    }
    // Makes room for the insight items: with four of them, Editor goes from row 6 to 10 and
    // OperatingSystem from 7 to 11. Statistics itself stays on row 5.
    const bool afterInsight = item.level == Level::Utilities && item.position > kStatisticsRow;
    menu->addItem(config.prompt(item.label), item.position + (afterInsight ? kInsightCount : 0),
                  item.hotKey, item.id, config.prompt(item.help));
    if (item.id == command::Statistics) {
      // Starts on the row of Statistics and is raised before each use, so the four items take rows
      // 6 to 9.
      int row = item.position;
      for (const InsightItem& extra : kInsightItems)
        menu->addItem(std::string(extra.label), ++row, extra.hotKey, extra.id,
                      std::string(extra.help));
    }
  }
  // Closes a submenu the table might end in; with Exit on the bar as the last item none is open
  // here.
  if (open != Level::Bar) menu->endSubmenu();
  menu->finish();
  return menu;
}

// The command keys of the loop's table without the four cursor keys, and F10 in addition.
// `readMenuCommand` turns them into commands when one of them ends the menu, so a key added to
// that table belongs here too if it is to work from the menu.
std::vector<platform::KeyWord> MainMenuSelectKeys() {
  return {key::AltE,  key::F1,    key::F2,   key::F3,   key::F4,    key::F5,    key::F6,
          key::F7,    key::F8,    key::F9,   key::F10,  key::AltF2, key::AltF3, key::AltF4,
          key::AltF5, key::AltF9, key::AltW, key::AltP, key::AltK,  key::AltA};
}

}  // namespace shell
