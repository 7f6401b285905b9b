// "Statistics (F6)": the student's figures for every attempted line of the
// current course in the exercise window, enlarged for the listing, and on the
// printer when the student asks for it. The screen shows 18 rows at a time, a
// printed page 49; ESC between rows ends the listing.
#pragma once

namespace sys {
class Session;
}

namespace exercise {

void ShowStatistics(sys::Session& session);

}  // namespace exercise
