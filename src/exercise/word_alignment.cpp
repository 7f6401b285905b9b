#include "exercise/word_alignment.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace exercise {

namespace {

// The letters of a word: its characters before the first separator.
std::string_view Letters(std::string_view word) {
  std::size_t n = 0;
  while (n < word.size() && !IsWordSeparator(word[n])) ++n;
  return word.substr(0, n);
}

// A character of a word, or NUL past its end.
char At(std::string_view word, int k) {
  return k >= 0 && k < int(word.size()) ? word[std::size_t(k)] : '\0';
}

// `whole` is `first` and `next` typed without the blank between them (a
// joined pair seen from the source, a split word seen from the typed side).
bool RunTogether(std::string_view whole, std::string_view first, std::string_view next) {
  const std::string_view head = Letters(first), tail = Letters(next);
  return first.size() < whole.size() && whole.substr(0, head.size()) == head &&
         whole.substr(head.size()).substr(0, tail.size()) == tail;
}

}  // namespace

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k] && !(IsWordSeparator(a[k]) && IsWordSeparator(b[k]))) return false;
  return true;
}

bool SpacingOnly(std::string_view a, std::string_view b) { return Letters(a) == Letters(b); }

// One letter wrong, two neighbours swapped, one letter missing anywhere or one
// extra letter at the end: the typed word is still the source word, misspelt.
bool SimilarWord(std::string_view source, std::string_view typed) {
  const int a = int(source.size()) - 1, b = int(typed.size()) - 1;
  if (std::abs(a - b) > 1) return false;
  int differences = 0;
  if (a == b) {
    for (int k = 0; k < a; ++k) {
      if (source[std::size_t(k)] == typed[std::size_t(k)]) continue;
      ++differences;
      if (At(typed, k + 1) == source[std::size_t(k)] && typed[std::size_t(k)] == At(source, k + 1))
        ++k;  // an adjacent swap counts once
    }
    return differences <= 1;
  }
  int s = 0, t = 0;
  for (int step = 0; step < std::min(a, b); ++step, ++s, ++t) {
    if (At(source, s) == At(typed, t)) continue;
    ++differences;
    if (b < a && At(source, s + 1) == At(typed, t)) ++s;
    if (b > a && At(typed, t + 1) == At(source, s)) ++t;
  }
  // A shorter typed word may differ once more than a longer one, but a word
  // two letters away from the source word is another word.
  return differences <= 1 && (b - a) + differences <= 1;
}

namespace {

using sys::ErrorCounter;

// Eight characters as one number.
std::uint64_t EightAt(const char* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The first n characters at p and at q are the same, where eight characters
// may be read from either: a word of up to eight letters (those before its
// last character) takes one comparison.
bool SameCharacters(const char* p, const char* q, std::size_t n) {
  if (n < 8) {
    // Only the first n characters of the eight count.
    const unsigned bits = unsigned(n) * 8u;
    const std::uint64_t mask =
        std::endian::native == std::endian::little ? ~(~0ull << bits) : ~(~0ull >> bits);
    return ((EightAt(p) ^ EightAt(q)) & mask) == 0;
  }
  // Eight at a time, the last eight overlapping those before.
  for (std::size_t k = 0; k + 8 < n; k += 8)
    if (EightAt(p + k) != EightAt(q + k)) return false;
  return EightAt(p + n - 8) == EightAt(q + n - 8);
}

// The last word of a list with eight characters of its text from its start.
int LastWordWithEightCharacters(const WordList& list) {
  int last = list.count();
  while (last > 0 &&
         std::size_t(list.word(last).data() - list.text().data()) + 8 > list.text().size())
    --last;
  return last;
}

enum class Swap { None, Forward, Ending };

// The alignment of one analysis: positions, anchors and the entries made.
class Aligner {
 public:
  Aligner(const WordList& source, const WordList& typed, PassageAnalysis& out, bool keepEntries)
      : src_(source),
        typ_(typed),
        out_(out),
        ns_(source.count()),
        nt_(typed.count()),
        keepEntries_(keepEntries),
        sourceInside_(LastWordWithEightCharacters(source)),
        typedInside_(LastWordWithEightCharacters(typed)) {}

  void run();

 private:
  bool inStepPair();
  int matchInStep(int s, int t);
  int nextUniqueSourceWord(int s) const;
  void stepPairs();
  std::string_view S(int i) const { return src_.word(i); }
  std::string_view T(int i) const { return typ_.word(i); }
  int SLen(int i) const { return src_.length(i); }
  int TLen(int i) const { return typ_.length(i); }
  bool sourceLeft() const { return sp_ <= std::min(sa_, ns_); }
  bool typedLeft() const { return tp_ <= std::min(ta_, nt_); }

  Swap isTransposed(int s, int t) const;
  int nearSourceWord(int t) const;
  int nearestCopy(int ta) const;
  void sourceScan();
  void typedScan();
  void stepLoop();
  void pairStep();
  void missingGap();
  void extraGap();
  bool tryTransposition(int width);
  void similarPair();
  void missingWord();
  void extraWord();
  void count(ErrorCounter c, int n = 1) {
    out_.counts[c] += n;
    out_.counts.total += n;
  }
  void add(int s, int t, int width, ErrorClass c) {
    if (keepEntries_) out_.entries.push_back({s, t, width, c});
    beforeLast_ = last_;
    last_ = c;
    ++added_;
  }
  bool twoBeforeAre(ErrorClass c) const { return added_ >= 2 && last_ == c && beforeLast_ == c; }
  // SameWord of source word s and typed word t, of two source words. Words
  // that are the same have the same hash, so most pairs are told apart by it.
  // The pair last found the same is asked for again and again as the
  // alignment looks at it from each side.
  bool same(int s, int t) const {
    if (s == sameSource_ && t == sameTyped_) return true;
    if (!src_.sameWord(s, typ_, t)) return false;
    sameSource_ = s;
    sameTyped_ = t;
    return true;
  }
  bool sameInSource(int a, int b) const { return src_.sameWord(a, src_, b); }
  // True when the region ends on a true pair of words, which the similar-word
  // rule must not take apart.
  bool anchoredRegion() const {
    return sa_ >= 1 && sa_ <= ns_ && ta_ >= 1 && ta_ <= nt_ && same(sa_, ta_);
  }
  bool endOfTexts() const { return tp_ > nt_ && sp_ > nt_; }

  const WordList& src_;
  const WordList& typ_;
  PassageAnalysis& out_;
  const int ns_, nt_;
  int sp_ = 1, tp_ = 1;
  int as_ = 0, at_ = 0;  // the anchor of the source-side scan
  int sa_ = 0, ta_ = 0;  // the anchor that ends the region
  int pa_ = 0;  // the source index of the previous anchor
  int d_ = 0, pd_ = 0;  // source index minus typed index, of this and the previous anchor
  int g_ = 0, g0_ = 0;  // the gap, now and at the start of the region
  bool inRun_ = false;  // the last missing or extra words were a run of three or more
  const bool keepEntries_;
  // The last words with eight characters of their text from their start.
  const int sourceInside_, typedInside_;
  // The classes of the last two entries made, which the run counting asks
  // for, and how many entries were made.
  ErrorClass last_ = ErrorClass::Match, beforeLast_ = ErrorClass::Match;
  std::size_t added_ = 0;
  mutable int sameSource_ = 0, sameTyped_ = 0;
};

Swap Aligner::isTransposed(int s, int t) const {
  if (s < 1 || s > ns_ || t < 1 || t > nt_) return Swap::None;
  if (!same(s, t)) return Swap::None;
  if (s > 1 && s < ns_ && sameInSource(s - 1, s + 1)) return Swap::None;
  if (s > 1 && t < nt_ && same(s - 1, t + 1)) return Swap::Forward;
  if (s < ns_ && t > 1 && same(s + 1, t - 1)) return Swap::Ending;
  return Swap::None;
}

// The chain is in text order, so the first word on it at or after sp is sp
// itself or sp + 1 when either has the hash.
int Aligner::nearSourceWord(int t) const {
  if (t < 1 || t > nt_) return 0;
  const int hash = typ_.hash(t);
  for (int s : {sp_, sp_ + 1})
    if (s >= 1 && s <= ns_ && src_.hash(s) == hash) return s <= as_ ? s : 0;
  return 0;
}

// The first source word from s on whose hash no other source word has;
// ns_ + 1: none.
int Aligner::nextUniqueSourceWord(int s) const {
  while (s <= ns_ && !src_.unique(s)) ++s;
  return s;
}

void Aligner::sourceScan() {
  for (int s = nextUniqueSourceWord(sp_); s <= ns_; s = nextUniqueSourceWord(s + 1)) {
    const int t = typ_.head(src_.hash(s));
    if (t != 0 && typ_.unique(t) && same(s, t) && isTransposed(s, t) == Swap::None) {
      as_ = s;
      at_ = t;
      return;
    }
  }
  as_ = ns_;
  at_ = nt_;
}

// The copy of typed word ta between the previous anchor and the source
// anchor that lies nearest to where either anchor puts it (the source index
// minus the typed index of each); of copies as near, the one with the lowest
// index. Only copies within one word of either place count, so the two
// places themselves are looked at first, then the four words beside them.
int Aligner::nearestCopy(int ta) const {
  const int low = ta + std::min(sp_ - tp_, as_ - at_), high = ta + std::max(sp_ - tp_, as_ - at_);
  const int top = std::min(as_, ns_), bottom = pa_ + 1;
  const auto copy = [&](int i) { return i >= bottom && i <= top && same(i, ta); };
  if (copy(low)) return low;
  if (high != low && copy(high)) return high;
  int best = 0;
  for (const int i : {low - 1, low + 1, high - 1, high + 1})
    if ((best == 0 || i < best) && i != low && i != high && copy(i)) best = i;
  return best;
}

void Aligner::typedScan() {
  int ta = tp_;
  bool found = false;
  while (ta <= at_ && ta <= nt_ && !found) {
    const int head = typ_.unique(ta) ? src_.head(typ_.hash(ta)) : 0;
    int anchor = 0;
    if (head != 0 && src_.unique(head) && same(head, ta)) {
      anchor = head;
    } else {
      anchor = nearestCopy(ta);
    }
    if (anchor == 0) {
      ++ta;
      continue;
    }
    const Swap swap = isTransposed(anchor, ta);
    if (swap == Swap::Forward) {
      ta += 2;
    } else if (swap == Swap::Ending) {
      ta += 1;
    } else {
      sa_ = anchor;
      ta_ = ta;
      d_ = sa_ - ta_;
      g_ = d_ - pd_;
      found = true;
    }
  }
  if (!found && ta > nt_) {
    sa_ = ns_;
    ta_ = nt_;
    if (tp_ == 1) {
      g_ = 0;
    } else {
      d_ = ns_ - nt_;
      g_ = d_ - pd_;
    }
  } else if (!found) {
    // The scan passed the source anchor's typed word without taking it (it
    // lay behind, or a swapped pair was stepped over): the region ends there.
    sa_ = as_;
    ta_ = at_;
    d_ = sa_ - ta_;
    g_ = d_ - pd_;
  }
  if (sa_ < sp_ || ta_ < tp_) {
    sa_ = std::max(sa_, sp_);
    ta_ = std::max(ta_, tp_);
    d_ = sa_ - ta_;
    g_ = d_ - pd_;
  }
}

// Most words are typed as they stand: the typed word at the step the last
// anchor set is the source word there, and no swap starts at it. The typed
// scan would take that pair as the region's end and the step loop would match
// it; this asks only what those two would ask, and makes the same match.
bool Aligner::inStepPair() {
  if (sp_ >= ns_ || tp_ >= nt_ || sp_ - tp_ != pd_) return false;
  if (sp_ > as_) sourceScan();
  if (tp_ > at_ || !same(sp_, tp_)) return false;
  const int head = typ_.unique(tp_) ? src_.head(typ_.hash(tp_)) : 0;
  if (head != 0 && src_.unique(head) && same(head, tp_)) {
    if (head != sp_) return false;
  } else if (sp_ - tp_ > as_ - at_ || sp_ <= pa_ || sp_ > std::min(as_, ns_)) {
    return false;  // the nearest copy is looked for elsewhere
  }
  return isTransposed(sp_, tp_) == Swap::None;
}

// The matches inStepPair goes on to make after the pair it took at (s, t).
// Each match tells much about the next pair: the words before are the same
// word, the previous anchor is the source word before, and the step is the
// previous anchor's. So when both words are unique the head of the typed
// word's hash is the source word itself; a swap that ended at the pair would
// make the source words around it the same word, which rules a swap out; and
// a swap that started there needs a word around with the hash of the words
// before. Most pairs are taken on their hashes, lengths and characters
// alone; a pair the source scan must look past, or one next to a word with
// the hash of the words before, is asked about as inStepPair asks. Returns
// the source word after the last match.
int Aligner::matchInStep(int s, int t) {
  const int step = s - t;
  for (;;) {
    // The hashes of the pair just matched and of the words after it.
    if (s >= ns_ || t >= nt_) return s + 1;
    int before = src_.hash(s);
    int hash = src_.hash(s + 1), typedHash = typ_.hash(t + 1);
    // The typed scan would look for the nearest copy of a word elsewhere.
    const bool nearestElsewhere = pd_ > as_ - at_;
    // The last pair taken here: both texts go on after it, neither anchor of
    // the source scan is passed, and eight characters of each text can be
    // read from the start of each word.
    const int last =
        std::min({ns_ - 1, nt_ - 1 + step, as_, at_ + step, sourceInside_, typedInside_ + step});
    for (;;) {
      ++s;
      ++t;
      if (s > last) break;
      // SameWord: the hashes, the lengths, and the characters but the last.
      if (hash != typedHash) return s;
      const int length = SLen(s);
      if (length != TLen(t) || !SameCharacters(S(s).data(), T(t).data(), std::size_t(length - 1)))
        return s;
      if (nearestElsewhere && !(typ_.unique(t) && src_.unique(s))) return s;
      const int sourceAfter = src_.hash(s + 1), typedAfter = typ_.hash(t + 1);
      if (before == sourceAfter || before == typedAfter) break;
      before = hash;
      hash = sourceAfter;
      typedHash = typedAfter;
    }
    sp_ = s;
    tp_ = t;
    pa_ = s - 1;
    if (!inStepPair()) return s;
  }
}

void Aligner::stepPairs() {
  if (!inStepPair()) return;
  const int first = sp_, step = sp_ - tp_;
  const int end = matchInStep(sp_, tp_);
  // The matches made, with the state they leave, as if made one by one.
  if (keepEntries_)
    for (int s = first; s < end; ++s)
      out_.entries.push_back({s, s - step, SLen(s), ErrorClass::Match});
  const int matched = end - first;
  sa_ = pa_ = end - 1;
  ta_ = end - 1 - step;
  d_ = pd_;
  g_ = g0_ = 0;
  beforeLast_ = matched >= 2 ? ErrorClass::Match : last_;
  last_ = ErrorClass::Match;
  added_ += std::size_t(matched);
  sp_ = end;
  tp_ = end - step;
}

void Aligner::run() {
  while (tp_ <= nt_) {
    stepPairs();
    const int tpBefore = tp_;
    if (sp_ > as_) sourceScan();
    typedScan();
    g0_ = g_;
    stepLoop();
    if (tp_ == tpBefore) {
      // Never reached: every region ends with its typed anchor used. Kept so
      // that no pair of texts can hold the analysis in one place.
      extraWord();
    }
    pa_ = sa_;
    pd_ = d_;
  }
}

void Aligner::stepLoop() {
  for (;;) {
    const bool sourceDone = sp_ > sa_ || tp_ >= nt_;
    const bool typedDone = tp_ > ta_;
    if (sourceDone && typedDone) return;
    if (!sourceLeft() && !typedLeft()) return;
    if (g_ > 0 && sourceLeft()) {
      missingGap();
    } else if (g_ < 0 && typedLeft()) {
      extraGap();
    } else if (sourceLeft() && typedLeft()) {
      pairStep();
    } else if (typedLeft()) {
      // No source word is left in the region: the typed words left are extra.
      g_ = tp_ - std::min(ta_, nt_) - 1;
      extraGap();
    } else {
      // No typed word is left before the region's end: the source words
      // left are missing.
      g_ = std::min(sa_, ns_) - sp_ + 1;
      missingGap();
    }
    if (endOfTexts()) return;
    // Source words used up with typed words still to come: they are extra.
    if (sp_ > ns_ && tp_ > ta_ && tp_ <= nt_) {
      ta_ = nt_;
      g_ = tp_ - nt_ - 1;
    }
  }
}

void Aligner::pairStep() {
  const int width = std::max(SLen(sp_), TLen(tp_));
  if (tryTransposition(width)) return;
  if (same(sp_, tp_)) {
    add(sp_, tp_, width, ErrorClass::Match);
  } else if (SpacingOnly(S(sp_), T(tp_))) {
    add(sp_, tp_, width, ErrorClass::Spacing);
    count(ErrorCounter::SpacingIncorrect);
  } else {
    add(sp_, tp_, width, ErrorClass::Spelling);
    count(ErrorCounter::Spelling);
  }
  ++sp_;
  ++tp_;
}

// A swapped pair: the first word of the pair is marked, the second matches.
bool Aligner::tryTransposition(int width) {
  if (sp_ + 1 > ns_ || tp_ + 1 > nt_) return false;
  // A swap here is the next source word typed first and this one after it.
  // The pair test also holds when the typed word is this source word itself
  // and the typed word after it repeats the source word before, or when the
  // other half of the pair was typed before: taken as a swap, either would
  // mark a word typed right and pass the word after it unjudged.
  const int near = nearSourceWord(tp_);
  if (near != sp_ + 1 || isTransposed(near, tp_) != Swap::Forward) return false;
  add(sp_, tp_, std::max(width, std::max(SLen(sp_), TLen(tp_))), ErrorClass::Transposition);
  count(ErrorCounter::WordTransposition);
  ++sp_;
  ++tp_;
  add(sp_, tp_, std::max(SLen(sp_), TLen(tp_)), ErrorClass::Match);
  ++sp_;
  ++tp_;
  return true;
}

// Source words to account for, until the gap is closed.
void Aligner::missingGap() {
  while (g_ > 0) {
    if (endOfTexts()) return;
    if (!sourceLeft()) {
      // The region's source words are used up before its gap: whatever typed
      // words are left in it are extra; with none, the region is done.
      g_ = typedLeft() ? tp_ - std::min(ta_, nt_) - 1 : 0;
      if (g_ < 0) extraGap();
      return;
    }
    if (typedLeft() && tryTransposition(SLen(sp_))) continue;
    const bool both = typedLeft();
    const std::string_view s = S(sp_);
    if (both && sp_ < sa_ && sp_ < ns_) {
      const std::string_view t = T(tp_);
      if (RunTogether(t, s, S(sp_ + 1))) {
        add(sp_, tp_, int(t.size()), ErrorClass::Joined);
        count(ErrorCounter::JoinedWords);
        ++sp_;
        ++tp_;
        add(sp_, 0, SLen(sp_), ErrorClass::Match);
        ++sp_;
        --g_;
        continue;
      }
    }
    const bool edge = g_ == g0_ || g_ == 1;
    const bool takesAnchor = tp_ == ta_ && sp_ < sa_ && anchoredRegion();
    if (both && edge && !takesAnchor && SimilarWord(s, T(tp_))) {
      similarPair();
      continue;
    }
    missingWord();
    --g_;
  }
}

// Typed words to account for, until the gap is closed.
void Aligner::extraGap() {
  while (g_ < 0) {
    if (endOfTexts()) return;
    if (!typedLeft()) {
      // The region's typed words are used up before its gap closed: the
      // source words left are left to the step loop.
      g_ = 0;
      return;
    }
    if (sourceLeft() && tryTransposition(TLen(tp_))) continue;
    const bool both = sourceLeft();
    const std::string_view t = T(tp_);
    if (both && tp_ < ta_ && tp_ < nt_) {
      const std::string_view s = S(sp_);
      if (RunTogether(s, t, T(tp_ + 1))) {
        add(sp_, tp_, int(s.size()), ErrorClass::Split);
        count(ErrorCounter::SplitWords);
        ++sp_;
        ++tp_;
        add(0, tp_, TLen(tp_), ErrorClass::Match);
        ++tp_;
        ++g_;
        continue;
      }
    }
    const bool edge = g_ == g0_ || g_ == -1;
    const bool takesAnchor = sp_ == sa_ && tp_ < ta_ && anchoredRegion();
    if (both && edge && !takesAnchor && SimilarWord(S(sp_), t)) {
      similarPair();
      continue;
    }
    extraWord();
    ++g_;
  }
}

// The word at a gap's edge taken with the typed word it resembles: blanks
// alone differing are a spacing mistake, letters a spelling mistake, and the
// very same word (which the pair test may have kept from being an anchor) is
// no mistake at all.
void Aligner::similarPair() {
  const int width = std::max(SLen(sp_), TLen(tp_));
  if (same(sp_, tp_)) {
    add(sp_, tp_, width, ErrorClass::Match);
  } else if (SpacingOnly(S(sp_), T(tp_))) {
    add(sp_, tp_, width, ErrorClass::Spacing);
    count(ErrorCounter::SpacingIncorrect);
  } else {
    add(sp_, tp_, width, ErrorClass::Spelling);
    count(ErrorCounter::Spelling);
  }
  ++sp_;
  ++tp_;
}

// A run of one or two missing words counts each; a run of three or more
// counts two, both as a run.
void Aligner::missingWord() {
  const bool run = twoBeforeAre(ErrorClass::Missing);
  add(sp_, 0, SLen(sp_), ErrorClass::Missing);
  ++sp_;
  if (!run) {
    count(ErrorCounter::MissingWords);
    inRun_ = false;
  } else if (!inRun_) {
    out_.counts[ErrorCounter::MissingWords] -= 2;
    out_.counts[ErrorCounter::MissingRuns] += 2;
    inRun_ = true;
  }
}

void Aligner::extraWord() {
  const bool run = twoBeforeAre(ErrorClass::Extra);
  add(0, tp_, TLen(tp_), ErrorClass::Extra);
  ++tp_;
  if (!run) {
    count(ErrorCounter::ExtraWords);
    inRun_ = false;
  } else if (!inRun_) {
    out_.counts[ErrorCounter::ExtraWords] -= 2;
    out_.counts[ErrorCounter::ExtraRuns] += 2;
    inRun_ = true;
  }
}

}  // namespace

PassageAnalysis AnalysePassage(const WordList& source, const WordList& typed,
                               AnalysisDetail detail) {
  PassageAnalysis out;
  if (source.count() + typed.count() > kMaxAnalysedWords) {
    out.refused = true;
    return out;
  }
  const bool keepEntries = detail == AnalysisDetail::Entries;
  if (keepEntries) out.entries.reserve(std::size_t(source.count() + typed.count()));
  Aligner(source, typed, out, keepEntries).run();
  return out;
}

namespace {

std::string_view ClassName(ErrorClass c) {
  switch (c) {
    case ErrorClass::Match: return "match";
    case ErrorClass::Spelling: return "spelling";
    case ErrorClass::Missing: return "missing";
    case ErrorClass::Extra: return "extra";
    case ErrorClass::Joined: return "joined";
    case ErrorClass::Split: return "split";
    case ErrorClass::Transposition: return "transposition";
    case ErrorClass::Spacing: return "spacing";
  }
  return "spelling";
}

std::string BareWord(const WordList& list, int index) {
  if (index < 1 || index > list.count()) return {};
  std::string_view word = list.word(index);
  while (!word.empty() && (word.back() == ' ' || word.back() == '\r' || word.back() == '\0'))
    word.remove_suffix(1);
  return std::string(word);
}

}  // namespace

std::vector<sys::JudgedWord> WordsJudgedWrong(const PassageAnalysis& analysis,
                                              const WordList& source, const WordList& typed) {
  std::vector<sys::JudgedWord> words;
  for (const AlignEntry& entry : analysis.entries) {
    if (entry.errorClass == ErrorClass::Match) continue;
    words.push_back({BareWord(source, entry.source), BareWord(typed, entry.typed),
                     std::string(ClassName(entry.errorClass))});
  }
  return words;
}

}  // namespace exercise
