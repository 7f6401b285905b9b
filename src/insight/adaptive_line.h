// The lines of "Adaptive Practice": real words of the list that use only the
// keys in play, the focus key in more of them than the list would give it,
// and pseudo-words made from the list's letter pairs where too few real
// words fit. Keys in play that no word holds (the punctuation of the home
// row and below it) follow words. The same seed gives the same line.
//
//   const AdaptiveLine line = MakeAdaptiveLine(list, plan.keys(), plan.focus, seed);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "insight/word_list.h"

namespace insight {

inline constexpr std::size_t kAdaptiveLineLength = 60;
// Fewer real words than this fit the keys (or a quarter as many hold the
// focus): pseudo-words make up the rest.
inline constexpr std::size_t kEnoughRealWords = 16;

struct AdaptiveLine {
  std::string text;
  int realWords = 0, pseudoWords = 0;
};

// The share of the focus among the line's characters other than blanks is
// kept at twice its share among the list's letters (at least one in eight,
// at most one in two) wherever words with it make that possible.
double FocusShareWanted(const WordList& list, std::uint8_t focus);

AdaptiveLine MakeAdaptiveLine(const WordList& list, std::string_view keysInPlay, std::uint8_t focus,
                              std::uint64_t seed, std::size_t length = kAdaptiveLineLength);

}  // namespace insight
