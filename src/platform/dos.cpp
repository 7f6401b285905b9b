/*
 * One set of pending codes serves the whole process; taking the I/O result also clears it, and
 * errno values are turned into DOS error numbers.
 */
#include "platform/dos.h"

#include <cerrno>

namespace platform::dos {

PendingCodes& pending() {
  static PendingCodes codes;
  return codes;
}

int takeIoResult() {
  int result = pending().ioResult;
  pending().ioResult = 0;
  return result;
}

int errnoToDos(int err) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EINVAL: return 12;
    case ENODEV:
    case ENXIO: return 15;
    case EXDEV: return 17;
    case ENOSPC: return 101;
    case EIO: return 162;
    // An unlisted errno counts as access denied, so it never passes for 0, success.
    default: return 5;
  }
}

}  // namespace platform::dos
