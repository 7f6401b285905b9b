/*
 * Turns the settings and the colour table into a fixed run of bytes and back. The image functions
 * hand the first 960 bytes to the colour functions and the last 19 to the group functions. The
 * bytes carry no field tags, so an encoder and its decoder must visit the fields in the same order
 * with the same capacities.
 */
#include "system/settings_image.h"

#include <algorithm>

#include "system/byte_codec.h"

namespace sys {
namespace {

constexpr std::size_t kVersionCapacity = 4;
constexpr std::size_t kNameCapacity = 6;
constexpr std::size_t kFlagCount = 10;
// versionText, the ten flags, beepFrequency and beepDuration, in that order.
static_assert(kSettingsGroupSize == 1 + kVersionCapacity + kFlagCount + 2 + 2);
// Eight names of 1 + 6 bytes fill offsets 0 to 55 of an item; the eight attribute bytes fill 56 to
// 63, completing its 64 bytes.
constexpr std::size_t kAttrsOffset = kColourSlotCount * (kNameCapacity + 1);  // 56

// The flags in stored order.
std::array<bool*, kFlagCount> FlagsOf(BasicDefaults& v) {
  // Encoding and decoding both walk this list, so moving an entry changes which flag a stored byte
  // means. The pointers lead into v, which must outlive them.
  return {&v.lineBeep, &v.beepAvailable,    &v.highlightNext,      &v.returnNeeded, &v.fullScreen,
          &v.seeMenu,  &v.instructionsOnce, &v.continueOnWrongKey, &v.seeKeyboard,  &v.useMouse};
}

}  // namespace

void EncodeFixedString(std::string_view text, std::size_t capacity, std::span<std::uint8_t> out) {
  ByteWriter(out).str(text, capacity);
}

std::string DecodeFixedString(std::span<const std::uint8_t> in, std::size_t capacity) {
  return ByteReader(in).str(capacity);
}

void EncodeSettingsGroup(const BasicDefaults& values,
                         std::span<std::uint8_t, kSettingsGroupSize> out) {
  ByteWriter w(out);
  w.str(values.versionText, kVersionCapacity);
  // FlagsOf needs a mutable object and values is const, so the flags are read from a copy.
  BasicDefaults copy = values;
  for (bool* flag : FlagsOf(copy)) w.flag(*flag);
  w.u16(values.beepFrequency);
  w.u16(values.beepDuration);
}

void DecodeSettingsGroup(std::span<const std::uint8_t, kSettingsGroupSize> in,
                         BasicDefaults& values) {
  ByteReader r(in);
  values.versionText = r.str(kVersionCapacity);
  for (bool* flag : FlagsOf(values)) *flag = r.flag();
  values.beepFrequency = r.u16();
  // A stored 5000 becomes 1000 and 50 stays 50; the encoder applies no such limit.
  values.beepDuration = std::min(r.u16(), kLongestBeepMilliseconds);
}

void EncodeColourTable(const ColourTable& table, std::span<std::uint8_t, kColourTableSize> out) {
  for (std::size_t item = 0; item < kColourItemCount; ++item) {
    auto bytes = out.subspan(item * kColourItemSize, kColourItemSize);
    for (std::size_t slot = 0; slot < kColourSlotCount; ++slot) {
      // For item 2, slot 3, the item starts at byte 128, the name at 128 + 21 = 149 and the
      // attribute at 128 + 59 = 187.
      EncodeFixedString(table[item].names[slot], kNameCapacity,
                        bytes.subspan(slot * (kNameCapacity + 1), kNameCapacity + 1));
      bytes[kAttrsOffset + slot] = table[item].attrs[slot];
    }
  }
}

ColourTable DecodeColourTable(std::span<const std::uint8_t, kColourTableSize> in) {
  ColourTable table;
  for (std::size_t item = 0; item < kColourItemCount; ++item) {
    auto bytes = in.subspan(item * kColourItemSize, kColourItemSize);
    for (std::size_t slot = 0; slot < kColourSlotCount; ++slot) {
      table[item].names[slot] = DecodeFixedString(
          bytes.subspan(slot * (kNameCapacity + 1), kNameCapacity + 1), kNameCapacity);
      table[item].attrs[slot] = bytes[kAttrsOffset + slot];
    }
  }
  return table;
}

std::array<std::uint8_t, kSettingsImageSize> EncodeSettingsImage(const SettingsImage& image) {
  std::array<std::uint8_t, kSettingsImageSize> out{};
  std::span<std::uint8_t, kSettingsImageSize> bytes(out);
  EncodeColourTable(image.colours, bytes.first<kColourTableSize>());
  EncodeSettingsGroup(image.settings, bytes.last<kSettingsGroupSize>());
  return out;
}

SettingsImage DecodeSettingsImage(std::span<const std::uint8_t, kSettingsImageSize> in) {
  SettingsImage image;
  image.colours = DecodeColourTable(in.first<kColourTableSize>());
  // The image holds neither file name, so both come back empty and the caller has to supply them.
  DecodeSettingsGroup(in.last<kSettingsGroupSize>(), image.settings);
  return image;
}

}  // namespace sys
