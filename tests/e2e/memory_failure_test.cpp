// An ordinary memory request that cannot be met is reported in the message
// window and ends the program with exit code 203.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// An exit code of -1 stands for a program that could not be started or was ended by a signal.
struct ProgramRun {
  std::string output;
  int exitCode = -1;
};

// The output is read to its end before pclose, so the program cannot be held up by a full pipe
// while it is waited for.
ProgramRun RunProgram(const std::string& path) {
  ProgramRun run;
  FILE* pipe = ::popen(path.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int status = ::pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

TEST(MemoryFailure, ImpossibleRequestIsReportedAndEndsWith203) {
  ProgramRun run = RunProgram(std::string(FINGERLY_BINARY_DIR) + "/tests/e2e/memory_failure");
  EXPECT_EQ(run.exitCode, 203) << run.output;
  // The size is worked out here as text because SIZE_MAX depends on the platform; with 64 bits the
  // message names 9223372036854775807 bytes.
  std::string expected = "Memory Request for " + std::to_string(SIZE_MAX / 2) + " bytes failed";
  EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Heap overflow error"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Message Window"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("the request was met"), std::string::npos);
}

}  // namespace
