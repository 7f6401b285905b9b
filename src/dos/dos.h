// The DOS services library, the lowest of the platform's three: the platform
// runs one way, widgets -> terminal -> dos, and dos knows neither of the others
// nor anything of the tutor.
//
//   dos.h                 files with pending result codes, directory search
//   whole_file.h          a whole file written beside the old one, then renamed
//   fd_write.h            writes that go on after short writes and signals
//   printer.h             the printer LPT1: the spooler, a file or a command
//   foreground_job.h      a program run in the foreground (the DOS shell)
//   run_time_fault.h      the run-time fault report and its exit codes
//   cp437.h, letter_case.h, text_out.h
//                         code page 437 text, its capitals, text to a stream
//   clock.h               the BIOS clock (hundredths, dates)
//   memory_info.h, prefault.h
//                         free memory as DOS reports it; pages touched ahead
//
// The DOS services the system relies on, over POSIX: files with pending result
// codes (as DOS left them), directory search with masks, delete, commit, and
// the lookup of a name in a folder without regard to case.
//
// Like DOS, a failed operation leaves a pending code instead of throwing; the
// caller reports it later (the system's message window reads and clears it).
// A later success does not clear a pending code: only its reader does.
//
// Paths are POSIX paths; a directory path ends with "/" (an empty directory
// means the current one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// Codes left by the last failed operations, read and cleared by the reporter.
struct PendingCodes {
  int ioResult = 0;  // of the last file operation (DOS numbers, 100 short read, 101 write)
  int criticalError = -1;  // 0-12 of a failed disk access, -1 for none
  int dosError = 0;  // of the last directory search or program run
  int runtimeFault = 0;  // 200-207 and so on
};
PendingCodes& pending();
// Reads the pending I/O result and clears it.
int takeIoResult();
// Reads the pending code of the last directory search or program run and
// clears it.
int takeDosError();

// For a side step whose failure is nobody's business (closing a printer that
// is given up anyway, deleting a half-written output after an error): while
// one lives, the steps run as usual, and when it ends the pending I/O result
// is again what it was before, so the step neither hides nor adds a message.
class KeepIoResult {
 public:
  KeepIoResult() : kept_(pending().ioResult) {}
  ~KeepIoResult() { pending().ioResult = kept_; }
  KeepIoResult(const KeepIoResult&) = delete;
  KeepIoResult& operator=(const KeepIoResult&) = delete;

 private:
  int kept_;
};

// DOS numbers used here beyond those errno gives.
namespace code {
inline constexpr int InvalidFunction = 1;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidHandle = 6;
inline constexpr int NotEnoughMemory = 8;
inline constexpr int InvalidAccessCode = 12;
inline constexpr int NoMoreFiles = 18;
inline constexpr int FileExists = 80;  // DOS's "file exists" of a create-new call
inline constexpr int DiskReadError = 100;
inline constexpr int DiskWriteError = 101;
inline constexpr int FileNotOpen = 103;
// The platform's own: a symbolic link, a FIFO or a device where a file is
// expected. Such a name is never opened (opening a FIFO would wait for a
// writer, a link could lead anywhere).
inline constexpr int NotRegularFile = 120;
}  // namespace code

// What was being done when errno was set; a few errno values mean different
// DOS codes for reads, writes and opens.
enum class IoKind { Other, Open, Read, Write };

// The DOS error number for an errno value: ENOENT 2, ENOTDIR/ENAMETOOLONG/ELOOP 3,
// EMFILE/ENFILE 4, EACCES/EPERM/EROFS/EISDIR/ETXTBSY/EBUSY 5, EBADF 6, ENOMEM 8,
// EEXIST 80, EINVAL 12 for opens and 1 otherwise; ENOSPC, EFBIG, EDQUOT and EIO
// are 101 for writes, EIO 100 for reads. Anything else: 100 for reads, 101 for
// writes, 5 otherwise. 0 gives 0.
int errnoToDos(int err, IoKind kind = IoKind::Other);

// A file's modification stamp in local time, to the second.
struct FileStamp {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

enum class Access { Read, ReadWrite };

// An open file. Every failure sets pending().ioResult (from errno, or 100/101
// for short reads and writes) and returns false / a zero count. An operation
// on a closed file fails with 103 "File not open". Move-only; closes itself.
// Only regular files are opened or created, never through a final symbolic
// link: a link, a FIFO or a device fails with 120, a directory with 5.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file.
  bool open(const std::string& path, Access access);
  // Creates the file, or empties an existing one, for reading and writing.
  bool create(const std::string& path);
  // Creates a new file; fails with 80 when the name exists already.
  bool createExclusive(const std::string& path);
  // Creates a file holding exactly `bytes`, committed, that appears at its
  // name whole or not at all: it is written without a name (or under a
  // temporary one), locked as tryLock() would, and then linked to the name,
  // which fails with 80 when the name exists already. Open read-write after.
  bool createWhole(const std::string& path, std::string_view bytes);
  // True while the file is the one the name it was opened under leads to;
  // false once that name is gone or names another file.
  bool stillAtItsName();

  // How a replacement is made: without a name where the file system allows
  // it, or under a temporary name in any case.
  enum class Naming { NamelessWhereAllowed, Named };
  // Creates a new file, open read-write and locked, that is to take path's
  // place whole; path itself is untouched until putInPlace(). The file has
  // no name (O_TMPFILE) where the file system allows, else a temporary one
  // beside path (temporaryNameFor). Closed before it is put in place, it
  // leaves nothing behind; a process killed meanwhile leaves at most a
  // temporary name that removeLeftTemporaries recognises.
  bool createReplacement(const std::string& path, Naming naming = Naming::NamelessWhereAllowed);
  // Commits the replacement and renames it over its path (readers of the old
  // file keep reading it), the new name made durable; the file stays open,
  // now under path. A failure leaves path as it was and the replacement open.
  bool putInPlace();
  // The permission bits (chmod's mode & 07777).
  bool setPermissions(unsigned mode);

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Reads up to n bytes; returns how many came (0 at the end of the file).
  std::size_t read(void* buffer, std::size_t n);
  // Reads exactly n bytes; fewer (the end of the file) leaves 100.
  bool readExact(void* buffer, std::size_t n);
  // Writes n bytes; a short write leaves 101.
  bool write(const void* buffer, std::size_t n);
  bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  // Moves to an absolute offset from the start.
  bool seek(std::int64_t offset);
  // The current offset, or -1 after a failure.
  std::int64_t position();
  // The file's size, or -1 after a failure.
  std::int64_t size();
  // Cuts or extends the file to n bytes.
  bool truncate(std::int64_t n);
  // Makes the data and the directory entry durable (fsync).
  bool commit();
  bool close();

  std::optional<FileStamp> stamp();
  bool setStamp(const FileStamp& stamp);

  // An advisory lock on the whole file (flock): exclusive for a read-write
  // file, shared for a read-only one. Fails at once (5) when another holder
  // conflicts. Released by unlock() or close().
  bool tryLock();
  bool unlock();
  // The DOS read-only attribute: on, every write permission goes; off, the
  // owner may write again.
  bool setReadOnly(bool on);

 private:
  bool failIfClosed();
  bool openNew(const std::string& path, int flags);
  void dropTemporaryName();
  int fd_ = -1;
  bool writable_ = false;
  std::string path_;
  // A replacement not yet in place: it is to go to path_, and has this
  // temporary name (empty while it has none).
  bool replacing_ = false;
  std::string temporary_;
};

// An advisory lock of a whole folder (flock on the folder itself), for what
// runs sharing a folder must not do at the same moment. Held until release()
// or the end of the object (or of the process).
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Waits at most waitMs while another holder has it. False when the folder
  // cannot be opened or stays held; no code is left pending either way.
  bool acquire(const std::string& folder, int waitMs);
  void release();

 private:
  int fd_ = -1;
};

// One directory entry found by a search.
struct FoundEntry {
  std::string name;  // as spelled on disk, without the directory
  bool isDirectory = false;
};

// True when name matches the DOS mask without regard to case: "*" matches any
// run of characters (none included), "?" exactly one. As on DOS, a mask ending
// in ".*" also matches names without an extension, so "*.*" matches every name.
bool matchesMask(std::string_view name, std::string_view mask);

// Entries of a directory matching a mask given as a path ("dir/sub/*.CRS";
// an empty directory part is the current directory). The entries "." and ".."
// are never listed. withDirectories lists subdirectories too (whatever their
// name; the mask chooses files only when matchDirectories is false).
// Sorted by name without regard to case.
// dosError: 0 when something was found, 18 "no more files" when nothing was,
// 3 "path not found" when the directory cannot be read.
struct SearchOptions {
  bool withDirectories = false;
  bool matchDirectories = true;  // subdirectories must match the mask as well
};
std::vector<FoundEntry> findFiles(const std::string& maskPath, SearchOptions options = {});

// The directory part of a path ("a/b/*.CRS" -> "a/b/", "x" -> "") and the rest.
std::string directoryOf(std::string_view path);
std::string nameOf(std::string_view path);

// A name beside path for a file that is to replace it, unique to this process
// and attempt (".NAME.PID.ATTEMPT.fingerly-tmp"); it is meant to be created
// exclusively, trying the next attempt when the name is taken.
std::string temporaryNameFor(const std::string& path, unsigned attempt);
// True for a name temporaryNameFor gives (a name alone, without a folder).
bool isTemporaryName(std::string_view name);

// Removes the temporary files that writers killed before their end left in
// the folder: names temporaryNameFor gives whose process is gone and whose
// file nobody holds locked. The count removed; nothing is left pending.
int removeLeftTemporaries(const std::string& folder);

// Deletes a file; a failure leaves pending().ioResult.
bool deleteFile(const std::string& path);

// Renames a file, replacing whatever file has the new name (open readers of
// that one keep reading it), and makes the new name durable. A failure
// leaves pending().ioResult.
bool renameFile(const std::string& from, const std::string& to);

// The path of the file in directory whose name equals name without regard to
// case: an exact match first, else the first in sorted order. Nothing when
// there is none (no code is left; callers open the result and get theirs).
std::optional<std::string> findNoCase(const std::string& directory, std::string_view name);

// The path under which to open a name in a directory: the existing file's real
// spelling when one matches without regard to case, else directory + name as
// given (so files the system creates are spelled as it spells them).
std::string resolveNoCase(const std::string& directory, std::string_view name);

// The current directory, ending with "/"; empty when it cannot be read (3).
std::string currentDirectory();

// True when the path names an existing directory.
bool isDirectory(const std::string& path);

// Makes the directory and every missing one above it. 0 when the path is a
// directory afterwards, else the errno of the step that failed (ENOTDIR when
// a name on the way is taken by something that is not a directory).
int makeDirectories(const std::string& path);

}  // namespace platform::dos
