// Letter case in code page 437: the ASCII letters and the accented letters
// that have both forms in the code page (c cedilla, u/e/a/o umlauts and
// acute e, a ring, ae ligature, n tilde). Accented letters without a
// capital in the code page are left as they are, so no conversion loses a
// character's accent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

std::uint8_t upperCase(std::uint8_t ch);
std::uint8_t lowerCase(std::uint8_t ch);
std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);

// The capitals a letter is written with where capitals are wanted: its
// capital, or for a letter with none in the code page its base letter's
// (0xA3 u acute -> "U", 0xE1 sharp s -> "SS"); any other character itself.
std::string capitalLetters(std::uint8_t ch);

}  // namespace platform
