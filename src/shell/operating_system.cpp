/*
 * Lends the terminal to an interactive command processor and puts the tutor's screen back
 * afterwards. OperatingSystem commits the student file first, then passes RunDosCommand a lambda
 * that forwards each stage to a single ShellCallback, so what stage 0 saved is still at hand in
 * stage 3. The result code ends up in the session's message window.
 */
#include "shell/operating_system.h"

#include <string>

#include "exercise/exercise_window.h"
#include "student/student_file.h"
#include "system/dos_shell.h"
#include "system/session.h"

namespace shell {
namespace {

// The colours of a plain command-processor screen.
constexpr platform::Attr kPlainText = 0x07;

}  // namespace

ShellCallback::ShellCallback(sys::Session& session) : session_(session) {}

void ShellCallback::operator()(int stage, long value) {
  platform::Screen& screen = session_.screen;
  switch (stage) {
    case 0:
      saved_ = screen.saveRect(platform::kFullScreen);
      savedAttr_ = screen.textAttr();
      screen.saveCursor();
      // Window and colour come before the clearing, which works on the current window in the
      // current attribute.
      screen.setWindow(platform::kFullScreen);
      screen.setTextAttr(kPlainText);
      screen.clearWindow();
      screen.writeLine(session_.config.prompt(sys::Prompt::TypeExitToReturn));
      break;
    case 1:
      screen.writeLine(session_.config.prompt(sys::Prompt::Approximately) + std::to_string(value) +
                       session_.config.prompt(sys::Prompt::KBytesAvailable));
      break;
    case 2:
      screen.write(session_.config.prompt(sys::Prompt::PressAnyKeyToContinue));
      session_.ReadKeyWithHelp();
      break;
    case 3:
      screen.setTextAttr(savedAttr_);
      screen.setWindow(exercise::ExerciseInside(session_));
      // Empty when no stage 0 came before, or when stage 3 has already run; the saved cursor is
      // then left alone too.
      if (saved_) {
        screen.restoreRect(*saved_);
        screen.restoreCursor();
      }
      saved_.reset();
      break;
  }
}

void OperatingSystem(sys::Session& session) {
  platform::Screen& screen = session.screen;
  screen.setCursorShape(platform::CursorShape::Normal);
  ShellCallback callback(session);
  // Everything the student did is on disk before anyone else gets the terminal.
  course::CommitStudentFile(session);
  const std::int16_t result = sys::RunDosCommand(
      session, [&callback](int stage, long value) { callback(stage, value); }, false, "");
  // A command processor that could not be started is named with the reason.
  if (result > 0) session.messages.fileName = sys::ProgramToRun(false, "");
  session.messages.code = result;
  session.messages.show();
  screen.setCursorShape(platform::CursorShape::Hidden);
}

}  // namespace shell
