// The commands of the command loop that work on the exercise screen: running
// the current exercise with its instructions shown first, the typed lines of
// the last run, the full-screen switch, and the refresh after the current
// line changed. The loop installs them; each leaves the status line and the
// header to the loop, which redraws them after every command.
#pragma once

namespace platform {
class Window;
}
namespace sys {
class Session;
}

namespace shell {

// "Do (F9)": the instructions first when they are due (the student pages to
// their last line and starts with F9, Down or PgDn; ESC does not leave), then
// the run by the kind of the current line. A run that ends normally sets the
// instructionsSeen flag of the line that is current afterwards.
void DoExercise(sys::Session& session);

// Reads keys while the instructions shown in `target` are paged, until the
// student starts the exercise. Only for an exercise with instructions.
void PageInstructionsUntilStart(sys::Session& session, platform::Window& target);

// "Display (Alt-F9)": the typed lines of the last run of a line exercise, or
// the difference strips and classification of the last passage run.
void DisplayLastRun(sys::Session& session);

// "Type Fullscreen (F7)".
void ToggleFullScreen(sys::Session& session);

// After the current line changed: its values, and the instructions window.
void RefreshCurrentLine(sys::Session& session);

// Redraws the instructions window where it stands (or places it for the menu).
void RedrawInstructions(sys::Session& session);

// The status line and the exercise header, as after every command.
void RedrawStatusAndHeader(sys::Session& session);

}  // namespace shell
