/*
 * Turns the text of a word list into a WordList with its counts. ReadWordList checks each line and
 * hands its word to add, which updates the words, their character sets and the letter and pair
 * counts together. The first refused line ends the reading with an error and no list, so a caller
 * gets a whole list or a reason.
 */
#include "insight/word_list.h"

#include <algorithm>

namespace insight {
namespace {

bool WordCharacter(std::uint8_t ch) { return ch > ' ' && ch != 0x7F && ch != 0xFF; }

}  // namespace

bool WordList::holds(std::string_view word) const { return known_.find(word) != known_.end(); }

// A repeat returns before anything is counted, so words_ and characters_ keep the same index. "ab"
// adds one each to the pairs (0,a), (a,b) and (b,0).
void WordList::add(std::string_view word) {
  if (word.empty()) return;
  if (!known_.emplace(word).second) return;
  words_.emplace_back(word);
  sys::CharSet characters;
  std::uint8_t before = 0;
  for (char c : word) {
    const std::uint8_t ch = std::uint8_t(c);
    characters.set(ch);
    ++counts_[ch];
    ++letters_;
    ++pairs_[std::size_t(before) * 256 + ch];
    before = ch;
  }
  ++pairs_[std::size_t(before) * 256];
  characters_.push_back(characters);
  all_ |= characters;
}

WordListRead ReadWordList(std::string_view text) {
  WordListRead read;
  WordList list;
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // After a last line without '\n' this is one past the size, which ends the loop.
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto bad = std::find_if(line.begin(), line.end(),
                                  [](char c) { return !WordCharacter(std::uint8_t(c)); });
    if (bad != line.end()) {
      read.error = "Line " + std::to_string(number) + " holds a blank or a control character";
      return read;
    }
    if (line.size() > kLongestListWord) {
      read.error = "Line " + std::to_string(number) + " holds a word of more than " +
                   std::to_string(kLongestListWord) + " letters";
      return read;
    }
    list.add(line);
  }
  if (list.words().empty()) {
    read.error = "The list holds no words";
    return read;
  }
  read.list = std::move(list);
  return read;
}

std::string WordListFileName(std::string_view language) { return std::string(language) + ".WRD"; }

}  // namespace insight
