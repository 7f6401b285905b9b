// The open student file: header, course entries and per-line records.
// The course subsystem's student-file code fills and changes it.
#pragma once

namespace sys {

struct StudentState {};

}  // namespace sys
