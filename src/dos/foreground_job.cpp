#include "dos/foreground_job.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// The signals whose disposition the program gets as at a fresh start.
constexpr int kJobSignals[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGXFSZ,
                               SIGHUP, SIGTERM, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2, SIGWINCH};
// Ours while the job runs: a stray Ctrl-C or Ctrl-Z (the terminal not handed
// over) must not end or stop us; SIGTTOU lets us take the terminal back.
constexpr int kIgnoredWhileRunning[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN};

// What the child reports through the pipe when it cannot start the program.
struct StartReport {
  int failure;
  int error;
};

// The paths to try for program, as a shell's search of PATH would find them.
std::vector<std::string> candidatePaths(const std::string& program) {
  if (program.find('/') != std::string::npos) return {program};
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::vector<std::string> found;
  std::size_t at = 0;
  for (;;) {
    std::size_t colon = dirs.find(':', at);
    std::string dir = dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    found.push_back((dir.empty() ? std::string(".") : dir) + "/" + program);
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  return found;
}

// After fork: async-signal-safe calls only.
[[noreturn]] void startChild(const std::vector<std::string>& paths, char* const* argv,
                             const char* directory, int ttyFd, int reportFd) {
  setpgid(0, 0);
  if (ttyFd >= 0) tcsetpgrp(ttyFd, getpid());  // SIGTTOU is ignored until the reset below
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : kJobSignals) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  StartReport report{int(ProgramOutcome::Failure::Directory), 0};
  if (*directory && chdir(directory) != 0) {
    report.error = errno;
  } else {
    report.failure = int(ProgramOutcome::Failure::Start);
    int error = ENOENT;
    for (const std::string& path : paths) {
      execv(path.c_str(), argv);
      // As a shell does: a file found but not runnable says more than a later miss.
      if (errno != ENOENT && errno != ENOTDIR) error = errno;
    }
    report.error = error;
  }
  [[maybe_unused]] ssize_t n = write(reportFd, &report, sizeof report);
  _exit(127);
}

class IgnoredSignals {
 public:
  IgnoredSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(kIgnoredWhileRunning); ++i)
      sigaction(kIgnoredWhileRunning[i], &ignore, &saved_[i]);
  }
  ~IgnoredSignals() {
    for (std::size_t i = 0; i < std::size(kIgnoredWhileRunning); ++i)
      sigaction(kIgnoredWhileRunning[i], &saved_[i], nullptr);
  }
  IgnoredSignals(const IgnoredSignals&) = delete;
  IgnoredSignals& operator=(const IgnoredSignals&) = delete;

 private:
  struct sigaction saved_[std::size(kIgnoredWhileRunning)]{};
};

}  // namespace

ProgramOutcome runForegroundJob(const ProgramCall& call, int ttyFd) {
  ProgramOutcome outcome;
  const std::vector<std::string> paths = candidatePaths(call.program);
  std::vector<std::string> argStrings{call.program};
  argStrings.insert(argStrings.end(), call.args.begin(), call.args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    outcome.failure = ProgramOutcome::Failure::Start;
    outcome.error = errno;
    return outcome;
  }
  if (ttyFd >= 0 && !isatty(ttyFd)) ttyFd = -1;
  const pid_t ours = ttyFd >= 0 ? tcgetpgrp(ttyFd) : -1;
  IgnoredSignals ignored;
  pid_t child = fork();
  if (child == 0) startChild(paths, argv.data(), call.directory.c_str(), ttyFd, report[1]);
  int forkError = errno;
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    outcome.failure = ProgramOutcome::Failure::Start;
    outcome.error = forkError;
    return outcome;
  }
  // Both sides set the group, so that it exists whichever runs first.
  setpgid(child, child);
  if (ttyFd >= 0) tcsetpgrp(ttyFd, child);
  StartReport failed{};
  ssize_t got;
  do got = read(report[0], &failed, sizeof failed);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == ssize_t(sizeof failed)) {
    outcome.failure = ProgramOutcome::Failure(failed.failure);
    outcome.error = failed.error;
  }
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child, &status, WUNTRACED);
    if (done < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (WIFSTOPPED(status)) {
      // Stopped (Ctrl-Z reached it): we have no job control to offer, so it
      // goes on, with the terminal.
      if (ttyFd >= 0) tcsetpgrp(ttyFd, child);
      kill(-child, SIGCONT);
      continue;
    }
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) outcome.exitCode = 128 + WTERMSIG(status);
    break;
  }
  if (ttyFd >= 0 && ours > 0) tcsetpgrp(ttyFd, ours);
  return outcome;
}

}  // namespace platform
