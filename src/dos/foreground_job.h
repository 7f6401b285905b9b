// Running another program to its end on our terminal, as the terminal's
// foreground job: in a process group of its own that owns the terminal while
// it runs, so that Ctrl-C, Ctrl-Z and the terminal's other signals reach the
// program and never us. The terminal is ours again afterwards.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ProgramCall {
  std::string program;  // a path, or a name looked up in PATH
  std::vector<std::string> args;  // after the program's own name
  std::string directory;  // where it runs; empty: where we are
};

struct ProgramOutcome {
  enum class Failure { None, Directory, Start };
  Failure failure = Failure::None;
  int error = 0;  // errno of the failure
  int exitCode = 0;  // its exit code, 128 + the signal that ended it, 127 when it did not start
};

// Runs call and waits for its end. ttyFd is the terminal handed to the
// program's job (-1: none; the program then shares our process group). A job
// that is stopped is continued: nothing here waits for a job that nobody can
// bring back. Our own SIGINT, SIGQUIT and SIGTSTP are ignored meanwhile.
ProgramOutcome runForegroundJob(const ProgramCall& call, int ttyFd);

}  // namespace platform
