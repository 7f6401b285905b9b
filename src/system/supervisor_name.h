// The reserved given name that logs on the supervisor. It is compared after
// trimming and upper-casing; it shows as typed and in the exercise header's
// greeting. Teachers learn it from the README ("For teachers"); change it
// here, and only here.
#pragma once

#include <string_view>

namespace sys {

inline constexpr std::string_view kSupervisorName = "KEYSMITH";
static_assert(kSupervisorName.size() == 8, "the supervisor's name has 8 letters");

}  // namespace sys
