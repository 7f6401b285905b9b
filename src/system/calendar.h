// Calendar names (copied from the prompt table at start-up, so a translation
// shows from the next start) and today's date in its long and short forms.
#pragma once

#include <array>
#include <string>

#include "dos/clock.h"

namespace sys {

class Configuration;

struct CalendarNames {
  std::array<std::string, 12> months;  // January .. December, string[10]
  std::array<std::string, 7> days;  // Sunday .. Saturday, string[10]
  std::string am = " AM", pm = " PM";
};

class Calendar {
 public:
  // Copies the names out of the prompt table.
  void load(const Configuration& config);
  const CalendarNames& names() const { return names_; }
  CalendarNames& names() { return names_; }

  // Reads today's date from the clock and sets dateLine and shortDate.
  void BuildDates(platform::Clock& clock);
  // The same for a given date (dayOfWeek 0 = Sunday).
  void BuildDates(const platform::Date& date);

  std::string dateLine;  // "Friday April 3, 1992"
  std::string shortDate;  // " 3-Apr-92", string[9]

 private:
  CalendarNames names_;
};

}  // namespace sys
