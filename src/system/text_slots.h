// The text file store's data: whole text files held in memory with the
// positions at which their lines begin. The text store loads and reads them
// (text_store.h); the session keeps the slot table for the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sys {

// One loaded text file. The bytes are kept exactly as read; the line-end
// characters trimmed from the end stay in them but lie past textSize.
struct StoredText {
  std::string bytes;
  std::uint16_t textSize = 0;  // bytes left after trimming the trailing line ends
  std::uint16_t trimmedCount = 0;  // textSize + trimmedCount == bytes.size()
  std::vector<std::uint16_t> lineStarts;  // 1-based position of each line's first byte

  std::uint16_t lineCount() const { return std::uint16_t(lineStarts.size()); }
};

// Slots are numbered from 1; the course text lives in slot 1.
inline constexpr int kTextSlotCount = 4;
inline constexpr int kCourseTextSlot = 1;

struct TextSlots {
  std::array<std::optional<StoredText>, kTextSlotCount> slots;

  bool valid(int slot) const { return slot >= 1 && slot <= kTextSlotCount; }
  const StoredText* get(int slot) const {
    return valid(slot) && slots[slot - 1] ? &*slots[slot - 1] : nullptr;
  }
  std::optional<StoredText>* entry(int slot) { return valid(slot) ? &slots[slot - 1] : nullptr; }
};

}  // namespace sys
