// Help in the running tutor: the help file opened in the viewer at start-up,
// F1 on topic HelpContext (through the session's key reader), the Help
// command's index of topics, and Make Help File, which recompiles the help
// source and opens the new file.
#pragma once

#include <cstdint>
#include <string>

#include "help/help_viewer.h"
#include "system/help_service.h"

namespace sys {
class Session;
}

namespace help {

inline constexpr std::string_view kHelpSourceName = "FINGERLY.TXT";
inline constexpr std::string_view kHelpFileName = "FINGERLY.HLP";
// The help window's left column at start-up and after a recompilation.
inline constexpr int kStartUpLeft = 8, kRecompiledLeft = 10;
inline constexpr int kHelpTop = 2, kHelpBottom = 24, kIndexColumns = 1;

class ContextHelp final : public sys::HelpService {
 public:
  explicit ContextHelp(sys::Session& session);

  // Opens the program folder's help file for a window from column left. On a
  // failure the message window shows "Help not Available" with the file name
  // and the reason, and help stays unavailable.
  bool open(int left);
  void close() { viewer_.close(); }
  bool showTopic(std::uint16_t topic) override;
  // The Help command: the index of topics, each chosen topic shown, until the
  // index is left with Esc.
  void runIndex();
  // Make Help File: closes the help file, compiles the help source on a
  // cleared screen and opens the help file again, two columns further right.
  void makeHelpFile();

  HelpViewer& viewer() { return viewer_; }

 private:
  ViewerColours colours() const;

  sys::Session& session_;
  HelpViewer viewer_;
};

// Start-up (the shell has set the start-up help context): the session's help service, and the help
// file opened as above. The service is the session's for the rest of the run.
void StartHelp(sys::Session& session);
// The commands, on the session's help service (nothing without one).
void RunHelpCommand(sys::Session& session);
void RunMakeHelpFile(sys::Session& session);

// The compiler's output on the command line: the summary on stdout, each
// message on stderr with the source's name and line number.
// Returns the exit status: sys::kExitDone compiled; kExitRefused when the
// source is refused or cannot be read; kExitMisuse when the help file cannot
// be made or written.
int CompileHelpFromCommandLine(const std::string& sourcePath);

}  // namespace help
