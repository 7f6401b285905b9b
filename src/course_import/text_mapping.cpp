#include "course_import/text_mapping.h"

#include <algorithm>
#include <array>
#include <optional>

#include "dos/cp437.h"

namespace course_import {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

// The code points of a whole UTF-8 text, or nothing when any of it is not
// UTF-8 (overlong forms, surrogates and code points past Unicode included).
std::optional<std::u32string> DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::optional<char32_t> cp = platform::decodeUtf8(s, i);
    if (!cp) return std::nullopt;
    out.push_back(*cp);
  }
  return out;
}

// Windows' additions to Latin-1 at 0x80 to 0x9F (0 where it has none), which
// texts called Latin-1 mostly use for their quotes and dashes.
// clang-format off
constexpr std::array<char32_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// clang-format on

char32_t OlderCodePoint(std::uint8_t b, OlderEncoding older) {
  if (b < 0x80) return b;
  if (older == OlderEncoding::Cp437) return platform::cp437ToUnicode(b);
  if (b < 0xA0 && kWindows1252[b - 0x80] != 0) return kWindows1252[b - 0x80];
  return b;
}

// ASCII stand-ins for punctuation and signs code page 437 lacks.
std::string_view StandIn(char32_t c) {
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x2035: return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033: return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: return "-";
    case 0x2026: return "...";
    case 0x2039: return "<";
    case 0x203A: return ">";
    case 0x2022:
    case 0x2023:
    case 0x2043: return "*";
    case 0x00D7: return "x";
    case 0x00A9: return "(c)";
    case 0x00AE: return "(R)";
    case 0x2122: return "TM";
    case 0x20AC: return "EUR";
    case 0x02C6: return "^";
    case 0x02DC: return "~";
    default: return {};
  }
}

bool IsBlankLike(char32_t c) {
  return c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Characters that show nothing: they go without a word.
bool IsInvisible(char32_t c) {
  return c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == kByteOrderMark;
}

bool IsCombiningMark(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

// The code page 437 byte of a character the course text can hold: printable
// ASCII, or the code page's characters above 127 (its pictures at the control
// codes would be control characters in a file).
int CourseByte(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return int(c);
  if (c < 0x80) return -1;
  const int b = platform::unicodeToCp437(c);
  return b >= 0x80 ? b : -1;
}

struct ScriptRange {
  char32_t first, last;
  const char* name;
};
// The scripts whose letters are told apart for the message of a refused text.
constexpr ScriptRange kScripts[] = {
    {0x00C0, 0x024F, "Latin"},    {0x0370, 0x03FF, "Greek"},  {0x0400, 0x052F, "Cyrillic"},
    {0x0530, 0x058F, "Armenian"}, {0x0590, 0x05FF, "Hebrew"}, {0x0600, 0x06FF, "Arabic"},
    {0x0900, 0x0DFF, "Indic"},    {0x0E00, 0x0E7F, "Thai"},   {0x10A0, 0x10FF, "Georgian"},
    {0x1E00, 0x1EFF, "Latin"},    {0x1F00, 0x1FFF, "Greek"},  {0x3040, 0x30FF, "Japanese"},
    {0x3400, 0x9FFF, "Chinese"},  {0xAC00, 0xD7AF, "Korean"},
};

const char* ScriptOf(char32_t c) {
  if (c == 0xD7 || c == 0xF7) return nullptr;  // the two signs among Latin-1's letters
  for (const ScriptRange& r : kScripts)
    if (c >= r.first && c <= r.last) return r.name;
  return nullptr;
}

}  // namespace

DecodedText DecodeText(std::string_view bytes, OlderEncoding older) {
  DecodedText decoded;
  if (std::optional<std::u32string> text = DecodeUtf8(bytes)) {
    decoded.text = std::move(*text);
    decoded.utf8 = true;
    if (!decoded.text.empty() && decoded.text.front() == kByteOrderMark) decoded.text.erase(0, 1);
    return decoded;
  }
  decoded.text.reserve(bytes.size());
  for (char b : bytes) decoded.text.push_back(OlderCodePoint(std::uint8_t(b), older));
  return decoded;
}

std::vector<std::u32string> SplitLines(std::u32string_view text) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'\n' && text[i] != U'\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string Cp437Writer::line(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c == U'\t') {
      do out.push_back(' ');
      while (out.size() % 8 != 0);
    } else {
      writeCharacter(c, out);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void Cp437Writer::writeCharacter(char32_t c, std::string& out) {
  if (const int b = CourseByte(c); b >= 0 && c != 0xA0) {
    out.push_back(char(b));
    return;
  }
  // Controls and the byte order mark are no text; the rest is told.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == kByteOrderMark) return;
  std::string_view written;
  if (IsBlankLike(c)) {
    written = " ";
  } else if (!IsInvisible(c) && !IsCombiningMark(c)) {
    written = platform::latinBaseLetters(c);
    if (written.empty()) written = StandIn(c);
  }
  out.append(written);
  tally(c, written);
}

void Cp437Writer::tally(char32_t c, std::string_view writtenAs) {
  LackedCharacter& entry = lacked_[c];
  entry.code = c;
  entry.writtenAs = std::string(writtenAs);
  ++entry.count;
}

std::vector<LackedCharacter> Cp437Writer::lacked() const {
  std::vector<LackedCharacter> list;
  list.reserve(lacked_.size());
  for (const auto& [code, entry] : lacked_) list.push_back(entry);
  return list;
}

ScriptCheck CheckScript(std::u32string_view text) {
  ScriptCheck check;
  std::map<std::string_view, int> withoutForm;
  for (char32_t c : text) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) {
      ++check.letters;
      ++check.asciiLetters;
      continue;
    }
    const char* script = ScriptOf(c);
    if (!script) continue;
    ++check.letters;
    if (CourseByte(c) >= 0 || !platform::latinBaseLetters(c).empty()) continue;
    ++check.lettersWithoutForm;
    ++withoutForm[script];
  }
  int most = 0;
  for (const auto& [script, count] : withoutForm) {
    if (count > most) {
      most = count;
      check.script = std::string(script);
    }
  }
  return check;
}

}  // namespace course_import
