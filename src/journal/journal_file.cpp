// The journal on disk: appended line by line, each line committed before the
// program goes on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/dos.h"
#include "dos/fd_write.h"
#include "journal/journal.h"

namespace sys {
namespace {

namespace dos = platform::dos;

void Fail(int err, dos::IoKind kind) { dos::pending().ioResult = dos::errnoToDos(err, kind); }

int OpenNoFollow(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A refused open, said as the other files of the system say it: a final
// symbolic link (which O_NOFOLLOW meets as ELOOP) is not a regular file.
void FailOpen(int err) {
  dos::pending().ioResult =
      err == ELOOP ? dos::code::NotRegularFile : dos::errnoToDos(err, dos::IoKind::Open);
}

// A file that is open and regular. Anything else is refused as the other
// files refuse it: a FIFO or a device is not a regular file, a folder is not
// to be written (the code is left pending). What it found is left in info.
bool IsRegular(int fd, struct stat& info) {
  if (::fstat(fd, &info) != 0) {
    FailOpen(errno);
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  dos::pending().ioResult =
      S_ISDIR(info.st_mode) ? dos::code::AccessDenied : dos::code::NotRegularFile;
  return false;
}

bool ReadAt(int fd, std::int64_t offset, std::string& out, std::size_t n) {
  out.resize(n);
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, out.data() + got, n - got, off_t(offset) + off_t(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r == 0) errno = EIO;
      return false;
    }
    got += std::size_t(r);
  }
  return true;
}

// Where the next line goes: cutAt is the file's size, or the start of a last
// line without a line end that holds no record; `before` is what the next
// line must follow (a line end for a last line that is a whole record).
bool FindTail(int fd, std::int64_t size, std::int64_t& cutAt, std::string& before) {
  cutAt = size;
  before.clear();
  if (size == 0) return true;
  std::string last;
  if (!ReadAt(fd, size - 1, last, 1)) return false;
  if (last[0] == '\n') return true;
  // Back to the previous line end, a block at a time.
  constexpr std::int64_t kBlock = 4096;
  std::int64_t start = size;
  std::string block;
  std::int64_t lineStart = 0;
  while (start > 0) {
    const std::int64_t from = start > kBlock ? start - kBlock : 0;
    if (!ReadAt(fd, from, block, std::size_t(start - from))) return false;
    const std::size_t newline = block.rfind('\n');
    if (newline != std::string::npos) {
      lineStart = from + std::int64_t(newline) + 1;
      break;
    }
    start = from;
  }
  std::string tail;
  if (!ReadAt(fd, lineStart, tail, std::size_t(size - lineStart))) return false;
  if (DecodeJournalLine(tail)) {
    before = "\n";
  } else {
    cutAt = lineStart;
  }
  return true;
}

}  // namespace

bool AppendJournalLine(const std::string& path, std::string_view line) {
  const int fd = OpenNoFollow(path, O_RDWR | O_CREAT, 0666);
  if (fd < 0) {
    FailOpen(errno);
    return false;
  }
  auto failed = [&](dos::IoKind kind) {
    Fail(errno, kind);
    ::close(fd);
    return false;
  };
  struct stat info {};
  if (!IsRegular(fd, info)) {
    ::close(fd);
    return false;
  }
  const std::int64_t size = info.st_size;
  std::int64_t cutAt = size;
  std::string before;
  if (!FindTail(fd, size, cutAt, before)) return failed(dos::IoKind::Read);
  // A torn tail holds no record: it goes, so that the line written now is
  // read as a line of its own.
  if (cutAt < size && ::ftruncate(fd, off_t(cutAt)) != 0) return failed(dos::IoKind::Write);
  std::string bytes = before;
  bytes.append(line);
  if (::lseek(fd, off_t(cutAt), SEEK_SET) < 0 || !platform::writeFully(fd, bytes)) {
    const int err = errno;
    // Nothing half written stays behind.
    if (::ftruncate(fd, off_t(cutAt)) == 0) ::fsync(fd);
    errno = err;
    return failed(dos::IoKind::Write);
  }
  if (::fsync(fd) != 0) return failed(dos::IoKind::Write);
  if (::close(fd) != 0 && errno != EINTR) {
    Fail(errno, dos::IoKind::Other);
    return false;
  }
  return true;
}

JournalFileState ReadJournalFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = OpenNoFollow(path, O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return JournalFileState::Missing;
    FailOpen(errno);
    return JournalFileState::Unreadable;
  }
  struct stat info {};
  if (!IsRegular(fd, info)) {
    ::close(fd);
    return JournalFileState::Unreadable;
  }
  // Read to the end as it is now; a file that grew meanwhile ends where the
  // read did. Room grows only past the size the file had.
  text.resize(std::size_t(info.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      char probe[4096];
      const ssize_t more = ::read(fd, probe, sizeof probe);
      if (more < 0 && errno == EINTR) continue;
      if (more <= 0) {
        if (more < 0) {
          Fail(errno, dos::IoKind::Read);
          ::close(fd);
          return JournalFileState::Unreadable;
        }
        break;
      }
      text.append(probe, std::size_t(more));
      got = text.size();
      continue;
    }
    const ssize_t r = ::read(fd, text.data() + got, text.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      Fail(errno, dos::IoKind::Read);
      ::close(fd);
      text.resize(got);
      return JournalFileState::Unreadable;
    }
    if (r == 0) break;
    got += std::size_t(r);
  }
  text.resize(got);
  ::close(fd);
  return JournalFileState::Read;
}

JournalFileState ReadJournalFile(const std::string& path, JournalReader& reader) {
  const int fd = OpenNoFollow(path, O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return JournalFileState::Missing;
    FailOpen(errno);
    return JournalFileState::Unreadable;
  }
  struct stat info {};
  if (!IsRegular(fd, info)) {
    ::close(fd);
    return JournalFileState::Unreadable;
  }
  std::string block(std::size_t(1) << 20, '\0');
  for (;;) {
    const ssize_t r = ::read(fd, block.data(), block.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      Fail(errno, dos::IoKind::Read);
      ::close(fd);
      return JournalFileState::Unreadable;
    }
    if (r == 0) break;
    reader.feed(std::string_view(block.data(), std::size_t(r)));
  }
  ::close(fd);
  return JournalFileState::Read;
}

}  // namespace sys
