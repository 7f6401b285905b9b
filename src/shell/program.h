// The whole program run: options, backend, start-up, the command loop, shutdown.
#pragma once

#include <string>
#include <vector>

#include "terminal/backend.h"

namespace sys {
class Session;
}

namespace shell {

// Returns the process exit code (options only; a run ends through the
// session's endProgram).
int RunProgram(int argc, char** argv);

// A run on the given session: start-up with the directories of the command
// line, the command loop, shutdown. Does not return: the run ends through
// the session's endProgram.
[[noreturn]] void RunSession(sys::Session& session, const std::vector<std::string>& directories);

}  // namespace shell
