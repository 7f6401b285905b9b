#include "system/stopwatch.h"

namespace sys {

std::int32_t TimeOfDayHundredths(const platform::TimeOfDay& t) {
  return std::int32_t(t.hour % 24) * 360000 + std::int32_t(t.minute) * 6000 +
         std::int32_t(t.second) * 100 + t.hundredths;
}

void ExerciseClock::StartExerciseClock() { start_ = TimeOfDayHundredths(clock_.timeOfDay()); }

std::int32_t ExerciseClock::ElapsedHundredths() const {
  std::int32_t elapsed = TimeOfDayHundredths(clock_.timeOfDay()) - start_;
  // Started at 23:59:50 (8639000) and read at 00:00:05 (500), the difference is -8638500; adding
  // one day gives 1500.
  if (elapsed < 0) elapsed += kHundredthsPerDay;
  return elapsed;
}

void ErrorBeep(platform::Screen& screen, const sys::BasicDefaults& settings) {
  if (!settings.beepAvailable) return;
  // The beep sounds while the next key is read: a key typed during it, or a
  // backlog of wrong keys, is judged at once.
  screen.beep(settings.beepFrequency, settings.beepDuration);
}

}  // namespace sys
