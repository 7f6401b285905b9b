/*
 * Sorts the journal's runs, in one pass, into key tables for the current course and for all
 * courses, and into the chart's list of points.
 */
#include "insight/journal_tables.h"

#include <algorithm>

#include "journal/student_journal.h"
#include "system/session.h"

namespace insight {

JournalTables ReadJournalTables(sys::Session& session) {
  JournalTables tables;
  const std::string& course = session.course.name;
  sys::ReadStudentJournal(session, [&](const sys::JournalRun& run) {
    tables.allCourses.add(run);
    if (run.course == course) tables.thisCourse.add(run);
    if (run.line > 0)
      tables.runs.push_back({run.course, run.line, run.lesson, run.exercise,
                             int(std::clamp<std::int64_t>(run.wpm, 0, 9999)),
                             int(std::clamp<std::int64_t>(run.accuracy, -9999, 100))});
  });
  return tables;
}

}  // namespace insight
