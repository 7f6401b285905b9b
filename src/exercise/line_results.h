// The results of a line drill: speed and accuracy from the raw counts, the
// update of the line's progress record, the completion rule and the results
// text. Plain functions over plain values; the exercise window shows the text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/prompts.h"
#include "system/student_model.h"

namespace exercise {

// The shown text of a prompt-table entry (prompts may be translated).
using PromptLookup = std::function<std::string(sys::Prompt entry)>;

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

// A run updates the line's record in the student file as it stands.
using RunRecord = sys::StudentRecord;

enum class LineKind { Lines, PlainLines };

struct LineRun {
  int lineLength = 0;   // characters of the line, without the separator
  int repetitions = 1;
  int mistakes = 0;
  std::int32_t seconds = 0;
  std::int32_t fastestGroup = 2147483647;
};

struct LineRequirements {
  LineKind kind = LineKind::Lines;
  int requiredWpm = 0;
  int requiredAccuracy = 0;
};

struct LineResults {
  RunRecord record;        // the record after the run
  std::int64_t characters = 0;
  int accuracy = 0;
  bool completed = false;  // the course moves on to the next line
  std::vector<std::string> text;  // the results, one entry per row (empty rows included)
};

// Counts and totals that would pass the 16-bit limit stay at 32767.
std::int16_t SaturatedAdd16(std::int16_t total, std::int64_t add);
std::int32_t SaturatedAdd32(std::int32_t total, std::int64_t add);

// The current line after a run: a completed line moves the course on by one,
// except on its last line.
int LineAfterRun(int currentLine, int lineCount, bool completed);

LineResults ComputeLineResults(const RunRecord& before, const LineRun& run,
                               const LineRequirements& requirements, std::string_view today,
                               const PromptLookup& prompt);

}  // namespace exercise
