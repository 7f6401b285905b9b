// The real program in a pseudo-terminal under every signal that can reach it
// at its main screen: the ones that end a process end it with the terminal
// given back; a broken pipe and the file size limit leave it running; a stop
// gives the terminal back and a continue takes it again, repainted; an
// arithmetic fault signal shows the fault, then ends with its code.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"
#include "support/terminal_model.h"

namespace {

namespace key = testsupport::key;
using testsupport::kMainScreen;
using testsupport::PtySession;
using testsupport::RunFolder;
using testsupport::TerminalGivenBack;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// No core files from the crash signals while a test runs.
class NoCoreFiles {
 public:
  NoCoreFiles() {
    getrlimit(RLIMIT_CORE, &saved_);
    rlimit none{0, saved_.rlim_max};
    setrlimit(RLIMIT_CORE, &none);
  }
  ~NoCoreFiles() { setrlimit(RLIMIT_CORE, &saved_); }
  NoCoreFiles(const NoCoreFiles&) = delete;
  NoCoreFiles& operator=(const NoCoreFiles&) = delete;

 private:
  rlimit saved_{};
};

enum class Outcome {
  Ends,  // ends by the signal, the terminal given back
  GoesOn,  // keeps running, keys work, Alt-E ends normally
  StopsAndBack,  // gives the terminal back, then takes it again repainted
  FaultWindow,  // the fault's window, then the end with its code whatever the key
};

TEST(SignalsEndToEnd, EverySignalAtTheMainScreenLeavesTheTerminalRight) {
  struct Case {
    const char* name;
    int signal;
    Outcome outcome;
    const char* answer = "x";  // the key for the fault's window
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, Outcome::Ends},
      {"SIGHUP", SIGHUP, Outcome::Ends},
      {"SIGINT", SIGINT, Outcome::Ends},
      {"SIGQUIT", SIGQUIT, Outcome::Ends},
      {"SIGUSR1", SIGUSR1, Outcome::Ends},
      {"SIGUSR2", SIGUSR2, Outcome::Ends},
      {"SIGALRM", SIGALRM, Outcome::Ends},
      {"SIGVTALRM", SIGVTALRM, Outcome::Ends},
      {"SIGPROF", SIGPROF, Outcome::Ends},
      {"SIGXCPU", SIGXCPU, Outcome::Ends},
      {"SIGIO", SIGIO, Outcome::Ends},
      {"SIGPWR", SIGPWR, Outcome::Ends},
      {"SIGTRAP", SIGTRAP, Outcome::Ends},
      {"SIGSYS", SIGSYS, Outcome::Ends},
      {"SIGSEGV", SIGSEGV, Outcome::Ends},
      {"SIGBUS", SIGBUS, Outcome::Ends},
      {"SIGABRT", SIGABRT, Outcome::Ends},
      {"SIGILL", SIGILL, Outcome::Ends},
      {"SIGPIPE", SIGPIPE, Outcome::GoesOn},
      {"SIGXFSZ", SIGXFSZ, Outcome::GoesOn},
      {"SIGTSTP", SIGTSTP, Outcome::StopsAndBack},
      {"SIGFPE, any key", SIGFPE, Outcome::FaultWindow},
      {"SIGFPE, Alt-E", SIGFPE, Outcome::FaultWindow, key::AltE},
  };
  NoCoreFiles noCores;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::ReachMainScreen(*s));
    s->clearReceived();
    s->signal(c.signal);

    switch (c.outcome) {
      case Outcome::Ends: {
        EXPECT_TRUE(testsupport::EndsBySignal(*s, c.signal));
        EXPECT_TRUE(TerminalGivenBack(*s));
        continue;
      }
      case Outcome::GoesOn: break;
      case Outcome::StopsAndBack:
        // The program leads a process group no shell controls, so the system
        // passes over the stop itself; what the program does around it is
        // what a stop and a continue from a shell see.
        ASSERT_TRUE(s->waitForBytes("\x1b[?1049l", kWaitMs)) << "the terminal was not given back";
        ASSERT_TRUE(s->waitUntil(
            [](const auto& m) { return m.altScreen() && m.contains(kMainScreen); }, kWaitMs))
            << s->screen().screenText();
        break;
      case Outcome::FaultWindow: {
        ASSERT_TRUE(s->waitForText("Unspecified Error", kWaitMs)) << s->screen().screenText();
        EXPECT_TRUE(
            s->screen().contains("Press Alt-E to Exit Fingerly, Any other key to continue"));
        s->send(c.answer);
        EXPECT_TRUE(testsupport::EndsWithCode(*s, 207));
        EXPECT_TRUE(TerminalGivenBack(*s));
        continue;
      }
    }
    // Still running: the menu opens and Alt-E ends the run normally.
    EXPECT_TRUE(s->running());
    s->send(key::F10);
    EXPECT_TRUE(s->waitForText("Select Function", kWaitMs)) << s->screen().screenText();
    s->send(key::Esc);
    EXPECT_TRUE(testsupport::LeaveWithAltE(*s));
    EXPECT_TRUE(TerminalGivenBack(*s));
  }
}

}  // namespace

namespace {

// Past the file size limit a write fails as any write can: the message says
// so, naming the file, where the signal would have ended the program in the
// middle of the file. What the program does after the message is the failed
// registration's affair; it ends by its own way out, not by the signal.
TEST(SignalsEndToEnd, TheFileSizeLimitMakesAWriteFailWithItsMessage) {
  RunFolder folder;
  PtySession::Options options = testsupport::ProgramIn(folder);
  options.fileSizeLimit = 1100;  // the header fits, the first course's records do not
  auto s = testsupport::StartProgram(options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(s->waitForText("Disk write error", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("File LEE1.FGR"));
  EXPECT_TRUE(s->running());
  s->send("x");
  auto status = s->waitExit(2000);
  if (!status) {
    s->signal(SIGTERM);
    status = s->waitExit(kWaitMs);
  }
  ASSERT_TRUE(status);
  EXPECT_NE(status->signal, SIGXFSZ);
  EXPECT_TRUE(status->exited || status->signal == SIGTERM);
  EXPECT_TRUE(TerminalGivenBack(*s));
}

}  // namespace
