/*
 * Checks how a DOS command is carried out on the host system: which command processor is chosen,
 * how a system error becomes a DOS error number, and what real programs do when run from a
 * temporary student folder. RunDosCommand returns 0 or that DOS number and reports its progress
 * through a callback, whose stages the fixture collects in order.
 */
#include "system/dos_shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "system/session.h"
#include "terminal/headless.h"

namespace sys {
namespace {

using Failure = platform::ProgramOutcome::Failure;

TEST(DosShell, TheCommandProcessorIsComspecThenShellThenBinSh) {
  struct Case {
    const char* comspec;
    const char* shell;
    std::string program;
  };
  const Case cases[] = {
      {"/opt/dos/COMMAND.COM", "/bin/bash", "/opt/dos/COMMAND.COM"},
      {nullptr, "/bin/bash", "/bin/bash"},
      {"", "/bin/zsh", "/bin/zsh"},  // set but empty counts as unset
      {nullptr, nullptr, "/bin/sh"},
      {"", "", "/bin/sh"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandProcessor(c.comspec, c.shell), c.program);
}

TEST(DosShell, AProgramThatCouldNotRunGivesItsDosError) {
  struct Case {
    Failure failure;
    int error;
    std::int16_t dos;
  };
  // The kind of failure matters as well as errno: ENOENT gives 2 when the program could not be
  // started but 3 when its folder could not be entered.
  const Case cases[] = {
      {Failure::None, 0, 0},
      {Failure::Start, ENOENT, 2},  // "File not found"
      {Failure::Start, EACCES, 5},  // "File access denied"
      {Failure::Start, ENOMEM, 8},  // "Not enough memory"
      {Failure::Start, ENOEXEC, 11},  // "Invalid Format"
      {Failure::Start, E2BIG, 10},  // "Invalid Environment"
      {Failure::Directory, ENOENT, 3},  // "Path not found"
      {Failure::Directory, ENOTDIR, 3},
      {Failure::Directory, EACCES, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosErrorOf({c.failure, c.error, 0}), c.dos) << int(c.failure) << " errno " << c.error;
}

class RunDosCommandTest : public ::testing::Test {
 protected:
  RunDosCommandTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fingerly-shell-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the folder name may be taken from
    // the pattern only afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    session.dirs.student = folder + "/";
  }
  ~RunDosCommandTest() override {
    std::error_code ignored;
    // The overload with an error code is used because it reports failure without throwing, which a
    // destructor must not do.
    std::filesystem::remove_all(folder, ignored);
  }
  std::int16_t run(const std::string& commandLine) {
    return RunDosCommand(
        session, [this](int stage, long) { stages.push_back(stage); }, false, commandLine);
  }

  // Screen refers to the backend and session to the screen, so this order of declaration has to
  // stay.
  platform::HeadlessBackend backend;
  platform::Screen screen{backend};
  Session session{screen};
  std::string folder;
  std::vector<int> stages;
};

TEST_F(RunDosCommandTest, AProgramRunsInTheStudentFolderWithTheStagesAroundIt) {
  // The file names are relative, so finding them in the student folder proves the working folder.
  // Four separate files also prove that the words were split into arguments.
  EXPECT_EQ(run("/usr/bin/env touch made by the program"), 0);
  EXPECT_EQ(stages, (std::vector<int>{0, 2, 3}));
  for (const char* name : {"made", "by", "the", "program"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
}

TEST_F(RunDosCommandTest, AProgramNotFoundIsFileNotFoundAndStillEndsWithTheStages) {
  EXPECT_EQ(run("/nonexistent/program with words"), 2);
  EXPECT_EQ(stages, (std::vector<int>{0, 2, 3}));
  // A name without a slash is looked up along the search path, and must end in the same error.
  EXPECT_EQ(run("no-such-program-anywhere-in-path"), 2);
}

TEST_F(RunDosCommandTest, AStudentFolderThatIsGoneIsPathNotFound) {
  session.dirs.student = folder + "/gone/";
  // The program itself exists, so the error can only come from the folder.
  EXPECT_EQ(run("/usr/bin/env true"), 3);
}

TEST_F(RunDosCommandTest, AProgramsOwnFailureIsNotAnErrorOfTheShell) {
  // The program starts and exits with a nonzero status; only a failure to run it counts as an
  // error.
  EXPECT_EQ(run("/usr/bin/env false"), 0);
}

}  // namespace
}  // namespace sys
