// Fuzz target: the word lists and the word analysis of any pair of texts.
// The input is the source passage, a 0xFF byte, and the typed text (without
// the byte the whole input is typed against itself cut in half). The
// analysis must end, use every typed word once and in order, never name a
// word outside either list, never charge a word typed right, and count what
// it classifies.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exercise/word_analysis.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\xff');
  const std::string_view source = input.substr(0, cut == std::string_view::npos ? size / 2 : cut);
  const std::string_view typed = input.substr(cut == std::string_view::npos ? size / 2 : cut + 1);
  if (source.size() > 65520 || typed.size() > source.size() + 101) return 0;

  const int prime = exercise::WordTablePrime(source.size());
  const exercise::WordList s = exercise::BuildWordList(source, prime);
  const exercise::WordList t = exercise::BuildWordList(typed, prime);
  Check(s.count() <= prime && t.count() <= prime);
  const exercise::PassageAnalysis a = exercise::AnalysePassage(s, t);
  if (a.refused) {
    Check(s.count() + t.count() > exercise::kMaxAnalysedWords && a.entries.empty());
    return 0;
  }
  Check(a.entries.size() <= std::size_t(s.count() + t.count()));
  int lastS = 0, lastT = 0;
  using exercise::ErrorClass;
  for (std::size_t k = 0; k < a.entries.size(); ++k) {
    const exercise::AlignEntry& e = a.entries[k];
    if (e.source != 0 && e.typed != 0) {
      const bool same = exercise::SameWord(s.word(e.source), t.word(e.typed));
      // A word typed right is never charged; a pair passed as a match is the
      // same word, or the second half of a swapped pair.
      if (e.errorClass != ErrorClass::Match) Check(!same);
      if (e.errorClass == ErrorClass::Match)
        Check(same || (k > 0 && a.entries[k - 1].errorClass == ErrorClass::Transposition));
    }
    Check(e.source != 0 || e.typed != 0);
    Check(e.source == 0 || e.source == lastS + 1);
    Check(e.typed == 0 || e.typed == lastT + 1);
    if (e.source != 0) lastS = e.source;
    if (e.typed != 0) lastT = e.typed;
    Check(e.width >= 1);
  }
  Check(lastS <= s.count() && lastT == t.count());
  int sum = 0;
  for (int c : a.counts.counts) {
    Check(c >= 0);
    sum += c;
  }
  Check(sum == a.counts.total);
  return 0;
}
