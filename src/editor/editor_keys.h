// The editor's key table: a key word (and, after the prefixes ^K, ^Q and ^O,
// the one key that follows) becomes an editor command. The key after a prefix
// is compared by its character in upper case, with a control character taken
// as its letter, so ^K S, ^K s and ^K ^S are the same.
#pragma once

#include <functional>

#include "terminal/keys.h"

namespace editor {

enum class EditorCommand {
  None,
  TypeCharacter,  // the key's character, codes 32 to 255
  NewLine,
  Leave,  // Esc: offering to save
  Abandon,  // Ctrl-Break: the changes are dropped
  CharacterLeft,
  CharacterRight,
  LineUp,
  LineDown,
  WordLeft,
  WordRight,
  LineStart,
  LineEnd,
  PageUp,
  PageDown,
  TextStart,
  TextEnd,
  DeleteLeft,
  DeleteAtCursor,
  DeleteWordRight,
  DeleteLine,
  DeleteToLineEnd,
  DeleteToLineStart,
  SwitchInsertMode,
  SwitchWrapMode,
  ReformatParagraph,
  SetRightMargin,
  RestartSpeedCount,
  ReadFile,
  SaveFile,
  WriteUnderName,
};

struct EditorKey {
  EditorCommand command = EditorCommand::None;
  char character = 0;  // for TypeCharacter
};

// True for the commands that work on files (they do nothing in proof reading).
bool IsFileCommand(EditorCommand command);

// The command of a key; a prefix key reads its second key with readNext.
EditorKey CommandOfKey(platform::KeyWord key, const std::function<platform::KeyWord()>& readNext);

}  // namespace editor
