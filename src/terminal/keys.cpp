/*
 * Turns characters into PC scan codes by their position in keyboard-row tables, and builds Alt key
 * words from the same lookup with the character byte left 0.
 */
#include "terminal/keys.h"

#include <cctype>

namespace platform {

std::uint8_t scanCodeOfChar(std::uint8_t ch) {
  // The US PC keyboard: which key carries each ASCII character.
  static const char* const rows[] = {
      "1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)", "-_", "=+",
  };
  if (ch >= 'A' && ch <= 'Z') ch = std::uint8_t(ch - 'A' + 'a');
  static const char letters[] = "qwertyuiop[]";  // scan codes 0x10..0x1B
  static const char home[] = "asdfghjkl;'`";  // 0x1E..0x29
  static const char bottom[] = "\\zxcvbnm,./";  // 0x2B..0x35
  static const char lettersShifted[] = "QWERTYUIOP{}";
  static const char homeShifted[] = "ASDFGHJKL:\"~";
  static const char bottomShifted[] = "|ZXCVBNM<>?";
  // The index is the offset from the row's first scan code: '+' is in entry 11, giving 0x02 + 11 =
  // 0x0D.
  for (int i = 0; i < 12; ++i)
    if (ch == std::uint8_t(rows[i][0]) || ch == std::uint8_t(rows[i][1]))
      return std::uint8_t(0x02 + i);
  // The bounds here and below leave out each string's closing NUL, so ch 0 falls through to the
  // final 0.
  for (int i = 0; i < 12; ++i)
    if (ch == std::uint8_t(letters[i]) || ch == std::uint8_t(lettersShifted[i]))
      return std::uint8_t(0x10 + i);
  for (int i = 0; i < 12; ++i)
    if (ch == std::uint8_t(home[i]) || ch == std::uint8_t(homeShifted[i]))
      return std::uint8_t(0x1E + i);
  for (int i = 0; i < 11; ++i)
    if (ch == std::uint8_t(bottom[i]) || ch == std::uint8_t(bottomShifted[i]))
      return std::uint8_t(0x2B + i);
  // Must precede the Ctrl-letter rule: 8, 9 and 13 are also Ctrl-H, Ctrl-I and Ctrl-M, but get the
  // Backspace, Tab and Enter codes.
  switch (ch) {
    case ' ': return 0x39;
    case '\r': return 0x1C;
    case '\t': return 0x0F;
    case '\b': return 0x0E;
    case 0x1B: return 0x01;
  }
  if (ch >= 1 && ch <= 26) return scanCodeOfChar(std::uint8_t('a' + ch - 1));  // Ctrl-letter
  return 0;
}

KeyWord altLetter(char letter) {
  if (!std::isalpha(static_cast<unsigned char>(letter))) return 0;
  return KeyWord(scanCodeOfChar(std::uint8_t(std::tolower(static_cast<unsigned char>(letter))))
                 << 8);
}

}  // namespace platform
