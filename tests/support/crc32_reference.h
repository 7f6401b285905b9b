// The CRC-32 of zip and PNG, a bit at a time as its polynomial defines it:
// the tests' own statement of the journal's line check, independent of the
// program's table and folding methods.
#pragma once

#include <cstdint>
#include <string_view>

namespace testsupport {

inline std::uint32_t Crc32BitByBit(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

}  // namespace testsupport
