#include "system/settings_image.h"

#include <algorithm>

namespace sys {
namespace {

constexpr std::size_t kVersionCapacity = 4;
constexpr std::size_t kNameCapacity = 6;
constexpr std::size_t kFlagsOffset = 5;
constexpr std::size_t kFrequencyOffset = 15;
constexpr std::size_t kDurationOffset = 17;
constexpr std::size_t kAttrsOffset = kColourSlotCount * (kNameCapacity + 1);  // 56

void putWord(std::span<std::uint8_t> out, std::size_t at, std::uint16_t value) {
  out[at] = std::uint8_t(value & 0xFF);
  out[at + 1] = std::uint8_t(value >> 8);
}

std::uint16_t getWord(std::span<const std::uint8_t> in, std::size_t at) {
  return std::uint16_t(in[at] | (in[at + 1] << 8));
}

// The flags in stored order.
std::array<bool*, 10> flagsOf(BasicDefaults& v) {
  return {&v.lineBeep,     &v.beepAvailable,      &v.highlightNext,    &v.returnNeeded,
          &v.fullScreen,   &v.seeMenu,            &v.instructionsOnce, &v.continueOnWrongKey,
          &v.seeKeyboard,  &v.useMouse};
}

}  // namespace

void encodeFixedString(std::string_view text, std::size_t capacity, std::span<std::uint8_t> out) {
  std::size_t length = std::min(text.size(), capacity);
  out[0] = std::uint8_t(length);
  for (std::size_t i = 0; i < capacity; ++i)
    out[1 + i] = i < length ? std::uint8_t(text[i]) : 0;
}

std::string decodeFixedString(std::span<const std::uint8_t> in, std::size_t capacity) {
  std::size_t length = std::min<std::size_t>(in[0], capacity);
  return std::string(reinterpret_cast<const char*>(in.data() + 1), length);
}

void encodeSettingsGroup(const BasicDefaults& values,
                         std::span<std::uint8_t, kSettingsGroupSize> out) {
  encodeFixedString(values.versionText, kVersionCapacity, out);
  BasicDefaults copy = values;
  auto flags = flagsOf(copy);
  for (std::size_t i = 0; i < flags.size(); ++i) out[kFlagsOffset + i] = *flags[i] ? 1 : 0;
  putWord(out, kFrequencyOffset, values.beepFrequency);
  putWord(out, kDurationOffset, values.beepDuration);
}

void decodeSettingsGroup(std::span<const std::uint8_t, kSettingsGroupSize> in,
                         BasicDefaults& values) {
  values.versionText = decodeFixedString(in, kVersionCapacity);
  auto flags = flagsOf(values);
  for (std::size_t i = 0; i < flags.size(); ++i) *flags[i] = in[kFlagsOffset + i] != 0;
  values.beepFrequency = getWord(in, kFrequencyOffset);
  values.beepDuration = getWord(in, kDurationOffset);
}

void encodeColourTable(const ColourTable& table, std::span<std::uint8_t, kColourTableSize> out) {
  for (std::size_t item = 0; item < kColourItemCount; ++item) {
    auto bytes = out.subspan(item * kColourItemSize, kColourItemSize);
    for (std::size_t slot = 0; slot < kColourSlotCount; ++slot) {
      encodeFixedString(table[item].names[slot], kNameCapacity,
                        bytes.subspan(slot * (kNameCapacity + 1), kNameCapacity + 1));
      bytes[kAttrsOffset + slot] = table[item].attrs[slot];
    }
  }
}

ColourTable decodeColourTable(std::span<const std::uint8_t, kColourTableSize> in) {
  ColourTable table;
  for (std::size_t item = 0; item < kColourItemCount; ++item) {
    auto bytes = in.subspan(item * kColourItemSize, kColourItemSize);
    for (std::size_t slot = 0; slot < kColourSlotCount; ++slot) {
      table[item].names[slot] =
          decodeFixedString(bytes.subspan(slot * (kNameCapacity + 1), kNameCapacity + 1),
                            kNameCapacity);
      table[item].attrs[slot] = bytes[kAttrsOffset + slot];
    }
  }
  return table;
}

std::array<std::uint8_t, kSettingsImageSize> encodeSettingsImage(const SettingsImage& image) {
  std::array<std::uint8_t, kSettingsImageSize> out{};
  std::span<std::uint8_t, kSettingsImageSize> bytes(out);
  encodeColourTable(image.colours, bytes.first<kColourTableSize>());
  encodeSettingsGroup(image.settings, bytes.last<kSettingsGroupSize>());
  return out;
}

SettingsImage decodeSettingsImage(std::span<const std::uint8_t, kSettingsImageSize> in) {
  SettingsImage image;
  image.colours = decodeColourTable(in.first<kColourTableSize>());
  decodeSettingsGroup(in.last<kSettingsGroupSize>(), image.settings);
  return image;
}

}  // namespace sys
