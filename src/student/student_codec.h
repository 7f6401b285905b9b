// The student file's stored forms, encoded and decoded byte by byte
// (little-endian numbers, length-prefixed strings of fixed capacity), and the
// checked reading of a whole file image.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "system/student_model.h"

namespace course {

using HeaderBytes = std::array<std::uint8_t, sys::kStudentHeaderSize>;
using EntryBytes = std::array<std::uint8_t, sys::kCourseEntrySize>;
using RecordBytes = std::array<std::uint8_t, sys::kStudentRecordSize>;

HeaderBytes EncodeStudentHeader(const sys::StudentHeader& header);
sys::StudentHeader DecodeStudentHeader(
    std::span<const std::uint8_t, sys::kStudentHeaderSize> bytes);

// The entry alone (its records are not part of it).
EntryBytes EncodeCourseEntry(const sys::CourseEntry& entry);
sys::CourseEntry DecodeCourseEntry(std::span<const std::uint8_t, sys::kCourseEntrySize> bytes);

RecordBytes EncodeStudentRecord(const sys::StudentRecord& record);
sys::StudentRecord DecodeStudentRecord(
    std::span<const std::uint8_t, sys::kStudentRecordSize> bytes);

// The entry followed by its records, as written at the entry's file position.
std::vector<std::uint8_t> EncodeCourseBlock(const sys::CourseEntry& entry);

// The largest well-formed student file: the header and 20 courses of 1985 lines.
inline constexpr std::int64_t kMaxStudentFileSize =
    sys::kStudentHeaderSize +
    std::int64_t(sys::kMaxCourses) *
        (sys::kCourseEntrySize + std::int64_t(sys::kMaxCourseLines) * sys::kStudentRecordSize);

// What reading a file found wrong, first kind first.
enum class StudentFileDamage {
  None,
  ShortHeader,  // fewer than 1061 bytes
  BadCourseCount,  // the header counts no course, or more than 20 (or the file holds more)
  ShortEntry,  // the file ends inside a course entry or before its counted courses
  BadLineCount,  // an entry's lineCount is below 0 or above 1985
  BadFilePosition,  // an entry does not stand where it says it does
  NoCurrentCourse,  // the header names a course the file does not hold
};

struct StudentFileContents {
  sys::StudentHeader header;  // its count and current course made to fit the entries read
  std::vector<sys::CourseEntry> courses;  // the entries read, in file order
  int currentSlot = 0;  // the header's course, else 1; 0 with no entry
  StudentFileDamage damage = StudentFileDamage::None;
  std::int64_t goodEnd = 0;  // where the last entry read ends
  std::int64_t unreadBytes = 0;  // bytes past the header that no entry read accounts for
  // Where a new entry can go without meeting a byte of the file or of an entry
  // cut short (whose records would otherwise be read from the new one).
  std::int64_t appendAt = 0;
};

// Reads a whole file image. Every count and offset is checked against the
// image and the limits. Entries are read one after the other to the end of
// the image, whatever the header counts (a run ended between adding a course
// and rewriting the header leaves one more than it counts); past bytes that
// cannot be read, the next entry is found again by its own file position,
// which never changes once written. At most 20 entries are taken. Saved lines
// outside 1..lineCount become 1.
StudentFileContents ParseStudentFile(std::span<const std::uint8_t> image);

// A short text for a damage kind, for the message window.
std::string DamageText(StudentFileDamage damage);

}  // namespace course
