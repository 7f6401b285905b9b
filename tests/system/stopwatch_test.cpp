/*
 * Drives the exercise clock and the error beep with a settable clock and a headless backend, so no
 * test waits for real time. The clock tests set or advance the time between start and read; the
 * beep test changes one settings object step by step and counts the tones that pile up in the
 * backend.
 */
#include "system/stopwatch.h"

#include <gtest/gtest.h>

#include "terminal/headless.h"

namespace {

using platform::TimeOfDay;

TEST(ExerciseClock, ElapsedAcrossMidnightAndWithinOneHundredth) {
  struct Case {
    TimeOfDay start, read;
    // In hundredths: 23:59:59.50 to 0:00:00.25 is 50 up to midnight and 25 after, so 75; 62
    // seconds and 3 hundredths give 6203.
    std::int32_t elapsed;
  } cases[] = {
      {{23, 59, 59, 50}, {0, 0, 0, 25}, 75},
      {{12, 0, 0, 7}, {12, 0, 0, 7}, 0},
      {{9, 0, 0, 0}, {9, 1, 2, 3}, 6203},
      {{0, 0, 0, 0}, {23, 59, 59, 99}, 8639999},
  };
  for (const Case& c : cases) {
    platform::SetClock clock;
    sys::ExerciseClock stopwatch(clock);
    clock.setTime(c.start);
    stopwatch.StartExerciseClock();
    clock.setTime(c.read);
    EXPECT_EQ(stopwatch.ElapsedHundredths(), c.elapsed);
    EXPECT_EQ(stopwatch.ElapsedHundredths(), c.elapsed) << "reading does not stop it";
  }
}

TEST(ExerciseClock, StartingAgainReplacesTheStart) {
  platform::SetClock clock;
  sys::ExerciseClock stopwatch(clock);
  stopwatch.StartExerciseClock();
  // These 500 hundredths must vanish with the second start; a clock that kept the first start
  // would read 530.
  clock.advance(500);
  stopwatch.StartExerciseClock();
  clock.advance(30);
  EXPECT_EQ(stopwatch.ElapsedHundredths(), 30);
}

// The beep sounds for its time while the program goes on: no wrong key, and
// no key typed during the sound, waits for it.
TEST(ErrorBeep, SoundsForTheSetTimeOnlyWhenAvailableAndNeverWaits) {
  platform::HeadlessBackend backend;
  platform::Screen screen(backend);
  sys::BasicDefaults settings;
  settings.beepAvailable = false;
  sys::ErrorBeep(screen, settings);
  EXPECT_TRUE(backend.tones().empty());

  settings.beepAvailable = true;
  settings.beepFrequency = 880;
  settings.beepDuration = 120;
  sys::ErrorBeep(screen, settings);
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].hertz, 880);
  EXPECT_EQ(backend.tones()[0].ms, 120);

  settings.beepFrequency = 10;  // below what the speaker plays: silent
  sys::ErrorBeep(screen, settings);
  EXPECT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.sleptMs(), 0) << "a beep costs no time";
}

}  // namespace
