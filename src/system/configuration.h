// The configuration block held byte-exact in the program's data (identification
// field, prompt table, file names, shift table and sets, current settings
// image) and the working tables built from it at start-up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/cells.h"

namespace sys {

// The settings record (field order as stored; flags are YES/NO).
struct BasicDefaults {
  std::string versionText;  // string[4]
  bool lineBeep = true, beepAvailable = true, highlightNext = true, returnNeeded = false,
       fullScreen = false, seeMenu = false, instructionsOnce = false,
       continueOnWrongKey = false, seeKeyboard = true, useMouse = false;
  std::uint16_t beepFrequency = 440, beepDuration = 50;
  std::string keyboardLayoutFile;  // string[12], outside the settings image
  std::string defaultCourseFile;   // string[12], outside the settings image
};

class Configuration {
 public:
  // The current settings, read from the block; writing them changes the block.
  BasicDefaults settings() const;
  void setSettings(const BasicDefaults& values);

  // The ShiftTable: for each character code 0-255 the key character and the
  // shifted character (512 bytes), and the four 256-bit ShiftSets (n = 0..3).
  std::span<const std::uint8_t, 512> shiftTable() const;
  std::span<const std::uint8_t, 32> shiftSet(int n) const;

  // The current text of the prompt whose shipped text is `shipped`, exactly
  // as the shipped table has it (CP437; "\x18\x19" for the arrows). A prompt
  // translation changes what this returns. Unknown texts are a programming
  // error and abort.
  const std::string& prompt(std::string_view shipped) const;

  // The attribute of sub-item `slot` (1-8) of colour item `item` (1-15) of the
  // working colour table.
  platform::Attr colour(int item, int slot) const;
};

// Colour items and the sub-item slots every item shares.
namespace colour {
inline constexpr int Menu = 1, KeyBoard = 2, Instruction = 3, MainDisplay = 4,
                     ProseSource = 5, GoToLesson = 6, ErrorMessage = 7, LogOn = 8,
                     LessonIndex = 9, DirectoryPick = 10, HelpWindow = 11,
                     ConfigurationTables = 12, PopUp = 13, CopyRight = 14;
inline constexpr int Title = 1, Window = 2, Border = 3, Select = 4;
}  // namespace colour

}  // namespace sys
