// The student's journal read once into what the insight screens show: the
// key tables of the current course and of all courses, and the figures of
// every run in order for the progress chart.
#pragma once

#include <vector>

#include "insight/key_analysis.h"

namespace sys {
class Session;
}

namespace insight {

// One run as the progress chart needs it.
struct RunPoint {
  std::string course;
  int line = 0, lesson = 0, exercise = 0;
  int wpm = 0, accuracy = 0;
};

struct JournalTables {
  KeyTable thisCourse;
  KeyTable allCourses;
  std::vector<RunPoint> runs;  // runs of exercise lines (not practice lines), oldest first
};

// Reads the journal of the logged-on student (damage reported once a run).
JournalTables ReadJournalTables(sys::Session& session);

}  // namespace insight
