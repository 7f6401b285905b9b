// The word analysis of a passage: both texts are cut into words, the two word
// sequences are aligned on words that occur once in each, and every
// difference between those anchors is classified (spelling, spacing, swapped
// words, extra, missing, joined and split words) and counted. Plain functions
// over plain values; the passage runner and `fingerly --compare` use them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"
#include "system/passage_result.h"

namespace exercise {

// The two word counts of one analysis together may not pass this.
inline constexpr int kMaxAnalysedWords = 9360;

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

  // What the alignment asks of a word, without making a whole entry.
  int hash(int index) const {
    const std::uint16_t h = words_[std::size_t(index)].hash;
    if (h == kLarge) [[unlikely]]
      return largeHash(index);
    return h;
  }
  int length(int index) const {
    const std::uint16_t n = words_[std::size_t(index)].length;
    if (n == kLarge) [[unlikely]]
      return largeLength(index);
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
  [[gnu::cold, gnu::noinline]] int largeHash(int index) const;
  [[gnu::cold, gnu::noinline]] int largeLength(int index) const;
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

enum class ErrorClass : std::uint8_t {
  Match = 0,
  Spelling = 1,
  Missing = 2,
  Extra = 3,
  Joined = 4,
  Split = 5,
  Transposition = 6,
  Spacing = 7,
};

// One step of the alignment: a source word, a typed word or both, and how
// many columns the pair takes on the difference display.
struct AlignEntry {
  int source = 0;  // word index; 0: none
  int typed = 0;  // word index; 0: none
  int width = 0;
  ErrorClass errorClass = ErrorClass::Match;
  friend bool operator==(const AlignEntry&, const AlignEntry&) = default;
};

struct PassageAnalysis {
  bool refused = false;  // too many words: nothing was analysed
  sys::ErrorCounts counts;
  std::vector<AlignEntry> entries;  // in text order
};

// What an analysis keeps: the alignment's entries (for the difference
// strips and the words judged wrong), or the counts alone.
enum class AnalysisDetail : std::uint8_t { Entries, CountsOnly };

// Compares a typed (or corrected) text with its source, both cut by
// BuildWordList with the same prime. With CountsOnly the entries stay empty;
// the counts are the same.
PassageAnalysis AnalysePassage(const WordList& source, const WordList& typed,
                               AnalysisDetail detail = AnalysisDetail::Entries);

// The words of an analysis that are not a match, in text order, each with
// its class; the words are given without their final blanks or line end.
std::vector<sys::JudgedWord> WordsJudgedWrong(const PassageAnalysis& analysis,
                                              const WordList& source, const WordList& typed);

// The word comparisons the alignment is made of, for a source word and a
// typed word (each with its final separator).
bool SameWord(std::string_view a, std::string_view b);
bool SpacingOnly(std::string_view a, std::string_view b);
bool SimilarWord(std::string_view source, std::string_view typed);

}  // namespace exercise
