// The configuration block: one contiguous byte array in the program's
// initialised data, byte for byte as it stands in the program file, so that
// "Save to Fingerly" can find it there by its identification field and write
// it back in place.
//
//   offset        size  content
//   0               33  identification field, string[32]
//   33               P  prompt table: 0xFF, entries (0xFF, string[capacity]), 0xFF 0xFF 0xFF
//   33 + P          13  keyboard layout file, string[12]
//   46 + P          13  default course file, string[12]
//   59 + P         512  shift table: (key character, shifted character) per code
//   571 + P        128  four 256-bit shift sets
//   699 + P        979  current settings image (colour table, per-student group)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "system/settings_image.h"
#include "system/shipped_tables.h"

namespace sys::block {

inline constexpr std::size_t kIdFieldSize = 33;
inline constexpr std::size_t kIdTextLength = 26;
inline constexpr std::uint8_t kSeparator = 0xFF;

// The prompt table's size: start marker, each entry with its separator and
// length byte, then the separator after "End" and the two end-marker bytes.
inline constexpr std::size_t kPromptTableSize = [] {
  std::size_t size = 1;
  for (const auto& p : shipped::kPrompts) size += 2 + p.capacity;
  return size + 3;
}();

inline constexpr std::size_t kPromptTableOffset = kIdFieldSize;
inline constexpr std::size_t kKeyboardLayoutOffset = kPromptTableOffset + kPromptTableSize;
inline constexpr std::size_t kDefaultCourseOffset = kKeyboardLayoutOffset + 13;
inline constexpr std::size_t kShiftTableOffset = kDefaultCourseOffset + 13;
inline constexpr std::size_t kShiftSetsOffset = kShiftTableOffset + 512;
inline constexpr std::size_t kSettingsImageOffset = kShiftSetsOffset + 128;
static_assert(kSettingsImageSize == 979, "the settings image as the block lays it out");
inline constexpr std::size_t kSize = kSettingsImageOffset + kSettingsImageSize;
static_assert(kSize == kPromptTableSize + 1678);

// Where each prompt entry's length byte lies in the block (by 0-based index).
inline constexpr std::array<std::size_t, shipped::kPromptCount> kPromptOffsets = [] {
  std::array<std::size_t, shipped::kPromptCount> offsets{};
  std::size_t at = kPromptTableOffset + 1;  // past the start marker
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    offsets[i] = at + 1;  // past the entry's separator
    at += 2 + shipped::kPrompts[i].capacity;
  }
  return offsets;
}();

using Bytes = std::span<std::uint8_t, kSize>;

// Whether the bytes begin with a block of this layout: the identification
// field's length byte and every separator and end marker of the prompt table
// where this program has them. Bytes that merely begin with the pattern (a
// prompt translated into the identification text, another build's block) do
// not.
bool HasBlockLayout(std::span<const std::uint8_t> bytes);

// The live block of this program run.
Bytes ProgramBlock();

// The identification pattern searched for in the program file: the field's
// length byte and its 26 characters. It is the program's own knowledge of the
// pattern, not the block's field (a program file whose field was altered must
// not be found), and it is kept masked so that the block's field stays the
// program file's only plain copy.
using IdPattern = std::array<std::uint8_t, kIdTextLength + 1>;
IdPattern IdentificationPattern();

}  // namespace sys::block
