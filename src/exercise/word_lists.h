// The word lists of the word analysis: a text cut into words (each with its
// final blanks or line end), every word's length and hash, and the first word
// of each hash, kept small enough that a long passage touches few pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace exercise {

// The characters that end a word's letters: NUL, CR and blank. One
// comparison for the usual character, a letter above the blank.
inline bool IsWordSeparator(char c) {
  constexpr std::uint64_t kSeparatorBits = 1ull << 0 | 1ull << 13 | 1ull << 32;
  const auto u = std::uint8_t(c);
  return u <= 32 && (kSeparatorBits >> u & 1u) != 0;
}

// One word: a run of characters from a non-separator (NUL, CR and blank are
// separators) with the blanks after it; at a line end or the end of the text
// the word ends with one CR or NUL instead of its blanks.
struct WordEntry {
  int index = 0;  // in its text, from 1
  int offset = 0;  // of its first character in the text
  int length = 0;  // characters, its final blanks or CR included
  int hash = 0;  // 1 to P
  int next = 0;  // the next word of the same text with the same hash; 0: none
  bool unique = true;  // no other word of its text has the same hash
};

class WordList {
 public:
  int count() const { return count_; }
  int prime() const { return prime_; }
  // More words than P: the words after the P-th were left out.
  bool overflowed() const { return overflowed_; }
  // Entries 1 to count().
  WordEntry entry(int index) const;
  // The first word with this hash (1 to P); 0: none.
  int head(int hash) const {
    const std::size_t h = std::size_t(hash);
    return shortHeads_.empty() ? int(heads_[h]) : int(shortHeads_[h]);
  }
  // The word's characters, its final separator included (a line-end blank
  // run reads as CR, the end of the text as NUL).
  std::string_view word(int index) const {
    return std::string_view(text_.data() + (words_[std::size_t(index)].offset & ~kShared),
                            std::size_t(length(index)));
  }
  // The text as the words were cut from it, a NUL after its last character.
  const std::string& text() const { return text_; }

  // What the alignment asks of a word, without making a whole entry. A large
  // value is read in place, not by a call: a caller in another unit cannot
  // know which registers a call would use, and would keep its own in the few
  // a call saves, in the alignment's loop over the words too.
  int hash(int index) const {
    const std::uint16_t h = words_[std::size_t(index)].hash;
    if (h == kLarge) [[unlikely]]
      return int(large_[std::size_t(index)].hash);
    return h;
  }
  int length(int index) const {
    const std::uint16_t n = words_[std::size_t(index)].length;
    if (n == kLarge) [[unlikely]]
      return int(large_[std::size_t(index)].length);
    return n;
  }
  bool unique(int index) const { return (words_[std::size_t(index)].offset & kShared) == 0; }
  // A kept word's mark that another word of its text has its hash.
  static constexpr std::uint32_t kShared = 0x80000000u;
  // SameWord of word `index` of this list and word `other` of `list`.
  bool sameWord(int index, const WordList& list, int other) const;

 private:
  friend WordList BuildWordListInPlace(std::string&& text, int prime);
  // A word as it is kept: 8 bytes, so that the lists of a long passage stay
  // small (a short run of `fingerly --compare` pays for every page it uses).
  // A length or hash past 16 bits (only in a text longer than 65534
  // characters, or with P of 65535 or more) reads kLarge and is kept whole in
  // large_. The next word with the same hash is not kept: entry() looks for
  // it.
  struct Word {
    std::uint32_t offset;  // with kShared unless unique
    std::uint16_t length;
    std::uint16_t hash;
  };
  static constexpr std::uint16_t kLarge = 0xFFFF;
  struct LargeWord {
    std::uint32_t length;
    std::uint32_t hash;
  };
  std::string text_;
  int prime_ = 2;
  int count_ = 0;
  bool overflowed_ = false;
  // Room for every word the text can hold, left uninitialised: only the
  // pages the words are written to are used. Entry 0 is unused.
  std::unique_ptr<Word[]> words_;
  std::unique_ptr<LargeWord[]> large_;  // only where a text or P needs it
  // The first word of each hash (entry 0 unused): in 16 bits while P allows,
  // which halves the table of a passage at the length limit.
  std::vector<std::uint16_t> shortHeads_;
  std::vector<std::uint32_t> heads_;
};

// P for a source passage of this length: the smallest prime above half of it.
int WordTablePrime(std::size_t sourceLength);

// Cuts a text (CR LF line ends, code page 437) into words, hashed into a
// table of size `prime`; both texts of one analysis use the same prime.
WordList BuildWordList(std::string_view text, int prime);
// The same, cutting the text where it lies: it is taken over, not copied.
WordList BuildWordListInPlace(std::string&& text, int prime);

}  // namespace exercise
