/*
 * Turns keys and menu choices into command ids and runs the action stored for each id. The
 * constructor fills the action table, and `run` then reads one command at a time, from the menu
 * while it is shown and from the keyboard otherwise, until an action clears `flags.running`. Both
 * readers end in `dispatch`, which records the command, sets the help topic, takes the menu off as
 * the command's rule says, runs the action and redraws what it may have overdrawn. All state
 * shared between commands lives in the session, which must outlive the loop because the actions
 * hold a reference to it.
 */
#include "shell/command_loop.h"

#include <array>
#include <optional>

#include "course/course.h"
#include "editor/kept_text.h"
#include "editor/run_editor.h"
#include "exercise/passage_run.h"
#include "exercise/statistics_screen.h"
#include "help/context_help.h"
#include "insight/insight.h"
#include "shell/configure_commands.h"
#include "shell/operating_system.h"
#include "shell/screen_commands.h"
#include "shell/start_up.h"
#include "student/course_change.h"
#include "student/student_file.h"
#include "system/session.h"

namespace shell {
namespace {

namespace key = platform::key;
namespace command = sys::command;
namespace help = sys::help_context;

struct CommandKey {
  platform::KeyWord key;
  int id;
};

// The cursor keys have ids here like the others, so `readMenuCommand` has to filter them out
// itself. Return, Esc and F10 are absent because the readers handle them before looking here.
constexpr std::array<CommandKey, 23> kCommandKeys{{
    {key::F9, command::Do},
    {key::F1, command::Help},
    {key::AltE, command::Exit},
    {key::AltF9, command::Display},
    {key::F7, command::FullScreen},
    {key::F8, command::KeyboardOrInstructions},
    {key::F5, command::NewCourse},
    {key::F6, command::Statistics},
    {key::AltF5, command::Editor},
    {key::AltW, command::WeakKeys},
    {key::AltP, command::ProgressChart},
    {key::AltK, command::PractiseWeakKeys},
    {key::AltA, command::AdaptivePractice},
    {key::F3, command::Prior},
    {key::F4, command::Next},
    {key::AltF3, command::First},
    {key::AltF4, command::Last},
    {key::AltF2, command::GoTo},
    {key::F2, command::LessonIndex},
    {key::Down, command::ScrollDown},
    {key::PgDn, command::PageDown},
    {key::Up, command::ScrollUp},
    {key::PgUp, command::PageUp},
}};

struct CommandHelp {
  int id, helpContext;
};

// Help has -1, so asking for help leaves the topic of the previous command in place instead of
// replacing it.
constexpr std::array<CommandHelp, 22> kHelpContexts{{
    {command::Do, help::Do},
    {command::Display, help::Display},
    {command::NewCourse, help::NewCourse},
    {command::Statistics, help::Statistics},
    {command::Editor, help::Editor},
    {command::OperatingSystem, help::OperatingSystem},
    {command::GoTo, help::GoTo},
    {command::LessonIndex, help::LessonIndex},
    {command::BasicDefaults, help::BasicDefaults},
    {command::ModifyKeys, help::ModifyKeys},
    {command::DisplayShiftedKeys, help::DisplayShiftedKeys},
    {command::TestSpecialKeys, help::TestSpecialKeys},
    {command::ColourSettings, help::ColourSettings},
    {command::TranslatePrompts, help::TranslatePrompts},
    {command::MakeHelpFile, help::MakeHelpFile},
    {command::SaveToFingerly, help::SaveToFingerly},
    {command::RestoreDefaults, help::RestoreDefaults},
    {command::WeakKeys, help::WeakKeys},
    {command::PractiseWeakKeys, help::PractiseWeakKeys},
    {command::ProgressChart, help::ProgressChart},
    {command::AdaptivePractice, help::AdaptivePractice},
    {command::Help, -1},
}};

// Rests on the numbering of the ids: the four scroll and page commands must stay together between
// ScrollDown and PageUp, with no other command among them.
bool isCursorCommand(int id) { return id >= command::ScrollDown && id <= command::PageUp; }

// Closed erases the menu and clears its flag; Kept erases it for the command and has it drawn
// again; ErasedOnly erases it but leaves the flag set, with no redraw by `dispatch`; Untouched
// does not erase it.
enum class MenuRule { Untouched, Closed, Kept, ErasedOnly };

// What a shown menu does around a command: the commands that take the screen
// close it; those that return to it take it off and show it again afterwards
// with the same submenu open; F8 takes it off the screen only.
MenuRule menuRuleOf(int id) {
  switch (id) {
    case command::Do:
    case command::Display:
    case command::NewCourse:
    case command::Statistics:
    case command::WeakKeys:
    case command::ProgressChart:
    case command::PractiseWeakKeys:
    case command::AdaptivePractice: return MenuRule::Closed;
    case command::KeyboardOrInstructions: return MenuRule::ErasedOnly;
    case command::Editor:
    case command::Prior:
    case command::Next:
    case command::First:
    case command::Last:
    case command::GoTo:
    case command::LessonIndex: return MenuRule::Kept;
    default:
      // A range of ids, not a list: a command numbered between BasicDefaults and RestoreDefaults
      // is Kept without a case of its own, while one outside the range and without a case is
      // Untouched.
      if (id >= command::BasicDefaults && id <= command::RestoreDefaults) return MenuRule::Kept;
      return MenuRule::Untouched;
  }
}

}  // namespace

int commandForKey(platform::KeyWord k) {
  for (const auto& entry : kCommandKeys)
    if (entry.key == k) return entry.id;
  // 0 means no command to both readers, so an id of 0 in the table could never be issued.
  return 0;
}

int helpContextOf(int id) {
  for (const auto& entry : kHelpContexts)
    if (entry.id == id) return entry.helpContext;
  return -1;
}

CommandLoop::CommandLoop(sys::Session& session) : session_(session) { installCommands(); }

void CommandLoop::installCommands() {
  // The actions below capture this reference rather than the constructor's parameter or a copy of
  // the session, so they see its state at the time they run.
  sys::Session& s = session_;
  setCommand(command::Do, [&s] { DoExercise(s); });
  setCommand(command::Exit, [&s] { s.flags.running = false; });
  setCommand(command::Help, [&s] { ::help::RunHelpCommand(s); });
  setCommand(command::MakeHelpFile, [&s] { ::help::RunMakeHelpFile(s); });
  setCommand(command::Display, [&s] { DisplayLastRun(s); });
  setCommand(command::FullScreen, [&s] { ToggleFullScreen(s); });
  setCommand(command::Statistics, [&s] { exercise::ShowStatistics(s); });
  // This action captures the loop itself, so the loop must stay at the same address while its
  // commands can run.
  setCommand(command::KeyboardOrInstructions, [this] { toggleKeyboardAndInstructions(); });
  setCommand(command::Editor, [&s] { editor::RunEditorCommand(s); });
  setCommand(command::OperatingSystem, [&s] { OperatingSystem(s); });
  setCommand(command::WeakKeys, [&s] { insight::ShowWeakKeys(s); });
  setCommand(command::PractiseWeakKeys, [&s] { insight::PractiseWeakKeys(s); });
  setCommand(command::ProgressChart, [&s] { insight::ShowProgressChart(s); });
  setCommand(command::AdaptivePractice, [&s] { insight::RunAdaptivePractice(s); });
  // The passage result is dropped before the chooser runs, whatever is chosen there.
  setCommand(command::NewCourse, [&s] {
    exercise::DiscardPassageResult(s);
    course::ChooseCourse(s);
    RefreshCurrentLine(s);
  });
  // The moves and the dialogs that choose a line: the error classification of
  // the last passage run goes with the line it belongs to. Prior on the first
  // line and Next on the last keep it, having moved nothing.
  for (int id : {command::Prior, command::Next, command::First, command::Last, command::GoTo,
                 command::LessonIndex})
    setCommand(id, [&s, id] {
      const int lineBefore = s.course.currentLine;
      course::RunCourseCommand(s, id);
      if ((id != command::Prior && id != command::Next) || s.course.currentLine != lineBefore)
        exercise::DiscardPassageResult(s);
      RefreshCurrentLine(s);
    });
  // Scrolling does not change which line is current, so these neither discard the passage result
  // nor refresh the line.
  for (int id : {command::ScrollDown, command::PageDown, command::ScrollUp, command::PageUp})
    setCommand(id, [&s, id] { course::RunCourseCommand(s, id); });
  InstallConfigureCommands(*this, s);
}

void CommandLoop::run() {
  while (session_.flags.running) readCommand();
}

void CommandLoop::readCommand() {
  // With the flag set but no menu routine installed, keys are still read directly, so the loop
  // works before `setMenu` is called.
  if (session_.flags.menuShown && runMenu_) readMenuCommand();
  else readKeyCommand();
}

// Return takes the id of the chosen item; another key that ended the menu is looked up as a
// command key, so F9 works with the menu open. Cursor keys are dropped here and never scroll the
// course from the menu.
void CommandLoop::readMenuCommand() {
  MenuChoice choice = runMenu_();
  if (choice.key == key::Return) {
    dispatch(choice.id);
  } else if (choice.key == key::Esc || choice.key == key::F10) {
    toggleMenu();
  } else if (int id = commandForKey(choice.key); id != 0 && !isCursorCommand(id)) {
    dispatch(id);
  }
}

// Return repeats the last command, and does nothing once `toggleMenu` has reset it to None. It is
// tested before the check for extended keys, which discards plain characters.
void CommandLoop::readKeyCommand() {
  platform::KeyWord k = session_.screen.readKey();
  if (k == key::Return) {
    if (session_.lastCommand != command::None) dispatch(int(session_.lastCommand));
  } else if (!platform::isExtended(k)) {
    // Character keys issue no command.
  } else if (k == key::F10) {
    toggleMenu();
  } else if (int id = commandForKey(k); id != 0) {
    dispatch(id);
  }
}

// F10, and ESC in the menu: the menu comes or goes, the instructions window
// moves below or back up to the menu bar's rows.
void CommandLoop::toggleMenu() {
  // Everything is drawn into the copy and shown in one step, so the half-finished picture is not
  // seen. The erase comes while the flag still says the menu is shown; the instructions are
  // redrawn only after the flag has changed, because their place depends on it.
  sys::Session& s = session_;
  s.lastCommand = command::None;
  s.screen.copyDisplayToCopy();
  s.screen.writeToCopy(true);
  if (s.flags.menuShown && eraseMenu_) eraseMenu_(true);
  s.flags.menuShown = !s.flags.menuShown;
  RedrawInstructions(s);
  s.screen.writeToCopy(false);
  s.screen.copyCopyToDisplay();
  RedrawStatusAndHeader(s);
}

void CommandLoop::applyMenuRule(int id) {
  // Without an eraser the flag is left alone too, so a Closed command then leaves `menuShown` set.
  if (!session_.flags.menuShown || !eraseMenu_) return;
  switch (menuRuleOf(id)) {
    case MenuRule::Closed:
      eraseMenu_(true);
      session_.flags.menuShown = false;
      break;
    case MenuRule::Kept:
    case MenuRule::ErasedOnly: eraseMenu_(false); break;
    case MenuRule::Untouched: break;
  }
}

// The order matters: the submenu path is saved before the menu is erased, and the menu is erased
// before the action draws. For example, Editor chosen in the menu saves the path, erases the menu,
// runs the editor, redraws status and header, and then draws the menu again with the same submenu
// open.
void CommandLoop::dispatch(int id) {
  sys::Session& s = session_;
  s.lastCommand = std::uint32_t(id);
  // While the keyboard is shown, a cursor command ends here without action or redraw, though it
  // has already become the command that Return repeats.
  if (isCursorCommand(id) && s.flags.keyboardShown) return;
  if (int help = helpContextOf(id); help >= 0) s.helpContext = std::uint16_t(help);
  // A menu that stays open is drawn again afterwards: the long Utilities
  // submenu reaches over the exercise window's title row, which the status
  // and header redraw below.
  std::optional<platform::MenuPath> keptPath;
  const MenuRule rule = menuRuleOf(id);
  if (s.flags.menuShown && (rule == MenuRule::Kept || rule == MenuRule::Untouched) && saveMenuPath_)
    keptPath = saveMenuPath_();
  applyMenuRule(id);
  // An id without an action is not an error: nothing runs, but the redraws below still happen.
  if (auto found = actions_.find(id); found != actions_.end()) found->second();
  // After Exit nothing more is drawn.
  if (!s.flags.running) return;
  RedrawStatusAndHeader(s);
  // The flag is tested again because the action itself may have taken the menu away.
  if (keptPath && s.flags.menuShown && redrawMenu_) redrawMenu_(*keptPath);
}

void CommandLoop::toggleKeyboardAndInstructions() {
  sys::Session& s = session_;
  platform::Screen& screen = s.screen;
  platform::WindowStack& windows = s.windows;
  // Leaves before output is switched to the copy, so a missing window changes neither the screen
  // nor the flag.
  if (!s.main.keyboard || !s.main.instructions || !s.main.exercise) return;
  screen.copyDisplayToCopy();
  screen.writeToCopy(true);
  if (!s.flags.keyboardShown) {
    s.flags.keyboardShown = true;
    windows.bringToTop(*s.main.keyboard);
  } else {
    s.flags.keyboardShown = false;
    // The window is moved only where its rows and the menu disagree: away from the top with no
    // menu, or at the top with the menu shown. Otherwise its place is already right and raising it
    // is enough.
    if (!s.course.instructionsWindow.atTop && !s.flags.menuShown)
      sys::rows::moveTo(windows, *s.main.instructions, sys::rows::Instructions);
    else if (s.course.instructionsWindow.atTop && s.flags.menuShown)
      sys::rows::moveTo(windows, *s.main.instructions, sys::rows::InstructionsBelowMenu);
    else windows.bringToTop(*s.main.instructions);
  }
  // Raised last in both directions, so the exercise window ends up above the keyboard or the
  // instructions.
  windows.bringToTop(*s.main.exercise);
  if (!s.flags.keyboardShown) RedrawInstructions(s);
  screen.writeToCopy(false);
  screen.copyCopyToDisplay();
}

// Each step runs on every call; `shutDown` calls this first, because `endProgram` does not return.
void SaveForEnd(sys::Session& session) {
  course::SaveStudentFile(session);
  editor::KeepUnsavedText(session);
  deleteSupervisorFiles(session);
}

void shutDown(sys::Session& session) {
  platform::Screen& screen = session.screen;
  SaveForEnd(session);
  // A command may have left output going to the copy; the closing text has to reach the display.
  screen.writeToCopy(false);
  screen.setCursorShape(platform::CursorShape::Normal);
  screen.setWindow(platform::kFullScreen);
  screen.clearWindow();
  screen.writeLine();
  screen.write(session.config.prompt(sys::Prompt::ThanksForUsing));
  screen.writeLine();
  screen.writeLine();
  // The text is presented before the program ends, as nothing after `endProgram` could do it.
  screen.present();
  session.endProgram(0);
}

}  // namespace shell
