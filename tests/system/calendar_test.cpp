/*
 * Checks the long and the short form of a date that Calendar builds, first with the names a
 * default Configuration gives, then with three prompts replaced. Both tests load the names before
 * they build a date. The second builds two dates from one load, so the later must replace the
 * earlier.
 */
#include "system/calendar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dos/clock.h"
#include "system/configuration.h"

namespace sys {
namespace {

struct DateCase {
  // Year, month, day and weekday, with Sunday as 0: {1992, 4, 3, 5} is a Friday.
  platform::Date date;
  const char* dateLine;
  const char* shortDate;
};

class CalendarTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(CalendarTest, BuildsBothForms) {
  Configuration config;
  Calendar calendar;
  calendar.load(config);
  platform::SetClock clock;
  clock.setDate(GetParam().date);
  calendar.BuildDates(clock);
  EXPECT_EQ(calendar.dateLine, GetParam().dateLine);
  EXPECT_EQ(calendar.shortDate, GetParam().shortDate);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, CalendarTest,
    ::testing::Values(DateCase{{1992, 4, 3, 5}, "Friday April 3, 1992", " 3-Apr-92"},
                      DateCase{{1991, 12, 25, 3}, "Wednesday December 25, 1991", "25-Dec-91"},
                      DateCase{{2000, 1, 9, 0}, "Sunday January 9, 2000", " 9-Jan-00"}));

TEST(Calendar, TranslatedNamesComeFromThePromptTable) {
  std::array<std::uint8_t, block::kSize> bytes{};
  auto live = block::ProgramBlock();
  std::copy(live.begin(), live.end(), bytes.begin());
  Configuration config{block::Bytes(bytes)};
  ASSERT_TRUE(config.setPrompt(145, "Ap"));  // April
  ASSERT_TRUE(config.setPrompt(159, " Freitag  "));  // Friday, with blanks
  ASSERT_TRUE(config.setPrompt(153, "Dezember"));
  Calendar calendar;
  calendar.load(config);
  calendar.BuildDates(platform::Date{1992, 4, 3, 5});
  EXPECT_EQ(calendar.dateLine, "Freitag Ap 3, 1992");
  // The short form cuts a month name to three characters, as "Dez" below, but keeps a shorter one
  // unpadded.
  EXPECT_EQ(calendar.shortDate, " 3-Ap-92");
  calendar.BuildDates(platform::Date{1991, 12, 25, 3});
  EXPECT_EQ(calendar.shortDate, "25-Dez-91");
  // The blank in front stays here, though " Freitag  " lost its own.
  EXPECT_EQ(calendar.names().am, " AM");
}

}  // namespace
}  // namespace sys
