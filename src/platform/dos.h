// The DOS services the system relies on, over POSIX: files with pending result
// codes (as DOS left them), directory search with masks, delete, commit, and
// the lookup of a name in a folder without regard to case.
//
// Like DOS, a failed operation leaves a pending code instead of throwing; the
// caller reports it later (the system's message window reads and clears it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// Codes left by the last failed operations, read and cleared by the reporter.
struct PendingCodes {
  int ioResult = 0;        // of the last file operation (DOS numbers, 100 short read, 101 write)
  int criticalError = -1;  // 0-12 of a failed disk access, -1 for none
  int dosError = 0;        // of the last directory search or program run
  int runtimeFault = 0;    // 200-207 and so on
};
PendingCodes& pending();
// Reads the pending I/O result and clears it.
int takeIoResult();

// The DOS error number for an errno value (ENOENT 2, ENOTDIR 3, EMFILE 4,
// EACCES/EPERM/EROFS 5, EBADF 6, ENOMEM 8, ...).
int errnoToDos(int err);

}  // namespace platform::dos
