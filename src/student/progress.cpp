/*
 * Looks up and changes the current course's records in session.student, in memory only. Both
 * writers ask LineRecord first, so with no course or an out-of-range line they leave the state
 * untouched.
 */
#include "student/progress.h"

#include "system/session.h"

namespace course {

const sys::StudentRecord* LineRecord(const sys::StudentState& student, int line) {
  // hasCourse() comes first because current() is used later in the same condition.
  if (!student.hasCourse() || line < 1 || line > int(student.current().records.size()))
    return nullptr;
  return &student.record(line);
}

void StoreLineRecord(sys::Session& session, int line, const sys::StudentRecord& record) {
  if (LineRecord(session.student, line)) session.student.record(line) = record;
}

void MarkInstructionsSeen(sys::Session& session) {
  const int line = session.course.currentLine;
  if (LineRecord(session.student, line)) session.student.record(line).instructionsSeen = true;
}

}  // namespace course
