/*
 * Runs a program as the child of a pseudo-terminal and plays the terminal on the master side.
 * Output goes one way: readAvailable drains the master into both a raw byte log and the terminal
 * model, then sends the model's replies back as if typed. The waits are loops around that one
 * reader, so the program's queries are answered only while a test pumps, waits or sends into a
 * full terminal. Once the exit status has been collected it is kept, and the pid is not signalled
 * or waited for again.
 */
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll would take a negative timeout as "wait for ever". Part milliseconds
// are cut off, so 0.9 ms left counts as 0 and ends the wait.
int RemainingMs(Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : int(left);
}

// Fixed line-editing modes, so the starting point that tests compare against does not depend on
// the terminal the tests run in.
termios DefaultModes() {
  termios t{};
  t.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD | B38400;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  const cc_t defaults[][2] = {{VINTR, 3},   {VQUIT, 28}, {VERASE, 127}, {VKILL, 21}, {VEOF, 4},
                              {VSTART, 17}, {VSTOP, 19}, {VSUSP, 26},   {VMIN, 1},   {VTIME, 0}};
  for (auto& d : defaults) t.c_cc[d[0]] = d[1];
  return t;
}

}  // namespace

std::unique_ptr<PtySession> PtySession::start(const Options& options, std::string* error) {
  std::unique_ptr<PtySession> s(new PtySession());
  s->model_ = TerminalModel(options.rows, options.cols);
  s->model_.answerDeviceAttributes(true);
  s->model_.answerKittyQuery(options.answerKittyQuery);
  s->model_.knowsRepeat(options.knowsRepeat);
  s->model_.repeatsOnlyAscii(options.repeatsOnlyAscii);
  s->growsWhenAsked_ = options.growsWhenAsked;
  s->model_.setMetaSendsEscape(options.metaSendsEscape);
  s->metaSendsEscapeAtStart_ = options.metaSendsEscape;
  s->startModes_ = DefaultModes();
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);

  // Everything the child needs is built before fork: after it only
  // async-signal-safe calls are made.
  std::map<std::string, std::optional<std::string>> env;
  // Later writes win: our environment first, then the fixed terminal settings, then the caller's
  // entries. A name left at nullopt is dropped from the child's list instead of being passed as
  // empty.
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  env["TERM"] = "xterm-256color";
  env["COLORTERM"] = std::nullopt;
  env["NO_COLOR"] = std::nullopt;
  for (const auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : env)
    if (value) envStrings.push_back(name + "=" + *value);
  std::vector<char*> envp;
  // These pointers look into envStrings, which must not change from here until execve; argv
  // depends on argStrings in the same way.
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{options.program};
  argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  int master = -1;
  pid_t pid = forkpty(&master, nullptr, &s->startModes_, &size);
  if (pid < 0) {
    if (error) *error = std::string("forkpty: ") + std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) {
    // Failures from here on happen in the child, so start still returns a session; they show up in
    // waitExit as code 126 for the setup or 127 for execve.
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    if (options.fileSizeLimit >= 0) {
      rlimit limit{rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  s->pid_ = pid;
  s->master_ = master;
  // The drain loop in readAvailable ends on EAGAIN, so a blocking master would hang it.
  // Close-on-exec keeps programs started later from holding this master open, which would defeat
  // hangUp.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  return s;
}

PtySession::~PtySession() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int st = 0;
    waitpid(pid_, &st, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // The terminal's input queue is full. Reading output meanwhile lets a program that is itself
    // stuck writing get on and take its input.
    if (n < 0 && errno == EAGAIN) {
      pump(10);
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(std::size_t(n));
  }
}

// The timeout covers only the wait for the first bytes; after that everything already there is
// taken without waiting.
bool PtySession::readAvailable(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  int ready = poll(&p, 1, timeoutMs);
  if (ready <= 0) return false;
  bool got = false;
  char buf[8192];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EAGAIN, or EIO once the program has gone
    got = true;
    received_.append(buf, std::size_t(n));
    model_.feed(std::string_view(buf, std::size_t(n)));
  }
  std::string replies = model_.takeReplies();
  if (!replies.empty()) send(replies);
  const auto& asked = model_.sizeRequests();
  // Only the newest request is met: if the count went from 1 to 3, the third size is applied and
  // the second skipped.
  if (growsWhenAsked_ && asked.size() > sizeRequestsMet_) {
    sizeRequestsMet_ = asked.size();
    auto [rows, cols] = asked.back();
    resize(rows, cols);
  }
  if (!got && (p.revents & (POLLHUP | POLLERR))) {
    // The slave side is closed: nothing more will come; do not spin.
    usleep(1000);
  }
  return got;
}

bool PtySession::pump(int timeoutMs) { return readAvailable(timeoutMs); }

// The condition is tested before any reading, so a timeout of 0 judges the screen as it stands.
bool PtySession::waitUntil(const std::function<bool(const TerminalModel&)>& ready, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (ready(model_)) return true;
    int left = RemainingMs(deadline);
    if (left == 0) return false;
    readAvailable(left < 20 ? left : 20);
  }
}

bool PtySession::waitForText(std::string_view text, int timeoutMs) {
  return waitUntil([text](const TerminalModel& m) { return m.contains(text); }, timeoutMs);
}

bool PtySession::waitForBytes(std::string_view needle, int timeoutMs) {
  return waitUntil(
      [&](const TerminalModel&) { return received_.find(needle) != std::string::npos; }, timeoutMs);
}

void PtySession::signal(int sig) {
  if (pid_ > 0 && !status_) kill(pid_, sig);
}

// With master_ at -1 the destructor does not close the number again, and poll ignores the entry,
// so waitExit can still wait for the end.
void PtySession::hangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtySession::resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
  model_.resize(rows, cols);
}

// Reads while waiting, since a program blocked on a full terminal would never exit. The final
// drain picks up what it wrote just before ending.
std::optional<ExitStatus> PtySession::waitExit(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!status_) {
    int st = 0;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      ExitStatus e;
      e.exited = WIFEXITED(st);
      // An end by SIGKILL gives exited false, code 0 and signal 9, so code means nothing until
      // exited is checked.
      e.code = e.exited ? WEXITSTATUS(st) : 0;
      e.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
      status_ = e;
      break;
    }
    int left = RemainingMs(deadline);
    if (left == 0) return std::nullopt;
    readAvailable(left < 10 ? left : 10);
  }
  while (readAvailable(0)) {
  }
  return status_;
}

bool PtySession::termiosNow(termios* modes) const {
  // On Linux the master reports the modes of its slave.
  return tcgetattr(master_, modes) == 0;
}

// Of the control flags only character size and parity count; line speeds and the start and stop
// characters are not compared.
bool SameTerminalModes(const termios& a, const termios& b) {
  if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_lflag != b.c_lflag ||
      (a.c_cflag & (CSIZE | PARENB)) != (b.c_cflag & (CSIZE | PARENB)))
    return false;
  for (int cc : {VINTR, VQUIT, VERASE, VKILL, VEOF, VMIN, VTIME, VSUSP})
    if (a.c_cc[cc] != b.c_cc[cc]) return false;
  return true;
}

}  // namespace testsupport
