// The shared headless session with a course loaded from its course folder.
#pragma once

#include <string>

#include "course/course.h"
#include "support/headless_session.h"

namespace testsupport {

class CourseSession : public HeadlessSession {
 public:
  // Writes, opens and analyses a course; the current line becomes `line`.
  bool load(const std::string& name, const std::string& bytes, int line = 1) {
    writeCourse(name + ".crs", bytes);
    if (!course::OpenCourseText(session, name) || !course::AnalyseCourse(session, 0)) return false;
    course::BuildLessonIndex(session);
    session.course.currentLine = std::uint16_t(line);
    course::SelectCurrentLine(session);
    return true;
  }
};

}  // namespace testsupport
