// Typing speed and accuracy from raw counts, shared by the drills and the
// word processor's live speed count. The arithmetic is checked: a fault is
// reported (run_time_fault.h) and the figure is then 0.
#pragma once

#include <cstdint>

namespace sys {

// Words per minute, a word being five characters: characters x 12 / seconds,
// 0 for a run of 0 seconds.
std::int64_t WordsPerMinute(std::int64_t characters, std::int32_t seconds);
// The speed of the fastest group of five keystrokes timed in hundredths.
std::int64_t FastestWordsPerMinute(std::int32_t fastestGroup);
// Speeds are kept in one byte: anything faster than 255 is kept as 255.
std::uint8_t StoredSpeed(std::int64_t wpm);
// Percentage of the characters typed right, truncated toward zero; negative when
// there were more mistakes than characters. A run of no characters is 100 %
// without mistakes and 0 % with them.
int LineAccuracy(std::int64_t characters, std::int64_t mistakes);

}  // namespace sys
