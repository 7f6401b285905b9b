// The journal's line format: a JSON object per line, written and read here by
// hand (the format is small and fixed), the check last.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "platform/cp437.h"
#include "system/journal.h"

namespace sys {
namespace {

// --- CRC-32, sixteen bytes at a step (slicing by 16).

using CrcTables = std::array<std::array<std::uint32_t, 256>, 16>;

// Table 0 holds the usual reflected CRC step for one byte. Table s holds the effect of a byte that
// is followed by s zero bytes, which lets Crc32 look up sixteen bytes independently and combine
// them with exclusive or. The tables are computed at compile time.
constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  // Each entry extends the one in table s - 1 by one more zero byte, so s has to rise in the inner
  // loop.
  for (std::uint32_t i = 0; i < 256; ++i)
    for (int s = 1; s < 16; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  return t;
}
constexpr CrcTables kCrc = MakeCrcTables();

// The check suffix: ,"check":"xxxxxxxx"}
constexpr std::string_view kCheckOpen = ",\"check\":\"";
// Ten characters for the opening, eight hex digits, then the closing quote and brace: 20 in all.
// DecodeInto cuts this fixed length off the end of a line, so a change to the suffix must keep
// both sides in step.
constexpr std::size_t kCheckSuffixSize = kCheckOpen.size() + 8 + 2;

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
    // Code page bytes from 0x80 up go out as UTF-8, for example 0x82 as the two bytes C3 A9.
    // Reader::utf8 and unicodeToCp437 turn them back.
    out += platform::cp437ToUtf8(ch);
  }
}

void PutString(std::string& out, std::string_view cp437) {
  out += '"';
  for (unsigned char ch : cp437) PutCharacter(out, ch);
  out += '"';
}

void PutNumber(std::string& out, std::int64_t n) {
  // The longest 64-bit value, the lowest negative one, takes 20 characters, so the conversion
  // cannot run out of room.
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, end);
}

// The comma comes first, so a field can only follow another one; EncodeJournalLine writes "v" by
// hand to start the object.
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

// One entry looks like ["a",12,1,340,{"s":1}]: the expected character, right, wrong, hundredths,
// then what was typed instead and how often. Reader::plainKeyEntry matches this layout byte for
// byte, so an added blank or a changed order would send the entries to the slower general reading
// or fail them.
void PutKeys(std::string& out, const std::vector<KeyFigures>& keys) {
  out += ",\"keys\":[";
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
  out += ",\"words\":[";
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

// The clamps hold each part to its width, so the result has the 19 characters ReadTimestamp
// insists on. A year of 12000 is written as 9999 and a negative part as zeros.
std::string Timestamp(const JournalRun& run) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", std::clamp(run.year, 0, 9999),
                std::clamp(run.month, 0, 99), std::clamp(run.day, 0, 99),
                std::clamp(run.hour, 0, 99), std::clamp(run.minute, 0, 99),
                std::clamp(run.second, 0, 99));
  return text;
}

// --- Reading: a cursor over one line that fails for good at the first thing
// it does not expect.

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool ok() const { return ok_; }
  bool atEnd() { return skipBlanks(), pos_ >= text_.size(); }

  // Blanks are passed over even when the character does not match, but a mismatch is no failure.
  // That makes it fit for optional things such as a comma or an early closing bracket.
  bool take(char c) {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // A mismatch leaves the cursor in place and clears ok_, which nothing sets again. Callers can
  // therefore run through a fixed sequence of calls and test ok() once at the end or in their loop
  // condition.
  void expect(char c) {
    if (!take(c)) ok_ = false;
  }
  // A string without escapes or characters outside ASCII, as it stands in
  // the line; the rest go through string().
  std::optional<std::string_view> plainString() {
    // Returning nothing is not a failure here: apart from leading blanks the cursor has not moved,
    // so string() can start again at the same quote. The view returned points into the line and
    // lasts as long as the line does.
    skipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != '"') return std::nullopt;
    std::size_t end = pos_ + 1;
    while (end < text_.size()) {
      const unsigned char c = std::uint8_t(text_[end]);
      if (c == '"') {
        const std::string_view plain = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        return plain;
      }
      if (c == '\\' || c < 0x20 || c >= 0x80) return std::nullopt;
      ++end;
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

 private:
  // Copies plain runs in one piece and decodes what lies between them one character at a time. A
  // raw control byte or a line that ends before the closing quote fails the line.
  void stringSlow(std::string& out) {
    skipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != '"') return fail();
    ++pos_;
    while (ok_) {
      // The plain run up to the next quote, escape or byte outside ASCII.
      std::size_t from = pos_;
      while (pos_ < text_.size()) {
        const unsigned char c = std::uint8_t(text_[pos_]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++pos_;
      }
      out.append(text_.substr(from, pos_ - from));
      if (pos_ >= text_.size()) return fail();
      const unsigned char c = std::uint8_t(text_[pos_]);
      if (c == '"') {
        ++pos_;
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

 public:
  std::int64_t number() {
    skipBlanks();
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), n);
    // Parsing stops at the first character that is not part of an integer. For 1.5 it yields 1 and
    // leaves .5 behind, and the line then fails because neither a comma nor the end follows.
    if (ec != std::errc() || end == text_.data() + pos_) return fail(), 0;
    pos_ = std::size_t(end - text_.data());
    return n;
  }
  // A count that must be 0 or more and fit 32 bits.
  std::uint32_t count() {
    skipBlanks();
    std::uint64_t n = 0;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      n = n * 10 + std::uint64_t(text_[pos_++] - '0');
      // Testing after each digit keeps n far below the 64-bit limit however many digits follow.
      // 4294967295 is accepted and 4294967296 fails.
      if (n > 0xFFFFFFFFull) return fail(), 0;
    }
    if (pos_ == start) return fail(), 0;
    return std::uint32_t(n);
  }
  // Any JSON value, passed over (fields a later version may add).
  void skipValue(int depth = 0) {
    // Bounds the recursion, so a deeply nested value fails the line instead of using up the stack.
    if (depth > 32) return fail();
    skipBlanks();
    if (pos_ >= text_.size()) return fail();
    const char c = text_[pos_];
    if (c == '"') {
      string();
    } else if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++pos_;
      // An empty object or array ends here; the loop below expects at least one element.
      if (take(close)) return;
      do {
        if (c == '{') {
          string();
          expect(':');
        }
        skipValue(depth + 1);
      } while (ok_ && take(','));
      expect(close);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      // Read as a floating-point number so that fractions and exponents in an unknown field are
      // passed over whole.
      double ignored;
      auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), ignored);
      if (ec != std::errc()) return fail();
      pos_ = std::size_t(end - text_.data());
    } else {
      for (std::string_view word : {"true", "false", "null"})
        if (text_.substr(pos_, word.size()) == word) {
          pos_ += word.size();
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
    // Works on its own pointer p and stores it in pos_ only after the closing bracket has matched.
    // On an early return f may already be partly filled, so the caller has to clear typedInstead
    // before it reads the entry again.
    const char* p = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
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
      while (p < end && *p >= '0' && *p <= '9') {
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
    pos_ = std::size_t(p - text_.data());
    return true;
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  char32_t escape() {
    ++pos_;  // the backslash
    if (pos_ >= text_.size()) return fail(), 0;
    const char c = text_[pos_++];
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
        if (pos_ + 4 > text_.size()) return fail(), 0;
        char32_t cp = 0;
        for (int k = 0; k < 4; ++k) {
          const int d = hexDigit(text_[pos_++]);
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
  // The lead byte gives the length, and the mask drops its marker bits. For C3 A9 the length is 2,
  // C3 & 1F is 3, and (3 << 6) | 29 gives E9. A continuation byte in the lead position, or a
  // sequence cut off by the end of the line, fails.
  char32_t utf8() {
    const unsigned char lead = std::uint8_t(text_[pos_]);
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || pos_ + std::size_t(length) > text_.size()) return fail(), 0;
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char c = std::uint8_t(text_[pos_ + std::size_t(k)]);
      if ((c & 0xC0) != 0x80) return fail(), 0;
      cp = (cp << 6) | (c & 0x3F);
    }
    pos_ += std::size_t(length);
    return cp;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Reads a string that must come to exactly one code page byte. The length is checked after
// decoding, so a character that takes two UTF-8 bytes in the line still counts as one.
std::uint8_t SingleCharacter(Reader& in) {
  if (std::optional<std::string_view> plain = in.plainString()) {
    if (plain->size() != 1) in.fail();
    return plain->empty() ? 0 : std::uint8_t((*plain)[0]);
  }
  const std::string s = in.string();
  if (s.size() != 1) in.fail();
  return s.empty() ? 0 : std::uint8_t(s[0]);
}

// Calls each once per element, with the cursor at its start; each must consume the whole element
// and leave the comma or bracket. An empty array returns without a call, and a failure inside an
// element ends the loop.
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
    // Entries below `used` belong to this record and those above are left over from an earlier
    // one. DecodeInto cuts the rest off when the line is done.
    if (used == keys.size()) keys.emplace_back();
    KeyFigures& f = keys[used++];
    if (in.plainKeyEntry(f)) return;
    // The quick attempt may have added pairs before it gave up, and they would otherwise be
    // counted twice.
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
  // The end check makes the number fill its whole field, so "1:" in place of two digits is
  // refused.
  auto part = [&](std::size_t from, std::size_t length, int& out) {
    auto [end, ec] = std::from_chars(at.data() + from, at.data() + from + length, out);
    return ec == std::errc() && end == at.data() + from + length;
  };
  return part(0, 4, run.year) && part(5, 2, run.month) && part(8, 2, run.day) &&
         part(11, 2, run.hour) && part(14, 2, run.minute) && part(17, 2, run.second);
}

void ReadField(Reader& in, std::string_view name, JournalRun& run, bool& sawVersion,
               std::size_t& keysUsed) {
  // The upper bound keeps the conversion to int from changing the value. A number outside the
  // range is still stored, but the failed reader makes DecodeInto refuse the record.
  auto small = [&](int& out) {
    const std::int64_t n = in.number();
    if (n < 0 || n > 0x7FFFFFFF) in.fail();
    out = int(n);
  };
  auto figure = [&](std::int64_t& out) {
    out = in.number();
    if (out < 0) in.fail();
  };
  if (name == "v") {
    // A later version may change what a field means: such a line is not read.
    if (in.number() != kJournalVersion) in.fail();
    sawVersion = true;
  } else if (name == "at") {
    if (!ReadTimestamp(in.string(), run)) in.fail();
  } else if (name == "course") {
    in.string(run.course);
  } else if (name == "lesson") {
    small(run.lesson);
  } else if (name == "exercise") {
    small(run.exercise);
  } else if (name == "line") {
    small(run.line);
  } else if (name == "kind") {
    in.string(run.kind);
  } else if (name == "chars") {
    figure(run.characters);
  } else if (name == "seconds") {
    figure(run.seconds);
  } else if (name == "mistakes") {
    figure(run.mistakes);
  } else if (name == "wpm") {
    figure(run.wpm);
  } else if (name == "accuracy") {
    run.accuracy = in.number();  // negative when the mistakes outnumber the characters
  } else if (name == "requiredWpm") {
    figure(run.requiredWpm);
  } else if (name == "requiredAccuracy") {
    figure(run.requiredAccuracy);
  } else if (name == "text") {
    in.string(run.text);
  } else if (name == "keys") {
    ReadKeys(in, run.keys, keysUsed);
  } else if (name == "words") {
    ReadWords(in, run.words);
  } else {
    // An unknown name is no error: its value is passed over, so fields can be added without a new
    // version number.
    in.skipValue();
  }
}

std::string Hex8(std::uint32_t n) {
  char text[12];
  std::snprintf(text, sizeof text, "%08x", n);
  return text;
}

}  // namespace

// The standard CRC-32, with initial value and final exclusive or of all ones; empty input gives 0.
// Full blocks of sixteen bytes go through all the tables, and the remaining 0 to 15 bytes go
// through table 0 one by one.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  // Puts the bytes together lowest first, so the result does not depend on the byte order of the
  // machine.
  auto word = [](const unsigned char* q) {
    return std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16 |
           std::uint32_t(q[3]) << 24;
  };
  while (n >= 16) {
    // The running value covers four bytes, so it is mixed into the first word alone. The first
    // byte of a block has fifteen bytes after it and uses table 15; the last has none and uses
    // table 0.
    const std::uint32_t a = word(p) ^ crc, b = word(p + 4), c = word(p + 8), d = word(p + 12);
    crc = kCrc[15][a & 0xFF] ^ kCrc[14][(a >> 8) & 0xFF] ^ kCrc[13][(a >> 16) & 0xFF] ^
          kCrc[12][a >> 24] ^ kCrc[11][b & 0xFF] ^ kCrc[10][(b >> 8) & 0xFF] ^
          kCrc[9][(b >> 16) & 0xFF] ^ kCrc[8][b >> 24] ^ kCrc[7][c & 0xFF] ^
          kCrc[6][(c >> 8) & 0xFF] ^ kCrc[5][(c >> 16) & 0xFF] ^ kCrc[4][c >> 24] ^
          kCrc[3][d & 0xFF] ^ kCrc[2][(d >> 8) & 0xFF] ^ kCrc[1][(d >> 16) & 0xFF] ^
          kCrc[0][d >> 24];
    p += 16;
    n -= 16;
  }
  while (n--) crc = kCrc[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Counts one keystroke under the character that was expected. The time is added for right and
// wrong strokes alike. If "a" was expected and "s" typed twice, the entry for "a" has wrong 2 and
// the pair ("s", 2).
void KeyTally::note(std::uint8_t expected, std::uint8_t typed, bool right,
                    std::uint32_t hundredths) {
  KeyFigures& f = figuresOf(expected);
  f.hundredths += hundredths;
  if (right) {
    ++f.right;
    return;
  }
  ++f.wrong;
  // The pairs stay sorted by typed character with one pair for each, which the binary search
  // needs.
  auto at = std::lower_bound(f.typedInstead.begin(), f.typedInstead.end(), typed,
                             [](const auto& entry, std::uint8_t ch) { return entry.first < ch; });
  if (at == f.typedInstead.end() || at->first != typed) at = f.typedInstead.insert(at, {typed, 0});
  ++at->second;
}

// Finds the entry for a character or inserts an empty one at its sorted place. An insertion moves
// the entries behind it, so a reference returned earlier may no longer hold after the next call.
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
  std::string out = "{\"v\":";
  PutNumber(out, kJournalVersion);
  PutField(out, "at", Timestamp(run));
  PutField(out, "course", run.course);
  PutField(out, "lesson", run.lesson);
  PutField(out, "exercise", run.exercise);
  PutField(out, "line", run.line);
  PutField(out, "kind", run.kind);
  PutField(out, "chars", run.characters);
  PutField(out, "seconds", run.seconds);
  PutField(out, "mistakes", run.mistakes);
  PutField(out, "wpm", run.wpm);
  PutField(out, "accuracy", run.accuracy);
  PutField(out, "requiredWpm", run.requiredWpm);
  PutField(out, "requiredAccuracy", run.requiredAccuracy);
  // Empty texts and lists are left out, and decoding gives them back as empty because the record
  // is reset first.
  if (!run.text.empty()) PutField(out, "text", run.text);
  if (!run.keys.empty()) PutKeys(out, run.keys);
  if (!run.words.empty()) PutWords(out, run.words);
  // The check covers the line from the opening brace up to the comma before "check". It must be
  // computed before the suffix is added, since DecodeInto computes it over the same part.
  const std::uint32_t check = Crc32(out);
  out += kCheckOpen;
  out += Hex8(check);
  out += "\"}\n";
  return out;
}

namespace {

// Reads a line into `run`, whose storage is used again from line to line.
bool DecodeInto(std::string_view line, JournalRun& run) {
  // Accepts lines that end in CR LF; the check was computed without the carriage return.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() < kCheckSuffixSize + 1) return false;
  const std::string_view body = line.substr(0, line.size() - kCheckSuffixSize);
  const std::string_view suffix = line.substr(body.size());
  if (!suffix.starts_with(kCheckOpen) || !suffix.ends_with("\"}")) return false;
  std::uint32_t stored = 0;
  const char* digits = suffix.data() + kCheckOpen.size();
  auto [end, ec] = std::from_chars(digits, digits + 8, stored, 16);
  if (ec != std::errc() || end != digits + 8 || stored != Crc32(body)) return false;

  // The lists are moved out before the reset and put back after it, so their storage survives.
  // Words are cleared because ReadWords appends, while old key entries stay to be overwritten. All
  // this comes after the check, so a line that fails it leaves run untouched.
  std::vector<KeyFigures> keys = std::move(run.keys);
  std::size_t keysUsed = 0;
  std::vector<JudgedWord> words = std::move(run.words);
  words.clear();
  run = JournalRun{};
  run.keys = std::move(keys);
  run.words = std::move(words);
  Reader in(body);
  bool sawVersion = false;
  // Declared outside the loop because name may point into it until ReadField is done.
  std::string spelled;
  in.expect('{');
  if (in.ok() && !in.atEnd()) {
    do {
      std::string_view name;
      if (std::optional<std::string_view> plain = in.plainString()) {
        name = *plain;
      } else {
        in.string(spelled);
        name = spelled;
      }
      in.expect(':');
      if (!in.ok()) break;
      ReadField(in, name, run, sawVersion, keysUsed);
    } while (in.ok() && in.take(','));
  }
  // Drops entries left from the record before: with 30 keys there and 12 here, 18 go. A line
  // without "keys" ends with none.
  run.keys.resize(keysUsed);
  // The closing brace went with the suffix, so the body must end right after its last field. A
  // record without a version or with an empty kind is refused even when its check is right.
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

// Sorts one line into good, torn or damaged. A last line without its newline still counts as a
// record if it decodes; otherwise it is a torn tail and not damage. Empty lines are passed over
// but still counted in lineNumber_.
void JournalReader::line(std::string_view text, bool whole) {
  ++lineNumber_;
  const std::int64_t next = offset_ + std::int64_t(text.size()) + (whole ? 1 : 0);
  if (DecodeInto(text, run_)) {
    ++summary_.records;
    // The offset just behind the last good record, with its newline if it has one. After a good
    // line of 100 bytes and a torn tail of 40 it stays at 101, while offset_ goes on to 141.
    summary_.goodEnd = next;
    // run_ is filled again by later lines, so a callback that wants to keep a record must copy it.
    if (each_) each_(run_);
  } else if (!whole) {
    summary_.tornTail = true;
  } else if (!text.empty()) {
    if (summary_.damaged++ == 0) summary_.firstDamagedLine = lineNumber_;
  }
  offset_ = next;
}

// Takes the journal in pieces cut at any byte. A line that began in an earlier piece is completed
// in pending_ first; lines that lie wholly in this piece are read in place without a copy, and an
// unfinished rest waits for the next call.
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
  // What is still pending had no newline, so it is passed as not whole. Without this call after
  // the last feed, such a line would be missing from the summary.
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

// Replaces the extension and follows the case of its first letter: ANNA.DAT gives ANNA.FGJ and
// anna.dat gives anna.fgj. A name without a dot, or with nothing after it, gets the upper-case
// form.
std::string JournalNameFor(std::string_view studentFileName) {
  std::string name(studentFileName);
  const std::size_t dot = name.rfind('.');
  const bool lower = dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] >= 'a' &&
                     name[dot + 1] <= 'z';
  if (dot != std::string::npos) name.resize(dot);
  return name + (lower ? ".fgj" : ".FGJ");
}

}  // namespace sys
