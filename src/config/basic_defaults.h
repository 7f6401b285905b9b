// The Basic Defaults dialog: a pick list over the fourteen settings lines
// (twelve unless the supervisor is logged on). RETURN changes the line's
// setting: a flag flips, a number is typed in a value box, a file name is
// chosen from a directory list; ESC closes and stores the settings in the
// student's file.
#pragma once

#include <string>

namespace sys {
class Session;
}

namespace config {

// The dialog's rows: 14 for the supervisor, else 12.
int DefaultsRowCount(const sys::Session& session);

// Writes every line's value columns from the current settings.
void FillDefaultsValues(sys::Session& session);

// The value box of a line: edits the last `width` characters before its last
// column; true with the edited line on RETURN, false (line unchanged) on ESC or
// when the box cannot be shown.
bool EnterValue(sys::Session& session, std::string& line, int width);

void BasicDefaultsDialog(sys::Session& session);

}  // namespace config
