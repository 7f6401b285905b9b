#include "exercise/line_judge.h"

#include <algorithm>

namespace exercise {

namespace {
constexpr std::uint8_t kEsc = 27, kReturn = 13, kBlank = 32;
bool Printable(std::uint8_t ch) { return ch >= 32 && ch <= 126; }
}  // namespace

LineJudge::LineJudge(std::string_view lineText, int repetitions, bool continueOnWrongKey,
                     sys::ExerciseClock& clock)
    : text_(std::string(lineText) + ' '),
      repetitions_(std::max(repetitions, 1)),
      continueOnWrongKey_(continueOnWrongKey),
      clock_(clock) {
  // A one-repetition run of an empty line has nothing to type.
  if (repetitions_ == 1 && separator() == 1) finished_ = true;
}

Judgement LineJudge::judge(platform::KeyWord key,
                           const std::function<void(const Judgement&)>& show) {
  if (!typing()) return {};
  std::uint8_t ch = platform::keyChar(key);
  if (position_ == separator() && ch == kReturn) ch = kBlank;
  // Timing counts from the last key read while the very first character is due,
  // so hesitating or fumbling before the start costs nothing.
  if (repetition_ == 1 && position_ == 1) clock_.StartExerciseClock();

  Judgement j;
  if (platform::isExtended(key)) {
    j.verdict = Verdict::Extended;
    j.beep = true;
  } else if (ch == kEsc) {
    stopped_ = true;
    j.verdict = Verdict::Escape;
    return j;
  } else {
    j = judgeCharacter(ch);
  }
  if (show) show(j);
  countKeystroke();
  if (finished_) seconds_ = clock_.ElapsedHundredths() / 100;
  return j;
}

Judgement LineJudge::judgeCharacter(std::uint8_t ch) {
  bool separatorDue = position_ == separator();
  if ((separatorDue && ch != kBlank) || (!separatorDue && ch == kReturn))
    return mistake(ch, !continueOnWrongKey_);
  // A letter of a national keyboard that the line holds is typed as any
  // other; other codes stay mistakes.
  if (!Printable(ch) && !(IsNationalLetter(ch) && ch == expected()))
    return mistake(ch, !continueOnWrongKey_);
  if (ch == expected()) {
    Judgement j{Verdict::Right, false, ch, position_, repetition_, true, false};
    record(ch);
    moveOn();
    return j;
  }
  Judgement j = mistake(ch, false);
  j.markPressed = true;
  return j;
}

Judgement LineJudge::mistake(std::uint8_t pressed, bool showAsQuestionMark) {
  ++mistakes_;
  std::uint8_t shown = showAsQuestionMark ? '?' : pressed;
  Judgement j{Verdict::Wrong, true, shown, position_, repetition_, continueOnWrongKey_, false};
  record(shown);
  if (continueOnWrongKey_) moveOn();
  return j;
}

void LineJudge::record(std::uint8_t ch) {
  if (repetition_ > sys::kTypedLineCount) return;
  std::string& line = typed_[std::size_t(repetition_ - 1)];
  if (int(line.size()) < kTypedLineCapacity) line.push_back(char(ch));
}

// For "abc" the separator is position 4. An earlier repetition passes to the next one after that
// blank, at position 5, but the last one finishes as soon as "c" brings the position to 4.
void LineJudge::moveOn() {
  ++position_;
  if (repetition_ == repetitions_) {
    // The last repetition ends with its last real character.
    if (position_ >= separator()) finished_ = true;
  } else if (position_ > separator()) {
    ++repetition_;
    position_ = 1;
  }
}

// A group closes on keys 5, 10, 15 and so on, wrong and extended keys included. Readings of 120
// and then 210 hundredths give groups of 120 and 90, so 90 is kept.
void LineJudge::countKeystroke() {
  ++keystrokes_;
  if (keystrokes_ % 5 != 0) return;
  std::int32_t reading = clock_.ElapsedHundredths();
  std::int32_t group = reading - groupReading_;
  groupReading_ = reading;
  fastestGroup_ = std::min(fastestGroup_, group);
}

}  // namespace exercise
