/*
 * Translates between code page 437 bytes, Unicode code points and UTF-8, and reduces accented
 * Latin letters to plain ones. One table of glyphs is the source for both directions: the UTF-8
 * strings and the reverse map are built from it on first use and then shared. Two UTF-8 readers
 * stand side by side: decodeUtf8 refuses malformed input and leaves the position alone, while
 * utf8ToCp437 always goes on and puts '?' where nothing fits.
 */
#include "dos/cp437.h"

#include <array>
#include <iterator>
#include <unordered_map>

namespace platform {
namespace {

// The glyphs of the PC's character generator: codes 1-31 are the graphic
// symbols the video adapter showed, not control characters.
constexpr char32_t kTable[256] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Built on the first call and kept for the life of the program, which is why cp437ToUtf8 can
// return a reference to an entry. A function's static is also initialized just once when several
// threads arrive together.
const std::array<std::string, 256>& utf8Table() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int i = 0; i < 256; ++i) t[i] = encodeUtf8(kTable[i]);
    return t;
  }();
  return table;
}

const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
  static const std::unordered_map<char32_t, std::uint8_t> reverse = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    // Code 0 is left out: it shows as a blank like 32, and a blank has to come back as 32, not as
    // 0.
    for (int i = 255; i >= 1; --i) m[kTable[i]] = std::uint8_t(i);
    m[U' '] = ' ';
    return m;
  }();
  return reverse;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t ch) { return kTable[ch]; }

const std::string& cp437ToUtf8(std::uint8_t ch) { return utf8Table()[ch]; }

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char ch : text) out += utf8Table()[ch];
  return out;
}

// Codes 1 to 31 are found through their glyphs, so U+263A gives 1. The control character U+0001
// itself has no entry and gives -1.
int unicodeToCp437(char32_t c) {
  const auto& reverse = reverseTable();
  auto it = reverse.find(c);
  return it == reverse.end() ? -1 : it->second;
}

// The first byte carries the length and the top bits, later bytes six bits each. U+00E9 takes the
// second branch: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9. The code point is not checked here, so
// it has to be a valid one already.
std::string encodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s.push_back(char(c));
  } else if (c < 0x800) {
    s.push_back(char(0xC0 | (c >> 6)));
    s.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(char(0xE0 | (c >> 12)));
    s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(char(0x80 | (c & 0x3F)));
  } else {
    s.push_back(char(0xF0 | (c >> 18)));
    s.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(char(0x80 | (c & 0x3F)));
  }
  return s;
}

// `at` must lie inside the text, since the byte there is read before any length check. It moves
// only on success, so a caller can tell where the bad bytes begin.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at) {
  const auto c = std::uint8_t(text[at]);
  if (c < 0x80) {
    ++at;
    return c;
  }
  int more = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    more = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    more = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    more = 3;
    cp = c & 0x07;
  } else {
    return std::nullopt;
  }
  // at + more is the index of the last byte needed: a three-byte sequence at 5 ends at 7 and so
  // needs a size of at least 8.
  if (at + std::size_t(more) >= text.size()) return std::nullopt;
  for (int k = 1; k <= more; ++k) {
    const auto d = std::uint8_t(text[at + std::size_t(k)]);
    if ((d & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (d & 0x3F);
  }
  // The least code point that needs 1, 2 or 3 further bytes, indexed by `more`. The bytes C0 AF
  // decode to 0x2F, which is below 0x80 and therefore refused as overlong.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[more] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
  at += std::size_t(more) + 1;
  return cp;
}

std::string utf8ToCp437(std::string_view text) {
  const auto& reverse = reverseTable();
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char b = text[i];
    char32_t c;
    // The length comes from the leading bits: 110 means two bytes, 1110 three, 11110 four. Any
    // other byte from 0x80 up is taken alone, so the loop moves on whatever it meets.
    std::size_t len = b < 0x80         ? 1
                      : (b >> 5) == 6  ? 2
                      : (b >> 4) == 14 ? 3
                      : (b >> 3) == 30 ? 4
                                       : 1;
    // A sequence cut off by the end of the text is taken byte by byte, which keeps the reads below
    // within bounds. E2 82 at the end gives two '?'.
    if (i + len > text.size()) len = 1;
    if (len == 1) c = b < 0x80 ? b : 0xFFFD;
    else if (len == 2) c = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F);
    else if (len == 3) c = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
    else
      c = ((b & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) |
          (text[i + 3] & 0x3F);
    i += len;
    // U+FFFD, used above for bytes that fit nowhere, is not in the map and so ends as '?'. Control
    // characters have no entry either: a line break in the text also becomes '?', so lines have to
    // be split beforehand.
    auto it = reverse.find(c);
    out.push_back(it != reverse.end() ? char(it->second) : '?');
  }
  return out;
}

namespace {

// U+00C0 to U+017F: Latin-1's letters and Latin Extended-A, one entry each
// ("" for the two signs among them, the multiplication and division signs).
// clang-format off
constexpr std::string_view kLatinBase[] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",    // C0
    "D", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "TH", "ss",    // D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",    // E0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",     // F0
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",     // 100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",     // 110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",     // 120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",   // 130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",     // 140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",   // 150
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",     // 160
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s"};    // 170
// clang-format on
static_assert(std::size(kLatinBase) == 0x180 - 0xC0);

}  // namespace

std::string_view latinBaseLetters(char32_t c) {
  // U+0141 has index 0x81, the second entry of the row marked 140, "L". The assertion on the
  // table's size keeps this range and the table in step; change them together. The two signs yield
  // an empty view, the same answer as for a code point outside the table.
  if (c >= 0xC0 && c < 0x180) return kLatinBase[c - 0xC0];
  switch (c) {
    case 0x218: return "S";  // Romanian S and T with comma below
    case 0x219: return "s";
    case 0x21A: return "T";
    case 0x21B: return "t";
    case 0x1E9E: return "SS";  // capital sharp s
    default: return {};
  }
}

// The test below 0x80 covers ASCII and the symbols of codes 1 to 31. cp437ToUnicode returns a
// char32_t, which picks the overload above instead of calling this one again.
std::string_view latinBaseLetters(std::uint8_t ch) {
  return ch < 0x80 ? std::string_view() : latinBaseLetters(cp437ToUnicode(ch));
}

}  // namespace platform
