// The DOS clock: local time of day to the hundredth and the local date.
// An interface, so that tests can set it (the midnight cases need that).
#pragma once

#include <cstdint>

namespace platform {

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  // Hundredths of a second since midnight.
  std::int32_t sinceMidnight() const {
    return ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
  }
  static TimeOfDay fromHundredths(std::int32_t h);
};

struct Date {
  int year = 1980, month = 1, day = 1;
  int dayOfWeek = 2;  // 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay timeOfDay() = 0;
  virtual Date today() = 0;
};

// The machine's local clock.
class SystemClock final : public Clock {
 public:
  TimeOfDay timeOfDay() override;
  Date today() override;
};

// A clock that shows what it was set to; tests move it by hand.
class SetClock final : public Clock {
 public:
  TimeOfDay timeOfDay() override { return time_; }
  Date today() override { return date_; }
  void setTime(TimeOfDay t) { time_ = t; }
  void setDate(Date d) { date_ = d; }
  // Moves the time on, across midnight into the next day when it passes it.
  void advance(std::int32_t hundredths);

 private:
  TimeOfDay time_{9, 0, 0, 0};
  Date date_{1992, 4, 3, 5};
};

// The day of the week (0 = Sunday) of a Gregorian date.
int dayOfWeek(int year, int month, int day);

}  // namespace platform
