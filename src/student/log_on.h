// Log-on: the list of the students whose files are in the student folder,
// "New Person" and the name dialog that registers a new student.
#pragma once

#include <string>
#include <vector>

namespace sys {
class Session;
}

namespace course {

// The list's capacity, "New Person" included: at most 254 students.
inline constexpr int kMaxStudents = 255;

struct StudentList {
  std::vector<std::string> names;  // names[0] is "New Person"
  std::vector<std::string> files;  // files[0] is empty
  std::size_t longest = 0;
};

// "New Person" and the students of the student folder, read from the headers
// of its .FGR files; an unreadable header is reported and left out.
StudentList BuildStudentList(sys::Session& session);

// Runs the whole log-on; returns with a student's file open and locked and the
// course loaded. Alt-E ends the program (session.endProgram).
void LogOn(sys::Session& session);

// True when the logged-on student is the supervisor.
bool SupervisorMode(const sys::Session& session);

// What the name dialog decides about a typed name pair.
enum class NameCheck { Accepted, Empty, ListFull, Duplicate };
NameCheck CheckNewName(const StudentList& list, const std::string& given,
                       const std::string& family);

}  // namespace course
