// The course-making modes of the command line (--import-typ, --make-course):
// their options checked, the mode run without a terminal.
#pragma once

#include "shell/command_line.h"

namespace shell {

// Whether the command line asks for a course-making mode or gives one of its
// options.
bool WantsCourseMaking(const CommandLine& line);

// Runs the mode; returns the exit status (sys::kExitMisuse for options that
// do not go together or values out of range, said as a usage error).
int RunCourseMaking(const CommandLine& line);

}  // namespace shell
