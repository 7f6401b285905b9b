// Text from outside the program as course text: the bytes of a file read as
// Unicode (UTF-8 when the whole file is UTF-8, else the file's older
// encoding), and each line written in code page 437, with a tally of every
// character the code page lacks and what was written for it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace course_import {

// What a file that is not UTF-8 is read as.
enum class OlderEncoding : std::uint8_t {
  Latin1,  // with the Windows additions at 0x80 to 0x9F (quotes, dashes)
  Cp437,
};

struct DecodedText {
  std::u32string text;
  bool utf8 = false;  // the file was UTF-8 (a byte order mark is dropped)
};
DecodedText DecodeText(std::string_view bytes, OlderEncoding older);

// The text cut at its line ends (LF, CR LF or a lone CR), without them.
std::vector<std::u32string> SplitLines(std::u32string_view text);

// A character code page 437 lacks: how often it came and what was written
// for it (its base letters, an ASCII stand-in for a punctuation mark, or
// nothing when it was left out).
struct LackedCharacter {
  char32_t code = 0;
  int count = 0;
  std::string writtenAs;
  friend bool operator==(const LackedCharacter&, const LackedCharacter&) = default;
};

// Writes lines in code page 437 and keeps the tally of what it could not
// write as it stands.
class Cp437Writer {
 public:
  // One line (no line end): tabs become blanks up to the next multiple of 8,
  // other control characters and marks that combine with the letter before
  // go, trailing blanks go.
  std::string line(std::u32string_view text);
  // Every character written otherwise than as itself, in code order.
  std::vector<LackedCharacter> lacked() const;

 private:
  void writeCharacter(char32_t c, std::string& out);
  void tally(char32_t c, std::string_view writtenAs);
  std::map<char32_t, LackedCharacter> lacked_;
};

// The letters of a text and how many of them code page 437 can give neither
// as they are nor by their base letters, with the script most of those
// belong to ("Cyrillic", "Greek", ...).
struct ScriptCheck {
  int letters = 0;
  int asciiLetters = 0;
  int lettersWithoutForm = 0;
  std::string script;
  // Most of the letters have no form: the text cannot become a course.
  bool refused() const { return lettersWithoutForm * 2 > letters; }
  // More letters beyond ASCII than within: in a file that is not UTF-8 that
  // is rather another script in an 8-bit encoding than Latin text.
  bool mostlyBeyondAscii() const { return letters - asciiLetters > asciiLetters; }
};
ScriptCheck CheckScript(std::u32string_view text);

}  // namespace course_import
