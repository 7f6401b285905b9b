// Fuzz target: the analysis, lesson index and instruction paging of a course
// text of any content.
#include <cstddef>
#include <cstdint>
#include <string>

#include "course/course_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > sys::kMaxTextFileSize) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!testsupport::CheckCourseInvariants(bytes).empty()) __builtin_trap();
  return 0;
}
