/*
 * Reads /proc/meminfo whole, finds the line of available memory in it and turns its kilobytes into
 * bytes. The parser takes plain text and touches no file, so it can be run on a sample. A failure
 * at any step, from opening the file to an unexpected unit, comes back as nullopt and not as 0,
 * which would mean that no memory is left.
 */
#include "dos/memory_info.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace platform {

namespace {

// The whole of a small file of the kernel's (its size is given as 0, so it is
// read until its end).
std::optional<std::string> readKernelFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      if (n < 0) return std::nullopt;
      return text;
    }
    text.append(buffer, std::size_t(n));
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<long> memAvailableKilobytes(std::string_view meminfo) {
  constexpr std::string_view kName = "MemAvailable:";
  for (std::size_t start = 0; start < meminfo.size();) {
    std::size_t end = meminfo.find('\n', start);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(kName)) continue;
    line.remove_prefix(kName.size());
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    long kilobytes = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
    // from_chars skips no blanks, accepts a minus sign and reports a number too large for long, so
    // a missing, negative or oversized figure ends here.
    if (error != std::errc() || rest == line.data() || kilobytes < 0) return std::nullopt;
    line.remove_prefix(std::size_t(rest - line.data()));
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && (isBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
    if (line != "kB") return std::nullopt;
    return kilobytes;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> availableMemory() {
  const std::optional<std::string> meminfo = readKernelFile("/proc/meminfo");
  if (!meminfo) return std::nullopt;
  const std::optional<long> kilobytes = memAvailableKilobytes(*meminfo);
  if (!kilobytes) return std::nullopt;
  // Widened before multiplying, so the product is not limited to the range of long: 2048 kB gives
  // 2097152.
  return std::uint64_t(*kilobytes) * 1024;
}

}  // namespace platform
