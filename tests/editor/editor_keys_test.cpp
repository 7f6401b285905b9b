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

editor::EditorKey Command(std::vector<KeyWord> keys) {
  std::deque<KeyWord> rest(keys.begin() + 1, keys.end());
  return editor::CommandOfKey(keys.front(), [&] {
    KeyWord next = rest.empty() ? KeyWord(0xFFFF) : rest.front();
    if (!rest.empty()) rest.pop_front();
    return next;
  });
}

KeyWord ctrl(char letter) { return charKey(std::uint8_t(letter - '@')); }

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
      {{ctrl('S')}, C::CharacterLeft},
      {{key::Right}, C::CharacterRight},
      {{ctrl('D')}, C::CharacterRight},
      {{key::Up}, C::LineUp},
      {{ctrl('E')}, C::LineUp},
      {{key::Down}, C::LineDown},
      {{ctrl('X')}, C::LineDown},
      {{key::CtrlLeft}, C::WordLeft},
      {{ctrl('A')}, C::WordLeft},
      {{key::CtrlRight}, C::WordRight},
      {{ctrl('F')}, C::WordRight},
      {{key::Home}, C::LineStart},
      {{ctrl('Q'), charKey('S')}, C::LineStart},
      {{key::End}, C::LineEnd},
      {{ctrl('Q'), charKey('d')}, C::LineEnd},
      {{key::PgUp}, C::PageUp},
      {{ctrl('R')}, C::PageUp},
      {{key::PgDn}, C::PageDown},
      {{ctrl('C')}, C::PageDown},
      {{key::CtrlPgUp}, C::TextStart},
      {{ctrl('Q'), charKey('C')}, C::TextStart},
      {{key::CtrlPgDn}, C::TextEnd},
      {{ctrl('Q'), ctrl('R')}, C::TextEnd},
      {{key::Backspace}, C::DeleteLeft},
      {{key::CtrlBackspace}, C::DeleteLeft},
      {{key::Del}, C::DeleteAtCursor},
      {{ctrl('G')}, C::DeleteAtCursor},
      {{ctrl('T')}, C::DeleteWordRight},
      {{ctrl('Y')}, C::DeleteLine},
      {{key::CtrlEnd}, C::DeleteToLineEnd},
      {{ctrl('Q'), charKey('Y')}, C::DeleteToLineEnd},
      {{key::CtrlHome}, C::DeleteToLineStart},
      {{key::Ins}, C::SwitchInsertMode},
      {{ctrl('Q'), charKey('w')}, C::SwitchWrapMode},
      {{ctrl('B')}, C::ReformatParagraph},
      {{ctrl('O'), charKey('R')}, C::SetRightMargin},
      {{ctrl('O'), ctrl('S')}, C::RestartSpeedCount},
      {{key::F3}, C::ReadFile},
      {{ctrl('K'), charKey('R')}, C::ReadFile},
      {{key::F2}, C::SaveFile},
      {{ctrl('K'), charKey('S')}, C::SaveFile},
      {{ctrl('K'), charKey('s')}, C::SaveFile},
      {{ctrl('K'), ctrl('S')}, C::SaveFile},
      {{ctrl('K'), charKey('W')}, C::WriteUnderName},
      // Keys without a command.
      {{key::Tab}, C::None},
      {{key::F5}, C::None},
      {{key::AltX}, C::None},
      {{ctrl('K'), charKey('X')}, C::None},
      {{ctrl('Q'), key::Left}, C::None},
      {{ctrl('Z')}, C::None},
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
    EXPECT_EQ(std::uint8_t(typed.character), platform::keyChar(k));
  }
}

TEST(EditorKeys, FileCommands) {
  for (C c : {C::ReadFile, C::SaveFile, C::WriteUnderName}) EXPECT_TRUE(editor::IsFileCommand(c));
  for (C c : {C::Leave, C::Abandon, C::ReformatParagraph, C::TypeCharacter})
    EXPECT_FALSE(editor::IsFileCommand(c));
}

}  // namespace
