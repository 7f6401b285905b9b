#include "insight/adaptive_line.h"

#include <algorithm>
#include <vector>

namespace insight {
namespace {

// SplitMix64: a small generator whose sequence is the same everywhere, so a
// seed gives the same line on every build.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 to n - 1 (n > 0).
  std::size_t below(std::size_t n) { return std::size_t(next() % n); }
  double unit() { return double(next() >> 11) / double(1ULL << 53); }
  // Favours the front of a list in frequency order: the commonest words
  // come most often, the rarest still now and then.
  std::size_t frontWeighted(std::size_t n) {
    const double u = unit();
    return std::min(n - 1, std::size_t(double(n) * u * u));
  }

 private:
  std::uint64_t state_;
};

constexpr int kTries = 8;

double DensityOf(std::string_view text, std::uint8_t ch) {
  if (text.empty()) return 0;
  return double(std::count(text.begin(), text.end(), char(ch))) / double(text.size());
}
constexpr std::size_t kShortestPseudoWord = 3, kLongestPseudoWord = 6;

class LineMaker {
 public:
  LineMaker(const WordList& list, std::string_view keys, std::uint8_t focus, std::uint64_t seed)
      : list_(list), focus_(focus), random_(seed) {
    for (char c : keys) inPlay_.set(std::uint8_t(c));
    inPlay_.set(focus);
    for (char c : keys)
      if (!list.characters().test(std::uint8_t(c))) marks_.push_back(c);
    for (int ch = 1; ch < 256; ++ch)
      if (inPlay_.test(std::size_t(ch)) && list.characters().test(std::size_t(ch)))
        letters_.push_back(std::uint8_t(ch));
    const bool focusIsLetter = list.characters().test(focus);
    for (std::size_t k = 0; k < list.words().size(); ++k) {
      if ((list.charactersOf(k) & ~inPlay_).any()) continue;
      fitting_.push_back(k);
      if (focusIsLetter && list.charactersOf(k).test(focus)) withFocus_.push_back(k);
    }
    focusIsMark_ = !focusIsLetter;
    wanted_ = FocusShareWanted(list, focus);
    // The words in which the focus is at least its share wanted: with them
    // alone the line never falls below that share.
    for (std::size_t k : withFocus_)
      if (DensityOf(list.words()[k], focus) >= wanted_) denseFocus_.push_back(k);
    if (denseFocus_.empty()) denseFocus_ = withFocus_;
    short_ = fitting_.size() < kEnoughRealWords ||
             (focusIsLetter && withFocus_.size() < kEnoughRealWords / 4);
  }

  AdaptiveLine make(std::size_t length) {
    AdaptiveLine line;
    if (letters_.empty() && marks_.empty()) return line;
    for (int misses = 0; misses < kTries;) {
      Candidate c = candidate();
      const std::size_t needed = line.text.empty() ? c.text.size() : c.text.size() + 1;
      if (c.text.empty() || line.text.size() + needed > length || c.text == last_) {
        ++misses;
        continue;
      }
      misses = 0;
      if (!line.text.empty()) line.text += ' ';
      line.text += c.text;
      (c.pseudo ? line.pseudoWords : line.realWords)++;
      characters_ += c.text.size();
      focusCount_ += std::size_t(std::count(c.text.begin(), c.text.end(), char(focus_)));
      last_ = c.text;
    }
    return line;
  }

 private:
  struct Candidate {
    std::string text;
    bool pseudo = false;
  };

  // A word without the focus only while the line keeps the share wanted.
  Candidate candidate() {
    Candidate any = word(false);
    const std::size_t focusIn =
        std::size_t(std::count(any.text.begin(), any.text.end(), char(focus_)));
    const double share = double(focusCount_ + focusIn) /
                         double(std::max<std::size_t>(characters_ + any.text.size(), 1));
    if (share >= wanted_) return any;
    Candidate best;
    for (int k = 0; k < kTries; ++k) {
      Candidate c = word(true);
      if (DensityOf(c.text, focus_) > DensityOf(best.text, focus_)) best = c;
      if (DensityOf(best.text, focus_) >= wanted_) break;
    }
    return best;
  }

  Candidate word(bool withFocus, bool markAfter = true) {
    Candidate c;
    if (withFocus && focusIsMark_) {
      c = word(false, false);
      if (!c.text.empty()) c.text += char(focus_);
      return c;
    }
    const std::vector<std::size_t>& pool = withFocus ? denseFocus_ : fitting_;
    if (pool.empty() || (short_ && random_.below(2) == 0)) {
      c.text = pseudoWord(withFocus);
      c.pseudo = true;
    } else {
      c.text = list_.words()[pool[random_.frontWeighted(pool.size())]];
    }
    // Now and then a punctuation key in play follows the word.
    if (markAfter && !marks_.empty() && !c.text.empty() && random_.below(4) == 0)
      c.text += marks_[random_.below(marks_.size())];
    return c;
  }

  // Letters in play chained by how often the list's words join them.
  std::uint8_t nextLetter(std::uint8_t before) {
    std::uint64_t total = 0;
    for (std::uint8_t ch : letters_) total += list_.pair(before, ch);
    if (total == 0) return letters_[random_.below(letters_.size())];
    std::uint64_t pick = random_.next() % total;
    for (std::uint8_t ch : letters_) {
      const std::uint64_t weight = list_.pair(before, ch);
      if (pick < weight) return ch;
      pick -= weight;
    }
    return letters_.back();
  }

  std::string pseudoWord(bool withFocus) {
    if (letters_.empty()) return {};
    const std::size_t size =
        kShortestPseudoWord + random_.below(kLongestPseudoWord - kShortestPseudoWord + 1);
    std::string text;
    std::uint8_t before = 0;
    while (text.size() < size) {
      before = nextLetter(before);
      text += char(before);
    }
    if ((withFocus || short_) && !focusIsMark_ && text.find(char(focus_)) == std::string::npos)
      text[random_.below(text.size())] = char(focus_);
    // A pseudo-word asked to carry the focus carries at least its share.
    for (std::size_t k = 0; withFocus && !focusIsMark_ && DensityOf(text, focus_) < wanted_; ++k)
      text[(k * 2 + 1) % text.size()] = char(focus_);
    return text;
  }

  const WordList& list_;
  std::uint8_t focus_;
  Random random_;
  sys::CharSet inPlay_;
  std::string marks_;  // keys in play that no word holds
  std::vector<std::uint8_t> letters_;  // keys in play that words hold
  std::vector<std::size_t> fitting_, withFocus_, denseFocus_;  // indexes of words in play
  bool focusIsMark_ = false;
  bool short_ = false;
  double wanted_ = 0;
  std::size_t characters_ = 0, focusCount_ = 0;
  std::string last_;
};

}  // namespace

double FocusShareWanted(const WordList& list, std::uint8_t focus) {
  const double share =
      list.letterCount() ? double(list.count(focus)) / double(list.letterCount()) : 0.0;
  return std::clamp(2.0 * share, 0.125, 0.5);
}

AdaptiveLine MakeAdaptiveLine(const WordList& list, std::string_view keysInPlay, std::uint8_t focus,
                              std::uint64_t seed, std::size_t length) {
  return LineMaker(list, keysInPlay, focus, seed).make(length);
}

}  // namespace insight
