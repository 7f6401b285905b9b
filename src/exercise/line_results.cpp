/*
 * Works out what a finished line run means, without touching the screen or the session.
 * ComputeLineResults starts from the line's earlier record, brings it up to date with the run, and
 * builds the results text row by row as the figures become known. Counts and totals are added with
 * saturation, so a long history stops at the limit instead of wrapping to negative.
 */
#include "exercise/line_results.h"

#include <algorithm>
#include <limits>

namespace exercise {

// The sum is formed in 64 bits and only then narrowed: 32700 + 100 gives 32767.
std::int16_t SaturatedAdd16(std::int16_t total, std::int64_t add) {
  constexpr std::int64_t kTop = std::numeric_limits<std::int16_t>::max();
  return std::int16_t(std::clamp<std::int64_t>(std::int64_t(total) + add, -kTop - 1, kTop));
}

std::int32_t SaturatedAdd32(std::int32_t total, std::int64_t add) {
  constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();
  return std::int32_t(std::clamp<std::int64_t>(std::int64_t(total) + add, -kTop - 1, kTop));
}

int LineAfterRun(int currentLine, int lineCount, bool completed) {
  return completed && currentLine < lineCount ? currentLine + 1 : currentLine;
}

namespace {

// Collects one row through chained calls until end() closes it. An end() with nothing collected
// adds an empty row, which serves as a spacer; text not closed by end() is missing from take().
class ResultsText {
 public:
  explicit ResultsText(const PromptLookup& prompt) : prompt_(prompt) {}
  ResultsText& p(sys::Prompt entry) {
    row_ += prompt_(entry);
    return *this;
  }
  ResultsText& n(std::int64_t value) {
    row_ += std::to_string(value);
    return *this;
  }
  ResultsText& lit(std::string_view text) {
    row_ += text;
    return *this;
  }
  void end() {
    rows_.push_back(std::move(row_));
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    row_.clear();
  }
  std::vector<std::string> take() { return std::move(rows_); }

 private:
  // Only a reference: the lookup must outlive this object.
  const PromptLookup& prompt_;
  std::string row_;
  std::vector<std::string> rows_;
};

}  // namespace

LineResults ComputeLineResults(const RunRecord& before, const LineRun& run,
                               const LineRequirements& req, std::string_view today,
                               const PromptLookup& prompt) {
  LineResults out;
  RunRecord& r = out.record;
  r = before;
  // A line of 40 characters copied 3 times counts 120; the blanks between repetitions are left
  // out.
  const std::int64_t c = std::int64_t(run.lineLength) * std::max(run.repetitions, 1);
  out.characters = c;

  r.attempts = SaturatedAdd16(r.attempts, 1);
  r.lastSeconds = run.seconds;
  // Replaced by each run, so this is the fastest group of the latest run, not the best ever.
  r.fastestWpm = sys::StoredSpeed(sys::FastestWordsPerMinute(run.fastestGroup));

  ResultsText text(prompt);
  text.p(sys::Prompt::YouHaveHad)
      .n(r.attempts)
      .p(r.attempts == 1 ? sys::Prompt::Go : sys::Prompt::Goes)
      .p(sys::Prompt::AtThisLine)
      .end();
  text.p(sys::Prompt::ThereWere).n(c).p(sys::Prompt::CharactersTyped).end();
  text.p(sys::Prompt::YouTook).n(run.seconds).p(sys::Prompt::Seconds).end();
  if (req.requiredAccuracy > 0)
    text.p(sys::Prompt::YouHad).n(run.mistakes).p(sys::Prompt::Mistakes).end();
  text.end();

  r.lastDate = std::string(today);
  r.lastMistakes = SaturatedAdd16(0, run.mistakes);
  r.totalCharacters = SaturatedAdd16(r.totalCharacters, c);
  r.totalSeconds = SaturatedAdd32(r.totalSeconds, r.lastSeconds);
  // Adds the mistakes as already capped, whereas the accuracy below uses the run's full count.
  r.totalMistakes = SaturatedAdd16(r.totalMistakes, r.lastMistakes);
  r.lastWpm = sys::StoredSpeed(sys::WordsPerMinute(c, run.seconds));
  out.accuracy = sys::LineAccuracy(c, run.mistakes);

  if (req.requiredWpm > 0) {
    text.p(sys::Prompt::YourSpeedWas)
        .n(r.lastWpm)
        .p(sys::Prompt::WpmAndAccuracyWas)
        .n(out.accuracy)
        .lit("%")
        .end();
    if (req.kind == sys::KindLines) {
      text.p(sys::Prompt::RequiredSpeed)
          .n(req.requiredWpm)
          .p(sys::Prompt::WpmAndAccuracyIs)
          .n(req.requiredAccuracy)
          .lit("%")
          .end();
      if (r.fastestWpm > 0)
        text.p(sys::Prompt::YourFastestSpeedWas).n(r.fastestWpm).p(sys::Prompt::Wpm).end();
    }
    text.end();
  }

  if (req.kind == sys::KindPlainLines) {
    out.completed = true;
    text.p(sys::Prompt::HaveCompletedLine).end();
  } else {
    // Requirements count only when both are set. With 95% and 30 wpm required, 95% at 30 wpm
    // passes and 96% at 29 wpm does not; with either at zero, the run completes the line whatever
    // its figures.
    bool bothRequired = req.requiredAccuracy > 0 && req.requiredWpm > 0;
    out.completed =
        !(bothRequired && (out.accuracy < req.requiredAccuracy || r.lastWpm < req.requiredWpm));
    if (out.completed && bothRequired) text.p(sys::Prompt::CompletedLineOk).end();
  }
  // Follows the latest run: a later run that falls short clears an earlier completion.
  r.completed = out.completed;
  out.text = text.take();
  return out;
}

}  // namespace exercise
