#include "dos/prefault.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Prefaulting is a hint: whatever the buffer's alignment and size, its bytes
// and the bytes around it read as before, and the buffer stays writable.
TEST(PrefaultForWriting, LeavesEveryByteAsItWas) {
  struct Span {
    std::size_t start, bytes;
  };
  const std::vector<Span> spans = {{0, 0},      {0, 1},          {7, 100},   {0, 4096},
                                   {1, 4096},   {4095, 2},       {3, 70000}, {0, 3 * 4096},
                                   {100, 9000}, {4096, 2 * 4096}};
  for (const Span& span : spans) {
    SCOPED_TRACE(testing::Message() << span.start << " + " << span.bytes);
    std::vector<unsigned char> buffer(span.start + span.bytes + 8192);
    for (std::size_t k = 0; k < buffer.size(); ++k)
      buffer[k] = static_cast<unsigned char>(k * 7 + 1);
    platform::prefaultForWriting(buffer.data() + span.start, span.bytes);
    for (std::size_t k = 0; k < buffer.size(); ++k)
      ASSERT_EQ(buffer[k], static_cast<unsigned char>(k * 7 + 1)) << k;
    for (std::size_t k = 0; k < span.bytes; ++k) buffer[span.start + k] = 0;
  }
}

}  // namespace
