// Start-up of a program run, in the order the system needs it: directories,
// date line, version box, the supervisor's work files, the mouse, help,
// log-on (student file and course), then the three windows composed off
// screen with the keyboard layout drawn and the status line and
// instructions shown; last, a text kept when the program last ended is
// offered back.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sys {
class Session;
struct Directories;
}  // namespace sys

namespace shell {

// The three directories from the command line: none (the current directory
// for all three, or the installed folders: shell/run_folders.h) or exactly
// three; any other count shows "Invalid Parameters" and takes the current
// directory for all three. Each ends with "/".
sys::Directories TakeDirectories(sys::Session& session, const std::vector<std::string>& given);

// Deletes the supervisor's work files "SUPERV*.FGR" (any case) in the student
// directory, reporting each failed deletion through the message window.
void DeleteSupervisorFiles(sys::Session& session);

// Everything before the command loop. Ends the program (exit code 0) when a
// main window cannot be created or the keyboard layout cannot be read.
// logOn, when given, runs at the log-on step (it opens the student file and
// loads the course); the run then starts at the first line not yet completed.
void StartUp(sys::Session& session, const std::vector<std::string>& directories,
             const std::function<void(sys::Session&)>& logOn = {});

// The question that offers a kept text back (editor/kept_text.h).
inline constexpr const char* kRestoreKeptTextQuestion =
    "A text was kept when Fingerly was closed: restore it?";

// Offers the logged-on student's kept text back, once: Y opens the word
// processor with it (marked as changed, so that leaving asks where to save
// it); any other key declines. Either way the kept-text file is removed.
void OfferKeptText(sys::Session& session);

// Creates and shows the three main windows (composing in the screen copy),
// the keyboard window with its layout drawn.
void CreateMainWindows(sys::Session& session);

}  // namespace shell
