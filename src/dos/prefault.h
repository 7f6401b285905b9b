// Asking the kernel for the pages of a fresh buffer at once.
#pragma once

#include <cstddef>

namespace platform {

// Maps the whole pages inside [data, data + bytes) for writing in one call,
// where the kernel offers it: a short run that fills a large buffer then
// takes no page fault for each page it first writes. Only a hint; the
// buffer's bytes are not changed, and nothing is done where it is refused.
void prefaultForWriting(void* data, std::size_t bytes);

}  // namespace platform
