/*
 * Sends code page 437 text to a file or into the standard input of a child process, both reduced
 * to one descriptor that write() fills. open() picks the target and the encoding, then openFile()
 * or spawn() supplies the descriptor. The first failed write is kept in error_ and stops later
 * writes; close() ends the input, waits for the child, fetches its complaint if something failed
 * and publishes the code. The disposition of SIGPIPE belongs to the whole process and stays
 * changed from spawn() until close().
 */
#include "dos/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "dos/cp437.h"

extern char** environ;

namespace platform {
namespace {

bool isBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Makes the spellings of an encoding compare equal: "UTF-8", "utf8" and "UTF_8" all become "utf8".
std::string lowerWithoutDashes(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '-' || c == '_') continue;
    out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return out;
}

// access() alone would accept a directory, whose execute bit means that it can be searched.
bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

constexpr const char* kFallbackName = "LPT1.TXT";
constexpr const char* kSpoolerName = "LPT1 (lp)";

}  // namespace

std::optional<PrinterDestination> parsePrinterDestination(std::string_view value) {
  if (value.starts_with('|')) {
    std::string_view command = value.substr(1);
    if (isBlank(command)) return std::nullopt;
    return PrinterDestination{PrinterDestination::Kind::Command, std::string(command)};
  }
  if (value.empty()) return std::nullopt;
  return PrinterDestination{PrinterDestination::Kind::File, std::string(value)};
}

bool localeIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is set and not empty decides, even against UTF-8: LC_ALL=C with
    // LANG=en_US.UTF-8 gives false.
    if (value && *value) return lowerWithoutDashes(value).find("utf8") != std::string::npos;
  }
  return false;
}

std::optional<std::string> findInPath(std::string_view program, std::string_view pathList) {
  std::size_t start = 0;
  // The <= lets the loop see an empty last entry: "/bin:" yields "/bin", then start equals the
  // size and the entry is "".
  while (start <= pathList.size()) {
    std::size_t end = pathList.find(':', start);
    if (end == std::string_view::npos) end = pathList.size();
    std::string folder(pathList.substr(start, end - start));
    if (folder.empty()) folder = ".";  // an empty entry is the current folder
    std::string candidate = folder + "/" + std::string(program);
    if (isExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

PrinterPort::Environment PrinterPort::fromProcess() {
  const char* path = std::getenv("PATH");
  return Environment{path ? path : "/usr/bin:/bin", localeIsUtf8()};
}

PrinterPort::PrinterPort(Environment environment) : environment_(std::move(environment)) {}

// Can block until the child ends, since close() waits for it.
PrinterPort::~PrinterPort() {
  if (!isOpen()) return;
  dos::KeepIoResult unreported;
  close();
}

std::string PrinterPort::nameOf(const PrinterDestination& destination,
                                const std::string& fallbackFolder) const {
  switch (destination.kind) {
    case PrinterDestination::Kind::Spooler:
      if (findInPath("lp", environment_.pathList)) return kSpoolerName;
      return dos::resolveNoCase(fallbackFolder, kFallbackName);
    case PrinterDestination::Kind::File: return destination.target;
    case PrinterDestination::Kind::Command: return "|" + destination.target;
  }
  return {};
}

bool PrinterPort::open(const PrinterDestination& destination, const std::string& fallbackFolder) {
  if (isOpen()) close();
  error_ = 0;
  failureDetail_.clear();
  name_ = nameOf(destination, fallbackFolder);
  switch (destination.kind) {
    case PrinterDestination::Kind::Spooler:
      toUtf8_ = true;
      if (std::optional<std::string> lp = findInPath("lp", environment_.pathList)) {
        went_ = Went::Spooler;
        // -s: the spooler's "request id" notice would land on the screen.
        const char* argv[] = {lp->c_str(), "-s", nullptr};
        return spawn(argv);
      }
      went_ = Went::Lpt1Txt;
      // name_ already holds the path nameOf() resolved, so messages and the opened file agree.
      return openFile(name_, true);
    case PrinterDestination::Kind::File:
      toUtf8_ = environment_.utf8Locale;
      went_ = Went::File;
      return openFile(destination.target, false);
    case PrinterDestination::Kind::Command: {
      toUtf8_ = environment_.utf8Locale;
      went_ = Went::Command;
      // The user typed the command on their own command line: running it
      // through the shell is what was asked for.
      const char* argv[] = {"/bin/sh", "-c", destination.target.c_str(), nullptr};
      return spawn(argv);
    }
  }
  return false;
}

// LPT1.TXT lies in the student folder, which others may write to: it is
// opened only as a regular file and never through a symbolic link. A file
// named on the command line is the user's own choice (it may be a device).
bool PrinterPort::openFile(const std::string& path, bool fallback) {
  int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
  // Without O_NONBLOCK, opening a FIFO of that name would hang until a reader came. The flag is
  // removed again once the file proves regular.
  if (fallback) flags |= O_NOFOLLOW | O_NONBLOCK;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    dos::pending().ioResult =
        errno == ELOOP ? dos::code::AccessDenied : dos::errnoToDos(errno, dos::IoKind::Open);
    return false;
  }
  if (fallback) {
    struct stat st {};
    // Checked on the open descriptor, not on the path, so the file tested is the one written even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      dos::pending().ioResult = dos::code::AccessDenied;
      return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  fd_ = fd;
  return true;
}

bool PrinterPort::spawn(const char* const argv[]) {
  int ends[2];
  // Close-on-exec keeps the write end out of the child; holding it, the child would never see the
  // end of its own input. The duplicate made on standard input does not carry the flag.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    dos::pending().ioResult = dos::errnoToDos(errno, dos::IoKind::Open);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // Whatever the command says would land on the tutor's screen: its output
  // goes nowhere, its complaints into a file of their own.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // A file in memory takes output without a reader, where a full pipe would block the child while
  // close() waits for it.
  errorOutput_ = ::memfd_create("printer-errors", MFD_CLOEXEC);
  if (errorOutput_ >= 0) posix_spawn_file_actions_adddup2(&actions, errorOutput_, STDERR_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, pipeSignal;
  sigemptyset(&none);
  sigemptyset(&pipeSignal);
  // An ignored signal stays ignored across exec, so the child is explicitly given the default
  // SIGPIPE back.
  sigaddset(&pipeSignal, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigpipeSaved_ = ::sigaction(SIGPIPE, &ignore, &savedSigpipe_) == 0;

  pid_t pid = -1;
  // posix_spawn returns the error number instead of setting errno, so failed is what gets
  // translated below.
  const int failed =
      posix_spawn(&pid, argv[0], &actions, &attributes, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    if (errorOutput_ >= 0) ::close(std::exchange(errorOutput_, -1));
    if (sigpipeSaved_) ::sigaction(SIGPIPE, &savedSigpipe_, nullptr);
    sigpipeSaved_ = false;
    dos::pending().ioResult = dos::errnoToDos(failed, dos::IoKind::Open);
    return false;
  }
  fd_ = ends[1];
  child_ = pid;
  return true;
}

void PrinterPort::fail(int code) {
  if (error_ == 0) error_ = code;
}

void PrinterPort::write(std::string_view cp437Text) {
  if (!isOpen() || error_ != 0) return;
  std::string converted;
  if (toUtf8_) {
    // Line ends stay line ends; every other byte is a code page 437 glyph.
    for (char ch : cp437Text)
      converted += ch == '\n' ? std::string(1, ch) : cp437ToUtf8(std::uint8_t(ch));
    // converted is declared outside the if because the view points into it for the whole write
    // loop.
    cp437Text = converted;
  }
  while (!cp437Text.empty()) {
    ssize_t put = ::write(fd_, cp437Text.data(), cp437Text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // EPIPE means that the reader has closed its end, which counts as a device fault. A write of
      // 0 bytes sets no errno, so EIO stands in for it.
      fail(put < 0 && errno == EPIPE ? kDeviceWriteFault
                                     : dos::errnoToDos(put < 0 ? errno : EIO, dos::IoKind::Write));
      return;
    }
    cp437Text.remove_prefix(std::size_t(put));
  }
}

void PrinterPort::keepFailureDetail() {
  char said[512];
  ssize_t got;
  do {
    // The child's writes moved the file offset that both share, so a plain read would start at the
    // end; pread starts at 0 regardless.
    got = ::pread(errorOutput_, said, sizeof said, 0);
  } while (got < 0 && errno == EINTR);
  std::string_view text(said, got > 0 ? std::size_t(got) : 0);
  // The first line that holds anything; its text is the child's, UTF-8 or
  // not, so only printable ASCII is kept.
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    // The 1 is for the line feed, and min covers a last line without one. "\nbad file" gives an
    // empty line first, then "bad file".
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    std::string kept;
    for (char ch : line)
      if (ch == '\t') kept += ' ';
      else if (ch >= 32 && ch < 127) kept += ch;
    const std::size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
    // One character alone would read as the message window's pause.
    if (kept.size() >= 2) failureDetail_ = kept;
    return;
  }
}

bool PrinterPort::close() {
  if (!isOpen()) return true;
  // Closing the pipe is what tells the child that its input is over, so it must come before
  // waitpid, or both could wait forever. After EINTR Linux has already released the descriptor, so
  // that is no failure.
  if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR)
    fail(dos::errnoToDos(errno, dos::IoKind::Write));
  if (child_ > 0) {
    int status = 0;
    pid_t done;
    do {
      done = ::waitpid(child_, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != child_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(kDeviceWriteFault);
    child_ = -1;
  }
  if (errorOutput_ >= 0) {
    if (error_ != 0) keepFailureDetail();
    ::close(std::exchange(errorOutput_, -1));
  }
  if (sigpipeSaved_) ::sigaction(SIGPIPE, &savedSigpipe_, nullptr);
  sigpipeSaved_ = false;
  if (error_ == 0) return true;
  // error_ is emptied here, so writesOk() is true again afterwards; ask it before close().
  dos::pending().ioResult = std::exchange(error_, 0);
  return false;
}

}  // namespace platform
