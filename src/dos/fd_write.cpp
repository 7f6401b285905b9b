/*
 * Calls write(2) repeatedly, shrinking its view of the bytes until none remain.
 */
#include "dos/fd_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

bool writeFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return leaves errno unset, so callers would otherwise read a stale value.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace platform
