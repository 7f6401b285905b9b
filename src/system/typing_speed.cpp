/*
 * Turns raw counts into speeds and percentages with checked 64-bit steps; a step without a result
 * makes the figure 0.
 */
#include "system/typing_speed.h"

#include <algorithm>

#include "dos/run_time_fault.h"

namespace sys {

// For example, 250 characters in 60 seconds give 3000 / 60 = 50.
std::int64_t WordsPerMinute(std::int64_t characters, std::int32_t seconds) {
  if (seconds <= 0) return 0;
  const auto scaled = platform::checkedProduct<std::int64_t>(characters, 12);
  if (!scaled) return 0;
  return platform::checkedQuotient(*scaled, seconds).value_or(0);
}

// A minute has 6000 hundredths: a group typed in 50 gives 120.
std::int64_t FastestWordsPerMinute(std::int32_t fastestGroup) {
  if (fastestGroup < 1) return 0;
  return platform::checkedQuotient(6000, fastestGroup).value_or(0);
}

std::uint8_t StoredSpeed(std::int64_t wpm) {
  return std::uint8_t(std::clamp<std::int64_t>(wpm, 0, 255));
}

// 200 characters with 3 mistakes give 19700 / 200 = 98; 10 with 15 give -50.
int LineAccuracy(std::int64_t characters, std::int64_t mistakes) {
  if (characters <= 0) return mistakes > 0 ? 0 : 100;
  const auto right = platform::checkedSum<std::int64_t>(characters, -mistakes);
  const auto scaled = right ? platform::checkedProduct<std::int64_t>(*right, 100) : std::nullopt;
  const auto accuracy = scaled ? platform::checkedQuotient(*scaled, characters) : std::nullopt;
  return accuracy ? platform::checkedRange<int>(*accuracy).value_or(0) : 0;
}

}  // namespace sys
