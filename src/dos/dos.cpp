/*
 * Gives file and directory work on a POSIX system the manner of DOS: calls return a plain success
 * or failure and leave a DOS error code in one shared place, where takeIoResult() or
 * takeDosError() collects and clears it. File wraps a descriptor and also knows how to write a new
 * file so that it appears under its name only when complete. Replacements go through temporary
 * names whose form, lock and process number let removeLeftTemporaries tell abandoned files from
 * those in use. The rest looks up, lists, renames and creates names, ignoring case where DOS did.
 */
#include "dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <ctime>
#include <utility>

#include "dos/fd_write.h"
#include "dos/letter_case.h"

namespace platform::dos {

// One pair of codes for the whole process, shared by its threads.
PendingCodes& pending() {
  static PendingCodes codes;
  return codes;
}

int takeIoResult() { return std::exchange(pending().ioResult, 0); }

int takeDosError() { return std::exchange(pending().dosError, 0); }

// Errors without a case of their own are judged by the operation: ENOSPC becomes DiskWriteError
// during a write and AccessDenied during an open. EINVAL depends on the operation as well.
int errnoToDos(int err, IoKind kind) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return code::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return code::PathNotFound;
    case EMFILE:
    case ENFILE: return code::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK: return code::AccessDenied;
    case EBADF: return code::InvalidHandle;
    case ENOMEM: return code::NotEnoughMemory;
    case EEXIST: return code::FileExists;
    case EINVAL: return kind == IoKind::Open ? code::InvalidAccessCode : code::InvalidFunction;
    default: break;
  }
  if (kind == IoKind::Read) return code::DiskReadError;
  if (kind == IoKind::Write) return code::DiskWriteError;
  return code::AccessDenied;
}

namespace {

// Sets the code on failure; success generally leaves it alone, so an earlier failure stays
// readable until takeIoResult() collects it.
void failWith(int err, IoKind kind) { pending().ioResult = errnoToDos(err, kind); }

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperCase(std::uint8_t(a[i])) != upperCase(std::uint8_t(b[i]))) return false;
  return true;
}

// Names that differ in case alone are ordered by their bytes, "A.TXT" before "a.txt", so that
// sorting has one fixed result.
bool lessNoCase(const std::string& a, const std::string& b) {
  std::string ua = upperCase(a), ub = upperCase(b);
  return ua != ub ? ua < ub : a < b;
}

bool globNoCase(std::string_view name, std::string_view mask) {
  // Iterative match with backtracking to the last "*".
  std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || upperCase(std::uint8_t(mask[m])) ==
                                                         upperCase(std::uint8_t(name[n])))) {
      ++m;
      ++n;
    } else if (starMask != std::string_view::npos) {
      // Lets the last "*" take one more character and tries again from there. "ABAC" against
      // "*AC": A fits, B fails against C, the star then takes A and later B, and the final AC
      // fits. Going back to the last star is enough; earlier ones need no retry.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// The directory to open for a directory part: the empty one is the current.
std::string openable(const std::string& directory) { return directory.empty() ? "." : directory; }

// stat() follows links, so a link to a folder counts as a folder. A path that cannot be looked up
// counts as none.
bool statIsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Through the second rule "*.*" takes names without a dot too: they are matched against "*".
bool matchesMask(std::string_view name, std::string_view mask) {
  if (globNoCase(name, mask)) return true;
  // "NAME.*" also takes "NAME", as DOS's blank extension matched ".*".
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return globNoCase(name, mask.substr(0, mask.size() - 2));
  return false;
}

// --- File

File::~File() {
  dropTemporaryName();
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with no descriptor and no replacement under way, so its destructor neither
// closes the file nor removes the temporary name.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      writable_(other.writable_),
      path_(std::move(other.path_)),
      replacing_(std::exchange(other.replacing_, false)),
      temporary_(std::move(other.temporary_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    dropTemporaryName();
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    writable_ = other.writable_;
    path_ = std::move(other.path_);
    replacing_ = std::exchange(other.replacing_, false);
    temporary_ = std::move(other.temporary_);
  }
  return *this;
}

// A replacement given up: its temporary name goes while the file is still
// held locked, so that no removeLeftTemporaries can take it for a leftover.
void File::dropTemporaryName() {
  if (replacing_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  replacing_ = false;
}

bool File::failIfClosed() {
  if (fd_ >= 0) return false;
  pending().ioResult = code::FileNotOpen;
  return true;
}

namespace {
int openFd(const std::string& path, int flags) {
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor from passing into programs started by exec. The mode 0666 is
    // narrowed by the process's umask.
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
}  // namespace

namespace {

// The code for a name that is there but no regular file (0 for a regular
// file or a name that is not there): a directory is refused as DOS refused
// it, anything else is the platform's own refusal.
int notRegularCode(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? code::AccessDenied : code::NotRegularFile;
}

// A failed look gives 0, which leaves it to open() to report the reason or, with O_CREAT, to make
// the file.
int lookedUpCode(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? notRegularCode(info) : 0;
}

// Opens without following a final link and without waiting on a FIFO put in
// the name's place since the look; the descriptor is then checked to be a
// regular file and made blocking again. -1 with pending().ioResult set.
int openRegular(const std::string& path, int flags) {
  if (int refused = lookedUpCode(path)) {
    pending().ioResult = refused;
    return -1;
  }
  int fd = openFd(path, flags | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // O_NOFOLLOW answers a final link with ELOOP. It is reported as no regular file, not as the
    // PathNotFound that errnoToDos would make of it.
    pending().ioResult = errno == ELOOP ? code::NotRegularFile : errnoToDos(errno, IoKind::Open);
    return -1;
  }
  struct stat info {};
  int refused = ::fstat(fd, &info) != 0 ? errnoToDos(errno, IoKind::Open) : notRegularCode(info);
  int status = refused ? 0 : ::fcntl(fd, F_GETFL);
  // The other status flags are read first and written back, so that clearing O_NONBLOCK changes
  // nothing else.
  if (!refused && (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0))
    refused = errnoToDos(errno, IoKind::Open);
  if (refused) {
    ::close(fd);
    pending().ioResult = refused;
    return -1;
  }
  return fd;
}

}  // namespace

bool File::open(const std::string& path, Access access) {
  // The earlier file goes before the new one is tried, so after a failed open the object holds no
  // file.
  if (fd_ >= 0) close();
  bool rw = access == Access::ReadWrite;
  int fd = openRegular(path, rw ? O_RDWR : O_RDONLY);
  if (fd < 0) return false;
  fd_ = fd;
  writable_ = rw;
  path_ = path;
  return true;
}

bool File::create(const std::string& path) { return openNew(path, O_RDWR | O_CREAT | O_TRUNC); }

// O_EXCL makes the check and the creation one step: a regular file already there is left untouched
// and reported as FileExists.
bool File::createExclusive(const std::string& path) {
  return openNew(path, O_RDWR | O_CREAT | O_EXCL);
}

bool File::openNew(const std::string& path, int flags) {
  if (fd_ >= 0) close();
  int fd = openRegular(path, flags);
  if (fd < 0) return false;
  fd_ = fd;
  writable_ = true;
  path_ = path;
  return true;
}

namespace {

void commitDirectory(const std::string& path) {
  std::string directory = directoryOf(path);
  int dir = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);  // the new name made durable; a failure here loses nothing
  ::close(dir);
}

// A file without a name in the path's directory (O_TMPFILE), or -1 where the
// file system cannot make one.
int namelessFileBeside(const std::string& path) {
  std::string directory = directoryOf(path);
  int fd;
  do {
    fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string procPathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Links the nameless file to path; errno is set on failure.
bool linkNameless(int fd, const std::string& path) {
  return ::linkat(AT_FDCWD, procPathOf(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A new file under the first free temporary name for path, or -1 (errno set).
int createTemporaryFor(const std::string& path, std::string& temporary) {
  int fd = -1;
  for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = temporaryNameFor(path, attempt);
    fd = openFd(temporary, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

constexpr std::string_view kTemporarySuffix = ".fingerly-tmp";

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the process that temporaryNameFor named may still be writing: a
// writer takes its lock only just after the name appears, so a free lock
// alone does not tell a writer that ended from one that is starting.
bool writerMayRun(std::string_view temporaryName) {
  std::string_view rest = temporaryName.substr(0, temporaryName.size() - kTemporarySuffix.size());
  rest = rest.substr(0, rest.rfind('.'));  // the attempt
  const std::string_view digits = rest.substr(rest.rfind('.') + 1);
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return false;
  // Signal 0 sends nothing and merely checks that the process exists; EPERM means it exists but
  // belongs to someone else.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

// Writes and syncs the bytes before the file gets its name, so nobody finds it half written under
// that path. An existing file is not replaced: the link fails and FileExists is reported. On
// success the object keeps the new file open.
bool File::createWhole(const std::string& path, std::string_view bytes) {
  if (fd_ >= 0) close();
  auto prepare = [&](int fd) {
    ::flock(fd, LOCK_EX | LOCK_NB);  // nobody else can hold a file that has no name yet
    return writeFully(fd, bytes) && ::fsync(fd) == 0;
  };
  // The error is passed by value because close() may change errno before failWith uses it.
  auto fail = [&](int fd, int err, IoKind kind) {
    if (fd >= 0) ::close(fd);
    failWith(err, kind);
    return false;
  };
  auto adopt = [&](int fd) {
    commitDirectory(path);
    fd_ = fd;
    writable_ = true;
    path_ = path;
    return true;
  };
  if (int fd = namelessFileBeside(path); fd >= 0) {
    if (!prepare(fd)) return fail(fd, errno, IoKind::Write);
    if (linkNameless(fd, path)) return adopt(fd);
    // A taken path is final. Other link failures go on to the way through a named temporary file.
    if (errno == EEXIST) return fail(fd, errno, IoKind::Open);
    ::close(fd);  // no /proc to link through: a named temporary file instead
  }
  std::string temporary;
  int fd = createTemporaryFor(path, temporary);
  if (fd < 0) return fail(-1, errno, IoKind::Open);
  bool ready = prepare(fd);
  // Saved at once, since the calls below may overwrite errno.
  int err = errno;
  // link() and not rename(), because rename() would replace a file that is already at the path.
  bool linked = ready && ::link(temporary.c_str(), path.c_str()) == 0;
  if (ready && !linked) err = errno;
  ::unlink(temporary.c_str());
  if (!ready) return fail(fd, err, IoKind::Write);
  if (!linked) return fail(fd, err, IoKind::Open);
  return adopt(fd);
}

// Opens the file that is to take the place of `path`, while `path` itself stays as it is until
// putInPlace(). The caller writes in between. Closing or destroying the object before then gives
// the replacement up.
bool File::createReplacement(const std::string& path, Naming naming) {
  if (fd_ >= 0) close();
  std::string temporary;
  int fd = naming == Naming::NamelessWhereAllowed ? namelessFileBeside(path) : -1;
  // It is put in place by a link through /proc; without that, a named file.
  if (fd >= 0 && ::access(procPathOf(fd).c_str(), F_OK) != 0) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) fd = createTemporaryFor(path, temporary);
  if (fd < 0) {
    failWith(errno, IoKind::Open);
    return false;
  }
  // The lock tells removeLeftTemporaries that a writer is at work.
  ::flock(fd, LOCK_EX | LOCK_NB);
  fd_ = fd;
  writable_ = true;
  path_ = path;
  replacing_ = true;
  temporary_ = std::move(temporary);
  return true;
}

// Must follow createReplacement() and the writes. The data is synced before the rename, so that
// after a crash the path does not lead to content that never reached the disk. On failure the file
// stays open as a pending replacement, to be tried again or closed.
bool File::putInPlace() {
  if (failIfClosed()) return false;
  if (!replacing_) {
    pending().ioResult = code::InvalidFunction;
    return false;
  }
  if (::fsync(fd_) != 0) {
    failWith(errno, IoKind::Write);
    return false;
  }
  // A nameless file gets a temporary name for the moment of the rename: no
  // call links a file over a name that is taken.
  const bool nameless = temporary_.empty();
  // temporary_ doubles as the loop's flag: it stays empty until a link succeeds. A name already
  // taken leads to the next attempt, any other error gives up.
  if (nameless) {
    std::string name;
    for (unsigned attempt = 0; temporary_.empty() && attempt < 100; ++attempt) {
      name = temporaryNameFor(path_, attempt);
      if (linkNameless(fd_, name)) temporary_ = name;
      else if (errno != EEXIST) break;
    }
    if (temporary_.empty()) {
      failWith(errno, IoKind::Other);
      return false;
    }
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    // A nameless file loses its brief name again and is back in the state from before the call.
    // One that was named from the start keeps its name, which dropTemporaryName() removes later.
    if (nameless) {
      ::unlink(temporary_.c_str());
      temporary_.clear();
    }
    failWith(err, IoKind::Other);
    return false;
  }
  // The temporary name is gone after the rename; forgetting it keeps a later close() from
  // unlinking anything.
  temporary_.clear();
  replacing_ = false;
  commitDirectory(path_);
  return true;
}

bool File::setPermissions(unsigned mode) {
  if (failIfClosed()) return false;
  if (::fchmod(fd_, mode_t(mode & 07777)) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  return true;
}

// "data/a.txt" at attempt 0 in process 4711 gives "data/.a.txt.4711.0.fingerly-tmp". It lies in
// the target's own directory because link and rename do not cross file systems. isTemporaryName
// and writerMayRun take this form apart, so the three have to change together.
std::string temporaryNameFor(const std::string& path, unsigned attempt) {
  return directoryOf(path) + "." + nameOf(path) + "." + std::to_string(::getpid()) + "." +
         std::to_string(attempt) + std::string(kTemporarySuffix);
}

// Works from the end: the suffix goes, then two groups of digits, the attempt and the process.
// ".a.txt.4711.0.fingerly-tmp" leaves ".a.txt" and is accepted; "..4711.0.fingerly-tmp" leaves a
// lone dot and is not.
bool isTemporaryName(std::string_view name) {
  if (!name.starts_with('.') || !name.ends_with(kTemporarySuffix)) return false;
  name.remove_suffix(kTemporarySuffix.size());
  for (int number = 0; number < 2; ++number) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || !allDigits(name.substr(dot + 1))) return false;
    name = name.substr(0, dot);
  }
  return name.size() > 1;  // "." and the name of the file it was to replace
}

int removeLeftTemporaries(const std::string& folder) {
  const std::string directory = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
  // Names are gathered before any is removed, so that the directory does not change while
  // readdir() walks it.
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str())) {
    while (dirent* e = ::readdir(dir))
      if (isTemporaryName(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(dir);
  }
  int removed = 0;
  for (const std::string& name : names) {
    if (writerMayRun(name)) continue;
    const std::string path = directory + name;
    // Only a regular file is opened: never a device or a FIFO of such a name.
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) continue;
    int fd = openFd(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    // A writer at work holds its file locked; a free lock means its writer
    // ended without putting the file in place or removing it.
    struct stat open {
    }, named{};
    // The name may have passed to another file since it was opened. Comparing device and inode
    // after taking the lock makes sure that the file about to be unlinked is the one that was
    // locked.
    if (::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && named.st_dev == open.st_dev &&
        named.st_ino == open.st_ino && ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

// False if the file was renamed, removed or replaced since it was opened. lstat() does not follow
// a link, so a link put at the name also gives false. A name that cannot be looked up sets no
// error code.
bool File::stillAtItsName() {
  if (failIfClosed()) return false;
  struct stat open {
  }, named{};
  if (::fstat(fd_, &open) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  return ::lstat(path_.c_str(), &named) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

// Goes on after short reads until n bytes are there. Fewer bytes with no error code set means the
// end of the file; fewer with a code means a failure partway.
std::size_t File::read(void* buffer, std::size_t n) {
  if (failIfClosed()) return 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd_, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      failWith(errno, IoKind::Read);
      break;
    }
    if (r == 0) break;
    got += std::size_t(r);
  }
  return got;
}

// The earlier code is set aside so that a failure inside read() can be told from an old one. It is
// put back on success. A file that ends too soon sets no code in read(), so DiskReadError is
// filled in.
bool File::readExact(void* buffer, std::size_t n) {
  int before = pending().ioResult;
  pending().ioResult = 0;
  std::size_t got = read(buffer, n);
  if (got == n) {
    pending().ioResult = before;
    return true;
  }
  if (pending().ioResult == 0) pending().ioResult = code::DiskReadError;
  return false;
}

// Switching on takes the write bit from everybody, 0664 to 0444; switching off returns it to the
// owner alone, 0444 to 0644.
bool File::setReadOnly(bool on) {
  if (failIfClosed()) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  mode_t mode = st.st_mode & 07777;
  mode = on ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::fchmod(fd_, mode) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  return true;
}

bool File::write(const void* buffer, std::size_t n) {
  if (failIfClosed()) return false;
  if (!writable_) {
    pending().ioResult = code::AccessDenied;
    return false;
  }
  auto* in = static_cast<const char*>(buffer);
  std::size_t put = 0;
  while (put < n) {
    ssize_t w = ::write(fd_, in + put, n - put);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      failWith(errno, IoKind::Write);
      return false;
    }
    // No progress counts as a failure; otherwise the loop could go round without end.
    if (w == 0) {
      pending().ioResult = code::DiskWriteError;
      return false;
    }
    put += std::size_t(w);
  }
  return true;
}

bool File::seek(std::int64_t offset) {
  if (failIfClosed()) return false;
  // A negative offset never reaches lseek(), so errno says nothing about it and EINVAL is passed
  // instead.
  if (offset < 0 || ::lseek(fd_, off_t(offset), SEEK_SET) < 0) {
    failWith(offset < 0 ? EINVAL : errno, IoKind::Other);
    return false;
  }
  return true;
}

std::int64_t File::position() {
  if (failIfClosed()) return -1;
  off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) failWith(errno, IoKind::Other);
  return at;
}

std::int64_t File::size() {
  if (failIfClosed()) return -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    failWith(errno, IoKind::Other);
    return -1;
  }
  return st.st_size;
}

// The position stays where it was, even if it now lies past the end. Growing the file fills the
// new part with zeros.
bool File::truncate(std::int64_t n) {
  if (failIfClosed()) return false;
  if (n < 0 || ::ftruncate(fd_, off_t(n)) != 0) {
    failWith(n < 0 ? EINVAL : errno, IoKind::Write);
    return false;
  }
  return true;
}

bool File::commit() {
  if (failIfClosed()) return false;
  if (::fsync(fd_) != 0) {
    failWith(errno, IoKind::Write);
    return false;
  }
  return true;
}

// The temporary name goes while the descriptor still holds the lock. fd_ is cleared before
// ::close(), so that a reported failure cannot lead to closing the same number twice. EINTR counts
// as closed, because Linux has released the descriptor by then.
bool File::close() {
  if (failIfClosed()) return false;
  dropTemporaryName();
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) {
    failWith(errno, writable_ ? IoKind::Write : IoKind::Other);
    return false;
  }
  return true;
}

std::optional<FileStamp> File::stamp() {
  if (failIfClosed()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    failWith(errno, IoKind::Other);
    return std::nullopt;
  }
  std::tm local{};
  time_t t = st.st_mtime;
  if (!::localtime_r(&t, &local)) {
    pending().ioResult = code::InvalidFunction;
    return std::nullopt;
  }
  return FileStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool File::setStamp(const FileStamp& s) {
  if (failIfClosed()) return false;
  std::tm local{};
  local.tm_year = s.year - 1900;
  local.tm_mon = s.month - 1;
  local.tm_mday = s.day;
  local.tm_hour = s.hour;
  local.tm_min = s.minute;
  local.tm_sec = s.second;
  // -1 has mktime() work out whether summer time applies on that date, matching the local time
  // that stamp() returns.
  local.tm_isdst = -1;
  time_t t = std::mktime(&local);
  if (t == time_t(-1)) {
    pending().ioResult = code::InvalidFunction;
    return false;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is; only the modification time is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = t;
  times[1].tv_nsec = 0;
  if (::futimens(fd_, times) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  return true;
}

// Files open for reading share the lock, a writable one needs it alone. It does not wait: a lock
// held elsewhere gives EWOULDBLOCK, which comes out as AccessDenied.
bool File::tryLock() {
  if (failIfClosed()) return false;
  if (::flock(fd_, (writable_ ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  return true;
}

bool File::unlock() {
  if (failIfClosed()) return false;
  if (::flock(fd_, LOCK_UN) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  return true;
}

// --- Folder locks

bool FolderLock::acquire(const std::string& folder, int waitMs) {
  release();
  fd_ = ::open(openable(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return false;
  constexpr int kStepMs = 10;
  // Tries before it waits, so waitMs 0 means a single attempt. With 25 the tries come at about 0,
  // 10, 20 and 30 ms. Errors other than a busy lock or an interruption end the wait at once.
  for (int waited = 0;; waited += kStepMs) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs) break;
    struct timespec step {
      0, kStepMs * 1000000L
    };
    ::nanosleep(&step, nullptr);
  }
  release();
  return false;
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor ends the lock
  fd_ = -1;
}

// --- Directories

std::string directoryOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string nameOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Only the last part of maskPath is a mask; the directory before it is taken literally. dosError
// is set on every return: 0 with matches, NoMoreFiles without, PathNotFound if the directory
// cannot be opened.
std::vector<FoundEntry> findFiles(const std::string& maskPath, SearchOptions options) {
  std::string directory = directoryOf(maskPath);
  std::string mask = nameOf(maskPath);
  std::vector<FoundEntry> found;
  DIR* dir = ::opendir(openable(directory).c_str());
  if (!dir) {
    pending().dosError = code::PathNotFound;
    return found;
  }
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool isDir = statIsDirectory(directory + name);
    if (isDir && !options.withDirectories) continue;
    // With withDirectories but not matchDirectories, folders are listed whatever the mask says,
    // while files still have to match it.
    if (!isDir || options.matchDirectories) {
      if (!matchesMask(name, mask)) continue;
    }
    found.push_back(FoundEntry{std::move(name), isDir});
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return lessNoCase(a.name, b.name); });
  pending().dosError = found.empty() ? code::NoMoreFiles : 0;
  return found;
}

// The folder test follows links, so a link that leads to a folder is refused as well.
bool deleteFile(const std::string& path) {
  if (statIsDirectory(path)) {
    pending().ioResult = code::AccessDenied;
    return false;
  }
  if (::unlink(path.c_str()) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  return true;
}

// rename() replaces a file already at `to`. Syncing the directory afterwards makes the new name
// last.
bool renameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    failWith(errno, IoKind::Other);
    return false;
  }
  commitDirectory(to);
  return true;
}

// `directory` is joined as it stands, so it must be empty or end in a slash. An exact match wins
// without a search. Otherwise the smallest entry by bytes is taken, "DATA" before "Data", so the
// answer does not depend on the order in which readdir() lists them.
std::optional<std::string> findNoCase(const std::string& directory, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::string exact = directory + std::string(name);
  struct stat st {};
  if (::stat(exact.c_str(), &st) == 0) return exact;
  DIR* dir = ::opendir(openable(directory).c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = ::readdir(dir)) {
    std::string entry = e->d_name;
    if (!sameNoCase(entry, name)) continue;
    if (!best || lessNoCase(entry, *best)) best = entry;
  }
  ::closedir(dir);
  if (!best) return std::nullopt;
  return directory + *best;
}

// With no match the name comes back as given, so the result can also serve for a file still to be
// made.
std::string resolveNoCase(const std::string& directory, std::string_view name) {
  if (auto found = findNoCase(directory, name)) return *found;
  return directory + std::string(name);
}

std::string currentDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (!::getcwd(buffer.data(), buffer.size())) {
    pending().dosError = code::PathNotFound;
    return {};
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  // The result ends in one slash, ready for a name to be added; for the root it stays "/".
  if (buffer.empty() || buffer.back() != '/') buffer.push_back('/');
  return buffer;
}

bool isDirectory(const std::string& path) { return statIsDirectory(path); }

// Returns 0 or an errno value and leaves the shared DOS codes alone. The search starts at 1, so a
// leading slash stays with the first folder. "a//b/" tries "a", skips "a/", tries "a//b" and skips
// the whole path because it ends in a slash.
int makeDirectories(const std::string& path) {
  if (path.empty()) return ENOENT;
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    // Each folder on the way, from the top; doubled and final slashes add none.
    const std::string folder = path.substr(0, end);
    if (folder.back() != '/' && ::mkdir(folder.c_str(), 0777) != 0) {
      const int error = errno;
      // A name already there is fine as long as it is a folder, so an existing path succeeds. The
      // error was saved first because statIsDirectory may change errno.
      if (error != EEXIST) return error;
      if (!statIsDirectory(folder)) return ENOTDIR;
    }
    if (end == std::string::npos) return 0;
  }
}

}  // namespace platform::dos
