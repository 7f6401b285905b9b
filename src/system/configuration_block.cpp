#include "system/configuration_block.h"

#include <stdexcept>
#include <string_view>

namespace sys::block {
namespace {

using Block = std::array<std::uint8_t, kSize>;

// A length byte and the text. A text longer than its field would run into the
// next field; the block is built at compile time, so that stops the build.
constexpr void PutString(Block& block, std::size_t at, std::string_view text,
                         std::size_t capacity) {
  if (text.size() > capacity) throw std::length_error("a shipped text outgrows its field");
  block[at] = std::uint8_t(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) block[at + 1 + i] = std::uint8_t(text[i]);
}

// The identification text is put together from pieces here, so that the
// field in the block is the program file's only copy of the whole pattern.
constexpr void PutIdField(Block& block) {
  constexpr std::string_view kPieces[] = {"Finger", "ly Instal", "lation Area"};
  std::size_t at = 1;
  for (std::string_view piece : kPieces)
    for (char c : piece) block[at++] = std::uint8_t(c);
  block[0] = std::uint8_t(at - 1);
}

constexpr void PutPromptTable(Block& block) {
  block[kPromptTableOffset] = kSeparator;
  for (std::size_t i = 0; i < shipped::kPrompts.size(); ++i) {
    block[kPromptOffsets[i] - 1] = kSeparator;
    PutString(block, kPromptOffsets[i], shipped::kPrompts[i].text, shipped::kPrompts[i].capacity);
  }
  for (std::size_t i = kKeyboardLayoutOffset - 3; i < kKeyboardLayoutOffset; ++i)
    block[i] = kSeparator;
}

constexpr void PutShiftTable(Block& block) {
  auto pair = [&](int code, std::uint8_t key, std::uint8_t shifted) {
    block[kShiftTableOffset + 2 * code] = key;
    block[kShiftTableOffset + 2 * code + 1] = shifted;
  };
  for (int code = 0; code < 256; ++code) pair(code, std::uint8_t(code), std::uint8_t(code));
  for (int c = 'a'; c <= 'z'; ++c) {
    pair(c, std::uint8_t(c), std::uint8_t(c - 32));
    pair(c - 32, std::uint8_t(c), std::uint8_t(c - 32));
  }
  const std::string_view pairs = shipped::kShiftPairs;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    auto key = std::uint8_t(pairs[i]), shifted = std::uint8_t(pairs[i + 1]);
    pair(key, key, shifted);
    pair(shifted, key, shifted);
  }
  for (std::size_t i = 0; i < shipped::kKeypadChars.size(); ++i) {
    auto c = std::uint8_t(shipped::kKeypadChars[i]);
    pair(shipped::kFirstKeypadCode + int(i), c, c);
  }
}

constexpr void PutShiftSets(Block& block) {
  for (std::size_t set = 0; set < shipped::kShiftSets.size(); ++set)
    for (char c : shipped::kShiftSets[set]) {
      auto code = std::uint8_t(c);
      block[kShiftSetsOffset + 32 * set + code / 8] |= std::uint8_t(1u << (code % 8));
    }
}

constexpr void PutSettingsImage(Block& block) {
  std::size_t at = kSettingsImageOffset;
  for (const auto& item : shipped::kColourTable) {
    for (std::size_t slot = 0; slot < 8; ++slot)
      PutString(block, at + 7 * slot, item.names[slot], 6);
    for (std::size_t slot = 0; slot < 8; ++slot) block[at + 56 + slot] = item.attrs[slot];
    at += 64;
  }
  const auto& s = shipped::kSettings;
  PutString(block, at, s.versionText, 4);
  for (std::size_t i = 0; i < s.flags.size(); ++i) block[at + 5 + i] = s.flags[i] ? 1 : 0;
  block[at + 15] = std::uint8_t(s.beepFrequency & 0xFF);
  block[at + 16] = std::uint8_t(s.beepFrequency >> 8);
  block[at + 17] = std::uint8_t(s.beepDuration & 0xFF);
  block[at + 18] = std::uint8_t(s.beepDuration >> 8);
}

constexpr Block BuildBlock() {
  Block block{};
  PutIdField(block);
  PutPromptTable(block);
  PutString(block, kKeyboardLayoutOffset, shipped::kKeyboardLayoutFile, 12);
  PutString(block, kDefaultCourseOffset, shipped::kDefaultCourseFile, 12);
  PutShiftTable(block);
  PutShiftSets(block);
  PutSettingsImage(block);
  return block;
}

constexpr bool PromptsFit() {
  for (const auto& p : shipped::kPrompts) {
    if (p.text.size() > p.capacity) return false;
    for (char c : p.text)
      if (std::uint8_t(c) == kSeparator) return false;
  }
  return true;
}
static_assert(PromptsFit(), "a shipped prompt outgrows its capacity or holds 0xFF");

}  // namespace
}  // namespace sys::block

// The block itself: writable, initialised data with external linkage, so that
// it stands in the program file byte for byte and can be rewritten there.
[[gnu::used]] constinit std::array<std::uint8_t, sys::block::kSize> fingerlyConfigurationBlock =
    sys::block::BuildBlock();

namespace sys::block {

Bytes ProgramBlock() { return Bytes(fingerlyConfigurationBlock); }

bool HasBlockLayout(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize || bytes[0] != kIdTextLength) return false;
  if (bytes[kPromptTableOffset] != kSeparator) return false;
  for (std::size_t at : kPromptOffsets)
    if (bytes[at - 1] != kSeparator) return false;
  for (std::size_t at = kKeyboardLayoutOffset - 3; at < kKeyboardLayoutOffset; ++at)
    if (bytes[at] != kSeparator) return false;
  return true;
}

namespace {

constexpr std::uint8_t kPatternMask = 0xA5;
// Read at run time, so that the pattern is never folded into a plain constant.
const volatile std::uint8_t kRunTimePatternMask = kPatternMask;

constexpr IdPattern MaskedPattern() {
  Block field{};
  PutIdField(field);
  IdPattern masked{};
  for (std::size_t i = 0; i < masked.size(); ++i) masked[i] = field[i] ^ kPatternMask;
  return masked;
}
constexpr IdPattern kMaskedPattern = MaskedPattern();

}  // namespace

IdPattern IdentificationPattern() {
  IdPattern pattern{};
  const std::uint8_t mask = kRunTimePatternMask;
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = kMaskedPattern[i] ^ mask;
  return pattern;
}

}  // namespace sys::block
