// "New Course (F5)": the course list of the course folder and the switch of
// the student's current course entry.
#pragma once

#include <optional>
#include <string>

#include "system/student_model.h"

namespace sys {
class Session;
}

namespace course {

// The course chosen from the directory pick list of the course folder, as a
// course name (upper case, without ".CRS"); nothing when none was chosen.
std::optional<std::string> PickCourseName(sys::Session& session);
// The same at log-on, where leaving the list ends the program: Alt-E leaves
// it as ESC does, as it leaves the log-on's other lists and boxes.
std::optional<std::string> PickCourseNameAtLogOn(sys::Session& session);

// The command: a course taken before resumes at its saved line, a new one is
// appended to the student file; the current course, a 21st course or nothing
// chosen change nothing. A course that fails its analysis leads back to the
// previous one.
void ChooseCourse(sys::Session& session);

// A course file name as a course name: without ".CRS" (any case), upper case,
// at most 8 characters.
std::string CourseNameOf(const std::string& courseFile);

// The student's entry for the loaded course, every line's record empty, to be
// stored at `position` in the student file.
sys::CourseEntry NewCourseEntry(const sys::Session& session, const std::string& name,
                                std::int32_t position);

// Makes `name` the current course. With a course open (courseOpen) a failure
// goes back to it; without one nothing is loaded and false is returned.
bool ChangeCourse(sys::Session& session, const std::string& name, bool courseOpen);

// Log-on when the student's current course cannot be loaded: the list is shown
// until a course loads; leaving it without a choice ends the program.
void ChooseCourseAtLogOn(sys::Session& session);

}  // namespace course
