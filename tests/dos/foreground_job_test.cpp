/*
 * Runs real shell commands through runForegroundJob() and checks the outcome it hands back: the
 * kind of failure, the errno behind it and a shell-style exit code. A second test checks that the
 * caller's SIGINT handling is restored once the job is over.
 */
#include "dos/foreground_job.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>

namespace platform {
namespace {

TEST(ForegroundJob, ExitCodesSignalsAndStartFailuresAreTold) {
  struct Case {
    const char* what;
    ProgramCall call;
    ProgramOutcome::Failure failure;
    int error, exitCode;
  };
  // Exit codes follow the shell: 128 plus the signal number for a killed job, 127 for one that
  // could not start. The stopped job sends itself no SIGCONT, so the runner has to continue it, or
  // the call would never return.
  const Case cases[] = {
      {"ends well", {"/bin/sh", {"-c", "exit 0"}, ""}, ProgramOutcome::Failure::None, 0, 0},
      {"its own exit code", {"sh", {"-c", "exit 7"}, ""}, ProgramOutcome::Failure::None, 0, 7},
      {"ended by a signal",
       {"/bin/sh", {"-c", "kill -TERM $$"}, ""},
       ProgramOutcome::Failure::None,
       0,
       128 + SIGTERM},
      {"not there", {"/nonexistent/sh", {}, ""}, ProgramOutcome::Failure::Start, ENOENT, 127},
      {"nowhere in PATH",
       {"no-such-program-anywhere", {}, ""},
       ProgramOutcome::Failure::Start,
       ENOENT,
       127},
      {"a folder", {"/", {}, ""}, ProgramOutcome::Failure::Start, EACCES, 127},
      {"a folder that is not there",
       {"/bin/sh", {"-c", "true"}, "/nonexistent/folder"},
       ProgramOutcome::Failure::Directory,
       ENOENT,
       127},
      {"stopped, then continued",
       {"/bin/sh", {"-c", "kill -STOP $$; exit 4"}, ""},
       ProgramOutcome::Failure::None,
       0,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramOutcome outcome = runForegroundJob(c.call, -1);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
  }
}

TEST(ForegroundJob, OurSignalsAreOursAgainAfterwardsAndTheJobHadItsOwnGroup) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  // The job is in a group of its own: a signal to that group reaches only it.
  ProgramOutcome outcome = runForegroundJob({"/bin/sh", {"-c", "kill -INT 0; exit 9"}, ""}, -1);
  // The shell dies of its own signal before reaching "exit 9", so the code is 128 + 2 = 130.
  EXPECT_EQ(outcome.exitCode, 128 + SIGINT);
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace platform
