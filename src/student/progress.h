// The logged-on student's progress in the current course, as the other rooms
// change it: the record of a run, the instructions read. The student room
// owns session.student; the exercise engine and the shell come through here.
#pragma once

#include "system/student_model.h"

namespace sys {
class Session;
}

namespace course {

// The current course's record of line `line` (1-based); null when no course
// is current or the course has no such line.
const sys::StudentRecord* LineRecord(const sys::StudentState& student, int line);

// A run's outcome becomes the record of line `line` of the current course
// (nothing when LineRecord has none). It is written with the course's progress
// (WriteCourseProgress).
void StoreLineRecord(sys::Session& session, int line, const sys::StudentRecord& record);

// The current line's instructions count as read (a run after them ended normally).
void MarkInstructionsSeen(sys::Session& session);

}  // namespace course
