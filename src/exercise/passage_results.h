// The results of a passage run: the record update and completion rule, and
// the classification screen's eleven lines (speed figures on the left, the
// error counts on the right). Plain functions over plain values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/line_results.h"
#include "journal/journal.h"
#include "system/course_model.h"
#include "system/passage_result.h"

namespace exercise {

struct PassageRun {
  int typedLength = 0;  // T
  int sourceLength = 0;  // S
  std::int32_t seconds = 0;
  std::int32_t fastestGroup = 2147483647;
  bool analysed = false;  // false: the analysis was refused; lastMistakes stays
  int mistakes = 0;  // the analysis' total
  std::vector<sys::JudgedWord> judgedWords;  // the words the analysis found wrong
};

struct PassageOutcome {
  RunRecord record;
  int accuracy = 0;  // over the typed length, for the completion rule
  bool completed = false;
};

// Attempts, date, times, speeds, totals, lastMistakes and completed after
// the run. A passage less than nine tenths typed is never completed, nor is
// one whose analysis was refused: a run that could not be judged counts as
// an attempt and no more.
PassageOutcome ComputePassageResults(const RunRecord& before, const PassageRun& run,
                                     int requiredWpm, int requiredAccuracy, std::string_view today);

// The accuracy the classification screen shows: over the source length.
int ShownPassageAccuracy(int sourceLength, int mistakes);

// The width of the classification screen's lines.
inline constexpr int kClassificationWidth = 77;
inline constexpr int kClassificationLines = 11;

// A class label with its count in its last four characters.
std::string CountLabel(std::string_view label, int count);

// The right column's nine count lines in the screen's order, then the
// "Total Mistakes" line.
std::vector<std::string> ClassificationColumn(const sys::ErrorCounts& counts,
                                              const PromptLookup& prompt);

struct ClassificationFigures {
  sys::ExerciseKind kind = sys::KindContinuous;
  int attempts = 0;
  std::int32_t lastSeconds = 0;
  int sourceLength = 0;
  int typedLength = 0;
  int lastWpm = 0;
  int fastestWpm = 0;
  int requiredWpm = 0;
  int requiredAccuracy = 0;
  int lastMistakes = 0;
  int initialErrors = 0;
  bool completed = false;
  // False when the analysis was refused: no accuracy, no counts, and the
  // screen says that the run could not be judged.
  bool judged = true;
  sys::ErrorCounts counts;
};

// What the classification screen says of a run that could not be judged.
inline constexpr std::string_view kNotJudged =
    "This passage could not be judged, so the line is not completed.";

// The eleven lines, each kClassificationWidth characters; the last one holds
// only the total, at columns 60 to 77.
std::array<std::string, kClassificationLines> ClassificationLines(const ClassificationFigures& f,
                                                                  const PromptLookup& prompt);

}  // namespace exercise
