/*
 * Sums keystrokes into a table with one slot per character code, then ranks the characters or
 * colours the keyboard picture from it. KeyTable::add fills the table, and the other functions
 * only read it. WeakestKeys and SlowestKeys share the filter Ranked and differ in their order;
 * HeatOfKeys merges the characters that share a key before HeatStep rates them, and HeatAttr turns
 * a step into a screen colour.
 */
#include "insight/key_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace insight {

void KeyTable::add(const sys::JournalRun& run, std::string_view course) {
  if (!course.empty() && run.course != course) return;
  for (const sys::KeyFigures& f : run.keys) add(f);
}

namespace {

// Keeps the list sorted by character with one entry for each, as the binary search needs. A new
// character is inserted at its place with 0 and then counted like a known one.
void AddTypedInstead(CharacterFigures& c, std::uint8_t typed, std::uint64_t times) {
  auto at = std::lower_bound(c.typedInstead.begin(), c.typedInstead.end(), typed,
                             [](const auto& entry, std::uint8_t ch) { return entry.first < ch; });
  if (at == c.typedInstead.end() || at->first != typed) at = c.typedInstead.insert(at, {typed, 0});
  at->second += times;
}

void AddFigures(CharacterFigures& to, const CharacterFigures& from) {
  to.right += from.right;
  to.wrong += from.wrong;
  to.hundredths += from.hundredths;
  for (const auto& [typed, times] : from.typedInstead) AddTypedInstead(to, typed, times);
}

}  // namespace

void KeyTable::add(const sys::KeyFigures& f) {
  CharacterFigures& c = figures_[f.ch];
  c.right += f.right;
  c.wrong += f.wrong;
  c.hundredths += f.hundredths;
  for (const auto& [typed, times] : f.typedInstead) AddTypedInstead(c, typed, times);
}

std::vector<std::uint8_t> MostTypedInstead(const CharacterFigures& figures, std::size_t count) {
  // Sorted on a copy, because the original must stay in character order. The stable sort keeps
  // that order among equal counts: a 2, b 5, c 2 gives b, a, c.
  auto entries = figures.typedInstead;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::uint8_t> keys;
  for (std::size_t k = 0; k < entries.size() && k < count; ++k) keys.push_back(entries[k].first);
  return keys;
}

bool KeyTable::empty() const {
  // Looks at right and wrong keystrokes alone.
  return std::all_of(figures_.begin(), figures_.end(),
                     [](const CharacterFigures& c) { return c.keystrokes() == 0; });
}

namespace {

// a / b against c / d as a * d against c * b: the sums of 32-bit counts
// take 64 bits, so the products take 128.
using Product = unsigned __int128;
Product Times(std::uint64_t a, std::uint64_t b) { return Product(a) * b; }

// Copies out the characters that pass the test, in code order. Both tests used let through only
// characters with keystrokes, which the cross-multiplied comparisons need: with 0 keystrokes and 0
// in the numerator, a character would equal all others and the order would not be consistent.
std::vector<RankedKey> Ranked(const KeyTable& table, bool (*wanted)(const CharacterFigures&)) {
  std::vector<RankedKey> keys;
  for (int ch = 0; ch < 256; ++ch)
    if (wanted(table.of(std::uint8_t(ch))))
      keys.push_back({std::uint8_t(ch), table.of(std::uint8_t(ch))});
  return keys;
}

}  // namespace

std::vector<RankedKey> WeakestKeys(const KeyTable& table, std::size_t count) {
  std::vector<RankedKey> keys =
      Ranked(table, [](const CharacterFigures& c) { return c.wrong > 0; });
  // Compared as fractions, so that equal rates are equal.
  std::sort(keys.begin(), keys.end(), [](const RankedKey& a, const RankedKey& b) {
    // 1 wrong of 4 against 2 wrong of 8 gives 1 * 8 and 2 * 4, a tie, and the key with 2 mistakes
    // goes first.
    const Product left = Times(a.figures.wrong, b.figures.keystrokes()),
                  right = Times(b.figures.wrong, a.figures.keystrokes());
    if (left != right) return left > right;
    if (a.figures.wrong != b.figures.wrong) return a.figures.wrong > b.figures.wrong;
    // The character settles the last ties, as std::sort promises no order for equal elements.
    return a.ch < b.ch;
  });
  if (keys.size() > count) keys.resize(count);
  return keys;
}

std::vector<RankedKey> SlowestKeys(const KeyTable& table, std::size_t count) {
  std::vector<RankedKey> keys =
      Ranked(table, [](const CharacterFigures& c) { return c.keystrokes() > 0; });
  std::sort(keys.begin(), keys.end(), [](const RankedKey& a, const RankedKey& b) {
    // Time per keystroke is compared without dividing: 300 hundredths over 10 keystrokes against
    // 100 over 4 gives 1200 and 1000, so the first is slower.
    const Product left = Times(a.figures.hundredths, b.figures.keystrokes()),
                  right = Times(b.figures.hundredths, a.figures.keystrokes());
    if (left != right) return left > right;
    return a.ch < b.ch;
  });
  if (keys.size() > count) keys.resize(count);
  return keys;
}

std::string KeyName(std::uint8_t ch) {
  switch (ch) {
    case ' ': return "space";
    case '\r': return "Enter";
    case '\t': return "Tab";
    case 0x1B: return "Esc";
    case '\b':
    case 0x7F: return "Backspace";
    default: break;
  }
  // The code page's glyphs for the other control codes are no keys' names.
  if (ch < 32) return "Ctrl-" + std::string(1, char('@' + ch));
  return std::string(1, char(ch));
}

// 12.5 becomes 13 and 12.4 becomes 12.
int WholePercent(double percent) { return int(std::floor(percent + 0.5)); }

int HeatStep(const CharacterFigures& figures) {
  if (figures.wrong == 0) return 0;
  const double rate = figures.errorPercent();
  int step = 1;
  // Starts at the second threshold, since a single mistake already gives step 1, however low the
  // rate. The thresholds must ascend, as the last one met decides: 12 % passes 5 and 10 and gives
  // step 3.
  for (std::size_t k = 1; k < kHeatThresholds.size(); ++k)
    if (rate >= kHeatThresholds[k]) step = int(k) + 1;
  return step;
}

platform::Attr HeatAttr(int step, platform::Attr own, bool colourScreen, bool spaceBar) {
  if (step <= 0) return own;
  // Steps beyond the scale take its worst colour, which also keeps the table index in range.
  step = std::min(step, kHeatSteps - 1);
  if (!colourScreen) return step >= 3 ? platform::Attr(0x70) : platform::Attr(0x0F);
  // Yellow on brown, light red on brown, yellow on red, white on red; the
  // space bar's blocks in yellow, brown, light red and red.
  static constexpr std::array<platform::Attr, kHeatSteps - 1> kKeys = {0x6E, 0x6C, 0x4E, 0x4F};
  static constexpr std::array<platform::Attr, kHeatSteps - 1> kBlocks = {0x0E, 0x06, 0x0C, 0x04};
  const std::size_t at = std::size_t(step - 1);
  // The space bar keeps its own background in the high four bits: 0x1F at step 4 becomes 0x10 |
  // 0x04 = 0x14.
  return spaceBar ? platform::Attr((own & 0xF0) | kBlocks[at]) : kKeys[at];
}

std::vector<KeyHeat> HeatOfKeys(const KeyTable& table, const sys::KeyboardState& keyboard) {
  // The characters on each place of the picture, the first code drawing it.
  std::map<std::pair<int, int>, KeyHeat> places;
  // Code 0 is left out, because a heat whose code is still 0 counts as not yet having its first
  // character.
  for (int code = 1; code < 256; ++code) {
    const sys::KeyRecord& r = keyboard.keyMap[std::size_t(code)];
    if (!r.hasKey()) continue;
    KeyHeat& heat = places[{r.row, r.column}];
    if (heat.code == 0) heat.code = std::uint8_t(code);
    AddFigures(heat.figures, table.of(std::uint8_t(code)));
  }
  std::vector<KeyHeat> keys;
  // The steps wait until all codes are summed, since a rate needs the key's full figures. The map
  // hands the keys out by row, then by column.
  for (auto& [place, heat] : places) {
    heat.step = HeatStep(heat.figures);
    keys.push_back(heat);
  }
  return keys;
}

}  // namespace insight
