/*
 * Turns a finished passage run into an updated student record with a verdict, and turns stored
 * figures into the rows of the classification screen. The two halves share no state:
 * FinishPassageRun stores the record from ComputePassageResults, and FiguresOf reads it back into
 * the figures that ClassificationLines lays out. Left-hand text is brought to a fixed width before
 * the error counts are laid over it. Accuracy is worked out twice, over the typed length for
 * completion and over the source length for display.
 */
#include "exercise/passage_results.h"

#include <algorithm>

#include "dos/run_time_fault.h"
#include "system/typing_speed.h"

namespace exercise {

PassageOutcome ComputePassageResults(const RunRecord& before, const PassageRun& run,
                                     int requiredWpm, int requiredAccuracy,
                                     std::string_view today) {
  PassageOutcome out;
  RunRecord& r = out.record;
  r = before;
  r.attempts = SaturatedAdd16(r.attempts, 1);
  r.lastDate = std::string(today);
  r.lastSeconds = run.seconds;
  // This is the fastest group of this run alone; it replaces the stored speed even when an earlier
  // run was faster.
  r.fastestWpm = sys::StoredSpeed(sys::FastestWordsPerMinute(run.fastestGroup));
  if (run.analysed) r.lastMistakes = std::int16_t(std::clamp(run.mistakes, 0, 32767));
  r.totalCharacters = SaturatedAdd16(r.totalCharacters, run.sourceLength);
  r.totalSeconds = SaturatedAdd32(r.totalSeconds, r.lastSeconds);
  r.totalMistakes = SaturatedAdd16(r.totalMistakes, r.lastMistakes);
  r.lastWpm = sys::StoredSpeed(sys::WordsPerMinute(run.typedLength, run.seconds));

  // Five characters make a word and a started word counts whole: 248 typed characters give 252 / 5
  // = 50 words, so 3 mistakes leave 47 * 100 / 50 = 94 percent.
  const std::int64_t words = (std::int64_t(run.typedLength) + 4) / 5;
  // Nothing typed would mean dividing by zero. The 100 does not complete the line by itself, since
  // the length test below still fails for a source of two or more characters.
  if (words == 0) out.accuracy = 100;
  else if (r.lastMistakes > words) out.accuracy = 0;
  else
    out.accuracy =
        int(platform::checkedQuotient((words - r.lastMistakes) * 100, words).value_or(0));
  out.completed = run.analysed && out.accuracy >= requiredAccuracy && r.lastWpm >= requiredWpm;
  // The limit drops its fraction: a source of 255 characters gives 2295 / 10 = 229, so 229 typed
  // characters are enough. The 64-bit product cannot overflow for an int length.
  if (std::int64_t(run.typedLength) < std::int64_t(run.sourceLength) * 9 / 10)
    out.completed = false;
  r.completed = out.completed;
  return out;
}

int ShownPassageAccuracy(int sourceLength, int mistakes) {
  // Only whole words count here, unlike in the completion rule: 248 characters give 49 words, not
  // 50. The journal entry takes its accuracy from this function too.
  const std::int64_t words = sourceLength / 5;
  // A passage of under five characters has no whole word to judge by.
  if (words == 0) return mistakes > 0 ? 0 : 100;
  // More mistakes than words would otherwise give a negative percentage.
  if (mistakes > words) return 0;
  return int(platform::checkedQuotient((words - mistakes) * 100, words).value_or(0));
}

// The label is cut or padded to 28 characters and the count right-aligned in four, 32 in all.
// Placed at column 46, such a line ends exactly at column 77.
std::string CountLabel(std::string_view label, int count) {
  std::string line(label.substr(0, 28));
  line.resize(28, ' ');
  std::string number = std::to_string(count);
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  return line + number;
}

namespace {

// The right column in the screen's order.
constexpr std::array<std::pair<sys::Prompt, sys::ErrorCounter>, sys::kErrorCounterCount> kColumn = {
    {
        {sys::Prompt::SpellingCount, sys::ErrorCounter::Spelling},
        {sys::Prompt::WordTranspositionCount, sys::ErrorCounter::WordTransposition},
        {sys::Prompt::ExtraWordsCount, sys::ErrorCounter::ExtraWords},
        {sys::Prompt::JoinedWordsCount, sys::ErrorCounter::JoinedWords},
        {sys::Prompt::MissingWordsCount, sys::ErrorCounter::MissingWords},
        {sys::Prompt::SplitWordsCount, sys::ErrorCounter::SplitWords},
        {sys::Prompt::SpacingIncorrectCount, sys::ErrorCounter::SpacingIncorrect},
        {sys::Prompt::ConsecutiveMissingWordsCount, sys::ErrorCounter::MissingRuns},
        {sys::Prompt::ConsecutiveExtraWordsCount, sys::ErrorCounter::ExtraRuns},
    }};

// Works like CountLabel with a 14-character label, so the 18 characters fill columns 60 to 77.
std::string TotalLine(int total, const PromptLookup& prompt) {
  std::string line = prompt(sys::Prompt::TotalMistakesCount).substr(0, 14);
  line.resize(14, ' ');
  std::string number = std::to_string(total);
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  return line + number;
}

// Puts text over a line from the 1-based column on.
void Overlay(std::string& line, int column, std::string_view text) {
  const std::size_t at = std::size_t(column - 1);
  // replace() throws when its start lies past the end of the string, so a short line is padded
  // first. Text already under the new piece is overwritten.
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
  line.resize(kClassificationWidth, ' ');
}

// Translated prompts can run long and some rows are never filled, so both cases are brought to the
// same width here.
void FitLines(std::array<std::string, kClassificationLines>& lines) {
  for (std::string& line : lines) {
    if (line.size() > std::size_t(kClassificationWidth)) line.resize(kClassificationWidth);
    line.resize(kClassificationWidth, ' ');
  }
}

// A refused analysis: what the run was, and that it was not judged; neither
// an accuracy nor counts, which would read as a faultless run.
std::array<std::string, kClassificationLines> NotJudgedLines(
    const ClassificationFigures& f, const PromptLookup& prompt,
    std::array<std::string, kClassificationLines> left) {
  const auto n = [](std::int64_t v) { return std::to_string(v); };
  // A proof run leaves rows 3 and 4 blank, as it has no typing figures to show.
  if (f.kind != sys::KindProof) {
    left[3] =
        prompt(sys::Prompt::YouTyped) + n(f.typedLength) + prompt(sys::Prompt::TypedCharacters);
    left[4] = prompt(sys::Prompt::YourSpeedWas) + n(f.lastWpm) + prompt(sys::Prompt::Wpm);
  }
  left[9] = std::string(kNotJudged);
  // This path returns before the FitLines call in ClassificationLines, so it has to fit the rows
  // itself.
  FitLines(left);
  return left;
}

}  // namespace

std::vector<std::string> ClassificationColumn(const sys::ErrorCounts& counts,
                                              const PromptLookup& prompt) {
  std::vector<std::string> lines;
  for (const auto& [label, counter] : kColumn)
    lines.push_back(CountLabel(prompt(label), counts[counter]));
  // The total must stay last, because ClassificationLines takes it with back() and places it apart
  // from the counts.
  lines.push_back(TotalLine(counts.total, prompt));
  return lines;
}

std::array<std::string, kClassificationLines> ClassificationLines(const ClassificationFigures& f,
                                                                  const PromptLookup& prompt) {
  const auto p = [&](sys::Prompt entry) { return prompt(entry); };
  const auto n = [](std::int64_t v) { return std::to_string(v); };
  std::array<std::string, kClassificationLines> left;
  left[0] = p(sys::Prompt::YouHaveHad) + n(f.attempts) +
            p(f.attempts == 1 ? sys::Prompt::Go : sys::Prompt::Goes) +
            p(sys::Prompt::AtThisExercise) + ".";
  left[1] = p(sys::Prompt::YouTook) + n(f.lastSeconds) + p(sys::Prompt::Seconds);
  left[2] = p(sys::Prompt::TheExerciseHad) + n(f.sourceLength) + p(sys::Prompt::ExerciseCharacters);
  // The three rows above suit any run; from here on the figures depend on a judged analysis.
  if (!f.judged) return NotJudgedLines(f, prompt, left);
  if (f.kind == sys::KindProof) {
    left[3] = p(sys::Prompt::InitialErrors) + n(f.initialErrors);
    left[4] = p(sys::Prompt::YouHave) + n(f.lastMistakes) + p(sys::Prompt::MistakesRemaining);
  } else {
    left[3] = p(sys::Prompt::YouTyped) + n(f.typedLength) + p(sys::Prompt::TypedCharacters);
    left[4] = p(sys::Prompt::YourSpeedWas) + n(f.lastWpm) + p(sys::Prompt::WpmAndAccuracyWas) +
              n(ShownPassageAccuracy(f.sourceLength, f.lastMistakes)) + "%";
    left[5] = p(sys::Prompt::RequiredSpeed) + n(f.requiredWpm) + p(sys::Prompt::WpmAndAccuracyIs) +
              n(f.requiredAccuracy) + "%";
    // A speed of 0 leaves the row blank.
    if (f.fastestWpm > 0)
      left[6] = p(sys::Prompt::YourFastestSpeedWas) + n(f.fastestWpm) + p(sys::Prompt::Wpm);
    if (f.completed) left[9] = p(sys::Prompt::CompletedLineOk);
  }
  FitLines(left);
  Overlay(left[0], 52, p(sys::Prompt::ErrorClassification).substr(0, 20));
  sys::ErrorCounts shown = f.counts;
  // The total comes from the student record, the same figure the mistakes and accuracy on the left
  // use, so both sides of the screen agree. Only the copy is changed.
  shown.total = f.lastMistakes;
  const std::vector<std::string> column = ClassificationColumn(shown, prompt);
  // The nine counts go on rows 1 to 9, below the heading on row 0, and cover any left-hand text
  // from column 46 on.
  for (std::size_t k = 0; k < kColumn.size(); ++k) Overlay(left[k + 1], 46, column[k]);
  // Row 10 must hold nothing else: ShowClassification draws it from its first non-blank character,
  // in a different colour.
  Overlay(left[10], 60, column.back());
  return left;
}

}  // namespace exercise
