// The configuration block held byte-exact in the program's data (identification
// field, prompt table, file names, shift table and sets, current settings
// image) and the working tables built from it at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "system/colour_slots.h"
#include "system/configuration_block.h"
#include "system/prompts.h"
#include "system/settings_image.h"
#include "terminal/cells.h"

namespace sys {

inline constexpr int kDefaultsLineCount = 14;
inline constexpr std::size_t kDefaultsLineLength = 47;

class Configuration {
 public:
  // Works on its own copy of the program's block, so that no two
  // configurations (two sessions, two tests) see each other's changes.
  // "Save to Fingerly" writes bytes() into the program file.
  Configuration();
  // Works on a block the caller keeps, of the same layout.
  explicit Configuration(block::Bytes bytes);
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  // Start-up: records whether the screen shows colours, copies the Basic
  // Defaults lines and the colour item names out of the prompt table and builds
  // the working colour table.
  void startUp(bool colourScreen);
  bool colourScreen() const { return colourScreen_; }

  // --- Settings.
  // The current settings, read from the block; writing them changes the block.
  BasicDefaults settings() const;
  void setSettings(const BasicDefaults& values);
  // The current settings image (979 bytes) as stored in the block.
  std::span<const std::uint8_t, kSettingsImageSize> settingsImage() const;
  void setSettingsImage(std::span<const std::uint8_t, kSettingsImageSize> image);
  // Only the 19-byte per-student group (what a monochrome screen takes over).
  void setSettingsGroup(std::span<const std::uint8_t, kSettingsGroupSize> group);
  // The built-in default settings image, never written.
  static std::span<const std::uint8_t, kSettingsImageSize> defaultSettingsImage();
  // Copies the default image over the current one and rebuilds the working
  // colour table (the file names, shift table and prompts stay).
  void restoreDefaultSettings();

  // --- Shift table and sets.
  // The shift table: for each character code 0-255 the key character and the
  // shifted character (512 bytes), and the four stored 256-bit shift sets
  // (shiftSet(n), n = 0..3).
  std::span<const std::uint8_t, 512> shiftTable() const;
  std::span<const std::uint8_t, 32> shiftSet(int n) const;
  void setShiftPair(std::uint8_t code, std::uint8_t key, std::uint8_t shifted);

  // --- Prompts.
  // The current text of the entry (CP437; "\x18\x19" for the arrows); a
  // prompt translation changes what this returns.
  const std::string& prompt(Prompt entry) const { return prompt(PromptNumber(entry)); }
  // Entries by their number in the table, 1 to kPromptCount.
  const std::string& prompt(int number) const;
  std::uint8_t promptCapacity(int number) const;
  // Where the entry's length byte lies in the block.
  std::size_t promptOffset(int number) const;
  // Writes a new text over the entry. False (and nothing changed) when it is
  // longer than the entry's capacity or holds the separator byte 0xFF.
  bool setPrompt(int number, std::string_view text);

  // --- Colours.
  // The attribute of sub-item `slot` (1-8) of colour item `item` (1-15) of the
  // working colour table.
  platform::Attr colour(int item, int slot) const;
  void setColour(int item, int slot, platform::Attr attr);
  const ColourTable& workingColours() const { return working_; }
  // Builds the working table: on a colour screen the block's colour table, on
  // a monochrome one the monochrome table through the adapter's mapping.
  void buildWorkingColours();
  // On a colour screen, writes the working table into the block's colour table.
  void storeWorkingColours();
  static const ColourTable& monochromeTable();
  // The item names, copied from the prompt table at start-up (item 1-15).
  const std::string& colourItemName(int item) const;

  // --- The Basic Defaults lines, copied at start-up (line 1-14), 47 characters.
  std::string& defaultsLine(int line) { return defaultsText_.at(std::size_t(line - 1)); }
  const std::string& defaultsLine(int line) const {
    return defaultsText_.at(std::size_t(line - 1));
  }

  // Counts the changes to prompts and working colours, so that what is built
  // from them once (the menu) can tell when to build again.
  std::uint32_t revision() const { return revision_; }

  // The whole block, for saving it into the program file.
  std::span<const std::uint8_t, block::kSize> bytes() const { return bytes_; }

 private:
  std::span<std::uint8_t, kSettingsImageSize> image() const;

  std::array<std::uint8_t, block::kSize> ownBytes_{};
  block::Bytes bytes_;
  bool colourScreen_ = true;
  std::uint32_t revision_ = 0;
  ColourTable working_;
  std::array<std::string, kColourItemCount> itemNames_;
  std::array<std::string, kDefaultsLineCount> defaultsText_;
  mutable std::array<std::string, kPromptCount> promptCache_;
};

}  // namespace sys
