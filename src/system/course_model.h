// The loaded course: its text in the text store, the ExerciseLine table and the
// values of the current line. The course subsystem fills and changes it.
#pragma once

#include <cstdint>

namespace sys {

struct CourseState {
  std::uint16_t currentLine = 1;  // 1-based, always within the course's lines
};

}  // namespace sys
