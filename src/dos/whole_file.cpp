/*
 * Reads the first bytes of a regular file, and replaces a file's contents by way of a new file put
 * in its place. Both functions look at the name with lstat first, so a link or a directory found
 * there is turned away before anything is opened or created. Open, read and close errors pass
 * through fail(), which leaves them pending as a DOS code beside the returned outcome.
 */
#include "dos/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/dos.h"
#include "dos/fd_write.h"

namespace platform::dos {

namespace {

void fail(int err, IoKind kind) { pending().ioResult = errnoToDos(err, kind); }

// A close interrupted by a signal has still closed the file on Linux.
bool closeReporting(int fd, IoKind kind) {
  if (::close(fd) == 0 || errno == EINTR) return true;
  fail(errno, kind);
  return false;
}

// O_NOFOLLOW makes a final link fail with ELOOP, which readFileStart reports as NotRegular. An
// open interrupted by a signal is tried again.
int openNoFollow(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

FileStart readFileStart(const std::string& path, std::size_t maxBytes) {
  FileStart result;
  struct stat info {};
  // A failing lstat is passed over here: the open below then normally fails too and supplies the
  // error to report.
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    result.outcome = FileStart::Outcome::NotRegular;
    return result;
  }
  // Not blocking on a FIFO put in the file's place since the look.
  int fd = openNoFollow(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ELOOP) {
      result.outcome = FileStart::Outcome::NotRegular;
      return result;
    }
    fail(errno, IoKind::Open);
    return result;
  }
  // Asked of the descriptor this time, since the name may have come to mean another file after
  // lstat.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result.outcome = FileStart::Outcome::NotRegular;
    return result;
  }
  result.outcome = FileStart::Outcome::Read;
  result.bytes.resize(maxBytes);
  std::size_t got = 0;
  // One read may bring less than was asked for, so reading goes on until maxBytes or the end: a
  // 30-byte file with maxBytes 100 ends the loop at 30, and bytes is cut to that.
  while (got < maxBytes) {
    ssize_t n = ::read(fd, result.bytes.data() + got, maxBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail(errno, IoKind::Read);
      result.outcome = FileStart::Outcome::ReadFailed;
      break;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  result.bytes.resize(got);
  if (!closeReporting(fd, IoKind::Read)) result.outcome = FileStart::Outcome::ReadFailed;
  return result;
}

ReplaceOutcome replaceFile(const std::string& path, std::string_view bytes) {
  struct stat old {};
  const bool exists = ::lstat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return ReplaceOutcome::NotRegular;
  File file;
  // The chain stops at the first step that fails, so the new file takes the name only after the
  // write has succeeded. Permissions are copied only if there was an old file.
  const bool written = file.createReplacement(path) &&
                       (!exists || file.setPermissions(old.st_mode)) && file.write(bytes) &&
                       file.putInPlace() && file.close();
  // A replacement given up on the way is dropped with nothing left of it.
  return written ? ReplaceOutcome::Written : ReplaceOutcome::Failed;
}

}  // namespace platform::dos
