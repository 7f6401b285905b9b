// The words "Adaptive Practice" makes its lines from: one list a language,
// a shipped file NAME.WRD in the program directory. One word a line in code
// page 437, the commonest first; lines that begin with '#' are notes, and
// blank lines are passed over. The list also knows its letter pairs, from
// which pseudo-words are made where too few real words fit the keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "system/keyboard_model.h"

namespace insight {

inline constexpr std::size_t kLongestListWord = 24;

class WordList {
 public:
  // The words in order, each once (a repeated word is kept the first time).
  const std::vector<std::string>& words() const { return words_; }
  // The characters of word k.
  const sys::CharSet& charactersOf(std::size_t k) const { return characters_[k]; }
  // Every character of any word.
  const sys::CharSet& characters() const { return all_; }
  // How often `second` follows `first` in the words; 0 stands for the edge
  // of a word (pair(0, c): words begin with c; pair(c, 0): words end in it).
  std::uint32_t pair(std::uint8_t first, std::uint8_t second) const {
    return pairs_[std::size_t(first) * 256 + second];
  }
  // How often a character occurs over all the words, and all characters.
  std::uint64_t count(std::uint8_t ch) const { return counts_[ch]; }
  std::uint64_t letterCount() const { return letters_; }
  // Is this one of the list's words?
  bool holds(std::string_view word) const;

  void add(std::string_view word);

 private:
  std::vector<std::string> words_;
  std::set<std::string, std::less<>> known_;  // each word once, for holds()
  std::vector<sys::CharSet> characters_;
  sys::CharSet all_;
  std::vector<std::uint32_t> pairs_ = std::vector<std::uint32_t>(256 * 256, 0);
  std::array<std::uint64_t, 256> counts_{};
  std::uint64_t letters_ = 0;
};

struct WordListRead {
  std::optional<WordList> list;
  std::string error;  // why the text is refused, with the line number
};

// Reads a list's text. Refused: a word with a blank, a control character or
// more than kLongestListWord characters, or a text without words.
WordListRead ReadWordList(std::string_view text);

// The list's file name for a language: "ENGLISH" -> "ENGLISH.WRD".
std::string WordListFileName(std::string_view language);

}  // namespace insight
