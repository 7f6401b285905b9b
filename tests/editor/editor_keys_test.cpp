#include "editor/editor_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "terminal/keys.h"

namespace {

namespace key = platform::key;
using C = editor::EditorCommand;
using platform::charKey;
using platform::KeyWord;

// The list must hold at least one key, since begin() + 1 and front() need one. When the keys run
// out the reader gets 0xFFFF instead of calling front() on an empty deque, which would be
// undefined. For {^Q, 'S'} the call passes ^Q and the reader then returns 'S'.
editor::EditorKey Command(std::vector<KeyWord> keys) {
  std::deque<KeyWord> rest(keys.begin() + 1, keys.end());
  return editor::CommandOfKey(keys.front(), [&] {
    KeyWord next = rest.empty() ? KeyWord(0xFFFF) : rest.front();
    if (!rest.empty()) rest.pop_front();
    return next;
  });
}

KeyWord Ctrl(char letter) { return charKey(std::uint8_t(letter - '@')); }

TEST(EditorKeys, EveryCommandOfTheTable) {
  struct Case {
    std::vector<KeyWord> keys;
    C command;
  } cases[] = {
      {{key::Return}, C::NewLine},
      {{key::PadEnter}, C::NewLine},
      {{key::Esc}, C::Leave},
      {{key::CtrlBreak}, C::Abandon},
      {{key::Left}, C::CharacterLeft},
      {{Ctrl('S')}, C::CharacterLeft},
      {{key::Right}, C::CharacterRight},
      {{Ctrl('D')}, C::CharacterRight},
      {{key::Up}, C::LineUp},
      {{Ctrl('E')}, C::LineUp},
      {{key::Down}, C::LineDown},
      {{Ctrl('X')}, C::LineDown},
      {{key::CtrlLeft}, C::WordLeft},
      {{Ctrl('A')}, C::WordLeft},
      {{key::CtrlRight}, C::WordRight},
      {{Ctrl('F')}, C::WordRight},
      {{key::Home}, C::LineStart},
      {{Ctrl('Q'), charKey('S')}, C::LineStart},
      {{key::End}, C::LineEnd},
      {{Ctrl('Q'), charKey('d')}, C::LineEnd},
      {{key::PgUp}, C::PageUp},
      {{Ctrl('R')}, C::PageUp},
      {{key::PgDn}, C::PageDown},
      {{Ctrl('C')}, C::PageDown},
      {{key::CtrlPgUp}, C::TextStart},
      {{Ctrl('Q'), charKey('C')}, C::TextStart},
      {{key::CtrlPgDn}, C::TextEnd},
      {{Ctrl('Q'), Ctrl('R')}, C::TextEnd},
      {{key::Backspace}, C::DeleteLeft},
      {{key::CtrlBackspace}, C::DeleteLeft},
      {{key::Del}, C::DeleteAtCursor},
      {{Ctrl('G')}, C::DeleteAtCursor},
      {{Ctrl('T')}, C::DeleteWordRight},
      {{Ctrl('Y')}, C::DeleteLine},
      {{key::CtrlEnd}, C::DeleteToLineEnd},
      {{Ctrl('Q'), charKey('Y')}, C::DeleteToLineEnd},
      {{key::CtrlHome}, C::DeleteToLineStart},
      {{key::Ins}, C::SwitchInsertMode},
      {{Ctrl('Q'), charKey('w')}, C::SwitchWrapMode},
      {{Ctrl('B')}, C::ReformatParagraph},
      {{Ctrl('O'), charKey('R')}, C::SetRightMargin},
      {{Ctrl('O'), Ctrl('S')}, C::RestartSpeedCount},
      {{key::F3}, C::ReadFile},
      {{Ctrl('K'), charKey('R')}, C::ReadFile},
      {{key::F2}, C::SaveFile},
      {{Ctrl('K'), charKey('S')}, C::SaveFile},
      {{Ctrl('K'), charKey('s')}, C::SaveFile},
      {{Ctrl('K'), Ctrl('S')}, C::SaveFile},
      {{Ctrl('K'), charKey('W')}, C::WriteUnderName},
      // Keys without a command.
      {{key::Tab}, C::None},
      {{key::F5}, C::None},
      {{key::AltX}, C::None},
      {{Ctrl('K'), charKey('X')}, C::None},
      {{Ctrl('Q'), key::Left}, C::None},
      {{Ctrl('Z')}, C::None},
      {{key::CtrlReturn}, C::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Command(c.keys).command, c.command) << std::hex << c.keys.front();
}

TEST(EditorKeys, PrintableCharactersAreTyped) {
  for (KeyWord k : {charKey(' '), charKey('a'), charKey('~'), KeyWord(0x0082), KeyWord(0x00FF),
                    key::PadPlus, KeyWord(0x007F)}) {
    editor::EditorKey typed = Command({k});
    EXPECT_EQ(typed.command, C::TypeCharacter) << std::hex << k;
    // The cast matters for codes above 0x7F: where char is signed, 0xFF would widen to -1 and not
    // equal 255.
    EXPECT_EQ(std::uint8_t(typed.character), platform::keyChar(k));
  }
}

TEST(EditorKeys, FileCommands) {
  for (C c : {C::ReadFile, C::SaveFile, C::WriteUnderName}) EXPECT_TRUE(editor::IsFileCommand(c));
  for (C c : {C::Leave, C::Abandon, C::ReformatParagraph, C::TypeCharacter})
    EXPECT_FALSE(editor::IsFileCommand(c));
}

}  // namespace
