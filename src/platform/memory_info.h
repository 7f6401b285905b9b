// How much memory the system can still give: MemAvailable of /proc/meminfo.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Bytes available for new allocations; nothing when the figure cannot be read.
std::optional<std::uint64_t> availableMemory();

}  // namespace platform
