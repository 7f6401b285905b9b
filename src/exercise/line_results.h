// The results of a line drill: speed and accuracy (system/typing_speed.h), the
// update of the line's progress record, the completion rule and the results
// text. Plain functions over plain values; the exercise window shows the text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/course_model.h"
#include "system/prompts.h"
#include "system/student_model.h"
#include "system/typing_speed.h"

namespace exercise {

// The shown text of a prompt-table entry (prompts may be translated).
using PromptLookup = std::function<std::string(sys::Prompt entry)>;

// A run updates the line's record in the student file as it stands.
using RunRecord = sys::StudentRecord;

struct LineRun {
  int lineLength = 0;  // characters of the line, without the separator
  int repetitions = 1;
  int mistakes = 0;
  std::int32_t seconds = 0;
  std::int32_t fastestGroup = 2147483647;
};

struct LineRequirements {
  sys::ExerciseKind kind = sys::KindLines;
  int requiredWpm = 0;
  int requiredAccuracy = 0;
};

struct LineResults {
  RunRecord record;  // the record after the run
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
