// The whole program run: options, backend, start-up, the command loop, shutdown.
#pragma once

namespace shell {

// Returns the process exit code.
int runProgram(int argc, char** argv);

}  // namespace shell
