// The shell service: leaving to the command processor (or another program) and
// coming back with everything as it was. The stage routine does the screen
// work around the run; the terminal is lent to the program through the
// session's runOnTerminal, or, without a terminal, the program runs as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dos/foreground_job.h"

namespace sys {

class Session;

// Called with (stage, value): 0 before the program starts; 1 only for an
// interactive command processor, just before it starts, with the memory
// available in kilobytes; 2 after the program when a command was given or
// starting it failed; 3 at the very end.
using ShellStage = std::function<void(int stage, long value)>;

// Runs the command processor (when useCommandProcessor is set or commandLine
// is empty: interactive without a command, else with "-c" and the command)
// or the program that commandLine names up to its first blank, with the
// rest as its parameters, in the student folder. Returns 0, or the DOS error
// of starting it (2 when the program is not found).
std::int16_t RunDosCommand(const Session& session, const ShellStage& stage,
                           bool useCommandProcessor, const std::string& commandLine);

// The program RunDosCommand starts for these arguments: the command
// processor, or the command line's first word.
std::string ProgramToRun(bool useCommandProcessor, const std::string& commandLine);

// The command processor: COMSPEC when set, else SHELL, else /bin/sh. Null
// pointers are unset; an empty value counts as unset.
std::string CommandProcessor(const char* comspec, const char* shell);

// The DOS error of a program that could not be run (0 when it ran).
std::int16_t DosErrorOf(const platform::ProgramOutcome& outcome);

}  // namespace sys
