/*
 * Converts hundredths since midnight into clock fields, works out weekdays, and supplies a clock
 * that reads the machine's local time and one that is moved by hand.
 */
#include "dos/clock.h"

#include <sys/time.h>
#include <ctime>

namespace platform {

TimeOfDay TimeOfDay::fromHundredths(std::int32_t h) {
  TimeOfDay t;
  t.hundredths = h % 100;
  h /= 100;
  t.second = h % 60;
  h /= 60;
  t.minute = h % 60;
  t.hour = (h / 60) % 24;
  return t;
}

// January and February count with the year before, so that a leap day falls at that year's end.
// For 3 April 1992: 1992 + 498 - 19 + 4 + 5 + 3 = 2483, and 2483 % 7 = 5, a Friday.
int dayOfWeek(int year, int month, int day) {
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + offsets[(month - 1) % 12] + day) % 7;
}

TimeOfDay SystemClock::timeOfDay() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  time_t secs = tv.tv_sec;
  localtime_r(&secs, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, int(tv.tv_usec / 10000)};
}

Date SystemClock::today() {
  time_t now = time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

static int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

void SetClock::advance(std::int32_t hundredths) {
  constexpr std::int32_t kDay = 24 * 60 * 60 * 100;
  std::int32_t total = time_.sinceMidnight() + hundredths;
  // One pass for each midnight crossed: 23:59:59.00 plus 200 gives 8640100, which becomes
  // 00:00:01.00 on the next day.
  while (total >= kDay) {
    total -= kDay;
    if (++date_.day > daysInMonth(date_.year, date_.month)) {
      date_.day = 1;
      if (++date_.month > 12) {
        date_.month = 1;
        ++date_.year;
      }
    }
    date_.dayOfWeek = (date_.dayOfWeek + 1) % 7;
  }
  // Going back stops at midnight; the date stays.
  if (total < 0) total = 0;
  time_ = TimeOfDay::fromHundredths(total);
}

}  // namespace platform
