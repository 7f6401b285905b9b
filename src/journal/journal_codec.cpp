// The journal's line format: a JSON object per line, written and read here by
// hand (the format is small and fixed), the check last.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "dos/cp437.h"
#include "journal/journal.h"

namespace sys {
namespace {

// The check suffix: ,"check":"xxxxxxxx"}
constexpr std::string_view kCheckOpen = ",\"check\":\"";
constexpr std::size_t kCheckSuffixSize = kCheckOpen.size() + 8 + 2;

// The fields of a record, in the order the writer gives them.
enum class Field {
  Version,
  At,
  Course,
  Lesson,
  Exercise,
  Line,
  Kind,
  Chars,
  Seconds,
  Mistakes,
  Wpm,
  Accuracy,
  RequiredWpm,
  RequiredAccuracy,
  Text,
  Keys,
  Words,
  Other  // a field this version does not know
};
constexpr std::size_t kKnownFields = std::size_t(Field::Other);
constexpr std::array<std::string_view, kKnownFields> kFieldNames = {
    "v",     "at",      "course",   "lesson", "exercise", "line",        "kind",
    "chars", "seconds", "mistakes", "wpm",    "accuracy", "requiredWpm", "requiredAccuracy",
    "text",  "keys",    "words"};

std::string_view NameOf(Field field) { return kFieldNames[std::size_t(field)]; }

Field FieldNamed(std::string_view name) {
  const auto at = std::find(kFieldNames.begin(), kFieldNames.end(), name);
  return at == kFieldNames.end() ? Field::Other : Field(at - kFieldNames.begin());
}

// --- Writing.

void PutCharacter(std::string& out, std::uint8_t ch) {
  if (ch == '"' || ch == '\\') {
    out += '\\';
    out += char(ch);
  } else if (ch < 0x20 || ch == 0x7F) {
    // Control keys stay control characters, not the glyphs the code page
    // draws for them.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(ch));
    out += escaped;
  } else if (ch < 0x80) {
    out += char(ch);
  } else {
    out += platform::cp437ToUtf8(ch);
  }
}

void PutString(std::string& out, std::string_view cp437) {
  out += '"';
  for (unsigned char ch : cp437) PutCharacter(out, ch);
  out += '"';
}

void PutNumber(std::string& out, std::int64_t n) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, end);
}

void PutField(std::string& out, std::string_view name, std::int64_t n) {
  out += ",\"";
  out += name;
  out += "\":";
  PutNumber(out, n);
}

void PutField(std::string& out, std::string_view name, std::string_view text) {
  out += ",\"";
  out += name;
  out += "\":";
  PutString(out, text);
}

void PutKeys(std::string& out, const std::vector<KeyFigures>& keys) {
  out += ",\"";
  out += NameOf(Field::Keys);
  out += "\":[";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const KeyFigures& f = keys[k];
    if (k) out += ',';
    out += '[';
    PutString(out, std::string_view(reinterpret_cast<const char*>(&f.ch), 1));
    for (std::uint32_t n : {f.right, f.wrong, f.hundredths}) {
      out += ',';
      PutNumber(out, n);
    }
    out += ",{";
    for (std::size_t i = 0; i < f.typedInstead.size(); ++i) {
      if (i) out += ',';
      const std::uint8_t typed = f.typedInstead[i].first;
      PutString(out, std::string_view(reinterpret_cast<const char*>(&typed), 1));
      out += ':';
      PutNumber(out, f.typedInstead[i].second);
    }
    out += "}]";
  }
  out += ']';
}

void PutWords(std::string& out, const std::vector<JudgedWord>& words) {
  out += ",\"";
  out += NameOf(Field::Words);
  out += "\":[";
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k) out += ',';
    out += '[';
    PutString(out, words[k].source);
    out += ',';
    PutString(out, words[k].typed);
    out += ',';
    PutString(out, words[k].wordClass);
    out += ']';
  }
  out += ']';
}

std::string Timestamp(const JournalRun& run) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", std::clamp(run.year, 0, 9999),
                std::clamp(run.month, 0, 99), std::clamp(run.day, 0, 99),
                std::clamp(run.hour, 0, 99), std::clamp(run.minute, 0, 99),
                std::clamp(run.second, 0, 99));
  return text;
}

// --- Reading: a cursor over one line that fails for good at the first thing
// it does not expect. Lines in the writer's own form (no blanks, plain ASCII
// strings, the fields in their order, numbers of a few digits) take short ways
// through the same steps, with the same results; a reader without them serves
// the tests that hold the two to that.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
 public:
  Reader(std::string_view text, bool shortcuts)
      : p_(text.data()), end_(text.data() + text.size()), shortcuts_(shortcuts) {}

  bool ok() const { return ok_; }
  bool shortcuts() const { return shortcuts_; }
  bool atEnd() { return skipBlanks(), p_ >= end_; }

  bool take(char c) {
    skipBlanks();
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) ok_ = false;
  }
  // A string without escapes or characters outside ASCII, as it stands in
  // the line; the rest go through string().
  std::optional<std::string_view> plainString() {
    skipBlanks();
    if (p_ >= end_ || *p_ != '"') return std::nullopt;
    for (const char* q = p_ + 1; q < end_; ++q) {
      const unsigned char c = std::uint8_t(*q);
      if (c == '"') {
        const std::string_view plain(p_ + 1, std::size_t(q - p_ - 1));
        p_ = q + 1;
        return plain;
      }
      if (c == '\\' || c < 0x20 || c >= 0x80) return std::nullopt;
    }
    return std::nullopt;
  }
  // A JSON string as code page 437 (characters it lacks fail the line).
  void string(std::string& out) {
    out.clear();
    if (std::optional<std::string_view> plain = plainString()) {
      out.assign(*plain);
      return;
    }
    stringSlow(out);
  }
  std::string string() {
    std::string out;
    string(out);
    return out;
  }

  std::int64_t number() {
    skipBlanks();
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(p_, end_, n);
    if (ec != std::errc() || end == p_) return fail(), 0;
    p_ = end;
    return n;
  }
  // A count that must be 0 or more and fit 32 bits.
  std::uint32_t count() {
    skipBlanks();
    std::uint64_t n = 0;
    const char* const start = p_;
    while (p_ < end_ && IsDigit(*p_)) {
      n = n * 10 + std::uint64_t(*p_++ - '0');
      if (n > 0xFFFFFFFFull) return fail(), 0;
    }
    if (p_ == start) return fail(), 0;
    return std::uint32_t(n);
  }
  // Any JSON value, passed over (fields a later version may add).
  void skipValue(int depth = 0) {
    if (depth > 32) return fail();
    skipBlanks();
    if (p_ >= end_) return fail();
    const char c = *p_;
    if (c == '"') {
      string();
    } else if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++p_;
      if (take(close)) return;
      do {
        if (c == '{') {
          string();
          expect(':');
        }
        skipValue(depth + 1);
      } while (ok_ && take(','));
      expect(close);
    } else if (c == '-' || IsDigit(c)) {
      double ignored;
      auto [end, ec] = std::from_chars(p_, end_, ignored);
      if (ec != std::errc()) return fail();
      p_ = end;
    } else {
      for (std::string_view word : {"true", "false", "null"})
        if (std::string_view(p_, std::size_t(end_ - p_)).starts_with(word)) {
          p_ += word.size();
          return;
        }
      fail();
    }
  }
  void fail() { ok_ = false; }

  // A key entry in the form the writer gives it, ["c",right,wrong,hundredths,
  // {"c":times,...}] with plain ASCII characters and no blanks, read in one
  // pass. Anything else leaves the cursor where it was and returns false,
  // for the general reading to take it.
  bool plainKeyEntry(KeyFigures& f) {
    const char* p = p_;
    const char* const end = end_;
    auto character = [&](std::uint8_t& out) {
      if (end - p < 3 || p[0] != '"' || p[2] != '"') return false;
      const unsigned char c = std::uint8_t(p[1]);
      if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return false;
      out = c;
      p += 3;
      return true;
    };
    auto number = [&](std::uint32_t& out) {
      std::uint64_t n = 0;
      const char* start = p;
      while (p < end && IsDigit(*p)) {
        n = n * 10 + std::uint64_t(*p++ - '0');
        if (n > 0xFFFFFFFFull) return false;
      }
      out = std::uint32_t(n);
      return p != start;
    };
    auto literal = [&](char c) { return p < end && *p == c ? (++p, true) : false; };
    f.typedInstead.clear();
    if (!literal('[') || !character(f.ch) || !literal(',') || !number(f.right) || !literal(',') ||
        !number(f.wrong) || !literal(',') || !number(f.hundredths) || !literal(',') ||
        !literal('{'))
      return false;
    if (!literal('}')) {
      do {
        std::uint8_t typed = 0;
        std::uint32_t times = 0;
        if (!character(typed) || !literal(':') || !number(times)) return false;
        f.typedInstead.emplace_back(typed, times);
      } while (literal(','));
      if (!literal('}')) return false;
    }
    if (!literal(']')) return false;
    p_ = p;
    return true;
  }

 private:
  void skipBlanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t')) ++p_;
  }
  void stringSlow(std::string& out) {
    skipBlanks();
    if (p_ >= end_ || *p_ != '"') return fail();
    ++p_;
    while (ok_) {
      // The plain run up to the next quote, escape or byte outside ASCII.
      const char* from = p_;
      while (p_ < end_) {
        const unsigned char c = std::uint8_t(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      out.append(from, std::size_t(p_ - from));
      if (p_ >= end_) return fail();
      const unsigned char c = std::uint8_t(*p_);
      if (c == '"') {
        ++p_;
        return;
      }
      if (c < 0x20) return fail();
      const char32_t cp = c == '\\' ? escape() : utf8();
      if (!ok_) return;
      if (cp < 0x80) {
        out += char(cp);
      } else {
        const int byte = platform::unicodeToCp437(cp);
        if (byte < 0) return fail();
        out += char(byte);
      }
    }
  }
  int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  char32_t escape() {
    ++p_;  // the backslash
    if (p_ >= end_) return fail(), 0;
    const char c = *p_++;
    switch (c) {
      case '"': return '"';
      case '\\': return '\\';
      case '/': return '/';
      case 'b': return 8;
      case 'f': return 12;
      case 'n': return 10;
      case 'r': return 13;
      case 't': return 9;
      case 'u': {
        if (end_ - p_ < 4) return fail(), 0;
        char32_t cp = 0;
        for (int k = 0; k < 4; ++k) {
          const int d = hexDigit(*p_++);
          if (d < 0) return fail(), 0;
          cp = cp * 16 + char32_t(d);
        }
        // No code page 437 character lies outside the basic plane.
        if (cp >= 0xD800 && cp <= 0xDFFF) return fail(), 0;
        return cp;
      }
      default: return fail(), 0;
    }
  }
  char32_t utf8() {
    const unsigned char lead = std::uint8_t(*p_);
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || end_ - p_ < length) return fail(), 0;
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char c = std::uint8_t(p_[k]);
      if ((c & 0xC0) != 0x80) return fail(), 0;
      cp = (cp << 6) | (c & 0x3F);
    }
    p_ += length;
    return cp;
  }

  const char* p_;
  const char* end_;
  bool shortcuts_;
  bool ok_ = true;
};

std::uint8_t SingleCharacter(Reader& in) {
  if (std::optional<std::string_view> plain = in.plainString()) {
    if (plain->size() != 1) in.fail();
    return plain->empty() ? 0 : std::uint8_t((*plain)[0]);
  }
  const std::string s = in.string();
  if (s.size() != 1) in.fail();
  return s.empty() ? 0 : std::uint8_t(s[0]);
}

template <typename Each>
void ReadArray(Reader& in, Each each) {
  in.expect('[');
  if (in.take(']')) return;
  do each();
  while (in.ok() && in.take(','));
  in.expect(']');
}

// The entries are read into those of the record before where there are
// some, so that their storage serves again.
void ReadKeys(Reader& in, std::vector<KeyFigures>& keys, std::size_t& used) {
  ReadArray(in, [&] {
    if (used == keys.size()) keys.emplace_back();
    KeyFigures& f = keys[used++];
    if (in.shortcuts() && in.plainKeyEntry(f)) return;
    f.typedInstead.clear();
    in.expect('[');
    f.ch = SingleCharacter(in);
    in.expect(',');
    f.right = in.count();
    in.expect(',');
    f.wrong = in.count();
    in.expect(',');
    f.hundredths = in.count();
    in.expect(',');
    in.expect('{');
    if (!in.take('}')) {
      do {
        const std::uint8_t typed = SingleCharacter(in);
        in.expect(':');
        f.typedInstead.emplace_back(typed, in.count());
      } while (in.ok() && in.take(','));
      in.expect('}');
    }
    in.expect(']');
  });
}

void ReadWords(Reader& in, std::vector<JudgedWord>& words) {
  ReadArray(in, [&] {
    JudgedWord w;
    in.expect('[');
    w.source = in.string();
    in.expect(',');
    w.typed = in.string();
    in.expect(',');
    w.wordClass = in.string();
    in.expect(']');
    words.push_back(std::move(w));
  });
}

bool ReadTimestamp(std::string_view at, JournalRun& run) {
  // yyyy-mm-ddThh:mm:ss
  if (at.size() != 19 || at[4] != '-' || at[7] != '-' || at[10] != 'T' || at[13] != ':' ||
      at[16] != ':')
    return false;
  const char* const d = at.data();
  constexpr std::array<std::size_t, 14> kDigits = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
  bool allDigits = true;
  for (std::size_t k : kDigits) allDigits &= IsDigit(d[k]);
  if (allDigits) {
    auto two = [&](std::size_t k) { return (d[k] - '0') * 10 + (d[k + 1] - '0'); };
    run.year = two(0) * 100 + two(2);
    run.month = two(5);
    run.day = two(8);
    run.hour = two(11);
    run.minute = two(14);
    run.second = two(17);
    return true;
  }
  // Signs and such, as from_chars reads them.
  auto part = [&](std::size_t from, std::size_t length, int& out) {
    auto [end, ec] = std::from_chars(d + from, d + from + length, out);
    return ec == std::errc() && end == d + from + length;
  };
  return part(0, 4, run.year) && part(5, 2, run.month) && part(8, 2, run.day) &&
         part(11, 2, run.hour) && part(14, 2, run.minute) && part(17, 2, run.second);
}

void ReadField(Reader& in, Field field, JournalRun& run, bool& sawVersion, std::size_t& keysUsed) {
  auto small = [&](int& out) {
    const std::int64_t n = in.number();
    if (n < 0 || n > 0x7FFFFFFF) in.fail();
    out = int(n);
  };
  auto figure = [&](std::int64_t& out) {
    out = in.number();
    if (out < 0) in.fail();
  };
  switch (field) {
    case Field::Version:
      // A later version may change what a field means: such a line is not read.
      if (in.number() != kJournalVersion) in.fail();
      sawVersion = true;
      return;
    case Field::At: {
      std::string spelled;
      std::string_view at;
      if (std::optional<std::string_view> plain = in.plainString()) {
        at = *plain;
      } else {
        in.string(spelled);
        at = spelled;
      }
      if (!ReadTimestamp(at, run)) in.fail();
      return;
    }
    case Field::Course: return in.string(run.course);
    case Field::Lesson: return small(run.lesson);
    case Field::Exercise: return small(run.exercise);
    case Field::Line: return small(run.line);
    case Field::Kind: return in.string(run.kind);
    case Field::Chars: return figure(run.characters);
    case Field::Seconds: return figure(run.seconds);
    case Field::Mistakes: return figure(run.mistakes);
    case Field::Wpm: return figure(run.wpm);
    case Field::Accuracy:
      run.accuracy = in.number();  // negative when the mistakes outnumber the characters
      return;
    case Field::RequiredWpm: return figure(run.requiredWpm);
    case Field::RequiredAccuracy: return figure(run.requiredAccuracy);
    case Field::Text: return in.string(run.text);
    case Field::Keys: return ReadKeys(in, run.keys, keysUsed);
    case Field::Words: return ReadWords(in, run.words);
    case Field::Other: return in.skipValue();
  }
}

// --- Lines in the writer's own form, read in one pass: the fields in the
// writer's order, each at most once, strings of plain ASCII without escapes,
// numbers of at most seven digits, no blanks. Nearly every line of a journal
// is one, and reading them so is several times quicker than the general
// reading. At the first thing outside that form the pass gives up, and the
// general reading takes the whole line; for every line the pass reads, the
// general reading gives the same record (the tests hold the two to that).
//
// The pass may look up to eight bytes past its place: the body of a line is
// followed in memory by the line's check (20 bytes), so that stays inside
// the line.
namespace plain {

// Each step takes the place to read from and returns the place after what it
// read, or nothing when what is there is not in the writer's form.
using Place = const char*;

bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// A fixed text to compare with, eight bytes at a time.
template <std::size_t N>
struct Text {
  char bytes[N];
  constexpr Text(const char (&text)[N]) { std::copy_n(text, N, bytes); }
  static constexpr std::size_t size = N - 1;
  // The eight bytes from `at` as a load reads them, and which of them count.
  constexpr std::uint64_t word(std::size_t at) const {
    std::array<char, 8> part{};
    for (std::size_t k = 0; k < 8 && at + k < size; ++k) part[k] = bytes[at + k];
    return std::bit_cast<std::uint64_t>(part);
  }
  constexpr std::uint64_t mask(std::size_t at) const {
    std::array<unsigned char, 8> part{};
    for (std::size_t k = 0; k < 8 && at + k < size; ++k) part[k] = 0xFF;
    return std::bit_cast<std::uint64_t>(part);
  }
};

template <Text T>
[[gnu::always_inline]] inline Place Literal(Place p, Place end) {
  if (std::size_t(end - p) < T.size) return nullptr;
  bool same = true;
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    same = (((Load8(p + 8 * K) & T.mask(8 * K)) == T.word(8 * K)) && ...);
  }
  (std::make_index_sequence<(T.size + 7) / 8>());
  return same ? p + T.size : nullptr;
}

[[gnu::always_inline]] inline Place Character(Place p, Place end, char c) {
  return p != end && *p == c ? p + 1 : nullptr;
}

// The bytes of a word that are not digits, as the top bit of each: each byte
// less '0' makes the digits 0 to 9, and every other byte either has its top
// bit set or reaches it when 0x76 is added. A carry out of a byte only comes
// from one that is no digit and only reaches the bytes after it, so the
// first byte that is no digit is always found, and every later one up to
// the first byte outside ASCII.
[[gnu::always_inline]] inline std::uint64_t NotDigits(std::uint64_t values) {
  return ((values + 0x7676767676767676u) | values) & 0x8080808080808080u;
}

// The number in the first `count` bytes (1 to 8, digits less '0') of `values`.
[[gnu::always_inline]] inline std::uint32_t NumberOf(std::uint64_t values, int count) {
  if (count <= 4) {
    // The same in 32 bits: as a four-digit number, summed in pairs, then
    // the two pairs.
    std::uint32_t v = std::uint32_t(values) << (8 * (4 - count));
    v = (v * 10 + (v >> 8)) & 0x00FF00FFu;
    return (v & 0xFF) * 100 + (v >> 16);
  }
  // Moved to the top, as an eight-digit number with leading zeros, then
  // summed in pairs, fours and eights.
  std::uint64_t v = values << (8 * (8 - count));
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
       (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
      32;
  return std::uint32_t(v);
}

constexpr std::uint64_t kZeros = 0x3030303030303030u;

// One to seven digits; eight or more are left to the general reading.
[[gnu::always_inline]] inline Place Digits(Place p, Place end, std::uint32_t& out) {
  if (p == end) return nullptr;
  const std::uint64_t values = Load8(p) ^ kZeros;
  const int count = std::countr_zero(NotDigits(values)) / 8;  // 8 when all are digits
  if (count == 0 || count == 8 || count > end - p) return nullptr;
  out = NumberOf(values, count);
  return p + count;
}

template <typename Number>
[[gnu::always_inline]] inline Place Figure(Place p, Place end, Number& out) {
  std::uint32_t n = 0;
  p = Digits(p, end, n);
  out = Number(n);
  return p;
}

// Of the sixteen bytes from p, bit k set for each byte k that is no digit,
// and for each that is neither a digit nor a comma.
struct Sixteen {
  std::uint32_t notDigits, strays;
};

[[gnu::always_inline]] inline Sixteen SixteenFrom(Place p) {
#ifdef __SSE2__
  // Bytes less 0xB0 that are digits come to -128 to -119; no other byte does.
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i digits =
      _mm_cmplt_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8(char(0xB0))), _mm_set1_epi8(-118));
  const __m128i commas = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
  const std::uint32_t notDigits = ~std::uint32_t(_mm_movemask_epi8(digits)) & 0xFFFF;
  return {notDigits, notDigits & ~std::uint32_t(_mm_movemask_epi8(commas))};
#else
  // One bit a byte, from the top bits: bit k for byte k.
  auto bits = [](std::uint64_t tops) {
    return std::uint32_t(((tops >> 7) * 0x0102040810204080u) >> 56);
  };
  const std::uint32_t notDigits =
      bits(NotDigits(Load8(p) ^ kZeros)) | bits(NotDigits(Load8(p + 8) ^ kZeros)) << 8;
  std::uint32_t commas = 0;
  for (int k = 0; k < 16; ++k) commas |= std::uint32_t(p[k] == ',') << k;
  return {notDigits, notDigits & ~commas};
#endif
}

// The three counts of a key entry, right,wrong,hundredths, and the comma
// after them, found together in the sixteen bytes from p: one to eight
// digits each. Nothing when they are not all there, for Digits to read.
[[gnu::always_inline]] inline Place ThreeCounts(Place p, Place end, KeyFigures& f) {
  const std::uint64_t low = Load8(p) ^ kZeros;
  const Sixteen bytes = SixteenFrom(p);
  std::uint32_t others = bytes.notDigits | 1u << 16;
  const int first = std::countr_zero(others);
  others &= others - 1;
  const int second = std::countr_zero(others);
  others &= others - 1;
  const int third = std::countr_zero(others);
  // Each count one to eight digits, the three bytes after them commas, the
  // last inside the sixteen bytes and the body.
  if (unsigned(first - 1) > 7 || unsigned(second - first - 2) > 7 ||
      unsigned(third - second - 2) > 7 || third > 15 || third >= end - p ||
      std::countr_zero(bytes.strays | 1u << 16) <= third)
    return nullptr;
  f.right = NumberOf(low, first);
  f.wrong = NumberOf(Load8(p + first + 1) ^ kZeros, second - first - 1);
  f.hundredths = NumberOf(Load8(p + second + 1) ^ kZeros, third - second - 1);
  return p + third + 1;
}

inline Place String(Place p, Place end, std::string_view& out) {
  if (!(p = Character(p, end, '"'))) return nullptr;
  Place q = p;
#ifdef __SSE2__
  // Sixteen bytes at a time up to the first that is not plain: a quote, a
  // backslash, or one below 0x20 or from 0x80 (below 0x20 as signed bytes).
  for (;; q += 16) {
    if (q >= end) return nullptr;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i stops = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                       _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
    if (const int found = _mm_movemask_epi8(stops)) {
      q += std::countr_zero(unsigned(found));
      break;
    }
  }
#else
  while (q < end && IsPlain(std::uint8_t(*q))) ++q;
#endif
  if (q >= end || *q != '"') return nullptr;
  out = std::string_view(p, std::size_t(q - p));
  return q + 1;
}

inline Place String(Place p, Place end, std::string& out) {
  std::string_view text;
  if ((p = String(p, end, text))) out.assign(text);
  return p;
}

inline Place KeyCharacter(Place p, Place end, std::uint8_t& out) {
  if (end - p < 3 || p[0] != '"' || p[2] != '"' || !IsPlain(std::uint8_t(p[1]))) return nullptr;
  out = std::uint8_t(p[1]);
  return p + 3;
}

// The keys typed instead, after the opening brace, up to the closing one.
Place TypedInstead(Place p, Place end, KeyFigures& f) {
  do {
    std::uint8_t typed = 0;
    std::uint32_t times = 0;
    if (!(p = KeyCharacter(p, end, typed)) || !(p = Character(p, end, ':')) ||
        !(p = Digits(p, end, times)))
      return nullptr;
    f.typedInstead.emplace_back(typed, times);
  } while (p != end && *p == ',' && ++p);
  return Character(p, end, '}');
}

// The entries after "keys":[ up to the closing bracket, read into those of
// the record before.
Place Keys(Place p, Place end, std::vector<KeyFigures>& keys, std::size_t& keysUsed) {
  if (Place q = Character(p, end, ']')) return q;
  // The head of an entry, ["c", with the character left out, and the end of
  // one without keys typed instead, {}].
  constexpr std::uint64_t kHeadMask = 0x000000FFFF00FFFFu, kHead = 0x0000002C2200225Bu;
  constexpr std::uint64_t kEmptyEndMask = 0x0000000000FFFFFFu, kEmptyEnd = 0x00000000005D7D7Bu;
  std::size_t used = keysUsed;
  // The entry read into, and the end of those there are to read into.
  KeyFigures* slot = keys.data() + used;
  KeyFigures* slots = keys.data() + keys.size();
  for (;;) {
    if (slot == slots) {
      keys.emplace_back();
      slot = keys.data() + used;
      slots = keys.data() + keys.size();
    }
    KeyFigures& f = *slot++;
    ++used;
    f.typedInstead.clear();
    // The shortest entry, ["c",0,0,0,{}], has 14 bytes.
    if (end - p < 14 || (Load8(p) & kHeadMask) != kHead || !IsPlain(std::uint8_t(p[2])))
      return nullptr;
    f.ch = std::uint8_t(p[2]);
    p += 5;
    if (Place q = ThreeCounts(p, end, f)) {
      p = q;
    } else if (!(p = Digits(p, end, f.right)) || !(p = Character(p, end, ',')) ||
               !(p = Digits(p, end, f.wrong)) || !(p = Character(p, end, ',')) ||
               !(p = Digits(p, end, f.hundredths)) || !(p = Character(p, end, ','))) {
      return nullptr;
    }
    if (end - p >= 3 && (Load8(p) & kEmptyEndMask) == kEmptyEnd) {
      p += 3;
    } else if (!(p = Character(p, end, '{')) || !(p = TypedInstead(p, end, f)) ||
               !(p = Character(p, end, ']'))) {
      return nullptr;
    }
    if (p == end) return nullptr;
    const char after = *p++;
    if (after == ']') break;
    if (after != ',') return nullptr;
  }
  keysUsed = used;
  return p;
}

Place Words(Place p, Place end, std::vector<JudgedWord>& words) {
  if (Place q = Character(p, end, ']')) return q;
  for (;;) {
    JudgedWord& w = words.emplace_back();
    if (!(p = Character(p, end, '[')) || !(p = String(p, end, w.source)) ||
        !(p = Character(p, end, ',')) || !(p = String(p, end, w.typed)) ||
        !(p = Character(p, end, ',')) || !(p = String(p, end, w.wordClass)) ||
        !(p = Character(p, end, ']')) || p == end)
      return nullptr;
    const char after = *p++;
    if (after == ']') return p;
    if (after != ',') return nullptr;
  }
}

// The whole body into `run`, cleared before; false when it is not all in
// the writer's form.
bool ReadLine(std::string_view body, JournalRun& run, std::size_t& keysUsed) {
  if constexpr (std::endian::native != std::endian::little) return false;
  Place p = body.data();
  Place const end = p + body.size();
  std::uint32_t version = 0;
  std::string_view at;
  std::int64_t accuracy = 0;
  // Each step's place is the next one's; a step given nothing gives nothing.
  auto step = [&](auto read) { return p && (p = read(p)); };
  const bool head = step([&](Place q) { return Literal<"{\"v\":">(q, end); }) &&
                    step([&](Place q) { return Digits(q, end, version); }) &&
                    version == kJournalVersion &&
                    step([&](Place q) { return Literal<",\"at\":">(q, end); }) &&
                    step([&](Place q) { return String(q, end, at); }) && ReadTimestamp(at, run) &&
                    step([&](Place q) { return Literal<",\"course\":">(q, end); }) &&
                    step([&](Place q) { return String(q, end, run.course); }) &&
                    step([&](Place q) { return Literal<",\"lesson\":">(q, end); }) &&
                    step([&](Place q) { return Figure(q, end, run.lesson); }) &&
                    step([&](Place q) { return Literal<",\"exercise\":">(q, end); }) &&
                    step([&](Place q) { return Figure(q, end, run.exercise); }) &&
                    step([&](Place q) { return Literal<",\"line\":">(q, end); }) &&
                    step([&](Place q) { return Figure(q, end, run.line); }) &&
                    step([&](Place q) { return Literal<",\"kind\":">(q, end); }) &&
                    step([&](Place q) { return String(q, end, run.kind); }) && !run.kind.empty() &&
                    step([&](Place q) { return Literal<",\"chars\":">(q, end); }) &&
                    step([&](Place q) { return Figure(q, end, run.characters); }) &&
                    step([&](Place q) { return Literal<",\"seconds\":">(q, end); }) &&
                    step([&](Place q) { return Figure(q, end, run.seconds); }) &&
                    step([&](Place q) { return Literal<",\"mistakes\":">(q, end); }) &&
                    step([&](Place q) { return Figure(q, end, run.mistakes); }) &&
                    step([&](Place q) { return Literal<",\"wpm\":">(q, end); }) &&
                    step([&](Place q) { return Figure(q, end, run.wpm); }) &&
                    step([&](Place q) { return Literal<",\"accuracy\":">(q, end); });
  if (!head) return false;
  // Negative when the mistakes outnumber the characters.
  const bool negative = p != end && *p == '-';
  if (!(p = Figure(p + (negative ? 1 : 0), end, accuracy))) return false;
  run.accuracy = negative ? -accuracy : accuracy;
  if (!step([&](Place q) { return Literal<",\"requiredWpm\":">(q, end); }) ||
      !step([&](Place q) { return Figure(q, end, run.requiredWpm); }) ||
      !step([&](Place q) { return Literal<",\"requiredAccuracy\":">(q, end); }) ||
      !step([&](Place q) { return Figure(q, end, run.requiredAccuracy); }))
    return false;
  if (Place q = Literal<",\"text\":">(p, end); q && !(p = String(q, end, run.text))) return false;
  if (Place q = Literal<",\"keys\":[">(p, end); q && !(p = Keys(q, end, run.keys, keysUsed)))
    return false;
  if (Place q = Literal<",\"words\":[">(p, end); q && !(p = Words(q, end, run.words))) return false;
  return p == end;
}

}  // namespace plain

// The check as the line writes it: eight hexadecimal digits.
bool ReadHex8(const char* digits, std::uint32_t& out) {
  // The value of each byte as a hexadecimal digit; 16 for the others.
  static constexpr std::array<std::uint8_t, 256> kValue = [] {
    std::array<std::uint8_t, 256> value{};
    value.fill(16);
    for (int k = 0; k < 10; ++k) value[std::size_t('0' + k)] = std::uint8_t(k);
    for (int k = 0; k < 6; ++k)
      value[std::size_t('a' + k)] = value[std::size_t('A' + k)] = std::uint8_t(10 + k);
    return value;
  }();
  std::uint32_t n = 0, others = 0;
  for (int k = 0; k < 8; ++k) {
    const std::uint8_t d = kValue[std::uint8_t(digits[k])];
    others |= d;
    n = n << 4 | (d & 15u);
  }
  out = n;
  return others < 16;
}

std::string Hex8(std::uint32_t n) {
  char text[12];
  std::snprintf(text, sizeof text, "%08x", n);
  return text;
}

}  // namespace

void KeyTally::note(std::uint8_t expected, std::uint8_t typed, bool right,
                    std::uint32_t hundredths) {
  KeyFigures& f = figuresOf(expected);
  f.hundredths += hundredths;
  if (right) {
    ++f.right;
    return;
  }
  ++f.wrong;
  auto at = std::lower_bound(f.typedInstead.begin(), f.typedInstead.end(), typed,
                             [](const auto& entry, std::uint8_t ch) { return entry.first < ch; });
  if (at == f.typedInstead.end() || at->first != typed) at = f.typedInstead.insert(at, {typed, 0});
  ++at->second;
}

KeyFigures& KeyTally::figuresOf(std::uint8_t ch) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), ch,
                             [](const KeyFigures& f, std::uint8_t c) { return f.ch < c; });
  if (at == keys_.end() || at->ch != ch) {
    at = keys_.insert(at, KeyFigures{});
    at->ch = ch;
  }
  return *at;
}

std::string EncodeJournalLine(const JournalRun& run) {
  std::string out = "{\"";
  out += NameOf(Field::Version);
  out += "\":";
  PutNumber(out, kJournalVersion);
  PutField(out, NameOf(Field::At), Timestamp(run));
  PutField(out, NameOf(Field::Course), run.course);
  PutField(out, NameOf(Field::Lesson), run.lesson);
  PutField(out, NameOf(Field::Exercise), run.exercise);
  PutField(out, NameOf(Field::Line), run.line);
  PutField(out, NameOf(Field::Kind), run.kind);
  PutField(out, NameOf(Field::Chars), run.characters);
  PutField(out, NameOf(Field::Seconds), run.seconds);
  PutField(out, NameOf(Field::Mistakes), run.mistakes);
  PutField(out, NameOf(Field::Wpm), run.wpm);
  PutField(out, NameOf(Field::Accuracy), run.accuracy);
  PutField(out, NameOf(Field::RequiredWpm), run.requiredWpm);
  PutField(out, NameOf(Field::RequiredAccuracy), run.requiredAccuracy);
  if (!run.text.empty()) PutField(out, NameOf(Field::Text), run.text);
  if (!run.keys.empty()) PutKeys(out, run.keys);
  if (!run.words.empty()) PutWords(out, run.words);
  const std::uint32_t check = Crc32(out);
  out += kCheckOpen;
  out += Hex8(check);
  out += "\"}\n";
  return out;
}

namespace {

// An empty record that keeps the storage of the keys of `run`, for the next.
void ClearKeepingStorage(JournalRun& run) {
  std::vector<KeyFigures> keys = std::move(run.keys);
  std::vector<JudgedWord> words = std::move(run.words);
  words.clear();
  // Made anew in its place: cheaper than assigning a new one to it.
  std::destroy_at(&run);
  std::construct_at(&run);
  run.keys = std::move(keys);
  run.words = std::move(words);
}

// Reads a line into `run`, whose storage is used again from line to line.
bool DecodeInto(std::string_view line, JournalRun& run, bool shortcuts) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() < kCheckSuffixSize + 1) return false;
  const std::string_view body = line.substr(0, line.size() - kCheckSuffixSize);
  const std::string_view suffix = line.substr(body.size());
  if (!suffix.starts_with(kCheckOpen) || !suffix.ends_with("\"}")) return false;
  std::uint32_t stored = 0;
  if (!ReadHex8(suffix.data() + kCheckOpen.size(), stored) || stored != Crc32(body)) return false;

  std::size_t keysUsed = 0;
  ClearKeepingStorage(run);
  if (shortcuts && plain::ReadLine(body, run, keysUsed)) {
    run.keys.resize(keysUsed);
    return true;
  }
  keysUsed = 0;
  ClearKeepingStorage(run);
  Reader in(body, shortcuts);
  bool sawVersion = false;
  std::string spelled;
  in.expect('{');
  if (in.ok() && !in.atEnd()) {
    do {
      Field field;
      if (std::optional<std::string_view> plain = in.plainString()) {
        field = FieldNamed(*plain);
      } else {
        in.string(spelled);
        field = FieldNamed(spelled);
      }
      in.expect(':');
      if (!in.ok()) break;
      ReadField(in, field, run, sawVersion, keysUsed);
    } while (in.ok() && in.take(','));
  }
  run.keys.resize(keysUsed);
  return in.ok() && in.atEnd() && sawVersion && !run.kind.empty();
}

}  // namespace

std::optional<JournalRun> DecodeJournalLineWithoutShortcuts(std::string_view line) {
  JournalRun run;
  if (!DecodeInto(line, run, false)) return std::nullopt;
  return run;
}

std::optional<JournalRun> DecodeJournalLine(std::string_view line) {
  JournalRun run;
  if (!DecodeInto(line, run, true)) return std::nullopt;
  return run;
}

JournalReader::JournalReader(std::function<void(const JournalRun&)> each)
    : each_(std::move(each)) {}
JournalReader::~JournalReader() = default;

void JournalReader::line(std::string_view text, bool whole) {
  ++lineNumber_;
  const std::int64_t next = offset_ + std::int64_t(text.size()) + (whole ? 1 : 0);
  if (DecodeInto(text, run_, true)) {
    ++summary_.records;
    summary_.goodEnd = next;
    if (each_) each_(run_);
  } else if (!whole) {
    summary_.tornTail = true;
  } else if (!text.empty()) {
    if (summary_.damaged++ == 0) summary_.firstDamagedLine = lineNumber_;
  }
  offset_ = next;
}

void JournalReader::feed(std::string_view bytes) {
  std::size_t at = 0;
  if (!pending_.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      pending_.append(bytes);
      return;
    }
    pending_.append(bytes.substr(0, end));
    line(pending_, true);
    pending_.clear();
    at = end + 1;
  }
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
      pending_.assign(bytes.substr(at));
      return;
    }
    line(bytes.substr(at, end - at), true);
    at = end + 1;
  }
}

JournalReadSummary JournalReader::finish() {
  if (!pending_.empty()) line(pending_, false);
  pending_.clear();
  return summary_;
}

JournalReadSummary ReadJournalText(std::string_view text,
                                   const std::function<void(const JournalRun&)>& each) {
  JournalReader reader(each);
  reader.feed(text);
  return reader.finish();
}

std::string JournalNameFor(std::string_view studentFileName) {
  std::string name(studentFileName);
  const std::size_t dot = name.rfind('.');
  const bool lower = dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] >= 'a' &&
                     name[dot + 1] <= 'z';
  if (dot != std::string::npos) name.resize(dot);
  return name + (lower ? ".fgj" : ".FGJ");
}

}  // namespace sys
