// The exercise stopwatch in hundredths of a second, read from the time of day
// so that it survives a run across midnight, and the beep of a wrong keystroke.
#pragma once

#include <cstdint>

#include "dos/clock.h"
#include "system/configuration.h"
#include "terminal/screen.h"

namespace sys {

inline constexpr std::int32_t kHundredthsPerDay = 8640000;

class ExerciseClock {
 public:
  explicit ExerciseClock(platform::Clock& clock) : clock_(clock) {}

  // Starting again replaces the start.
  void StartExerciseClock();
  // Time since the start; a run across midnight wraps round one day. Reading
  // does not stop the stopwatch.
  std::int32_t ElapsedHundredths() const;

 private:
  platform::Clock& clock_;
  std::int32_t start_ = 0;  // hundredths since midnight
};

// The time of day as hundredths since midnight, hours taken modulo 24.
std::int32_t TimeOfDayHundredths(const platform::TimeOfDay& t);

// Sounds the speaker for a wrong keystroke when the settings allow it, without
// waiting for the sound to end.
void ErrorBeep(platform::Screen& screen, const sys::BasicDefaults& settings);

}  // namespace sys
