#include "exercise/word_lists.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "dos/prefault.h"

namespace exercise {

namespace {

constexpr char kNul = 0, kCr = 13, kLf = 10, kBlank = 32;

bool IsPrime(int n) {
  if (n < 2) return false;
  for (int d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

// The table index of a running sum, without a division per word: a
// remainder by P from one multiplication (exact for every 32-bit value).
class HashTable {
 public:
  explicit HashTable(int prime)
      : prime_(std::uint32_t(prime)), inverse_(~std::uint64_t(0) / prime_ + 1) {}
  // A word's running sum as a table index, 1 to P. The sum is taken as
  // signed (a long word overflows into a negative value), and a negative
  // remainder is moved up by P.
  int index(std::uint32_t sum) const {
    if (std::int32_t(sum) >= 0) return int(rest(sum)) + 1;
    const std::uint32_t below = rest(0u - sum);
    return int(below == 0 ? 0 : prime_ - below) + 1;
  }

 private:
  std::uint32_t rest(std::uint32_t n) const {
    const std::uint64_t fraction = inverse_ * n;
    return std::uint32_t((static_cast<unsigned __int128>(fraction) * prime_) >> 64);
  }
  std::uint32_t prime_;
  std::uint64_t inverse_;
};

// The running sum of a word after `n` more blanks: each doubles it and adds
// 32, so n of them make it (sum + 32) * 2^n - 32; from 32 blanks on the
// product is 0 in 32 bits.
std::uint32_t WithBlanks(std::uint32_t sum, std::size_t n) {
  return n < 32 ? ((sum + 32u) << n) - 32u : 0u - 32u;
}

}  // namespace

int WordTablePrime(std::size_t sourceLength) {
  int n = int(sourceLength / 2) + 1;
  while (!IsPrime(n)) ++n;
  return n;
}

namespace {

// The text is cut 64 characters at a time: for each block three bit masks
// say where its separators and blanks are and where its words start; a word's
// end and the end of its blanks are then found from the masks, not by reading
// its characters one by one.
struct BlockMasks {
  std::uint64_t separators = ~std::uint64_t(0);  // NUL, CR and blank
  std::uint64_t blanks = 0;
  std::uint64_t starts = 0;  // the first character of each word
};

constexpr std::size_t kBlock = 64;

std::size_t LowestBit(std::uint64_t bits) { return unsigned(__builtin_ctzll(bits)); }

// The separators, blanks and line feeds of 64 characters.
void Classify(const char* p, std::uint64_t& separators, std::uint64_t& blanks,
              std::uint64_t& lineFeeds) {
#ifdef __SSE2__
  const __m128i blank = _mm_set1_epi8(kBlank), cr = _mm_set1_epi8(kCr), lf = _mm_set1_epi8(kLf);
  const __m128i nul = _mm_setzero_si128();
  separators = blanks = lineFeeds = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i isBlank = _mm_cmpeq_epi8(v, blank);
    const __m128i isSeparator =
        _mm_or_si128(isBlank, _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, nul)));
    const int shift = 16 * k;
    separators |= std::uint64_t(unsigned(_mm_movemask_epi8(isSeparator))) << shift;
    blanks |= std::uint64_t(unsigned(_mm_movemask_epi8(isBlank))) << shift;
    lineFeeds |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << shift;
  }
#else
  separators = blanks = lineFeeds = 0;
  for (std::size_t k = 0; k < kBlock; ++k) {
    separators |= std::uint64_t(IsWordSeparator(p[k])) << k;
    blanks |= std::uint64_t(p[k] == kBlank) << k;
    lineFeeds |= std::uint64_t(p[k] == kLf) << k;
  }
#endif
}

// The masks of a text's blocks, one after another; past the end of the text
// every character reads as a separator.
class BlockScanner {
 public:
  BlockScanner(const char* text, std::size_t size) : text_(text), size_(size) {}

  BlockMasks next() {
    BlockMasks m;
    if (at_ >= size_) return m;
    std::uint64_t lineFeeds = 0;
    if (size_ - at_ >= kBlock) {
      Classify(text_ + at_, m.separators, m.blanks, lineFeeds);
    } else {
      char tail[kBlock] = {};  // NUL: a separator
      std::memcpy(tail, text_ + at_, size_ - at_);
      Classify(tail, m.separators, m.blanks, lineFeeds);
    }
    at_ += kBlock;
    // A word starts at the first character of a run of non-separators that
    // is not a line feed: line feeds at the start of a run are skipped, those
    // after its first character belong to the word.
    const std::uint64_t letters = ~m.separators & ~lineFeeds;
    const std::uint64_t runStarts = ~m.separators & (m.separators << 1 | separatorBefore_);
    // Each run that opens with line feeds passes a carry up through them to
    // the character after them (into the next block if they reach its end).
    std::uint64_t carried = 0;
    const bool over = __builtin_add_overflow(runStarts & lineFeeds, lineFeeds, &carried);
    const bool overCarry = __builtin_add_overflow(carried, carryIn_, &carried);
    carryIn_ = std::uint64_t(over || overCarry);
    separatorBefore_ = m.separators >> 63;
    m.starts = letters & (runStarts | (carried & ~lineFeeds));
    return m;
  }

 private:
  const char* text_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::uint64_t separatorBefore_ = 1;  // the start of the text opens a run
  std::uint64_t carryIn_ = 0;
};

// The first separator at or after `pos`, and the first non-blank: the long way,
// for a word or a blank run that reaches past the masks at hand.
std::size_t LettersEnd(const char* text, std::size_t pos) {
  while (!IsWordSeparator(text[pos])) ++pos;
  return pos;
}
std::size_t BlanksEnd(const char* text, std::size_t pos) {
  while (text[pos] == kBlank) ++pos;
  return pos;
}

// The running sum h = 2h + c over `n` letters.
std::uint32_t LetterSumScalar(const char* p, std::size_t n) {
  std::uint32_t sum = 0;
  for (std::size_t k = 0; k < n; ++k) sum = sum * 2u + std::uint8_t(p[k]);
  return sum;
}

#ifdef __SSE2__
// The first `n` bytes all ones, the rest zero: loaded from 16 - n.
alignas(16) constexpr std::uint8_t kLeadingOnes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Sum of c[k] * 2^(15 - k) over 16 bytes: below 2^24, so exact. Each half is
// weighted 128, 64, ... 1 by one multiply-add, the first half then by 256.
std::uint32_t WeightedSum16(__m128i v) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights = _mm_set_epi16(1, 2, 4, 8, 16, 32, 64, 128);
  const __m128i first = _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weights);
  const __m128i second = _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weights);
  __m128i sum = _mm_add_epi32(_mm_slli_epi32(first, 8), second);
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
  return std::uint32_t(_mm_cvtsi128_si32(sum));
}

// The running sum over the first `n` letters (1 to 16) of 16 bytes: the
// weighted sum of the letters (the bytes after them masked off) is the
// running sum times 2^(16 - n).
[[gnu::always_inline]] inline std::uint32_t ShortLetterSum(const char* p, std::size_t n) {
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLeadingOnes + 16 - n));
  const __m128i letters = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), keep);
  return WeightedSum16(letters) >> (16 - n);
}

// The running sum over `n` letters, 16 at a time, for a word too long for
// ShortLetterSum. 16 bytes past the last letter must be readable.
[[gnu::noinline]] std::uint32_t LongLetterSum(const char* p, std::size_t n) {
  std::uint32_t sum = 0;
  for (; n > 16; n -= 16, p += 16)
    sum = (sum << 16) + WeightedSum16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  return (sum << n) + ShortLetterSum(p, n);
}

// The running sum over `n` letters (n >= 1); 16 bytes past the last letter
// must be readable.
[[gnu::always_inline]] inline std::uint32_t LetterSum(const char* p, std::size_t n) {
  return n <= 16 ? ShortLetterSum(p, n) : LongLetterSum(p, n);
}
constexpr std::size_t kLetterSumReach = 16;
#else
std::uint32_t LetterSum(const char* p, std::size_t n) { return LetterSumScalar(p, n); }
constexpr std::size_t kLetterSumReach = 0;
#endif

// 64 bits of a pair of masks from bit `shift` (below 64) of the first.
std::uint64_t Window(std::uint64_t low, std::uint64_t high, std::size_t shift) {
#if defined(__x86_64__) && defined(__GNUC__)
  // One double shift: the compiler makes a 128-bit shift of any count.
  asm("shrdq %%cl, %1, %0" : "+r"(low) : "r"(high), "c"(shift) : "cc");
  return low;
#else
  return shift == 0 ? low : low >> shift | high << (64 - shift);
#endif
}

// What cutting a text into words writes to, and the text (`size`
// characters, the NUL after it included). `words` has room for every word
// the text can hold, up to `limit` (P); word numbers are at most P, so they
// fit `heads`.
template <typename Word, typename Large, typename Index>
struct Cut {
  char* text;
  std::size_t size;
  std::size_t limit;
  Word* words;
  Large* large;  // where a length or hash may pass 16 bits, else null
  Index* heads;
  HashTable table;
};

// Cuts the words that start in the block at `base` (its masks `block`, the
// next block's `following`), numbered from `count` + 1, and returns the count
// after them. Unless `kChecked`, the block is far enough from the end of the
// text and from P that neither needs looking out for; unless `kLarge`, no
// length or hash of the text can pass 16 bits.
template <bool kChecked, bool kLarge, typename Word, typename Large, typename Index>
std::size_t CutBlock(const Cut<Word, Large, Index>& cut, const std::size_t base,
                     const BlockMasks block, const BlockMasks following, std::size_t count,
                     bool& overflowed) {
  char* const buf = cut.text;
  Word* const words = cut.words;
  Index* const heads = cut.heads;
  const HashTable table = cut.table;
  for (std::uint64_t starts = block.starts; starts != 0; starts &= starts - 1) {
    // The 64 characters from the word's start as seen by the masks of this
    // block and the next: the whole word and its blanks unless very long.
    const std::size_t shift = LowestBit(starts);
    const std::size_t pos = base + shift;
    const std::uint64_t separators = Window(block.separators, following.separators, shift);
    const std::uint64_t nonBlanks = ~Window(block.blanks, following.blanks, shift);
    std::size_t n, spaces;  // letters, and the blanks after them
    bool lineEnd, seen;
    if (separators != 0 && (nonBlanks & ~std::uint64_t(0) << LowestBit(separators)) != 0) {
      n = LowestBit(separators);
      const std::size_t next = LowestBit(nonBlanks & ~std::uint64_t(0) << n);
      spaces = next - n;
      // After the blanks stands a letter or one of the other separators, CR
      // and NUL.
      lineEnd = (separators >> next & 1) != 0;
      seen = true;
    } else {
      const std::size_t letters =
          separators != 0 ? pos + LowestBit(separators) : LettersEnd(buf, pos + kBlock);
      const std::size_t blanks = BlanksEnd(buf, letters);
      n = letters - pos;
      spaces = blanks - letters;
      lineEnd = buf[blanks] == kCr || buf[blanks] == kNul;
      seen = false;
    }
    // Blanks that run into a line end or the end are cut off again, and the
    // line end (or the end) counts as one blank.
    if ((spaces & -std::size_t(lineEnd)) != 0) std::fill_n(buf + pos + n, spaces, kCr);
    const std::size_t ending = lineEnd ? 1 : spaces;
    if (kChecked && count == cut.limit) {
      overflowed = true;
      continue;
    }
    // The hash is summed over the letters, then its blanks, each blank (or
    // the CR or NUL that ends it) counted as 32.
    const bool reach = (!kChecked && seen) || pos + n + kLetterSumReach <= cut.size;
    const std::uint32_t letterSum = reach ? LetterSum(buf + pos, n) : LetterSumScalar(buf + pos, n);
    const std::uint32_t hash = std::uint32_t(table.index(WithBlanks(letterSum, ending)));
    // The first word of a hash heads it; a later one marks itself and the
    // head as shared (a first word marks itself with 0). Worked out without
    // a branch: which words repeat is not foreseeable.
    const std::size_t index = ++count;
    const std::size_t head = heads[hash];
    const std::size_t owner = head != 0 ? head : index;
    heads[hash] = Index(owner);
    const std::uint32_t mark = WordList::kShared * std::uint32_t(head != 0);
    const std::size_t length = n + ending;
    if constexpr (kLarge) {
      constexpr std::size_t kMark = 0xFFFF;  // the list's mark of a value kept whole
      words[index] = {std::uint32_t(pos) | mark, std::uint16_t(std::min(length, kMark)),
                      std::uint16_t(std::min(std::size_t(hash), kMark))};
      if (length >= kMark || hash >= kMark) cut.large[index] = {std::uint32_t(length), hash};
    } else {
      words[index] = {std::uint32_t(pos) | mark, std::uint16_t(length), std::uint16_t(hash)};
    }
    words[owner].offset |= mark;
  }
  return count;
}

// The words cut from a text: how many were kept, and whether there were more
// than P.
struct CutResult {
  int count = 0;
  bool overflowed = false;
};

// Cuts the words of a text (`size` characters, the NUL after it included)
// into words[1...] and fills in the table of the first word of each hash.
// `words` has room for every word the text can hold, up to P.
template <typename Word, typename Large, typename Index>
CutResult CutWords(char* const buf, const std::size_t size, const int prime, Word* const words,
                   Large* const large, std::vector<Index>& headTable) {
  headTable.reserve(std::size_t(prime) + 1);
  platform::prefaultForWriting(headTable.data(), headTable.capacity() * sizeof(Index));
  headTable.assign(std::size_t(prime) + 1, 0);
  words[0] = {};
  const Cut<Word, Large, Index> cut{
      buf, size, std::size_t(prime), words, large, headTable.data(), HashTable(prime)};
  std::size_t count = 0;
  bool overflowed = false;
  BlockScanner scanner(buf, size);
  BlockMasks block = scanner.next(), following = scanner.next();
  for (std::size_t base = 0; base < size; base += kBlock) {
    // A block holds at most 32 words, and a word seen whole in the masks
    // ends within 128 characters of the block's start.
    const bool roomy =
        cut.limit - count >= kBlock / 2 && base + 2 * kBlock + kLetterSumReach <= size;
    if (large != nullptr) {
      count = CutBlock<true, true>(cut, base, block, following, count, overflowed);
    } else {
      count = roomy ? CutBlock<false, false>(cut, base, block, following, count, overflowed)
                    : CutBlock<true, false>(cut, base, block, following, count, overflowed);
    }
    block = following;
    following = scanner.next();
  }
  return {int(count), overflowed};
}

// Room for the words of a text: each takes a character and a separator (the
// last one the NUL after the text), and at most P are kept; entry 0 unused.
// Uninitialised, and the pages the usual text fills (a word in six
// characters) asked for in one go.
template <typename Word>
std::unique_ptr<Word[]> WordRoom(std::size_t size, int prime) {
  const std::size_t room = std::min(size / 2, std::size_t(prime)) + 1;
  std::unique_ptr<Word[]> words(new Word[room]);
  platform::prefaultForWriting(words.get(), std::min(room, size / 6 + 2) * sizeof(Word));
  return words;
}

}  // namespace

WordList BuildWordList(std::string_view text, int prime) {
  // Room for the NUL that is put after the text, so that it is copied once.
  std::string copy;
  copy.reserve(text.size() + 1);
  copy.assign(text);
  return BuildWordListInPlace(std::move(copy), prime);
}

WordList BuildWordListInPlace(std::string&& text, int prime) {
  WordList list;
  list.prime_ = std::max(prime, 2);
  list.text_ = std::move(text);
  list.text_.push_back(kNul);  // the end of the text ends its last word
  char* const buf = list.text_.data();
  const std::size_t size = list.text_.size();
  list.words_ = WordRoom<WordList::Word>(size, list.prime_);
  // A word's length is at most the size, its hash at most P.
  if (size >= WordList::kLarge || list.prime_ >= WordList::kLarge)
    list.large_.reset(new WordList::LargeWord[std::min(size / 2, std::size_t(list.prime_)) + 1]);
  const CutResult cut =
      list.prime_ <= 0xFFFF
          ? CutWords(buf, size, list.prime_, list.words_.get(), list.large_.get(), list.shortHeads_)
          : CutWords(buf, size, list.prime_, list.words_.get(), list.large_.get(), list.heads_);
  list.count_ = cut.count;
  list.overflowed_ = cut.overflowed;
  return list;
}

WordEntry WordList::entry(int index) const {
  const int h = hash(index);
  int next = 0;
  if (!unique(index))
    for (int k = index + 1; k <= count() && next == 0; ++k)
      if (hash(k) == h) next = k;
  const int offset = int(words_[std::size_t(index)].offset & ~kShared);
  return {index, offset, length(index), h, next, unique(index)};
}

// Every word ends with one separator, and before it stand only letters and
// blanks; so two words are the same word when their hashes and lengths agree
// and all their characters but the last are equal.
bool WordList::sameWord(int index, const WordList& list, int other) const {
  const Word& a = words_[std::size_t(index)];
  const Word& b = list.words_[std::size_t(other)];
  // Large values read the same in the short fields; the whole ones decide.
  if (a.hash != b.hash || a.length != b.length) return false;
  if ((a.hash == kLarge || a.length == kLarge) &&
      (hash(index) != list.hash(other) || length(index) != list.length(other)))
    return false;
  // Words are short: a loop here costs less than a call.
  const char* const p = text_.data() + (a.offset & ~kShared);
  const char* const q = list.text_.data() + (b.offset & ~kShared);
  const int n = length(index);
  for (int k = 0; k + 1 < n; ++k)
    if (p[k] != q[k]) return false;
  return true;
}

}  // namespace exercise
