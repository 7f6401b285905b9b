// Code page 437 and Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point shown for a code page 437 byte (0 shows as a blank).
char32_t cp437ToUnicode(std::uint8_t ch);
// The UTF-8 text of one code page 437 byte.
const std::string& cp437ToUtf8(std::uint8_t ch);
// Code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);
// The code page 437 byte that shows a Unicode code point, or -1 when it has none.
int unicodeToCp437(char32_t c);
// UTF-8 text as code page 437; characters it lacks become '?'.
std::string utf8ToCp437(std::string_view text);
// The UTF-8 form of a code point.
std::string encodeUtf8(char32_t c);
// The code point of the UTF-8 sequence starting at `at`, moving `at` past it;
// nothing (with `at` unmoved) when the bytes there are not strict UTF-8:
// truncated, overlong, a surrogate or past Unicode.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& at);

// The plain ASCII letters a Latin letter with marks is written with where its
// own form cannot stand (\u0141 -> "L", \u00DF -> "ss", \u0152 -> "OE"), in
// the letter's own case; empty for a code point that is no such letter (ASCII,
// Greek, symbols). One table serves both: a letter code page 437 lacks is
// typed as its base letters, and a file name writes every accented letter so.
std::string_view latinBaseLetters(char32_t c);
// The same for a code page 437 byte (0x82 -> "e"; empty for ASCII and symbols).
std::string_view latinBaseLetters(std::uint8_t ch);

}  // namespace platform
