// Writing a whole buffer to a file descriptor: the one loop that every file
// and output path uses, so that short writes and interrupted calls are handled
// alike everywhere.
#pragma once

#include <string_view>

namespace platform {

// Writes all of bytes, going on after short writes and EINTR. False when a
// write fails for good; errno then says why (ENOSPC where the system wrote
// nothing and gave no reason).
bool writeFully(int fd, std::string_view bytes);

}  // namespace platform
