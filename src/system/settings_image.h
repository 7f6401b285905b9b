// The settings record and its stored forms: the 19-byte per-student group and
// the 979-byte settings image (colour table, then the group), as they stand in
// the configuration block and in every student file header. Encoded and
// decoded field by field, little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace sys {

// The settings record (field order as stored; flags are YES/NO).
struct BasicDefaults {
  std::string versionText;  // string[4]
  bool lineBeep = true, beepAvailable = true, highlightNext = true, returnNeeded = false,
       fullScreen = false, seeMenu = false, instructionsOnce = false, continueOnWrongKey = false,
       seeKeyboard = true, useMouse = false;
  std::uint16_t beepFrequency = 440, beepDuration = 50;
  std::string keyboardLayoutFile;  // string[12], outside the settings image
  std::string defaultCourseFile;  // string[12], outside the settings image
};

inline constexpr std::size_t kSettingsGroupSize = 19;
// The longest error beep the Basic Defaults dialog takes. A longer stored
// duration (a damaged or hostile file) would sound one mistake for over a
// minute; decoding holds a stored value to this.
inline constexpr std::uint16_t kLongestBeepMilliseconds = 1000;
inline constexpr std::size_t kColourItemCount = 15;
inline constexpr std::size_t kColourSlotCount = 8;
inline constexpr std::size_t kColourItemSize = 64;
inline constexpr std::size_t kColourTableSize = kColourItemCount * kColourItemSize;  // 960
inline constexpr std::size_t kSettingsImageSize = kColourTableSize + kSettingsGroupSize;  // 979

// One window kind's colours: eight named attributes.
struct ColourItem {
  std::array<std::string, kColourSlotCount> names;  // string[6] each
  std::array<std::uint8_t, kColourSlotCount> attrs{};
  friend bool operator==(const ColourItem&, const ColourItem&) = default;
};
using ColourTable = std::array<ColourItem, kColourItemCount>;

struct SettingsImage {
  ColourTable colours;
  BasicDefaults settings;  // the file names are not part of the image
};

// The group: versionText string[4], the ten flags, frequency, duration.
void EncodeSettingsGroup(const BasicDefaults& values,
                         std::span<std::uint8_t, kSettingsGroupSize> out);
// Reads the group into `values`, leaving its file names alone. A length byte
// beyond the capacity is read as the capacity; a flag byte is YES when not 0.
void DecodeSettingsGroup(std::span<const std::uint8_t, kSettingsGroupSize> in,
                         BasicDefaults& values);

void EncodeColourTable(const ColourTable& table, std::span<std::uint8_t, kColourTableSize> out);
ColourTable DecodeColourTable(std::span<const std::uint8_t, kColourTableSize> in);

std::array<std::uint8_t, kSettingsImageSize> EncodeSettingsImage(const SettingsImage& image);
SettingsImage DecodeSettingsImage(std::span<const std::uint8_t, kSettingsImageSize> in);

// Length-prefixed strings of a fixed capacity: the text is cut to the capacity,
// the unused bytes are zero.
void EncodeFixedString(std::string_view text, std::size_t capacity, std::span<std::uint8_t> out);
std::string DecodeFixedString(std::span<const std::uint8_t> in, std::size_t capacity);

}  // namespace sys
