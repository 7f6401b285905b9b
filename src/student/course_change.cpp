/*
 * Switches the student between courses, keeping the loaded course text, the entries in
 * session.student and the student file in step. ChangeCourse is the centre: it saves and releases
 * the open course, then resumes a known entry or appends a new one, and falls back to the old
 * course if loading fails. The pick functions supply names, and the two Choose functions wrap it
 * for the command and for log-on. Slots count from 1, and 0 means no course.
 */
#include "student/course_change.h"

#include "course/course.h"
#include "student/student_file.h"
#include "student/student_names.h"
#include "system/session.h"

namespace course {
namespace {

// The comparison is exact, so `name` must already be in the upper-case, shortened form that the
// pick list yields.
int FindCourse(const sys::StudentState& student, const std::string& name) {
  for (std::size_t i = 0; i < student.courses.size(); ++i)
    if (student.courses[i].name == name) return int(i) + 1;
  return 0;
}

// Makes slot `slot` current and loads its course; true when it analysed.
bool LoadSlot(sys::Session& session, int slot) {
  auto& student = session.student;
  // Slot and header change before the load is tried, so after a failure they point at the course
  // that did not load, until BackTo or another choice sets them again.
  student.currentSlot = slot;
  student.header.currentCourse = student.current().name;
  return OpenCourseText(session, student.current().name) &&
         AnalyseEntryCourse(session, student.current().lineCount);
}

// Back to the course that was open before; if it no longer loads, the run ends.
void BackTo(sys::Session& session, int oldSlot) {
  if (oldSlot == 0 || !LoadSlot(session, oldSlot)) {
    session.student.file.close();
    EndProgramClearingScreen(session);
  }
  GoToLine(session, session.student.current().savedLine);
}

// Expects LoadSlot to have succeeded for this slot; the header is written because LoadSlot changed
// its current course only in memory.
void ResumeKnownCourse(sys::Session& session, int slot) {
  GoToLine(session, session.student.courses[std::size_t(slot - 1)].savedLine);
  WriteStudentHeader(session);
  BuildLessonIndex(session);
}

// Needs the new course analysed, since the entry takes its lines from session.course. The entry is
// placed at the old appendAt, which then moves past the entry and its records: 120 lines add
// kCourseEntrySize plus 120 times kStudentRecordSize. The header, with the raised count, is
// written after the entry.
void StartNewCourse(sys::Session& session, const std::string& name) {
  auto& student = session.student;
  auto entry = NewCourseEntry(session, name, std::int32_t(student.appendAt));
  student.courses.push_back(std::move(entry));
  student.currentSlot = int(student.courses.size());
  student.header.currentCourse = student.current().name;
  student.header.courseCount = std::uint8_t(student.courses.size());
  GoToLine(session, 1);
  WriteCourseProgress(session);
  student.appendAt +=
      sys::kCourseEntrySize + std::int64_t(student.current().lineCount) * sys::kStudentRecordSize;
  WriteStudentHeader(session);
  BuildLessonIndex(session);
}

}  // namespace

namespace {
std::optional<std::string> PickCourse(sys::Session& session,
                                      std::vector<platform::KeyWord> exitKeys) {
  auto chosen = PickFileName(session, session.dirs.course, "*.CRS", std::move(exitKeys));
  if (!chosen) return std::nullopt;
  // Upper case comes first so that ".crs" is found as well.
  std::string name = UpperCaseCp437(*chosen);
  if (auto dot = name.find(".CRS"); dot != std::string::npos) name.erase(dot);
  return name.substr(0, sys::kCourseNameCapacity);
}
}  // namespace

std::optional<std::string> PickCourseName(sys::Session& session) { return PickCourse(session, {}); }

std::optional<std::string> PickCourseNameAtLogOn(sys::Session& session) {
  return PickCourse(session, {platform::key::AltE});
}

bool ChangeCourse(sys::Session& session, const std::string& name, bool courseOpen) {
  auto& student = session.student;
  // Without an open course currentSlot may still name one that failed to load, so it is ignored.
  int old = courseOpen ? student.currentSlot : 0;
  if (old != 0 && student.current().name == name) return true;
  int known = FindCourse(student, name);
  // Only a new name is refused when the list is full. This is tested before anything is released,
  // so the open course stays loaded.
  if (known == 0 && int(student.courses.size()) >= sys::kMaxCourses) {
    if (courseOpen) BuildLessonIndex(session);
    return courseOpen;
  }
  // Progress has to be saved while the old slot is still current, as loading another course
  // changes it.
  if (old != 0) {
    WriteCourseProgress(session);
    ReleaseCourseText(session);
  }
  if (known != 0) {
    if (LoadSlot(session, known)) {
      ResumeKnownCourse(session, known);
      return true;
    }
  } else if (OpenCourseText(session, name) && AnalyseCourse(session, 0)) {
    StartNewCourse(session, name);
    return true;
  }
  if (!courseOpen) return false;
  BackTo(session, old);
  return true;
}

void ChooseCourse(sys::Session& session) {
  if (auto name = PickCourseName(session)) ChangeCourse(session, *name, true);
}

void ChooseCourseAtLogOn(sys::Session& session) {
  for (;;) {
    auto name = PickCourseNameAtLogOn(session);
    if (!name) {
      // Ending the program here must not return, because the code below uses the name.
      session.student.file.close();
      EndProgramClearingScreen(session);
    }
    if (ChangeCourse(session, *name, false)) return;
  }
}

std::string CourseNameOf(const std::string& courseFile) {
  std::string name = UpperCaseCp437(sys::TrimControls(courseFile));
  // The extension goes before the cut to length; "typing1.crs" cut to 8 first would become
  // "TYPING1." instead of "TYPING1".
  if (name.size() >= 4 && name.ends_with(".CRS")) name.resize(name.size() - 4);
  return name.substr(0, sys::kCourseNameCapacity);
}

sys::CourseEntry NewCourseEntry(const sys::Session& session, const std::string& name,
                                std::int32_t position) {
  sys::CourseEntry entry;
  entry.name = name.substr(0, sys::kCourseNameCapacity);
  entry.lineCount = session.course.lineCount;
  entry.savedLine = 1;
  entry.filePosition = position;
  entry.records.resize(std::size_t(entry.lineCount));
  // Line numbers count from 1 and vector positions from 0. Each record copies the place of its
  // line, and its other fields keep their defaults.
  for (int i = 1; i <= entry.lineCount; ++i) {
    const sys::ExerciseLine& line = session.course.lines[std::size_t(i - 1)];
    auto& rec = entry.records[std::size_t(i - 1)];
    rec.lesson = line.lesson;
    rec.exercise = line.exercise;
    rec.lineInExercise = line.lineInExercise;
  }
  return entry;
}

}  // namespace course
