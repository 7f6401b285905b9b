#include "terminal/terminal.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/run_time_fault.h"

namespace platform {
namespace {

// What the signal handlers and the exit path need to give the terminal back.
// It lives outside any object because a signal can come at any moment; it is
// written before the terminal is changed and read only by async-signal-safe code.
struct LeaveState {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};
  char bytes[256] = {};
  std::size_t length = 0;
  int savedStderr = -1;
  bool consoleTone = false;
  // The request that gives the terminal window its size back, sent once when
  // the program ends (not when a shell borrows the terminal); empty unless the
  // window grew when asked to at the start.
  char restoreSize[32] = {};
  std::size_t restoreSizeLength = 0;
};
LeaveState gLeave;
int gWakeWrite = -1;

// Asked to end (a hangup, a polite kill): the program saves what it must at
// its next wait for input, then ends by the signal. A second one ends at once.
constexpr int kEndRequestSignals[] = {SIGTERM, SIGHUP};
// Everything else that ends a process: the terminal is given back first.
constexpr int kTerminateSignals[] = {SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                     SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGTRAP, SIGSYS};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGILL};
// A write to a closed pipe or past the file size limit fails with an error
// that the caller reports, instead of ending the program in mid-write.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
struct sigaction gPreviousActions[NSIG];
volatile sig_atomic_t gEndRequest = 0;  // the signal asking to end, 0 for none
// The terminal has gone: its hangup is the one end request, whether the
// kernel's SIGHUP or the failed read told of it first.
volatile sig_atomic_t gTerminalGone = 0;
volatile sig_atomic_t gStopped = 0;  // stopped and continued: take the terminal back

void writeRaw(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= std::size_t(n);
  }
}

enum class Leaving { ForAWhile, ForGood };

// Async-signal-safe: write, tcsetattr, ioctl and dup2 only.
void leaveTerminal(Leaving how) {
  int savedErrno = errno;
  if (gLeave.active) {
    gLeave.active = 0;
    if (gLeave.consoleTone) ioctl(gLeave.fd, KDMKTONE, 0);
    writeRaw(gLeave.fd, gLeave.bytes, gLeave.length);
    tcsetattr(gLeave.fd, TCSADRAIN, &gLeave.saved);
    if (gLeave.savedStderr >= 0) dup2(gLeave.savedStderr, STDERR_FILENO);
  }
  if (how == Leaving::ForGood && gLeave.restoreSizeLength > 0 && gLeave.fd >= 0) {
    writeRaw(gLeave.fd, gLeave.restoreSize, gLeave.restoreSizeLength);
    gLeave.restoreSizeLength = 0;
  }
  errno = savedErrno;
}

void wake(char why) {
  if (gWakeWrite < 0) return;
  int savedErrno = errno;
  [[maybe_unused]] ssize_t n = ::write(gWakeWrite, &why, 1);
  errno = savedErrno;
}

// Ends the process by sig, as it would have ended without us.
[[noreturn]] void dieOf(int sig) {
  leaveTerminal(Leaving::ForGood);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void onFatalSignal(int sig) { dieOf(sig); }

// A division or floating-point fault that still reached the processor: the
// program's fault routine shows it while the screen is ours, then the program
// ends with the fault's code, the terminal given back. Going on is no choice
// here: returning would run the faulting instruction again.
void onFaultSignal(int sig, siginfo_t* info, void*) {
  static volatile sig_atomic_t handling = 0;
  if (handling || !hasFaultReporter()) dieOf(sig);
  handling = 1;
  const int code = faultCodeOfSignal(info ? info->si_code : SI_USER);
  if (gLeave.active) raiseRunTimeFault(code);
  leaveTerminal(Leaving::ForGood);
  _exit(code);
}

void onEndRequest(int sig) {
  if (gTerminalGone && sig == SIGHUP && gEndRequest == SIGHUP) return;
  if (gEndRequest) dieOf(sig);
  gEndRequest = sig;
  wake('e');
}

// SIGTSTP: the terminal as it was, stopped as the signal would stop us; on
// SIGCONT the main loop takes the terminal back and repaints.
void onStop(int sig) {
  const bool hadTerminal = gLeave.active;
  leaveTerminal(Leaving::ForAWhile);
  struct sigaction dfl {
  }, ours{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  // Continued.
  sigprocmask(SIG_BLOCK, &only, nullptr);
  sigaction(sig, &ours, nullptr);
  if (hadTerminal) {
    gStopped = 1;
    wake('c');
  }
}

void onResize(int) { wake('w'); }

void leaveAtExit() { leaveTerminal(Leaving::ForGood); }

void installHandlers() {
  struct sigaction fatal {};
  fatal.sa_handler = onFatalSignal;
  sigemptyset(&fatal.sa_mask);
  for (int sig : kTerminateSignals) sigaction(sig, &fatal, &gPreviousActions[sig]);
  for (int sig : kCrashSignals) sigaction(sig, &fatal, &gPreviousActions[sig]);
  struct sigaction fault {};
  fault.sa_sigaction = onFaultSignal;
  fault.sa_flags = SA_SIGINFO;
  sigemptyset(&fault.sa_mask);
  sigaction(SIGFPE, &fault, &gPreviousActions[SIGFPE]);
  struct sigaction end {};
  end.sa_handler = onEndRequest;
  sigemptyset(&end.sa_mask);
  for (int sig : kEndRequestSignals) sigaction(sig, &end, &gPreviousActions[sig]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : kIgnoredSignals) sigaction(sig, &ignore, &gPreviousActions[sig]);
  struct sigaction stop {};
  stop.sa_handler = onStop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &gPreviousActions[SIGTSTP]);
  struct sigaction resize {};
  resize.sa_handler = onResize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &gPreviousActions[SIGWINCH]);
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(leaveAtExit);
    atExitRegistered = true;
  }
}

void restoreHandlers() {
  for (int sig : kTerminateSignals) sigaction(sig, &gPreviousActions[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &gPreviousActions[sig], nullptr);
  sigaction(SIGFPE, &gPreviousActions[SIGFPE], nullptr);
  for (int sig : kEndRequestSignals) sigaction(sig, &gPreviousActions[sig], nullptr);
  for (int sig : kIgnoredSignals) sigaction(sig, &gPreviousActions[sig], nullptr);
  sigaction(SIGTSTP, &gPreviousActions[SIGTSTP], nullptr);
  sigaction(SIGWINCH, &gPreviousActions[SIGWINCH], nullptr);
  gEndRequest = 0;
  gTerminalGone = 0;
  gStopped = 0;
}

termios rawModes(termios t) {
  t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~tcflag_t(OPOST);
  t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

bool startsWith(const char* s, const char* prefix) {
  return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The kitty keyboard flags we ask for: disambiguate (1), report event types
// (2), alternate keys (4), all keys as escape codes (8), associated text (16).
// The last two give the shifted character of the user's own layout.
constexpr const char* kKittyPush = "\x1b[>31u";
constexpr const char* kKittyPop = "\x1b[<u";
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
// xterm's "meta sends escape": saved (XTSAVE), set, and restored (XTRESTORE).
// Without it xterm sends Alt-e as the character 0xE5, which is no Alt key.
constexpr const char* kMetaEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* kMetaEscapeRestore = "\x1b[?1036r";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

// The window operation (xterm, VTE and the terminals that follow them) that
// asks for a window of rows x cols characters.
std::string sizeRequest(int rows, int cols) {
  return "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(cols) + 't';
}

// The keys that leave the program from the too-small notice: those a user
// tries first (q, Esc, Ctrl-C) and the program's own Alt-E.
bool leavesFromNotice(KeyWord key) {
  const std::uint8_t ch = keyChar(key);
  return key == key::Esc || key == key::AltE || ch == 3 || ch == 'q' || ch == 'Q';
}

std::string wrapText(std::string_view text, int width) {
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t space = text.find(' ', at);
    std::string_view word =
        text.substr(at, space == std::string_view::npos ? text.npos : space - at);
    at = space == std::string_view::npos ? text.size() : space + 1;
    if (!line.empty() && int(line.size() + 1 + word.size()) > width) {
      out += line + "\r\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word.substr(0, std::size_t(width > 0 ? width : 1));
  }
  return out + line;
}

}  // namespace

ColourMode colourModeFromEnvironment(const char* noColor, const char* colorTerm, const char* term) {
  if (noColor && *noColor) return ColourMode::Monochrome;
  if (colorTerm &&
      (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0))
    return ColourMode::TrueColour;
  if (!term || !*term || std::strcmp(term, "dumb") == 0) return ColourMode::Monochrome;
  if (std::strstr(term, "256color")) return ColourMode::Colour256;
  if (term[0] == 'v' && term[1] == 't' && term[2] >= '0' && term[2] <= '9' &&
      !std::strstr(term, "color"))
    return ColourMode::Monochrome;
  return ColourMode::Ansi16;
}

bool eraseKeepsBackground(const char* term, const char* tmux) {
  if (!term) return false;
  for (const char* prefix : {"xterm", "vte", "gnome", "kitty", "foot", "tmux"})
    if (startsWith(term, prefix)) return true;
  if (std::strcmp(term, "linux") == 0) return true;
  return startsWith(term, "screen") && tmux && *tmux;
}

bool shiftsCharacters(const char* term) {
  if (!term) return false;
  for (const char* prefix :
       {"xterm", "vte", "gnome", "kitty", "foot", "tmux", "screen", "rxvt", "alacritty"})
    if (startsWith(term, prefix)) return true;
  return std::strcmp(term, "linux") == 0;
}

TerminalDialect dialectOfTerm(const char* term) {
  return startsWith(term, "rxvt") ? TerminalDialect::Rxvt : TerminalDialect::Standard;
}

std::unique_ptr<TerminalBackend> openTerminal(const TerminalOptions& options, std::string* error) {
  auto fail = [error](std::string message) {
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (gLeave.active) return fail("the terminal is already in use");
  int fd = ::open(options.ttyPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open " + options.ttyPath + ": " + std::strerror(errno));
  if (!isatty(fd)) {
    ::close(fd);
    return fail(options.ttyPath + " is not a terminal");
  }
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend(options, fd));
  if (!backend->enter(error)) return nullptr;
  return backend;
}

TerminalBackend::TerminalBackend(const TerminalOptions& options, int fd)
    : options_(options), fd_(fd), decoder_(dialectOfTerm(std::getenv("TERM"))) {
  int keyboardType = 0;
  linuxConsole_ = ioctl(fd_, KDGKBTYPE, &keyboardType) == 0;
  const char* term = std::getenv("TERM");
  bool linuxTerm = term && std::strcmp(term, "linux") == 0;
  ColourMode mode = options.colourMode ? *options.colourMode
                                       : colourModeFromEnvironment(std::getenv("NO_COLOR"),
                                                                   std::getenv("COLORTERM"), term);
  RendererOptions render{mode, !(linuxConsole_ || linuxTerm)};
  render.eraseChars = eraseKeepsBackground(term, std::getenv("TMUX"));
  render.shiftChars = shiftsCharacters(term);
  renderer_ = Renderer(render);
  // The Linux console knows neither the kitty protocol nor its query.
  if (linuxConsole_ || linuxTerm) options_.queryKitty = false;
}

bool TerminalBackend::enter(std::string* error) {
  termios saved{};
  if (tcgetattr(fd_, &saved) != 0) {
    if (error) *error = std::string("cannot read the terminal modes: ") + std::strerror(errno);
    return false;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (error) *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  wakeRead_ = pipeFds[0];
  gWakeWrite = pipeFds[1];

  std::string leave = "\x1b[0m";
  if (options_.queryKitty) leave += kKittyPop;
  leave += kMouseOff;
  // The console sends Alt keys with ESC already and knows no mode to save.
  if (!linuxConsole_) leave += kMetaEscapeRestore;
  leave += "\x1b>";
  if (renderer_.options().cursorShapes) leave += "\x1b[0 q";
  if (linuxConsole_) leave += "\x1b[H\x1b[2J";  // no alternate screen there
  leave += "\x1b[?25h\x1b[?1049l";
  enterSequence_ = "\x1b[?1049h\x1b=\x1b[?25l";
  if (!linuxConsole_) enterSequence_ += kMetaEscapeOn;

  gLeave.fd = fd_;
  gLeave.saved = saved;
  std::memcpy(gLeave.bytes, leave.data(), leave.size());
  gLeave.length = leave.size();
  gLeave.consoleTone = linuxConsole_;
  gLeave.savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  installHandlers();
  resume();
  askToGrow();
  probeRepeat();
  // The answer to the kitty query comes whenever it comes; the device
  // attributes query behind it is answered by every terminal, so a terminal
  // that knows no kitty protocol just answers that.
  if (options_.queryKitty) writeAll("\x1b[?u\x1b[c");
  awaitProbe();
  checkSize();
  return true;
}

TerminalBackend::~TerminalBackend() {
  leaveTerminal(Leaving::ForGood);
  restoreHandlers();
  if (gLeave.savedStderr >= 0) ::close(gLeave.savedStderr);
  gLeave = LeaveState{};
  if (gWakeWrite >= 0) ::close(gWakeWrite);
  gWakeWrite = -1;
  if (wakeRead_ >= 0) ::close(wakeRead_);
  ::close(fd_);
}

void TerminalBackend::suspend() {
  if (suspended_) return;
  leaveTerminal(Leaving::ForAWhile);
  suspended_ = true;
}

void TerminalBackend::resume() {
  int log = ::open(options_.stderrPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (log < 0) log = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (log >= 0) {
    dup2(log, STDERR_FILENO);
    ::close(log);
  }
  termios raw = rawModes(gLeave.saved);
  tcsetattr(fd_, TCSADRAIN, &raw);
  gLeave.active = 1;
  suspended_ = false;
  std::string bytes = enterSequence_;
  if (kittyOn_) bytes += kKittyPush;
  if (mouseOn_) bytes += kMouseOn;
  writeAll(bytes);
  renderer_.invalidate();
  if (presented_ && !tooSmall_) writeAll(renderer_.render(lastCells_, lastCursor_, lastHint_));
}

ProgramOutcome TerminalBackend::runProgram(const std::string& text, const ProgramCall& call) {
  suspend();
  writeRaw(fd_, text.data(), text.size());
  ProgramOutcome outcome = runForegroundJob(call, fd_);
  // One repaint, once the size is known again: it may have changed meanwhile.
  const bool presented = presented_;
  presented_ = false;
  resume();
  presented_ = presented;
  checkSize();
  return outcome;
}

void TerminalBackend::probeRepeat() {
  // Nothing is on the alternate screen yet, and the first frame clears it.
  // The probe repeats a box-drawing line, not a blank: tmux repeats ASCII
  // characters only, and the repeats that pay are those of frames and blocks.
  writeAll("\x1b[H\xe2\x94\x80\x1b[b\x1b[6n");  // U+2500
  decoder_.expectCursorReport();
  repeatProbed_ = true;
}

void TerminalBackend::awaitProbe() {
  // The first frame is the largest: worth a short wait to send it with repeats.
  constexpr int kLongestWaitMs = 200;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestWaitMs);
  while (repeatProbed_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd fds{fd_, POLLIN, 0};
    int ready = poll(&fds, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    readInput();
  }
}

void TerminalBackend::writeAll(std::string_view bytes) {
  // Stopped by a signal and not yet taken back: the normal screen is not ours.
  if (!suspended_ && gLeave.active) writeRaw(fd_, bytes.data(), bytes.size());
}

void TerminalBackend::present(const CellGrid& cells, const CursorState& cursor,
                              const ViewHint& hint) {
  lastCells_ = cells;
  lastCursor_ = cursor;
  lastHint_ = hint;
  presented_ = true;
  if (suspended_ || tooSmall_) return;
  writeAll(renderer_.render(cells, cursor, hint));
}

std::optional<TerminalBackend::WindowSize> TerminalBackend::windowSize() const {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return std::nullopt;
  return WindowSize{size.ws_row, size.ws_col};
}

void TerminalBackend::askToGrow() {
  auto size = windowSize();
  if (!size || (size->cols >= kScreenCols && size->rows >= kLeastRows)) return;
  sizeBeforeGrowing_ = size;
  writeAll(sizeRequest(std::max(size->rows, kScreenRows), std::max(size->cols, kScreenCols)));
}

void TerminalBackend::checkSize() {
  auto size = windowSize();
  bool small = size && (size->cols < kScreenCols || size->rows < kLeastRows);
  renderer_.invalidate();
  tooSmall_ = small;
  if (small) {
    showTooSmall(*size);
    return;
  }
  if (size) renderer_.setTerminalSize(size->rows, size->cols);
  // Grown as asked: the old size is asked back when the program ends.
  if (size && sizeBeforeGrowing_) {
    std::string request = sizeRequest(sizeBeforeGrowing_->rows, sizeBeforeGrowing_->cols);
    std::memcpy(gLeave.restoreSize, request.data(), request.size());
    gLeave.restoreSizeLength = request.size();
    sizeBeforeGrowing_.reset();
  }
  if (presented_) writeAll(renderer_.render(lastCells_, lastCursor_, lastHint_));
}

void TerminalBackend::showTooSmall(WindowSize size) {
  std::string now = "It is now " + std::to_string(size.cols) + " columns wide and " +
                    std::to_string(size.rows) + " rows high.";
  std::string leave = "To leave Fingerly, press q, Esc or Ctrl-C.";
  writeAll("\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + wrapText(kTooSmallNotice, size.cols) + "\r\n\r\n" +
           wrapText(now, size.cols) + "\r\n\r\n" + wrapText(leave, size.cols));
}

void TerminalBackend::leaveFromNotice() {
  if (leavingFromNotice_ || !leaveFromNotice_) {
    // Asked again while leaving (a message nobody can see waits): at once.
    leaveTerminal(Leaving::ForGood);
    std::exit(0);
  }
  leavingFromNotice_ = true;
  leaveFromNotice_();
  leaveTerminal(Leaving::ForGood);
  std::exit(0);
}

std::optional<InputEvent> TerminalBackend::nextEvent(int timeoutMs) {
  using SteadyClock = std::chrono::steady_clock;
  auto start = SteadyClock::now();
  auto lastInput = start;
  auto msSince = [](SteadyClock::time_point t) {
    return int(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - t).count());
  };
  for (;;) {
    answerEndRequest();
    if (std::optional<InputEvent> e = queue_.pop()) return e;
    int wait = timeoutMs < 0 ? -1 : std::max(0, timeoutMs - msSince(start));
    if (decoder_.waiting()) {
      int escapeLeft = std::max(0, options_.escapeTimeoutMs - msSince(lastInput));
      if (escapeLeft == 0) {
        handleDecoded(decoder_.expire());
        continue;
      }
      wait = wait < 0 ? escapeLeft : std::min(wait, escapeLeft);
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    int ready = poll(fds, 2, wait);
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (::read(wakeRead_, drain, sizeof drain) > 0) {
      }
      if (gStopped) {
        gStopped = 0;
        resume();
      }
      checkSize();
    }
    answerEndRequest();
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      readInput();
      lastInput = SteadyClock::now();
    }
    if (queue_.empty() && !decoder_.waiting() && timeoutMs >= 0 && msSince(start) >= timeoutMs)
      return std::nullopt;
  }
}

void TerminalBackend::answerEndRequest() {
  const int sig = gEndRequest;
  if (!sig || endingBySignal_) return;
  endingBySignal_ = true;
  if (beforeSignalEnd_) beforeSignalEnd_();
  dieOf(sig);
}

void TerminalBackend::readInput() {
  char buf[4096];
  ssize_t n = ::read(fd_, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // The terminal has gone (hung up): end as the hangup signal would, after
    // what the program saves on the way. The kernel's own SIGHUP comes before
    // or after this; neither ends the program before the saving.
    gTerminalGone = 1;
    if (!gEndRequest) gEndRequest = SIGHUP;
    return;
  }
  handleDecoded(decoder_.feed(std::string_view(buf, std::size_t(n))));
}

namespace {

// The Linux console's shift state (TIOCLINUX 6) as terminal modifier bits and
// as BIOS flags; its lock flags from KDGKBLED.
struct ConsoleShift {
  int termMods = 0;
  std::uint8_t biosFlags = 0;
};

ConsoleShift consoleShift(int fd) {
  ConsoleShift s;
  char state = 6;
  if (ioctl(fd, TIOCLINUX, &state) == 0) {
    unsigned bits = static_cast<unsigned char>(state);
    // KG_SHIFT 0, KG_ALTGR 1, KG_CTRL 2, KG_ALT 3, KG_SHIFTL 4, KG_SHIFTR 5, KG_CTRLL 6,
    // KG_CTRLR 7. Which Shift key is held is known only where the keymap says so; plain Shift
    // counts as the left one.
    if (bits & 0x11) s.biosFlags |= shift::LeftShift;
    if (bits & 0x20) s.biosFlags |= shift::RightShift;
    if (bits & 0xC4) s.biosFlags |= shift::Ctrl;
    if (bits & 0x0A) s.biosFlags |= shift::Alt;
  }
  char leds = 0;
  if (ioctl(fd, KDGKBLED, &leds) == 0) {
    if (leds & LED_SCR) s.biosFlags |= shift::ScrollLock;
    if (leds & LED_NUM) s.biosFlags |= shift::NumLock;
    if (leds & LED_CAP) s.biosFlags |= shift::CapsLock;
  }
  if (s.biosFlags & (shift::LeftShift | shift::RightShift)) s.termMods |= termmod::Shift;
  if (s.biosFlags & shift::Ctrl) s.termMods |= termmod::Ctrl;
  if (s.biosFlags & shift::Alt) s.termMods |= termmod::Alt;
  return s;
}

}  // namespace

void TerminalBackend::handleDecoded(const std::vector<DecodedEvent>& events) {
  for (const DecodedEvent& e : events) {
    switch (e.kind) {
      case DecodedEvent::Kind::Input: {
        if (tooSmall_) {
          // Nothing shows: keys would act blindly, except those that leave.
          if (e.input.kind == InputEvent::Kind::Key && leavesFromNotice(e.input.key))
            leaveFromNotice();
          break;
        }
        InputEvent in = e.input;
        if (in.kind == InputEvent::Kind::Mouse) {
          // From the terminal's cells to the screen's, through the view.
          const View& view = renderer_.view();
          in.mouse.row += view.firstRow - view.top;
          in.mouse.col += 1 - view.left;
          if (!mouseOn_ || !view.shows(in.mouse.row) || in.mouse.col < 1 ||
              in.mouse.col > kScreenCols)
            break;
        } else if (linuxConsole_) {
          // The console sends the same bytes for Left and Ctrl-Left; its shift
          // state, read while the key is down, tells them apart.
          in.key = withModifiers(in.key, consoleShift(fd_).termMods);
        }
        queue_.push(in);
        break;
      }
      case DecodedEvent::Kind::KittyFlags:
        if (!kittyOn_ && options_.queryKitty) {
          kittyOn_ = true;
          decoder_.setKittyActive(true);
          writeAll(kKittyPush);
        }
        break;
      case DecodedEvent::Kind::CursorPosition:
        if (repeatProbed_) renderer_.setRepeatChars(e.row == 1 && e.col == 3);
        repeatProbed_ = false;
        break;
      case DecodedEvent::Kind::DeviceAttributes:
        // Answers come in the order asked: a terminal that answers this but
        // not the probe before it knows no cursor reports.
        if (repeatProbed_) decoder_.forgetCursorReports();
        repeatProbed_ = false;
        break;
    }
  }
}

std::uint8_t TerminalBackend::shiftFlags() {
  if (kittyOn_) return decoder_.shiftFlags();
  if (linuxConsole_) return consoleShift(fd_).biosFlags;
  return 0;
}

void TerminalBackend::setMouseEnabled(bool on) {
  if (on == mouseOn_) return;
  mouseOn_ = on;
  writeAll(on ? kMouseOn : kMouseOff);
}

void TerminalBackend::beep(int hertz, int ms) {
  if (hertz <= 0 || ms <= 0) return;
  // The console's tone is ended by the kernel when its time is up, so the
  // program goes on reading keys while it sounds.
  if (linuxConsole_) {
    const unsigned long period = 1193180UL / unsigned(hertz);
    const unsigned long tone = (static_cast<unsigned long>(ms) << 16) | (period & 0xFFFF);
    if (ioctl(fd_, KDMKTONE, tone) == 0) return;
  }
  // Mistakes that come faster than a beep lasts ring the bell once.
  const auto now = std::chrono::steady_clock::now();
  if (now < bellQuietUntil_) return;
  bellQuietUntil_ = now + std::chrono::milliseconds(ms);
  writeAll("\a");
}

void TerminalBackend::sleepMs(int ms) {
  if (ms <= 0) return;
  timespec left{ms / 1000, long(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) answerEndRequest();
}

AdapterType TerminalBackend::adapter() const {
  return renderer_.options().mode == ColourMode::Monochrome ? AdapterType::Monochrome
                                                            : AdapterType::Colour;
}

}  // namespace platform
