// The journal's line format: a JSON object per line, written and read here by
// hand (the format is small and fixed), the check last.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <utility>

#include "dos/cp437.h"
#include "journal/journal.h"

namespace sys {
namespace {

// The check suffix: ,"check":"xxxxxxxx"}
constexpr std::string_view kCheckOpen = ",\"check\":\"";
// 10 characters of opening, 8 hexadecimal digits, then the quote and the brace: 20 in all.
// DecodeInto cuts exactly this many off the end of a line.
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
// Indexed by Field, so the names must stand in the order of the enumerators: "lesson" is at index
// 3, as Field::Lesson is 3. A field added in one place only would shift every name after it.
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
    // The reader's utf8() and unicodeToCp437 take this way back, so the line is UTF-8 while the
    // records stay in code page 437.
    out += platform::cp437ToUtf8(ch);
  }
}

void PutString(std::string& out, std::string_view cp437) {
  out += '"';
  for (unsigned char ch : cp437) PutCharacter(out, ch);
  out += '"';
}

void PutNumber(std::string& out, std::int64_t n) {
  // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
  // room and ec needs no look.
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, end);
}

// Starts with a comma, so it can only follow another field. EncodeJournalLine writes the version
// by hand for that reason.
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

// One entry a key: the character, right, wrong, hundredths, and an object of the keys typed
// instead. An 'a' typed rightly 12 times and twice as 's' in 340 hundredths becomes
// ["a",12,2,340,{"s":2}]. ReadKeys expects the same order.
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

// Each word is an array of three strings, as in ["their","thier","spelling"]. A missing or extra
// word keeps its place as "", since ReadWords goes by position.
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

// The clamps hold every part to its width, so the text is always the 19 characters ReadTimestamp
// asks for. They do not make a valid date: a month of 120 is written as 99.
std::string Timestamp(const JournalRun& run) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", std::clamp(run.year, 0, 9999),
                std::clamp(run.month, 0, 99), std::clamp(run.day, 0, 99),
                std::clamp(run.hour, 0, 99), std::clamp(run.minute, 0, 99),
                std::clamp(run.second, 0, 99));
  return text;
}

// --- Reading: a cursor over one line that fails for good at the first thing
// it does not expect. One reader takes every line, in the writer's own form
// or not: it reads 10,000 runs in a few milliseconds (bench_journal).

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A failure only clears ok_, and nothing sets it again. The methods go on returning zeros or
// partial values after it, so the loops test ok() and the caller must throw the result away. The
// text is not owned: it must outlive the reader and the views plainString() gives out.
class Reader {
 public:
  explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool ok() const { return ok_; }
  bool atEnd() { return skipBlanks(), p_ >= end_; }

  // A miss is no failure and passes over blanks only, so callers can use it to ask whether a comma
  // or a closing bracket comes next.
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
      // p_ still stands at the opening quote here, so string() can read the same string again the
      // slow way.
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
    // Reads the whole number at the cursor and stops there. Of 12.5 it takes 12, and the line then
    // fails because the ".5" is neither a comma nor the end.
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
      // n is at most 0xFFFFFFFF before each step, so the product fits 64 bits and the test after
      // it catches the first digit too many. 4294967295 passes, 4294967296 fails. A minus sign is
      // no digit and fails below as an empty number.
      n = n * 10 + std::uint64_t(*p_++ - '0');
      if (n > 0xFFFFFFFFull) return fail(), 0;
    }
    if (p_ == start) return fail(), 0;
    return std::uint32_t(n);
  }
  // Any JSON value, passed over (fields a later version may add).
  void skipValue(int depth = 0) {
    // Bounds the recursion: a value nested deeper than 32 levels inside the outer one fails the
    // line instead of using up the stack.
    if (depth > 32) return fail();
    skipBlanks();
    if (p_ >= end_) return fail();
    const char c = *p_;
    if (c == '"') {
      string();
    } else if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++p_;
      // An empty object or array has to be caught here, as the loop below insists on at least one
      // element.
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
      // The value is dropped, but it must still fit a double: 1e999 is out of range and fails the
      // line.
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

 private:
  void skipBlanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t')) ++p_;
  }
  void stringSlow(std::string& out) {
    skipBlanks();
    if (p_ >= end_ || *p_ != '"') return fail();
    ++p_;
    // Each turn copies a plain run in one piece, then takes one escape or one UTF-8 character. The
    // closing quote is the only way out with success.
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
  // The length comes from the lead byte, and the mask keeps its payload bits: 0x1F for two bytes,
  // 0x0F for three, 0x07 for four. C3 A9 gives 3 << 6 | 0x29 = 0xE9. A stray continuation byte has
  // length 0 and fails, and the cursor moves only once the whole sequence has been checked.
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
  bool ok_ = true;
};

// The size is tested after conversion to code page 437, so an accented letter of two UTF-8 bytes
// still counts as one character. Anything but one character fails the line; the value returned
// then means nothing.
std::uint8_t SingleCharacter(Reader& in) {
  if (std::optional<std::string_view> plain = in.plainString()) {
    if (plain->size() != 1) in.fail();
    return plain->empty() ? 0 : std::uint8_t((*plain)[0]);
  }
  const std::string s = in.string();
  if (s.size() != 1) in.fail();
  return s.empty() ? 0 : std::uint8_t(s[0]);
}

// Calls `each` once an element; it must read exactly one and leave the cursor behind it. A failure
// inside it ends the loop, and a comma before the closing bracket fails because another element is
// expected.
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
    // `used` counts this record's entries, while keys.size() may still include those of the record
    // before. With 30 old entries and 5 new ones, nothing is allocated here and DecodeInto cuts
    // the list to 5.
    if (used == keys.size()) keys.emplace_back();
    KeyFigures& f = keys[used++];
    // The entry may hold the other record's list; the remaining members are all overwritten below.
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

// Checks the shape, not the calendar: month 99, which the writer's clamp can produce, is read as
// it stands. `run` may be partly filled when this returns false.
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
    // For "1980" the pairs are 19 and 80: 19 * 100 + 80.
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
    // The number must fill its part exactly: "-5" is read as -5, but "5 " stops after one
    // character and is refused.
    auto [end, ec] = std::from_chars(d + from, d + from + length, out);
    return ec == std::errc() && end == d + from + length;
  };
  return part(0, 4, run.year) && part(5, 2, run.month) && part(8, 2, run.day) &&
         part(11, 2, run.hour) && part(14, 2, run.minute) && part(17, 2, run.second);
}

void ReadField(Reader& in, Field field, JournalRun& run, bool& sawVersion, std::size_t& keysUsed) {
  // Tested as 64 bits before narrowing, so a value too large for an int fails the line rather than
  // wrapping to a wrong lesson or line number.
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
      // Declared outside the branch because `at` may point into it until ReadTimestamp is done.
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
  // Digits are at most 15 and the mark for any other byte is 16, so `others` reaches 16 as soon as
  // one byte is no digit. That spares a test on each turn. Eight bytes are read without a bound,
  // so the caller must have checked the length.
  std::uint32_t n = 0, others = 0;
  for (int k = 0; k < 8; ++k) {
    const std::uint8_t d = kValue[std::uint8_t(digits[k])];
    others |= d;
    n = n << 4 | (d & 15u);
  }
  out = n;
  return others < 16;
}

// Padded with zeros to exactly eight digits, as kCheckSuffixSize requires: 0x1a2b gives
// "00001a2b".
std::string Hex8(std::uint32_t n) {
  char text[12];
  std::snprintf(text, sizeof text, "%08x", n);
  return text;
}

}  // namespace

// The time counts for wrong keystrokes as well as right ones. Expecting 'a' and getting 's' after
// 20 hundredths adds 20 to the time of 'a', 1 to its wrong count and 1 to its entry for 's'.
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
  // lower_bound gives the place where a new entry belongs, so inserting there keeps the list in
  // character order, on which the next search depends.
  if (at == f.typedInstead.end() || at->first != typed) at = f.typedInstead.insert(at, {typed, 0});
  ++at->second;
}

// Finds or starts the entry, keeping keys_ sorted for the binary search. The reference is good
// only until the next call, since an insertion can move the entries.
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
  // Empty parts are left out of the line; the reader starts from an empty record, so they come
  // back empty.
  if (!run.text.empty()) PutField(out, NameOf(Field::Text), run.text);
  if (!run.keys.empty()) PutKeys(out, run.keys);
  if (!run.words.empty()) PutWords(out, run.words);
  // Taken while the object is still open: the check covers every byte before its own comma and not
  // the closing brace. DecodeInto computes it over the same bytes, so nothing may be added between
  // this line and the suffix.
  const std::uint32_t check = Crc32(out);
  out += kCheckOpen;
  out += Hex8(check);
  out += "\"}\n";
  return out;
}

namespace {

// An empty record that keeps the storage of the keys of `run`, for the next.
void ClearKeepingStorage(JournalRun& run) {
  // The old keys are carried over with their contents, not just their capacity, so that the lists
  // inside them can be used again. Until DecodeInto resizes `keys`, the record is not really
  // empty.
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
bool DecodeInto(std::string_view line, JournalRun& run) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Must come before the subtraction below, which would wrap round for a line shorter than the
  // suffix. The 1 leaves room for at least the opening brace.
  if (line.size() < kCheckSuffixSize + 1) return false;
  const std::string_view body = line.substr(0, line.size() - kCheckSuffixSize);
  const std::string_view suffix = line.substr(body.size());
  if (!suffix.starts_with(kCheckOpen) || !suffix.ends_with("\"}")) return false;
  std::uint32_t stored = 0;
  // The check is settled before anything is parsed, so a damaged line leaves `run` untouched.
  if (!ReadHex8(suffix.data() + kCheckOpen.size(), stored) || stored != Crc32(body)) return false;

  std::size_t keysUsed = 0;
  ClearKeepingStorage(run);
  Reader in(body);
  bool sawVersion = false;
  std::string spelled;
  in.expect('{');
  // The body has no closing brace, because that belongs to the suffix; the end of the text ends
  // the object.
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
      // A bad name or a missing colon stops here, before a value is read into some field.
      if (!in.ok()) break;
      ReadField(in, field, run, sawVersion, keysUsed);
    } while (in.ok() && in.take(','));
  }
  // Drops the entries left from an earlier record that this one did not overwrite.
  run.keys.resize(keysUsed);
  // Only the version and the kind are required. Other fields may be absent and keep their
  // defaults, and they may come in any order.
  return in.ok() && in.atEnd() && sawVersion && !run.kind.empty();
}

}  // namespace

std::optional<JournalRun> DecodeJournalLine(std::string_view line) {
  JournalRun run;
  if (!DecodeInto(line, run)) return std::nullopt;
  return run;
}

JournalReader::JournalReader(std::function<void(const JournalRun&)> each)
    : each_(std::move(each)) {}
JournalReader::~JournalReader() = default;

// `whole` tells whether a line end followed; only finish() passes false. The line end is not in
// `text`, so a whole line of 200 bytes at offset 0 puts the next one at 201. Every line moves the
// offset and the line number on, whether it was read or not.
void JournalReader::line(std::string_view text, bool whole) {
  ++lineNumber_;
  const std::int64_t next = offset_ + std::int64_t(text.size()) + (whole ? 1 : 0);
  if (DecodeInto(text, run_)) {
    ++summary_.records;
    summary_.goodEnd = next;
    // The callback gets the reader's own record, which the next line overwrites; it has to copy
    // whatever it wants to keep.
    if (each_) each_(run_);
  } else if (!whole) {
    summary_.tornTail = true;
  } else if (!text.empty()) {
    // A blank line is no record and no damage, but it has been numbered, so firstDamagedLine
    // agrees with the line count of the text.
    if (summary_.damaged++ == 0) summary_.firstDamagedLine = lineNumber_;
  }
  offset_ = next;
}

// Lines lying wholly inside one piece are read in place; only a line cut by the edge of a piece is
// gathered in pending_. The pieces "ab" and "c\nd" give the line "abc" and leave "d" waiting.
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
    // Cleared only after line() is done, since the text passed to it is a view of pending_.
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
  // A text that ends with '\n' leaves nothing pending, so it can have no torn tail.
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
  // The first letter after the last dot decides the case of the whole extension: "smith1.fgr"
  // gives "smith1.fgj". A name without a dot gets ".FGJ" added.
  const bool lower = dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] >= 'a' &&
                     name[dot + 1] <= 'z';
  if (dot != std::string::npos) name.resize(dot);
  return name + (lower ? ".fgj" : ".FGJ");
}

}  // namespace sys
