// What the journal says about each key: every drill's keystrokes summed per
// character, the error rate and the time per keystroke, the weakest and the
// slowest characters, and the heat of each key of the on-screen keyboard.
// Plain values; the screens and the report draw and print them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"
#include "system/keyboard_model.h"
#include "terminal/screen.h"

namespace insight {

struct CharacterFigures {
  std::uint64_t right = 0, wrong = 0, hundredths = 0;
  // The keys typed in its place, with how often, in character order.
  std::vector<std::pair<std::uint8_t, std::uint64_t>> typedInstead;
  std::uint64_t keystrokes() const { return right + wrong; }
  // Wrong keystrokes over all, in percent.
  double errorPercent() const {
    return keystrokes() ? 100.0 * double(wrong) / double(keystrokes()) : 0.0;
  }
  // Hundredths from the previous key, on average.
  double hundredthsPerKeystroke() const {
    return keystrokes() ? double(hundredths) / double(keystrokes()) : 0.0;
  }
};

// The keystrokes of the journal's runs, by the character expected.
class KeyTable {
 public:
  // Adds a run's keys when it belongs to the course (an empty course: any).
  void add(const sys::JournalRun& run, std::string_view course = {});
  void add(const sys::KeyFigures& figures);
  const CharacterFigures& of(std::uint8_t ch) const { return figures_[ch]; }
  bool empty() const;

 private:
  std::array<CharacterFigures, 256> figures_{};
};

struct RankedKey {
  std::uint8_t ch = 0;
  CharacterFigures figures;
};

// The characters with mistakes, the highest error rate first (then the most
// mistakes, then the character), at most `count`.
std::vector<RankedKey> WeakestKeys(const KeyTable& table, std::size_t count);
// The keys most often typed in a character's place, most often first.
std::vector<std::uint8_t> MostTypedInstead(const CharacterFigures& figures, std::size_t count);
// The characters typed, the longest time per keystroke first, at most `count`.
std::vector<RankedKey> SlowestKeys(const KeyTable& table, std::size_t count);

// A character as the lists write it: the keys that have no glyph of their own
// by name ("space", "Enter", "Tab", "Esc", "Backspace", "Ctrl-A"), others as
// they are.
std::string KeyName(std::uint8_t ch);
// An error rate in whole percent, rounded half up.
int WholePercent(double percent);

// --- The heat map on the keyboard picture.

// Steps of the scale: none (the key's own colour), then from yellow to red.
inline constexpr int kHeatSteps = 5;
// The lowest error rate in percent of each step above none.
inline constexpr std::array<int, kHeatSteps - 1> kHeatThresholds = {0, 5, 10, 20};

// The step of an error rate: 0 for none or no keystrokes, 1 above 0 %, 2 from
// 5 %, 3 from 10 %, 4 from 20 %.
int HeatStep(const CharacterFigures& figures);

// The colour of a key at a step, its own colour at step 0. On a monochrome
// screen steps 1 and 2 are intense and the worst two in reverse video. The
// space bar is drawn in blocks, so it takes the step's colour as foreground.
platform::Attr HeatAttr(int step, platform::Attr own, bool colourScreen, bool spaceBar = false);

// Every key of the picture that has a place, with its step: the figures of
// all the characters typed on it (a letter and its capital) taken together.
struct KeyHeat {
  std::uint8_t code = 0;  // the key map entry drawn
  int step = 0;
  CharacterFigures figures;
};
std::vector<KeyHeat> HeatOfKeys(const KeyTable& table, const sys::KeyboardState& keyboard);

}  // namespace insight
