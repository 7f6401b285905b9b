/*
 * Converts headers, course entries and records between the model and their fixed-size bytes, and
 * rebuilds a student's data from a whole file image. ParseStudentFile decodes the header, then
 * walks the entries with ReadCourseBlock, moving on by each entry's head and records. Where an
 * entry cannot be read, NextEntryFrom searches for the next one, so damage in one course does not
 * lose those after it. The header's count and current course are then adjusted to the entries
 * found.
 */
#include "student/student_codec.h"

#include <algorithm>

#include "system/byte_codec.h"

namespace course {
namespace {

using Writer = sys::ByteWriter;
using Reader = sys::ByteReader;

constexpr std::int64_t kBlockHead = sys::kCourseEntrySize;

}  // namespace

// Fields carry no tags, so their order and widths are the format. A change here needs the same
// change in DecodeStudentHeader, and the same holds for the entry and record pairs below.
HeaderBytes EncodeStudentHeader(const sys::StudentHeader& header) {
  HeaderBytes out{};
  Writer w(out);
  w.str(header.startDate, sys::kDateCapacity);
  w.str(header.familyName, sys::kNameCapacity);
  w.str(header.givenName, sys::kNameCapacity);
  w.str(header.currentCourse, sys::kCourseNameCapacity);
  w.u8(header.courseCount);
  w.bytes(header.settings);
  return out;
}

sys::StudentHeader DecodeStudentHeader(
    std::span<const std::uint8_t, sys::kStudentHeaderSize> bytes) {
  sys::StudentHeader h;
  Reader r(bytes);
  h.startDate = r.str(sys::kDateCapacity);
  h.familyName = r.str(sys::kNameCapacity);
  h.givenName = r.str(sys::kNameCapacity);
  h.currentCourse = r.str(sys::kCourseNameCapacity);
  h.courseCount = r.u8();
  r.bytes(h.settings);
  return h;
}

EntryBytes EncodeCourseEntry(const sys::CourseEntry& entry) {
  EntryBytes out{};
  Writer w(out);
  w.str(entry.name, sys::kCourseNameCapacity);
  w.i16(entry.lineCount);
  w.i16(entry.savedLine);
  w.i32(entry.filePosition);
  w.i32(0);  // the record block's address in memory; meaningless in the file
  return out;
}

// The last four bytes of the entry are left unread, and the records stay empty until
// ReadCourseBlock fills them.
sys::CourseEntry DecodeCourseEntry(std::span<const std::uint8_t, sys::kCourseEntrySize> bytes) {
  sys::CourseEntry e;
  Reader r(bytes);
  e.name = r.str(sys::kCourseNameCapacity);
  e.lineCount = r.i16();
  e.savedLine = r.i16();
  e.filePosition = r.i32();
  return e;
}

RecordBytes EncodeStudentRecord(const sys::StudentRecord& rec) {
  RecordBytes out{};
  Writer w(out);
  w.flag(rec.instructionsSeen);
  w.u8(rec.lesson);
  w.u8(rec.exercise);
  w.u8(rec.lineInExercise);
  w.i16(rec.attempts);
  w.str(rec.lastDate, sys::kDateCapacity);
  w.i32(rec.lastSeconds);
  w.u8(rec.fastestWpm);
  w.u8(rec.lastWpm);
  w.i16(rec.lastMistakes);
  w.i32(rec.totalSeconds);
  w.i16(rec.totalCharacters);
  w.i16(rec.totalMistakes);
  w.flag(rec.completed);
  return out;
}

sys::StudentRecord DecodeStudentRecord(
    std::span<const std::uint8_t, sys::kStudentRecordSize> bytes) {
  sys::StudentRecord rec;
  Reader r(bytes);
  rec.instructionsSeen = r.flag();
  rec.lesson = r.u8();
  rec.exercise = r.u8();
  rec.lineInExercise = r.u8();
  rec.attempts = r.i16();
  rec.lastDate = r.str(sys::kDateCapacity);
  rec.lastSeconds = r.i32();
  rec.fastestWpm = r.u8();
  rec.lastWpm = r.u8();
  rec.lastMistakes = r.i16();
  rec.totalSeconds = r.i32();
  rec.totalCharacters = r.i16();
  rec.totalMistakes = r.i16();
  rec.completed = r.flag();
  return rec;
}

// The head stores entry.lineCount while the loop writes entry.records, so the two must agree:
// ParseStudentFile finds the next entry by multiplying lineCount by the record size.
std::vector<std::uint8_t> EncodeCourseBlock(const sys::CourseEntry& entry) {
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t(kBlockHead) + entry.records.size() * sys::kStudentRecordSize);
  auto head = EncodeCourseEntry(entry);
  out.insert(out.end(), head.begin(), head.end());
  for (const auto& rec : entry.records) {
    auto b = EncodeStudentRecord(rec);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

namespace {

// Reads the entry at `at` with its records, or says why it cannot.
StudentFileDamage ReadCourseBlock(std::span<const std::uint8_t> image, std::int64_t at,
                                  sys::CourseEntry& entry) {
  const auto size = std::int64_t(image.size());
  if (size - at < kBlockHead) return StudentFileDamage::ShortEntry;
  entry = DecodeCourseEntry(image.subspan(std::size_t(at)).first<sys::kCourseEntrySize>());
  // The count is checked before it is used for a size: a negative one would become a huge reserve
  // below.
  if (entry.lineCount < 0 || entry.lineCount > sys::kMaxCourseLines)
    return StudentFileDamage::BadLineCount;
  // An entry stores its own offset, which tells a real entry from bytes that merely decode as one.
  // The byte at `at` is the name's length prefix, so it may not exceed the name's capacity.
  if (entry.filePosition != at || image[std::size_t(at)] > sys::kCourseNameCapacity)
    return StudentFileDamage::BadFilePosition;
  const std::int64_t recordBytes = std::int64_t(entry.lineCount) * sys::kStudentRecordSize;
  // Once this passes, every subspan in the loop lies inside the image. An entry with 0 lines
  // passes with no bytes after its head.
  if (size - at - kBlockHead < recordBytes) return StudentFileDamage::ShortEntry;
  entry.records.reserve(std::size_t(entry.lineCount));
  auto rest = image.subspan(std::size_t(at + kBlockHead));
  for (int i = 0; i < entry.lineCount; ++i)
    entry.records.push_back(DecodeStudentRecord(
        rest.subspan(std::size_t(i) * sys::kStudentRecordSize).first<sys::kStudentRecordSize>()));
  // An entry without lines also ends up with savedLine 1, so a line number still has to be checked
  // against the records.
  if (entry.savedLine < 1 || entry.savedLine > entry.lineCount) entry.savedLine = 1;
  return StudentFileDamage::None;
}

// The first place from `from` on where a whole entry stands that names its
// own position; the end of the image when there is none.
std::int64_t NextEntryFrom(std::span<const std::uint8_t> image, std::int64_t from) {
  // The position field follows the name, lineCount and savedLine: 13 less two 2-byte numbers
  // leaves 9 bytes for the name.
  constexpr std::size_t kPositionField = 13;
  const auto size = std::int64_t(image.size());
  sys::CourseEntry entry;
  for (std::int64_t at = from; size - at >= kBlockHead; ++at) {
    const std::size_t p = std::size_t(at) + kPositionField;
    // Little-endian: the bytes 25 04 00 00 (hex) give 37 + 4 * 256 = 1061, which matches only at
    // offset 1061.
    const std::uint32_t position = std::uint32_t(image[p]) | std::uint32_t(image[p + 1]) << 8 |
                                   std::uint32_t(image[p + 2]) << 16 |
                                   std::uint32_t(image[p + 3]) << 24;
    // The cheap comparison comes first, so the full read with its records is tried only at offsets
    // that name themselves.
    if (position == std::uint32_t(at) &&
        ReadCourseBlock(image, at, entry) == StudentFileDamage::None)
      return at;
  }
  return size;
}

}  // namespace

StudentFileContents ParseStudentFile(std::span<const std::uint8_t> image) {
  StudentFileContents out;
  if (image.size() < std::size_t(sys::kStudentHeaderSize)) {
    out.damage = StudentFileDamage::ShortHeader;
    return out;
  }
  // Keeps the first damage found; later calls leave it as it is.
  auto note = [&](StudentFileDamage damage) {
    if (out.damage == StudentFileDamage::None) out.damage = damage;
  };
  out.header = DecodeStudentHeader(image.first<sys::kStudentHeaderSize>());
  const int counted = out.header.courseCount;
  const auto size = std::int64_t(image.size());
  std::int64_t at = sys::kFirstEntryOffset;
  out.goodEnd = at;
  while (at < size) {
    // Tested only while bytes remain, so a file that ends exactly after its last allowed course is
    // not reported.
    if (int(out.courses.size()) == sys::kMaxCourses) {
      note(StudentFileDamage::BadCourseCount);
      out.unreadBytes += size - at;
      break;
    }
    sys::CourseEntry entry;
    if (auto damage = ReadCourseBlock(image, at, entry); damage != StudentFileDamage::None) {
      note(damage);
      // ReadCourseBlock reports ShortEntry with a whole head present only after lineCount has
      // passed its range check, so the product is usable. If the records would run to 5200 in an
      // image of 5000 bytes, appendAt becomes 5200.
      if (damage == StudentFileDamage::ShortEntry && size - at >= kBlockHead)
        out.appendAt =
            std::max(out.appendAt,
                     at + kBlockHead + std::int64_t(entry.lineCount) * sys::kStudentRecordSize);
      // Searching from at + 1 guarantees progress; from `at` the same entry could be met again.
      // The skipped gap counts as unread.
      std::int64_t next = NextEntryFrom(image, at + 1);
      out.unreadBytes += next - at;
      at = next;
      continue;
    }
    at += kBlockHead + std::int64_t(entry.lineCount) * sys::kStudentRecordSize;
    out.goodEnd = at;
    // Slots are 1-based and 0 means not found yet, so the first of several entries with the same
    // name wins. The slot is worked out before the push, hence the + 1.
    if (out.currentSlot == 0 && entry.name == out.header.currentCourse)
      out.currentSlot = int(out.courses.size()) + 1;
    out.courses.push_back(std::move(entry));
  }
  out.appendAt = std::max(out.appendAt, size);
  const int found = int(out.courses.size());
  // These checks run after the walk, so damage met in an entry takes precedence over a wrong
  // count. A header that counts fewer courses than were found is not damage.
  if (counted < 1 || counted > sys::kMaxCourses) note(StudentFileDamage::BadCourseCount);
  else if (counted > found) note(StudentFileDamage::ShortEntry);
  // Falls back to the first course; with no entries the slot stays 0 and the header keeps the name
  // it was read with.
  if (out.currentSlot == 0 && !out.courses.empty()) {
    note(StudentFileDamage::NoCurrentCourse);
    out.currentSlot = 1;
  }
  out.header.courseCount = std::uint8_t(found);
  if (out.currentSlot != 0)
    out.header.currentCourse = out.courses[std::size_t(out.currentSlot - 1)].name;
  return out;
}

std::string DamageText(StudentFileDamage damage) {
  switch (damage) {
    case StudentFileDamage::None: return {};
    case StudentFileDamage::ShortHeader: return "Student file too short for its header";
    case StudentFileDamage::BadCourseCount: return "Student file damaged: wrong number of courses";
    case StudentFileDamage::ShortEntry: return "Student file cut short inside a course";
    case StudentFileDamage::BadLineCount: return "Student file damaged: wrong number of lines";
    case StudentFileDamage::BadFilePosition: return "Student file damaged: course in wrong place";
    case StudentFileDamage::NoCurrentCourse: return "Student file does not hold its current course";
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return {};
}

}  // namespace course
