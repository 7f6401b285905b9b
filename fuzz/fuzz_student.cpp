// Fuzz target: reading a student file image of any content.
#include <cstddef>
#include <cstdint>
#include <span>

#include "student/student_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto contents = course::ParseStudentFile(std::span<const std::uint8_t>(data, size));
  // What was read must hold together: the slot within the table, every entry
  // where it says it is, with as many records as it counts, inside the image.
  if (contents.currentSlot < 0 || contents.currentSlot > int(contents.courses.size()))
    __builtin_trap();
  if (contents.courses.size() > std::size_t(sys::kMaxCourses)) __builtin_trap();
  for (const auto& entry : contents.courses) {
    if (entry.records.size() != std::size_t(entry.lineCount)) __builtin_trap();
    if (entry.filePosition < sys::kFirstEntryOffset || entry.filePosition > std::int64_t(size))
      __builtin_trap();
    if (entry.lineCount > 0 && (entry.savedLine < 1 || entry.savedLine > entry.lineCount))
      __builtin_trap();
  }
  if (contents.goodEnd > std::int64_t(size) && !contents.courses.empty()) __builtin_trap();
  auto reencoded = course::EncodeStudentHeader(contents.header);
  (void)reencoded;
  return 0;
}
