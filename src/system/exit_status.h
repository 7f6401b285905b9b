// The exit status of the modes that print instead of drawing, one rule for
// all of them, so that a script can tell what went wrong without reading the
// messages. Whatever a mode says on standard error before a 1 or a 2 names
// the file or the argument at fault.
#pragma once

namespace sys {

// The work is done and its whole result was written.
constexpr int kExitDone = 0;
// The input was refused or could not be read: a missing or unreadable file,
// a file whose contents are not taken. What could be done is still done (a
// report prints the students it could read).
constexpr int kExitRefused = 1;
// The command line is wrong, or the result could not be written.
constexpr int kExitMisuse = 2;

}  // namespace sys
