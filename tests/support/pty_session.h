// A program run in a pseudo-terminal for end-to-end tests: start it with
// arguments, environment and working directory in an 80 x 25 pty, send it
// bytes, read what it shows into a TerminalModel, wait for text to appear,
// send signals and collect the exit status.
//
//   testsupport::PtySession::Options o;
//   o.program = FINGERLY_EXECUTABLE;
//   o.args = {"students/", "courses/", "program/"};
//   auto s = testsupport::PtySession::start(o, &error);
//   ASSERT_TRUE(s) << error;
//   ASSERT_TRUE(s->waitForText("Main menu", 5000)) << s->screen().screenText();
//   s->send("\x1bOP");  // F1
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_model.h"

namespace testsupport {

struct ExitStatus {
  bool exited = false;  // ended by exit(): code is valid
  int code = 0;
  int signal = 0;  // ended by a signal
};

class PtySession {
 public:
  struct Options {
    std::string program;
    std::vector<std::string> args;
    // Set (value) or unset (nullopt) in the child's copy of our environment.
    // TERM is xterm-256color and COLORTERM and NO_COLOR are unset unless given.
    std::map<std::string, std::optional<std::string>> env;
    std::string cwd;  // empty: ours
    int rows = 25, cols = 80;
    // Answer the program's queries as a terminal would: device attributes
    // (always on here) and the kitty keyboard query (a kitty-like terminal).
    bool answerKittyQuery = false;
    // Whether the terminal knows REP (repeat the last character).
    bool knowsRepeat = true;
    // Whether REP repeats only ASCII characters, as tmux does.
    bool repeatsOnlyAscii = false;
    // The largest file the program may write, in bytes (ulimit -f); -1: ours.
    long long fileSizeLimit = -1;
    // Whether the window takes the size the program asks for (CSI 8 t), as
    // xterm and VTE do; otherwise the request is only noted.
    bool growsWhenAsked = false;
    // The terminal's own "meta sends escape" setting (xterm's mode 1036) at
    // the start: off as Debian's xterm ships.
    bool metaSendsEscape = false;
  };

  // Null with *error set when the program cannot be started.
  static std::unique_ptr<PtySession> start(const Options& options, std::string* error);
  ~PtySession();  // kills the program if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view bytes);
  // Reads what the program sent in up to timeoutMs (and answers queries);
  // true if anything came.
  bool pump(int timeoutMs);
  // Pumps until the modelled screen shows text (UTF-8), or the time is up.
  bool waitForText(std::string_view text, int timeoutMs);
  bool waitUntil(const std::function<bool(const TerminalModel&)>& ready, int timeoutMs);
  // Pumps until the received bytes (since clearReceived) contain needle.
  bool waitForBytes(std::string_view needle, int timeoutMs);

  const TerminalModel& screen() const { return model_; }
  // Every byte the program sent since the start or the last clearReceived().
  const std::string& received() const { return received_; }
  void clearReceived() { received_.clear(); }

  void signal(int sig);
  // Closes our side of the terminal, as when its window is closed: the
  // program's session gets SIGHUP, and nothing more is read or sent.
  void hangUp();
  // Changes the pty size (the program gets SIGWINCH) and the model's.
  void resize(int rows, int cols);
  // Waits for the program to end, reading its output meanwhile.
  std::optional<ExitStatus> waitExit(int timeoutMs);
  // Whether the program has not ended yet (an end is collected here).
  bool running() { return !waitExit(0); }
  pid_t pid() const { return pid_; }

  // The pty's terminal modes as the program left them, and as they were at the start.
  bool termiosNow(termios* modes) const;
  const termios& termiosAtStart() const { return startModes_; }
  bool metaSendsEscapeAtStart() const { return metaSendsEscapeAtStart_; }

 private:
  PtySession() = default;
  bool readAvailable(int timeoutMs);

  pid_t pid_ = -1;
  int master_ = -1;
  TerminalModel model_;
  std::string received_;
  std::optional<ExitStatus> status_;
  termios startModes_{};
  bool growsWhenAsked_ = false;
  bool metaSendsEscapeAtStart_ = false;
  std::size_t sizeRequestsMet_ = 0;
};

// Whether two sets of terminal modes agree in the flags and control characters
// a full-screen program changes.
bool SameTerminalModes(const termios& a, const termios& b);

}  // namespace testsupport
