// The alignment of the word analysis: the typed words are matched against the
// source words on words that occur once in each, and every difference between
// those anchors is classified (spelling, spacing, swapped words, extra,
// missing, joined and split words) and counted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/word_lists.h"
#include "journal/journal.h"
#include "system/passage_result.h"

namespace exercise {

// The two word counts of one analysis together may not pass this.
inline constexpr int kMaxAnalysedWords = 9360;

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
