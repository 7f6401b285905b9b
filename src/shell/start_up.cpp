#include "shell/start_up.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "config/program_file.h"
#include "course/course.h"
#include "dos/dos.h"
#include "editor/kept_text.h"
#include "editor/run_editor.h"
#include "exercise/exercise_window.h"
#include "help/context_help.h"
#include "keyboard/keyboard.h"
#include "shell/run_folders.h"
#include "shell/version_screen.h"
#include "student/student_file.h"
#include "system/report_printer.h"
#include "system/session.h"

namespace shell {
namespace {

using sys::colour::Border;
using sys::colour::Title;
using sys::colour::Window;

// The current directory; "./" when it cannot be read (the code stays pending).
std::string CurrentDirectory() {
  std::string dir = platform::dos::currentDirectory();
  return dir.empty() ? "./" : dir;
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

void ClearScreen(const sys::Session& session) {
  platform::Screen& screen = session.screen;
  screen.setTextAttr(session.config.colour(sys::colour::MainDisplay, Window));
  screen.setWindow(platform::kFullScreen);
  screen.clearWindow();
}

void WriteDateLine(const sys::Session& session) {
  session.screen.writeString(1, 1, session.calendar.dateLine, session.screen.textAttr());
}

void SetInitialFlags(sys::Session& session) {
  sys::BasicDefaults settings = session.config.settings();
  session.flags = sys::LoopFlags{};
  session.flags.menuShown = settings.seeMenu;
  session.flags.keyboardShown = settings.seeKeyboard;
  session.flags.fullScreenMode = settings.fullScreen;
  session.exercise = sys::ExerciseState{};
  session.course.instructionsWindow = sys::InstructionsWindow{};
}

platform::WindowSpec MainWindowSpec(const sys::Configuration& config, int item, platform::Rect rect,
                                    bool framed, std::string header) {
  platform::WindowSpec spec;
  spec.rect = rect;
  spec.framed = framed;
  spec.windowAttr = config.colour(item, Window);
  spec.frameAttr = config.colour(item, Border);
  spec.headerAttr = config.colour(item, Title);
  spec.header = std::move(header);
  return spec;
}

// The user's student folder of an installed run, made when missing; a failure
// is reported with the folder's name (the run goes on, and the log-on says
// what it cannot do there).
void MakeStudentFolder(sys::Session& session, const std::string& folder) {
  const int error = platform::dos::makeDirectories(folder);
  if (error == 0) return;
  platform::dos::pending().ioResult = platform::dos::errnoToDos(error);
  session.messages.fileName = folder;
  session.messages.show();
}

// What writers killed before their end left beside the files they were to
// replace: the program file, the help file, the student files and the
// editor's texts (in the current folder).
void RemoveLeftTemporaries(const sys::Directories& dirs) {
  // One folder is often named two ways (the current folder as "" and by its
  // path), so folders are told apart by what they are, not by their names.
  std::vector<std::pair<dev_t, ino_t>> swept;
  for (const std::string& folder :
       {platform::dos::directoryOf(dirs.programFile), dirs.program, dirs.student, std::string()}) {
    struct stat seen {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &seen) != 0) continue;
    const std::pair<dev_t, ino_t> identity{seen.st_dev, seen.st_ino};
    if (std::find(swept.begin(), swept.end(), identity) != swept.end()) continue;
    swept.push_back(identity);
    platform::dos::removeLeftTemporaries(folder);
  }
}

}  // namespace

sys::Directories TakeDirectories(sys::Session& session, const std::vector<std::string>& given) {
  sys::Directories dirs;
  dirs.programFile = config::RunningProgramPath();
  dirs.student = CurrentDirectory();
  session.messages.show();
  dirs.course = dirs.program = dirs.student;
  if (given.size() == 3) {
    dirs.student = given[0];
    dirs.course = given[1];
    dirs.program = given[2];
  } else if (!given.empty()) {
    session.messages.text = session.config.prompt(sys::Prompt::InvalidParameters);
    session.messages.show();
  } else if (auto installed = InstalledFolders(
                 FolderSourcesOfThisRun(dirs.student, dirs.programFile,
                                        session.config.settings().keyboardLayoutFile),
                 session.config.settings().keyboardLayoutFile)) {
    dirs.student = installed->student;
    dirs.course = installed->course;
    dirs.program = installed->program;
    MakeStudentFolder(session, dirs.student);
  }
  dirs.student = WithSlash(dirs.student);
  dirs.course = WithSlash(dirs.course);
  dirs.program = WithSlash(dirs.program);
  return dirs;
}

void DeleteSupervisorFiles(sys::Session& session) { course::DeleteSupervisorFiles(session); }

void CreateMainWindows(sys::Session& session) {
  const sys::Configuration& config = session.config;
  platform::WindowStack& windows = session.windows;
  platform::Screen& screen = session.screen;

  session.main.instructions = windows.create(
      MainWindowSpec(config, sys::colour::Instruction, sys::rows::FullWidth(sys::rows::Exercise),
                     true, config.prompt(sys::Prompt::Instructions)));
  if (session.main.instructions) {
    windows.display(*session.main.instructions);
    sys::rows::MoveTo(windows, *session.main.instructions, sys::rows::Instructions);
  }

  session.main.keyboard = windows.create(MainWindowSpec(
      config, sys::colour::KeyBoard, sys::rows::FullWidth(sys::rows::Keyboard), false, {}));
  if (!session.main.keyboard) session.endProgram(0);
  windows.display(*session.main.keyboard);
  keyboard::LoadKeyboard(session);
  if (!session.flags.keyboardShown && session.main.instructions)
    windows.bringToTop(*session.main.instructions);

  WriteDateLine(session);

  session.main.exercise = windows.create(MainWindowSpec(
      config, sys::colour::MainDisplay, sys::rows::FullWidth(sys::rows::ExerciseFull), true, {}));
  if (!session.main.exercise) session.endProgram(0);
  windows.display(*session.main.exercise);
  sys::rows::MoveTo(windows, *session.main.exercise, sys::rows::Exercise);
  screen.setTextAttr(config.colour(sys::colour::MainDisplay, Window));
}

void StartUp(sys::Session& session, const std::vector<std::string>& directories,
             const std::function<void(sys::Session&)>& logOn) {
  platform::Screen& screen = session.screen;
  // The toolkit, message window, memory hook and colours came with the session.
  keyboard::ResetKeyboardState(session.keyboard);
  ClearScreen(session);
  // Directories.
  session.dirs = TakeDirectories(session, directories);
  RemoveLeftTemporaries(session.dirs);
  // Today's date on row 1.
  session.calendar.BuildDates(screen.clock());
  WriteDateLine(session);
  // The version box.
  ShowVersionScreen(session.screen, session.config);
  // The supervisor's work files of an earlier run.
  DeleteSupervisorFiles(session);
  // Cursor below the version box.
  screen.setCursorPosition(8, 1);
  // The mouse, where there is one and the settings ask for it.
  if (screen.backend().mousePresent() && session.config.settings().useMouse)
    screen.setMouseEnabled(true);
  // The session's key reader becomes the reader of every menu, pick list and
  // line editor, so that F1 opens help in each; the help service behind it
  // and the help file opened (without it the run goes on without help). The
  // help context is the start-up one until a command sets another.
  screen.setComponentReader([&session] { return session.readEventWithHelp(); });
  session.helpContext = sys::help_context::StartUp;
  help::StartHelp(session);
  // Log-on: the student file, the student's settings and course, and
  // supervisor mode. F1 in the list and the name dialog tells about students
  // and names; the main screen's topic follows.
  if (logOn) {
    // Nothing of the log-on reaches row 25, and row 1 holds the date line and
    // the top of the version box: a terminal of 24 rows shows rows 1 to 24.
    platform::ViewHintScope view(screen, platform::ViewHint::Edge::Top);
    session.helpContext = sys::help_context::LogOn;
    logOn(session);
  }
  session.helpContext = sys::help_context::StartUp;
  // (The main menu is built later, by RunSession, when the loop first shows it.)
  screen.setCursorShape(platform::CursorShape::Hidden);
  // The first line not yet completed, or the last line.
  if (session.student.hasCourse()) {
    course::GoToLine(session, course::FirstUncompletedLine(session.student));
  }
  // Loop flags and the typed-line store.
  SetInitialFlags(session);
  // Compose the three windows off screen.
  screen.copyDisplayToCopy();
  screen.writeToCopy(true);
  CreateMainWindows(session);
  // The status line and the instructions, the copy to the display in one
  // move, then the status line again and the exercise header.
  exercise::ShowStatusLine(session);
  if (session.main.instructions) course::DrawInstructions(session, *session.main.instructions);
  screen.writeToCopy(false);
  screen.copyCopyToDisplay();
  exercise::ShowStatusAndHeader(session);
  OfferKeptText(session);
}

void OfferKeptText(sys::Session& session) {
  const std::optional<std::string> kept = editor::ReadKeptText(session);
  if (!kept) return;
  if (!kept->empty()) {
    platform::Screen& screen = session.screen;
    exercise::SelectExerciseTextWindow(session);
    screen.clearWindow();
    const bool restore = sys::AskYesNo(session, std::string(kRestoreKeptTextQuestion) + " (Y/N) ");
    exercise::ShowStatusAndHeader(session);
    if (restore) {
      editor::RestoreKeptText(session, *kept);
      const std::uint16_t context = session.helpContext;
      session.helpContext = sys::help_context::Editor;
      editor::RunEditorCommand(session);
      session.helpContext = context;
    }
  }
  // Offered once: a text the word processor still holds unsaved is kept
  // again when the program ends.
  editor::ForgetKeptText(session);
}

}  // namespace shell
