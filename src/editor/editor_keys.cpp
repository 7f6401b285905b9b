/*
 * Finds the command of a key in two stages: first by the whole key word, then by the character it
 * carries. A character is taken as Return, as text, as a prefix or as a control letter, in that
 * order. A prefix calls readNext once before CommandOfKey returns, so no half-typed command is
 * kept between calls. What no table lists becomes None.
 */
#include "editor/editor_keys.h"

#include <array>

namespace editor {

namespace {

namespace key = platform::key;
using C = EditorCommand;

struct KeyCommand {
  platform::KeyWord key;
  EditorCommand command;
};

// Searched before the character is looked at, so a key listed here keeps its command whatever
// character it carries. An entry with None makes the key do nothing. The array size has to grow
// with the list, or the extra entry does not compile.
constexpr std::array<KeyCommand, 24> kKeyWords{{
    {key::CtrlBreak, C::Abandon},
    {key::Esc, C::Leave},
    {key::Left, C::CharacterLeft},
    {key::Right, C::CharacterRight},
    {key::Up, C::LineUp},
    {key::Down, C::LineDown},
    {key::CtrlLeft, C::WordLeft},
    {key::CtrlRight, C::WordRight},
    {key::Home, C::LineStart},
    {key::End, C::LineEnd},
    {key::PgUp, C::PageUp},
    {key::PgDn, C::PageDown},
    {key::CtrlPgUp, C::TextStart},
    {key::CtrlPgDn, C::TextEnd},
    {key::Backspace, C::DeleteLeft},
    {key::CtrlBackspace, C::DeleteLeft},
    {key::Del, C::DeleteAtCursor},
    {key::CtrlEnd, C::DeleteToLineEnd},
    {key::CtrlHome, C::DeleteToLineStart},
    {key::Ins, C::SwitchInsertMode},
    {key::F3, C::ReadFile},
    {key::F2, C::SaveFile},
    {key::Tab, C::None},
    {key::CtrlReturn, C::None},
}};

// Gives the control code of a capital letter: 'S' is 83, so ^S is 19. A small letter would give a
// wrong code, 's' coming out as 51, the digit 3.
constexpr char Ctrl(char letter) { return char(letter - '@'); }

struct CharCommand {
  char character;
  EditorCommand command;
};

constexpr std::array<CharCommand, 12> kControlLetters{{
    {Ctrl('S'), C::CharacterLeft},
    {Ctrl('D'), C::CharacterRight},
    {Ctrl('E'), C::LineUp},
    {Ctrl('X'), C::LineDown},
    {Ctrl('A'), C::WordLeft},
    {Ctrl('F'), C::WordRight},
    {Ctrl('R'), C::PageUp},
    {Ctrl('C'), C::PageDown},
    {Ctrl('G'), C::DeleteAtCursor},
    {Ctrl('T'), C::DeleteWordRight},
    {Ctrl('Y'), C::DeleteLine},
    {Ctrl('B'), C::ReformatParagraph},
}};

// Letters in the three prefix tables must be capitals, as PrefixedLetter() hands over no small
// ones.
constexpr std::array<CharCommand, 3> kAfterCtrlK{
    {{'R', C::ReadFile}, {'S', C::SaveFile}, {'W', C::WriteUnderName}}};
constexpr std::array<CharCommand, 6> kAfterCtrlQ{{{'S', C::LineStart},
                                                  {'D', C::LineEnd},
                                                  {'C', C::TextStart},
                                                  {'R', C::TextEnd},
                                                  {'Y', C::DeleteToLineEnd},
                                                  {'W', C::SwitchWrapMode}}};
constexpr std::array<CharCommand, 2> kAfterCtrlO{
    {{'R', C::SetRightMargin}, {'S', C::RestartSpeedCount}}};

template <std::size_t N>
EditorCommand Find(const std::array<CharCommand, N>& table, char c) {
  for (const auto& entry : table)
    if (entry.character == c) return entry.command;
  return C::None;
}

// The character of the key after a prefix: upper case, a control character
// as its letter.
char PrefixedLetter(platform::KeyWord key) {
  // Both ^S (19 + 64) and 's' (115 - 32) end as 83, 'S'. Zero is returned first, since adding 64
  // would turn a key without a character into '@'.
  auto c = platform::keyChar(key);
  if (c == 0) return 0;
  if (c < 32) c = std::uint8_t(c + 64);
  if (c >= 'a' && c <= 'z') c = std::uint8_t(c - 32);
  return char(c);
}

template <std::size_t N>
EditorKey AfterPrefix(const std::array<CharCommand, N>& table,
                      const std::function<platform::KeyWord()>& readNext) {
  // The second key is used up even when the table has no command for it.
  return {Find(table, PrefixedLetter(readNext()))};
}

}  // namespace

bool IsFileCommand(EditorCommand command) {
  return command == C::ReadFile || command == C::SaveFile || command == C::WriteUnderName;
}

EditorKey CommandOfKey(platform::KeyWord key, const std::function<platform::KeyWord()>& readNext) {
  for (const auto& entry : kKeyWords)
    if (entry.key == key) return {entry.command};
  const auto c = platform::keyChar(key);
  if (c == 0) return {};  // other extended keys
  if (c == '\r') return {C::NewLine};
  // Codes above 127 are text too; where char is signed they are negative in EditorKey, so compare
  // them only after a cast to unsigned.
  if (c >= 32) return {C::TypeCharacter, char(c)};
  switch (char(c)) {
    case Ctrl('K'): return AfterPrefix(kAfterCtrlK, readNext);
    case Ctrl('Q'): return AfterPrefix(kAfterCtrlQ, readNext);
    case Ctrl('O'): return AfterPrefix(kAfterCtrlO, readNext);
    default: return {Find(kControlLetters, char(c))};
  }
}

}  // namespace editor
