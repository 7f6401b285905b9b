// `--compile-help` killed (SIGKILL) hundreds of times at random moments of its
// work: the help file beside the source is at every moment the old one or the
// whole new one, and once a compiler has run to its end nothing is in the
// folder but the source and the help file. The figures are printed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 300;

// Starts the compiler on the source, its output and errors thrown away.
pid_t StartCompiler(const std::string& source) {
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execl(FINGERLY_EXECUTABLE, FINGERLY_EXECUTABLE, "--compile-help", source.c_str(), nullptr);
    ::_exit(127);
  }
  return child;
}

// The exit status of a compiler run to its end.
int CompileToTheEnd(const std::string& source) {
  int status = 0;
  ::waitpid(StartCompiler(source), &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CompileHelpKills, ThreeHundredKillsLeaveTheOldOrTheWholeHelpFileAndNothingElse) {
  testsupport::TempFolder folder;
  const std::string source = folder.path() + "FINGERLY.TXT";
  const std::string helpFile = folder.path() + "FINGERLY.HLP";
  fs::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/FINGERLY.TXT", source);
  // How long a run takes: the middle of five, as other work on the machine
  // may slow any one of them.
  std::vector<long> runsUs;
  for (int i = 0; i < 5; ++i) {
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(CompileToTheEnd(source), 0);
    runsUs.push_back(long(std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - before)
                              .count()));
  }
  std::sort(runsUs.begin(), runsUs.end());
  const long runUs = runsUs[2];
  const std::vector<std::uint8_t> compiled = testsupport::ReadBytes(helpFile);
  ASSERT_FALSE(compiled.empty());
  const std::vector<std::string> real = {"FINGERLY.HLP", "FINGERLY.TXT"};

  // The kills fall from a run's start to its end, as long as a run took.
  std::mt19937 random(25);
  std::uniform_int_distribution<long> delayUs(0, runUs);
  int killed = 0, endedFirst = 0, strayAfterKill = 0;
  for (int i = 0; i < kKills; ++i) {
    pid_t child = StartCompiler(source);
    ASSERT_GT(child, 0);
    ::usleep(useconds_t(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++killed;
    else ++endedFirst;
    ASSERT_EQ(testsupport::ReadBytes(helpFile), compiled) << "after kill " << i;
    if (const auto names = Names(folder.path()); names != real) {
      ++strayAfterKill;
      for (const auto& name : names) std::printf("  after kill %d: %s\n", i, name.c_str());
    }
  }
  // Whatever the last kill left, the next compiler removes.
  ASSERT_EQ(CompileToTheEnd(source), 0);
  std::printf(
      "compile-help kills: %d runs killed, %d ended before the kill; "
      "%d times a file beside them right after a kill (a run takes %ld us)\n",
      killed, endedFirst, strayAfterKill, runUs);
  EXPECT_EQ(Names(folder.path()), real);
  EXPECT_EQ(testsupport::ReadBytes(helpFile), compiled);
  EXPECT_GT(killed, kKills / 4) << "the delays are to fall inside the runs";
}

}  // namespace
