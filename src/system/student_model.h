// The open student file: header, course entries and per-line records.
// The student room (student/) fills and changes it; the exercise engine and
// the shell change the current course's records through student/student_file.h.
// It lives in the system library only because the session holds it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "system/settings_image.h"

namespace sys {

// Sizes of the stored forms, in bytes.
inline constexpr int kStudentHeaderSize = 1061;
inline constexpr int kCourseEntrySize = 21;
inline constexpr int kStudentRecordSize = 33;
inline constexpr int kFirstEntryOffset = kStudentHeaderSize;

// A file holds at most this many courses, and a course at most this many
// lines (its record block must fit one 65520-byte block).
inline constexpr int kMaxCourses = 20;
inline constexpr int kMaxCourseLines = 1985;

// Capacities of the stored strings.
inline constexpr int kDateCapacity = 9;
inline constexpr int kNameCapacity = 30;
inline constexpr int kCourseNameCapacity = 8;

// One exercise line's progress.
struct StudentRecord {
  bool instructionsSeen = false;
  std::uint8_t lesson = 0, exercise = 0, lineInExercise = 0;
  std::int16_t attempts = 0;
  std::string lastDate;  // string[9]
  std::int32_t lastSeconds = 0;
  std::uint8_t fastestWpm = 0, lastWpm = 0;
  std::int16_t lastMistakes = 0;
  std::int32_t totalSeconds = 0;
  std::int16_t totalCharacters = 0;
  std::int16_t totalMistakes = 0;
  bool completed = false;
  friend bool operator==(const StudentRecord&, const StudentRecord&) = default;
};

// One course the student has taken, with its records (LineCount of them).
struct CourseEntry {
  std::string name;  // string[8], the course file name without ".CRS"
  std::int16_t lineCount = 0;
  std::int16_t savedLine = 1;  // 1 to lineCount
  std::int32_t filePosition = 0;  // where the entry starts; fixed once written
  std::vector<StudentRecord> records;
};

struct StudentHeader {
  std::string startDate;  // string[9], the ShortDate of registration
  std::string familyName;  // string[30], upper case
  std::string givenName;  // string[30]
  std::string currentCourse;  // string[8]
  std::uint8_t courseCount = 0;
  std::array<std::uint8_t, kSettingsImageSize> settings{};  // the SettingsImage
};

struct StudentState {
  StudentHeader header;
  // The CourseTable: entries in file order; at most kMaxCourses.
  std::vector<CourseEntry> courses;
  int currentSlot = 0;  // 1-based slot of the current course; 0 before one is loaded

  std::string fileName;  // as in the student folder, e.g. "SMITH1.FGR"
  platform::dos::File file;  // open and locked from log-on to the end of the run
  // Where a course new to the student is appended: the end of the last entry
  // read (the file's size unless the file was found damaged).
  std::int64_t appendAt = kFirstEntryOffset;
  // The file opens for reading only (a read-only folder or file): the
  // student practises, and nothing of the run is written.
  bool readOnly = false;

  bool hasCourse() const { return currentSlot >= 1 && currentSlot <= int(courses.size()); }
  CourseEntry& current() { return courses[std::size_t(currentSlot - 1)]; }
  const CourseEntry& current() const { return courses[std::size_t(currentSlot - 1)]; }
  // The current course's record of line n (1-based).
  StudentRecord& record(int line) { return current().records[std::size_t(line - 1)]; }
  const StudentRecord& record(int line) const { return current().records[std::size_t(line - 1)]; }
};

}  // namespace sys
