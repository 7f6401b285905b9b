// Unsaved text that outlives the program: when the program ends with a text
// nobody saved (the word processor's, changed and not written, or a passage
// being typed), the text goes to the student's kept-text file beside the
// student file ("SMITH1.FGR" keeps "SMITH1.FGK"), byte for byte. The next
// log-on of that student offers it back once (shell), into the word
// processor, from which it can be saved; either answer removes the file.
#pragma once

#include <optional>
#include <string>

namespace sys {
class Session;
}

namespace editor {

// The kept-text file of the logged-on student; empty before a log-on.
std::string KeptTextPath(const sys::Session& session);

// The text to keep if the program ended now: the one in the editor or being
// typed in a passage, else the word processor's unsaved text; none when
// everything typed is saved (or nothing was typed).
std::optional<std::string> TextToKeep(const sys::Session& session);

// Writes the text to keep into the kept-text file. Called on every way the
// program ends that leaves time for it (Alt-E, a hangup, SIGTERM); a failure
// is nobody's to see then and is passed over, and with nothing to keep no
// file is touched.
void KeepUnsavedText(sys::Session& session);

// The text of the student's kept-text file, if one is there (at most what
// the word processor holds).
std::optional<std::string> ReadKeptText(const sys::Session& session);
// Removes the kept-text file, once its text was offered.
void ForgetKeptText(const sys::Session& session);

// The offered text becomes the word processor's unsaved text: the next
// opening starts with it, marked as changed, under the default name.
void RestoreKeptText(sys::Session& session, const std::string& text);

}  // namespace editor
