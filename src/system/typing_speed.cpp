#include "system/typing_speed.h"

#include <algorithm>

namespace sys {

std::int64_t WordsPerMinute(std::int64_t characters, std::int32_t seconds) {
  if (seconds <= 0) return 0;
  return characters * 12 / seconds;
}

std::int64_t FastestWordsPerMinute(std::int32_t fastestGroup) {
  if (fastestGroup < 1) return 0;
  return 6000 / fastestGroup;
}

std::uint8_t StoredSpeed(std::int64_t wpm) { return std::uint8_t(std::clamp<std::int64_t>(wpm, 0, 255)); }

int LineAccuracy(std::int64_t characters, std::int64_t mistakes) {
  if (characters <= 0) return mistakes > 0 ? 0 : 100;
  return int((characters - mistakes) * 100 / characters);
}

}  // namespace sys
