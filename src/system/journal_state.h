// The session's part of the run journal (journal/student_journal.h owns it):
// whether the damage of this run's journal was shown. It lives here because
// the session holds it; the journal library above the system writes it.
#pragma once

#include <string>

namespace sys {

struct JournalState {
  std::string damageShownFor;  // the journal's name once its damage was reported
};

}  // namespace sys
