#include "exercise/word_analysis.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace exercise {

namespace {

constexpr char kNul = 0, kCr = 13, kLf = 10, kBlank = 32;

bool isSeparator(char c) { return c == kNul || c == kCr || c == kBlank; }
// Between words nothing but line ends and stray separators stand.
bool isBetweenWords(char c) { return isSeparator(c) || c == kLf; }

bool isPrime(int n) {
  if (n < 2) return false;
  for (int d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

// The hash counts NUL and CR as the blank they stand for.
int WordHash(std::string_view word, int prime) {
  std::uint32_t h = 0;
  for (char c : word) {
    const std::uint8_t ch = (c == kNul || c == kCr) ? std::uint8_t(kBlank) : std::uint8_t(c);
    h = h * 2u + ch;  // 32-bit arithmetic, wrapping
  }
  const std::int32_t signedHash = std::int32_t(h);
  // A long word overflows into a negative value; the table index stays 1..P.
  const int rest = int(signedHash % prime);
  return (rest < 0 ? rest + prime : rest) + 1;
}

// The letters of a word: its characters before the first separator.
std::string_view Letters(std::string_view word) {
  std::size_t n = 0;
  while (n < word.size() && !isSeparator(word[n])) ++n;
  return word.substr(0, n);
}

// A character of a word, or NUL past its end.
char At(std::string_view word, int k) {
  return k >= 0 && k < int(word.size()) ? word[std::size_t(k)] : kNul;
}

}  // namespace

int WordTablePrime(std::size_t sourceLength) {
  int n = int(sourceLength / 2) + 1;
  while (!isPrime(n)) ++n;
  return n;
}

WordList BuildWordList(std::string_view text, int prime) {
  WordList list;
  list.prime_ = std::max(prime, 2);
  list.text_.assign(text);
  list.text_.push_back(kNul);  // the end of the text ends its last word
  list.words_.resize(1);
  list.words_.reserve(text.size() / 3 + 2);
  std::string& buf = list.text_;
  const int end = int(text.size());
  int pos = 0;
  while (pos < end && isBetweenWords(buf[std::size_t(pos)])) ++pos;
  while (pos < end) {
    int letters = pos;
    while (letters < end && !isSeparator(buf[std::size_t(letters)])) ++letters;
    int blanks = letters;
    while (blanks < end && buf[std::size_t(blanks)] == kBlank) ++blanks;
    int length = blanks - pos;
    const char after = buf[std::size_t(blanks)];  // the NUL at `end` when the text ends
    if (after == kCr || after == kNul) {
      // Blanks that run into a line end or the end are cut off again.
      for (int k = letters; k < blanks; ++k) buf[std::size_t(k)] = kCr;
      length = letters - pos + 1;
    }
    const int index = list.count() + 1;
    if (index > list.prime_) {
      list.overflowed_ = true;
    } else {
      WordEntry e;
      e.index = index;
      e.offset = pos;
      e.length = length;
      e.hash = WordHash(std::string_view(buf).substr(std::size_t(pos), std::size_t(length)),
                        list.prime_);
      list.words_.push_back(e);
    }
    pos += length;
    while (pos < end && isBetweenWords(buf[std::size_t(pos)])) ++pos;
  }
  // Each hash's chain in text order: its first word is the head, every word
  // links to the next; a word is unique while its chain holds nothing else.
  const std::size_t hashes = std::size_t(list.prime_) + 1;
  list.heads_.assign(hashes, 0);
  std::vector<int> tails(hashes, 0);
  for (int i = 1; i <= list.count(); ++i) {
    WordEntry& e = list.words_[std::size_t(i)];
    const std::size_t h = std::size_t(e.hash);
    if (list.heads_[h] == 0) {
      list.heads_[h] = i;
    } else {
      e.unique = false;
      list.words_[std::size_t(list.heads_[h])].unique = false;
      list.words_[std::size_t(tails[h])].next = i;
    }
    tails[h] = i;
  }
  return list;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k] && !(isSeparator(a[k]) && isSeparator(b[k]))) return false;
  return true;
}

bool SpacingOnly(std::string_view a, std::string_view b) { return Letters(a) == Letters(b); }

// `whole` is `first` and `next` typed without the blank between them (a
// joined pair seen from the source, a split word seen from the typed side).
bool RunTogether(std::string_view whole, std::string_view first, std::string_view next) {
  const std::string_view head = Letters(first), tail = Letters(next);
  return first.size() < whole.size() && whole.substr(0, head.size()) == head &&
         whole.substr(head.size()).substr(0, tail.size()) == tail;
}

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

enum class Swap { None, Forward, Ending };

// The alignment of one analysis: positions, anchors and the entries made.
class Aligner {
 public:
  Aligner(const WordList& source, const WordList& typed, PassageAnalysis& out)
      : src_(source), typ_(typed), out_(out), ns_(source.count()), nt_(typed.count()) {}

  void run();

 private:
  std::string_view S(int i) const { return src_.word(i); }
  std::string_view T(int i) const { return typ_.word(i); }
  int SLen(int i) const { return src_.entry(i).length; }
  int TLen(int i) const { return typ_.entry(i).length; }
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
  void add(int s, int t, int width, ErrorClass c) { out_.entries.push_back({s, t, width, c}); }
  bool twoBeforeAre(ErrorClass c) const;
  // SameWord of source word s and typed word t, of two source words. Words
  // that are the same have the same hash, so most pairs are told apart by it.
  bool same(int s, int t) const {
    return src_.entry(s).hash == typ_.entry(t).hash && SameWord(S(s), T(t));
  }
  bool sameInSource(int a, int b) const {
    return src_.entry(a).hash == src_.entry(b).hash && SameWord(S(a), S(b));
  }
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
  const int hash = typ_.entry(t).hash;
  for (int s : {sp_, sp_ + 1})
    if (s >= 1 && s <= ns_ && src_.entry(s).hash == hash) return s <= as_ ? s : 0;
  return 0;
}

void Aligner::sourceScan() {
  for (int s = sp_; s <= ns_; ++s) {
    const int t = typ_.head(src_.entry(s).hash);
    if (t != 0 && src_.entry(s).unique && typ_.entry(t).unique && SameWord(S(s), T(t)) &&
        isTransposed(s, t) == Swap::None) {
      as_ = s;
      at_ = t;
      return;
    }
  }
  as_ = ns_;
  at_ = nt_;
}

// The copy of typed word ta between the previous anchor and the source
// anchor that lies nearest to where either anchor puts it, examined from the
// highest index down (an equal distance found later wins); 0 unless it is
// within one word. Only copies within one word of either place can win, so
// only the source words there are looked at.
int Aligner::nearestCopy(int ta) const {
  const int places[2] = {ta + (sp_ - tp_), ta + (as_ - at_)};
  int near[6];
  int n = 0;
  for (int place : places) {
    const int low = std::max(place - 1, pa_ + 1), high = std::min({place + 1, as_, ns_});
    for (int i = low; i <= high; ++i)
      if (std::find(near, near + n, i) == near + n && same(i, ta)) near[n++] = i;
  }
  std::sort(near, near + n, std::greater<>());
  int best = 0, bestDistance = 0;
  for (int k = 0; k < n; ++k) {
    for (int distance :
         {std::abs((sp_ - tp_) - (near[k] - ta)), std::abs((as_ - at_) - (near[k] - ta))}) {
      if (best == 0 || distance <= bestDistance) {
        best = near[k];
        bestDistance = distance;
      }
    }
  }
  return best != 0 && bestDistance <= 1 ? best : 0;
}

void Aligner::typedScan() {
  int ta = tp_;
  bool found = false;
  while (ta <= at_ && ta <= nt_ && !found) {
    const int head = src_.head(typ_.entry(ta).hash);
    int anchor = 0;
    if (head != 0 && src_.entry(head).unique && typ_.entry(ta).unique && SameWord(S(head), T(ta))) {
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

void Aligner::run() {
  while (tp_ <= nt_) {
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

bool Aligner::twoBeforeAre(ErrorClass c) const {
  const auto& e = out_.entries;
  return e.size() >= 2 && e[e.size() - 1].errorClass == c && e[e.size() - 2].errorClass == c;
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

PassageAnalysis AnalysePassage(const WordList& source, const WordList& typed) {
  PassageAnalysis out;
  if (source.count() + typed.count() > kMaxAnalysedWords) {
    out.refused = true;
    return out;
  }
  out.entries.reserve(std::size_t(source.count() + typed.count()));
  Aligner(source, typed, out).run();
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
