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

int openNoFollow(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::string temporaryNameFor(const std::string& path, unsigned attempt) {
  return directoryOf(path) + "." + nameOf(path) + "." + std::to_string(::getpid()) + "." +
         std::to_string(attempt) + ".tmp";
}

FileStart readFileStart(const std::string& path, std::size_t maxBytes) {
  FileStart result;
  struct stat info {};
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
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result.outcome = FileStart::Outcome::NotRegular;
    return result;
  }
  result.outcome = FileStart::Outcome::Read;
  result.bytes.resize(maxBytes);
  std::size_t got = 0;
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

  std::string temporary;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = temporaryNameFor(path, attempt);
    fd = openNoFollow(temporary, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    fail(errno, IoKind::Open);
    return ReplaceOutcome::Failed;
  }
  auto giveUp = [&](int err, IoKind kind) {
    ::close(fd);
    ::unlink(temporary.c_str());
    fail(err, kind);
    return ReplaceOutcome::Failed;
  };
  if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) return giveUp(errno, IoKind::Other);
  if (!writeFully(fd, bytes)) return giveUp(errno, IoKind::Write);
  if (::fsync(fd) != 0) return giveUp(errno, IoKind::Write);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    fail(err, IoKind::Write);
    return ReplaceOutcome::Failed;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    fail(err, IoKind::Other);
    return ReplaceOutcome::Failed;
  }
  std::string directory = directoryOf(path);
  int dir = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // the new name made durable as well; a failure here loses nothing
    ::close(dir);
  }
  return ReplaceOutcome::Written;
}

}  // namespace platform::dos
