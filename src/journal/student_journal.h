// The logged-on student's run journal (journal/journal.h): its path beside
// the student file, a finished run added to it, and its records read back
// with damage reported once in a run.
#pragma once

#include <functional>
#include <string>

#include "journal/journal.h"

namespace sys {

class Session;

// The journal's path, or empty before a student file is open.
std::string StudentJournalPath(const Session& session);

// A record of a run ending now on the current line: date and time, course,
// line, lesson, exercise, kind and the line's requirements filled in.
JournalRun NewJournalRun(const Session& session);

// Appends the run and commits it; nothing for a student file that opened
// read-only. A failure is shown in the message window with the journal's
// name; the run goes on.
void AddToJournal(Session& session, const JournalRun& run);

// Reads every record of the student's journal. A missing journal has none;
// one that cannot be read is reported in the message window, and damaged
// lines are reported the first time they are met in the run.
JournalReadSummary ReadStudentJournal(Session& session,
                                      const std::function<void(const JournalRun&)>& each);

}  // namespace sys
