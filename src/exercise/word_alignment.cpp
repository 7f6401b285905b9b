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
      : source_(source),
        typed_(typed),
        analysis_(out),
        sourceCount_(source.count()),
        typedCount_(typed.count()),
        keepEntries_(keepEntries),
        lastSourceWithEight_(LastWordWithEightCharacters(source)),
        lastTypedWithEight_(LastWordWithEightCharacters(typed)) {}

  void run();

 private:
  bool inStepPair();
  int matchInStep(int s, int t);
  int nextUniqueSourceWord(int s) const;
  void stepPairs();
  std::string_view sourceWord(int i) const { return source_.word(i); }
  std::string_view typedWord(int i) const { return typed_.word(i); }
  int sourceLength(int i) const { return source_.length(i); }
  int typedLength(int i) const { return typed_.length(i); }
  bool sourceLeft() const { return nextSource_ <= std::min(regionEndSource_, sourceCount_); }
  bool typedLeft() const { return nextTyped_ <= std::min(regionEndTyped_, typedCount_); }

  Swap isTransposed(int s, int t) const;
  int nearSourceWord(int t) const;
  int nearestCopy(int typed) const;
  void sourceScan();
  void typedScan();
  void stepLoop();
  void pairStep();
  void missingGap();
  void extraGap();
  bool tryTransposition(int width);
  bool tryRunTogether(bool joined);
  bool trySimilarPair(bool missing);
  void similarPair();
  void missingWord();
  void extraWord();
  void count(ErrorCounter c, int n = 1) {
    analysis_.counts[c] += n;
    analysis_.counts.total += n;
  }
  void add(int s, int t, int width, ErrorClass c) {
    if (keepEntries_) analysis_.entries.push_back({s, t, width, c});
    classBeforeLast_ = lastClass_;
    lastClass_ = c;
    ++entriesMade_;
  }
  bool twoBeforeAre(ErrorClass c) const {
    return entriesMade_ >= 2 && lastClass_ == c && classBeforeLast_ == c;
  }
  // SameWord of source word s and typed word t, of two source words. Words
  // that are the same have the same hash, so most pairs are told apart by it.
  // The pair last found the same is asked for again and again as the
  // alignment looks at it from each side.
  bool same(int s, int t) const {
    if (s == lastSameSource_ && t == lastSameTyped_) return true;
    if (!source_.sameWord(s, typed_, t)) return false;
    lastSameSource_ = s;
    lastSameTyped_ = t;
    return true;
  }
  bool sameInSource(int a, int b) const { return source_.sameWord(a, source_, b); }
  // True when the region ends on a true pair of words, which the similar-word
  // rule must not take apart.
  bool anchoredRegion() const {
    return regionEndSource_ >= 1 && regionEndSource_ <= sourceCount_ && regionEndTyped_ >= 1 &&
           regionEndTyped_ <= typedCount_ && same(regionEndSource_, regionEndTyped_);
  }
  bool endOfTexts() const { return nextTyped_ > typedCount_ && nextSource_ > typedCount_; }

  const WordList& source_;
  const WordList& typed_;
  PassageAnalysis& analysis_;
  const int sourceCount_, typedCount_;
  // The next source word and the next typed word to account for.
  int nextSource_ = 1, nextTyped_ = 1;
  // The anchor the source-side scan found last: a source word that occurs
  // once, and the one typed word with its hash.
  int scanAnchorSource_ = 0, scanAnchorTyped_ = 0;
  // The anchor that ends the region being accounted for.
  int regionEndSource_ = 0, regionEndTyped_ = 0;
  // The source word of the previous anchor.
  int previousAnchorSource_ = 0;
  // Source index minus typed index, of the region's anchor and of the
  // previous one.
  int anchorStep_ = 0, previousAnchorStep_ = 0;
  // Source words (above 0) or typed words (below 0) still to account for
  // before the two texts are in step again, now and at the region's start.
  int gap_ = 0, regionStartGap_ = 0;
  bool inRun_ = false;  // the last missing or extra words were a run of three or more
  const bool keepEntries_;
  // The last words with eight characters of their text from their start.
  const int lastSourceWithEight_, lastTypedWithEight_;
  // The classes of the last two entries made, which the run counting asks
  // for, and how many entries were made.
  ErrorClass lastClass_ = ErrorClass::Match, classBeforeLast_ = ErrorClass::Match;
  std::size_t entriesMade_ = 0;
  mutable int lastSameSource_ = 0, lastSameTyped_ = 0;
};

Swap Aligner::isTransposed(int s, int t) const {
  if (s < 1 || s > sourceCount_ || t < 1 || t > typedCount_) return Swap::None;
  if (!same(s, t)) return Swap::None;
  if (s > 1 && s < sourceCount_ && sameInSource(s - 1, s + 1)) return Swap::None;
  if (s > 1 && t < typedCount_ && same(s - 1, t + 1)) return Swap::Forward;
  if (s < sourceCount_ && t > 1 && same(s + 1, t - 1)) return Swap::Ending;
  return Swap::None;
}

// The chain is in text order, so the first word on it at or after the next
// source word is that word itself or the one after it when either has the
// hash.
int Aligner::nearSourceWord(int t) const {
  if (t < 1 || t > typedCount_) return 0;
  const int hash = typed_.hash(t);
  for (int s : {nextSource_, nextSource_ + 1})
    if (s >= 1 && s <= sourceCount_ && source_.hash(s) == hash)
      return s <= scanAnchorSource_ ? s : 0;
  return 0;
}

// The first source word from s on whose hash no other source word has;
// one past the last source word: none.
int Aligner::nextUniqueSourceWord(int s) const {
  while (s <= sourceCount_ && !source_.unique(s)) ++s;
  return s;
}

void Aligner::sourceScan() {
  for (int s = nextUniqueSourceWord(nextSource_); s <= sourceCount_;
       s = nextUniqueSourceWord(s + 1)) {
    const int t = typed_.head(source_.hash(s));
    if (t != 0 && typed_.unique(t) && same(s, t) && isTransposed(s, t) == Swap::None) {
      scanAnchorSource_ = s;
      scanAnchorTyped_ = t;
      return;
    }
  }
  scanAnchorSource_ = sourceCount_;
  scanAnchorTyped_ = typedCount_;
}

// The copy of typed word `typed` between the previous anchor and the source
// anchor that lies nearest to where either anchor puts it (the source index
// minus the typed index of each); of copies as near, the one with the lowest
// index. Only copies within one word of either place count, so the two
// places themselves are looked at first, then the four words beside them.
int Aligner::nearestCopy(int typed) const {
  const int low = typed + std::min(nextSource_ - nextTyped_, scanAnchorSource_ - scanAnchorTyped_),
            high = typed + std::max(nextSource_ - nextTyped_, scanAnchorSource_ - scanAnchorTyped_);
  const int top = std::min(scanAnchorSource_, sourceCount_), bottom = previousAnchorSource_ + 1;
  const auto copy = [&](int i) { return i >= bottom && i <= top && same(i, typed); };
  if (copy(low)) return low;
  if (high != low && copy(high)) return high;
  int best = 0;
  for (const int i : {low - 1, low + 1, high - 1, high + 1})
    if ((best == 0 || i < best) && i != low && i != high && copy(i)) best = i;
  return best;
}

void Aligner::typedScan() {
  int typed = nextTyped_;
  bool found = false;
  while (typed <= scanAnchorTyped_ && typed <= typedCount_ && !found) {
    const int head = typed_.unique(typed) ? source_.head(typed_.hash(typed)) : 0;
    int anchor = 0;
    if (head != 0 && source_.unique(head) && same(head, typed)) {
      anchor = head;
    } else {
      anchor = nearestCopy(typed);
    }
    if (anchor == 0) {
      ++typed;
      continue;
    }
    const Swap swap = isTransposed(anchor, typed);
    if (swap == Swap::Forward) {
      typed += 2;
    } else if (swap == Swap::Ending) {
      typed += 1;
    } else {
      regionEndSource_ = anchor;
      regionEndTyped_ = typed;
      anchorStep_ = regionEndSource_ - regionEndTyped_;
      gap_ = anchorStep_ - previousAnchorStep_;
      found = true;
    }
  }
  if (!found && typed > typedCount_) {
    regionEndSource_ = sourceCount_;
    regionEndTyped_ = typedCount_;
    if (nextTyped_ == 1) {
      gap_ = 0;
    } else {
      anchorStep_ = sourceCount_ - typedCount_;
      gap_ = anchorStep_ - previousAnchorStep_;
    }
  } else if (!found) {
    // The scan passed the source anchor's typed word without taking it (it
    // lay behind, or a swapped pair was stepped over): the region ends there.
    regionEndSource_ = scanAnchorSource_;
    regionEndTyped_ = scanAnchorTyped_;
    anchorStep_ = regionEndSource_ - regionEndTyped_;
    gap_ = anchorStep_ - previousAnchorStep_;
  }
  if (regionEndSource_ < nextSource_ || regionEndTyped_ < nextTyped_) {
    regionEndSource_ = std::max(regionEndSource_, nextSource_);
    regionEndTyped_ = std::max(regionEndTyped_, nextTyped_);
    anchorStep_ = regionEndSource_ - regionEndTyped_;
    gap_ = anchorStep_ - previousAnchorStep_;
  }
}

// Most words are typed as they stand: the typed word at the step the last
// anchor set is the source word there, and no swap starts at it. The typed
// scan would take that pair as the region's end and the step loop would match
// it; this asks only what those two would ask, and makes the same match.
bool Aligner::inStepPair() {
  if (nextSource_ >= sourceCount_ || nextTyped_ >= typedCount_ ||
      nextSource_ - nextTyped_ != previousAnchorStep_)
    return false;
  if (nextSource_ > scanAnchorSource_) sourceScan();
  if (nextTyped_ > scanAnchorTyped_ || !same(nextSource_, nextTyped_)) return false;
  const int head = typed_.unique(nextTyped_) ? source_.head(typed_.hash(nextTyped_)) : 0;
  if (head != 0 && source_.unique(head) && same(head, nextTyped_)) {
    if (head != nextSource_) return false;
  } else if (nextSource_ - nextTyped_ > scanAnchorSource_ - scanAnchorTyped_ ||
             nextSource_ <= previousAnchorSource_ ||
             nextSource_ > std::min(scanAnchorSource_, sourceCount_)) {
    return false;  // the nearest copy is looked for elsewhere
  }
  return isTransposed(nextSource_, nextTyped_) == Swap::None;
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
    if (s >= sourceCount_ || t >= typedCount_) return s + 1;
    int before = source_.hash(s);
    int hash = source_.hash(s + 1), typedHash = typed_.hash(t + 1);
    // The typed scan would look for the nearest copy of a word elsewhere.
    const bool nearestElsewhere = previousAnchorStep_ > scanAnchorSource_ - scanAnchorTyped_;
    // The last pair taken here: both texts go on after it, neither anchor of
    // the source scan is passed, and eight characters of each text can be
    // read from the start of each word.
    const int last =
        std::min({sourceCount_ - 1, typedCount_ - 1 + step, scanAnchorSource_,
                  scanAnchorTyped_ + step, lastSourceWithEight_, lastTypedWithEight_ + step});
    for (;;) {
      ++s;
      ++t;
      if (s > last) break;
      // SameWord: the hashes, the lengths, and the characters but the last.
      if (hash != typedHash) return s;
      const int length = sourceLength(s);
      if (length != typedLength(t) ||
          !SameCharacters(sourceWord(s).data(), typedWord(t).data(), std::size_t(length - 1)))
        return s;
      if (nearestElsewhere && !(typed_.unique(t) && source_.unique(s))) return s;
      const int sourceAfter = source_.hash(s + 1), typedAfter = typed_.hash(t + 1);
      if (before == sourceAfter || before == typedAfter) break;
      before = hash;
      hash = sourceAfter;
      typedHash = typedAfter;
    }
    nextSource_ = s;
    nextTyped_ = t;
    previousAnchorSource_ = s - 1;
    if (!inStepPair()) return s;
  }
}

void Aligner::stepPairs() {
  if (!inStepPair()) return;
  const int first = nextSource_, step = nextSource_ - nextTyped_;
  const int end = matchInStep(nextSource_, nextTyped_);
  // The matches made, with the state they leave, as if made one by one.
  if (keepEntries_)
    for (int s = first; s < end; ++s)
      analysis_.entries.push_back({s, s - step, sourceLength(s), ErrorClass::Match});
  const int matched = end - first;
  regionEndSource_ = previousAnchorSource_ = end - 1;
  regionEndTyped_ = end - 1 - step;
  anchorStep_ = previousAnchorStep_;
  gap_ = regionStartGap_ = 0;
  classBeforeLast_ = matched >= 2 ? ErrorClass::Match : lastClass_;
  lastClass_ = ErrorClass::Match;
  entriesMade_ += std::size_t(matched);
  nextSource_ = end;
  nextTyped_ = end - step;
}

void Aligner::run() {
  while (nextTyped_ <= typedCount_) {
    stepPairs();
    const int typedBefore = nextTyped_;
    if (nextSource_ > scanAnchorSource_) sourceScan();
    typedScan();
    regionStartGap_ = gap_;
    stepLoop();
    if (nextTyped_ == typedBefore) {
      // Never reached: every region ends with its typed anchor used. Kept so
      // that no pair of texts can hold the analysis in one place.
      extraWord();
    }
    previousAnchorSource_ = regionEndSource_;
    previousAnchorStep_ = anchorStep_;
  }
}

void Aligner::stepLoop() {
  for (;;) {
    const bool sourceDone = nextSource_ > regionEndSource_ || nextTyped_ >= typedCount_;
    const bool typedDone = nextTyped_ > regionEndTyped_;
    if (sourceDone && typedDone) return;
    if (!sourceLeft() && !typedLeft()) return;
    if (gap_ > 0 && sourceLeft()) {
      missingGap();
    } else if (gap_ < 0 && typedLeft()) {
      extraGap();
    } else if (sourceLeft() && typedLeft()) {
      pairStep();
    } else if (typedLeft()) {
      // No source word is left in the region: the typed words left are extra.
      gap_ = nextTyped_ - std::min(regionEndTyped_, typedCount_) - 1;
      extraGap();
    } else {
      // No typed word is left before the region's end: the source words
      // left are missing.
      gap_ = std::min(regionEndSource_, sourceCount_) - nextSource_ + 1;
      missingGap();
    }
    if (endOfTexts()) return;
    // Source words used up with typed words still to come: they are extra.
    if (nextSource_ > sourceCount_ && nextTyped_ > regionEndTyped_ && nextTyped_ <= typedCount_) {
      regionEndTyped_ = typedCount_;
      gap_ = nextTyped_ - typedCount_ - 1;
    }
  }
}

void Aligner::pairStep() {
  const int width = std::max(sourceLength(nextSource_), typedLength(nextTyped_));
  if (tryTransposition(width)) return;
  if (same(nextSource_, nextTyped_)) {
    add(nextSource_, nextTyped_, width, ErrorClass::Match);
  } else if (SpacingOnly(sourceWord(nextSource_), typedWord(nextTyped_))) {
    add(nextSource_, nextTyped_, width, ErrorClass::Spacing);
    count(ErrorCounter::SpacingIncorrect);
  } else {
    add(nextSource_, nextTyped_, width, ErrorClass::Spelling);
    count(ErrorCounter::Spelling);
  }
  ++nextSource_;
  ++nextTyped_;
}

// A swapped pair: the first word of the pair is marked, the second matches.
bool Aligner::tryTransposition(int width) {
  if (nextSource_ + 1 > sourceCount_ || nextTyped_ + 1 > typedCount_) return false;
  // A swap here is the next source word typed first and this one after it.
  // The pair test also holds when the typed word is this source word itself
  // and the typed word after it repeats the source word before, or when the
  // other half of the pair was typed before: taken as a swap, either would
  // mark a word typed right and pass the word after it unjudged.
  const int near = nearSourceWord(nextTyped_);
  if (near != nextSource_ + 1 || isTransposed(near, nextTyped_) != Swap::Forward) return false;
  add(nextSource_, nextTyped_,
      std::max(width, std::max(sourceLength(nextSource_), typedLength(nextTyped_))),
      ErrorClass::Transposition);
  count(ErrorCounter::WordTransposition);
  ++nextSource_;
  ++nextTyped_;
  add(nextSource_, nextTyped_, std::max(sourceLength(nextSource_), typedLength(nextTyped_)),
      ErrorClass::Match);
  ++nextSource_;
  ++nextTyped_;
  return true;
}

// Source words to account for, until the gap is closed.
void Aligner::missingGap() {
  while (gap_ > 0) {
    if (endOfTexts()) return;
    if (!sourceLeft()) {
      // The region's source words are used up before its gap: whatever typed
      // words are left in it are extra; with none, the region is done.
      gap_ = typedLeft() ? nextTyped_ - std::min(regionEndTyped_, typedCount_) - 1 : 0;
      if (gap_ < 0) extraGap();
      return;
    }
    if (typedLeft() && tryTransposition(sourceLength(nextSource_))) continue;
    const bool both = typedLeft();
    if (both && tryRunTogether(true)) continue;
    if (both && trySimilarPair(true)) continue;
    missingWord();
    --gap_;
  }
}

// Typed words to account for, until the gap is closed.
void Aligner::extraGap() {
  while (gap_ < 0) {
    if (endOfTexts()) return;
    if (!typedLeft()) {
      // The region's typed words are used up before its gap closed: the
      // source words left are left to the step loop.
      gap_ = 0;
      return;
    }
    if (sourceLeft() && tryTransposition(typedLength(nextTyped_))) continue;
    const bool both = sourceLeft();
    if (both && tryRunTogether(false)) continue;
    if (both && trySimilarPair(false)) continue;
    extraWord();
    ++gap_;
  }
}

// Two source words typed as one (`joined`), or one source word typed as two:
// one mistake for the pair and a match for the second word, closing one word
// of the gap.
bool Aligner::tryRunTogether(bool joined) {
  const int next = joined ? nextSource_ : nextTyped_;
  if (next >= (joined ? regionEndSource_ : regionEndTyped_) ||
      next >= (joined ? sourceCount_ : typedCount_))
    return false;
  const std::string_view whole = joined ? typedWord(nextTyped_) : sourceWord(nextSource_);
  const std::string_view first = joined ? sourceWord(nextSource_) : typedWord(nextTyped_);
  const std::string_view second = joined ? sourceWord(next + 1) : typedWord(next + 1);
  if (!RunTogether(whole, first, second)) return false;
  add(nextSource_, nextTyped_, int(whole.size()), joined ? ErrorClass::Joined : ErrorClass::Split);
  count(joined ? ErrorCounter::JoinedWords : ErrorCounter::SplitWords);
  ++nextSource_;
  ++nextTyped_;
  if (joined) {
    add(nextSource_, 0, sourceLength(nextSource_), ErrorClass::Match);
    ++nextSource_;
    --gap_;
  } else {
    add(0, nextTyped_, typedLength(nextTyped_), ErrorClass::Match);
    ++nextTyped_;
    ++gap_;
  }
  return true;
}

// At the first or last word of a missing (`missing`) or extra gap, the word
// taken as a similar pair, unless the pair would take the region's closing
// anchor from its own side.
bool Aligner::trySimilarPair(bool missing) {
  if (gap_ != regionStartGap_ && gap_ != (missing ? 1 : -1)) return false;
  const bool takesAnchor = missing
                               ? nextTyped_ == regionEndTyped_ && nextSource_ < regionEndSource_
                               : nextSource_ == regionEndSource_ && nextTyped_ < regionEndTyped_;
  if (takesAnchor && anchoredRegion()) return false;
  if (!SimilarWord(sourceWord(nextSource_), typedWord(nextTyped_))) return false;
  similarPair();
  return true;
}

// The word at a gap's edge taken with the typed word it resembles: blanks
// alone differing are a spacing mistake, letters a spelling mistake, and the
// very same word (which the pair test may have kept from being an anchor) is
// no mistake at all.
void Aligner::similarPair() {
  const int width = std::max(sourceLength(nextSource_), typedLength(nextTyped_));
  if (same(nextSource_, nextTyped_)) {
    add(nextSource_, nextTyped_, width, ErrorClass::Match);
  } else if (SpacingOnly(sourceWord(nextSource_), typedWord(nextTyped_))) {
    add(nextSource_, nextTyped_, width, ErrorClass::Spacing);
    count(ErrorCounter::SpacingIncorrect);
  } else {
    add(nextSource_, nextTyped_, width, ErrorClass::Spelling);
    count(ErrorCounter::Spelling);
  }
  ++nextSource_;
  ++nextTyped_;
}

// A run of one or two missing words counts each; a run of three or more
// counts two, both as a run.
void Aligner::missingWord() {
  const bool run = twoBeforeAre(ErrorClass::Missing);
  add(nextSource_, 0, sourceLength(nextSource_), ErrorClass::Missing);
  ++nextSource_;
  if (!run) {
    count(ErrorCounter::MissingWords);
    inRun_ = false;
  } else if (!inRun_) {
    analysis_.counts[ErrorCounter::MissingWords] -= 2;
    analysis_.counts[ErrorCounter::MissingRuns] += 2;
    inRun_ = true;
  }
}

void Aligner::extraWord() {
  const bool run = twoBeforeAre(ErrorClass::Extra);
  add(0, nextTyped_, typedLength(nextTyped_), ErrorClass::Extra);
  ++nextTyped_;
  if (!run) {
    count(ErrorCounter::ExtraWords);
    inRun_ = false;
  } else if (!inRun_) {
    analysis_.counts[ErrorCounter::ExtraWords] -= 2;
    analysis_.counts[ErrorCounter::ExtraRuns] += 2;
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
