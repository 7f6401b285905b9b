/*
 * Scans /proc/meminfo line by line and stops at the first MemAvailable entry, giving its figure in
 * bytes.
 */
#include "platform/memory_info.h"

#include <fstream>
#include <sstream>
#include <string>

namespace platform {

std::optional<std::uint64_t> availableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string name, unit;
    std::uint64_t amount = 0;
    if (!(fields >> name >> amount) || name != "MemAvailable:") continue;
    fields >> unit;
    return unit == "kB" ? amount * 1024 : amount;
  }
  // Also reached when the file cannot be opened: the loop then reads no line.
  return std::nullopt;
}

}  // namespace platform
