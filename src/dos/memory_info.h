// How much memory the system can still give: MemAvailable of /proc/meminfo.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Bytes available for new allocations; nothing when the figure cannot be read.
std::optional<std::uint64_t> availableMemory();

// The MemAvailable line of a /proc/meminfo text, in kilobytes; nothing when
// it is missing or not a count of kilobytes.
std::optional<long> memAvailableKilobytes(std::string_view meminfo);

}  // namespace platform
