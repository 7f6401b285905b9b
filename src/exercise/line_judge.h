// Judging the keystrokes of one line drill: the line is copied a number of
// times, character by character, and every key is judged at once against the
// character expected next. No screen work here; the runner draws what each
// judgement says, so the rules can be tested on their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "system/exercise_state.h"
#include "system/stopwatch.h"
#include "terminal/keys.h"

namespace exercise {

inline constexpr int kTypedLineCapacity = 80;  // characters kept per repetition
inline constexpr std::int32_t kNoGroup = 2147483647;  // fastestGroup() before any group

// The letters and signs of the national keyboards (code page 437 above 127:
// ä, é, ñ, £), typed as any other character of a text.
inline constexpr bool IsNationalLetter(std::uint8_t ch) { return ch >= 128 && ch != 255; }

enum class Verdict {
  Extended,  // a key without a character: beeps, counts for timing only
  Escape,  // the run stops; nothing is recorded
  Right,
  Wrong,  // a mistake
};

struct Judgement {
  Verdict verdict = Verdict::Extended;
  bool beep = false;
  // Right and Wrong: the character drawn, in the column of the character it
  // answers and in the row of the repetition being typed.
  std::uint8_t shown = 0;
  int column = 0;
  int repetition = 0;
  bool moved = false;  // the caret left `column`
  bool markPressed = false;  // a wrong printable key: its key is marked on the keyboard
};

class LineJudge {
 public:
  // lineText is the line without the separator blank; repetitions at least 1.
  LineJudge(std::string_view lineText, int repetitions, bool continueOnWrongKey,
            sys::ExerciseClock& clock);

  // True while the run still expects keys (not finished, not stopped by ESC).
  bool typing() const { return !finished_ && !stopped_; }
  bool finished() const { return finished_; }
  bool stopped() const { return stopped_; }

  int repetition() const { return repetition_; }
  int position() const { return position_; }  // 1-based; L is the separator
  // The character expected next: the separator is a blank.
  std::uint8_t expected() const { return std::uint8_t(text_[std::size_t(position_ - 1)]); }

  // Judges one key. `show` draws the judgement and sounds its beep before the
  // keystroke is timed, so that a beep's time belongs to the group of the key
  // that caused it (ESC is not shown).
  Judgement judge(platform::KeyWord key, const std::function<void(const Judgement&)>& show = {});

  int keystrokes() const { return keystrokes_; }
  int mistakes() const { return mistakes_; }
  std::int32_t fastestGroup() const { return fastestGroup_; }
  // Whole seconds of the run, taken when its last key was judged.
  std::int32_t seconds() const { return seconds_; }
  int lineLength() const { return int(text_.size()) - 1; }  // without the separator
  int repetitions() const { return repetitions_; }
  const std::array<std::string, sys::kTypedLineCount>& typedLines() const { return typed_; }

 private:
  Judgement judgeCharacter(std::uint8_t ch);
  Judgement mistake(std::uint8_t pressed, bool showAsQuestionMark);
  void record(std::uint8_t ch);
  void moveOn();
  void countKeystroke();
  int separator() const { return int(text_.size()); }  // L, the separator's position

  std::string text_;  // the line with the separator blank appended
  int repetitions_;
  bool continueOnWrongKey_;
  sys::ExerciseClock& clock_;

  int repetition_ = 1;
  int position_ = 1;
  int keystrokes_ = 0;
  int mistakes_ = 0;
  std::int32_t groupReading_ = 0;
  std::int32_t fastestGroup_ = kNoGroup;
  std::int32_t seconds_ = 0;
  bool finished_ = false;
  bool stopped_ = false;
  std::array<std::string, sys::kTypedLineCount> typed_;
};

}  // namespace exercise
