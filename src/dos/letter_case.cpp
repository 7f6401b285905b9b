/*
 * Changes letter case byte by byte in code page 437: ASCII letters by arithmetic, the accented
 * ones through one pair table read in both directions, so the two conversions undo each other.
 */
#include "dos/letter_case.h"

#include <array>
#include <utility>

#include "dos/cp437.h"

namespace platform {

namespace {
// (lower, upper) pairs of the accented letters with both forms.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kAccentedPairs{{
    {0x87, 0x80},
    {0x81, 0x9A},
    {0x82, 0x90},
    {0x84, 0x8E},
    {0x86, 0x8F},
    {0x91, 0x92},
    {0x94, 0x99},
    {0xA4, 0xA5},
}};
}  // namespace

std::uint8_t upperCase(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return std::uint8_t(ch - 'a' + 'A');
  for (auto [lower, upper] : kAccentedPairs)
    if (ch == lower) return upper;
  return ch;
}

std::uint8_t lowerCase(std::uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return std::uint8_t(ch - 'A' + 'a');
  for (auto [lower, upper] : kAccentedPairs)
    if (ch == upper) return lower;
  return ch;
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(upperCase(std::uint8_t(c)));
  return out;
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(lowerCase(std::uint8_t(c)));
  return out;
}

std::string capitalLetters(std::uint8_t ch) {
  std::uint8_t upper = upperCase(ch);
  std::string_view base = latinBaseLetters(ch);
  // A capital found by upperCase wins, so the base letters serve only when ch came back unchanged.
  // A base that is empty or does not begin with a lowercase ASCII letter leaves ch as it is.
  if (upper != ch || base.empty() || !(base[0] >= 'a' && base[0] <= 'z'))
    return std::string(1, char(upper));
  return upperCase(base);
}

}  // namespace platform
