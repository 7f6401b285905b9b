// The modes that print instead of drawing, run with a standard output that
// cannot be written (/dev/full): none ends as a success; each ends with
// status 2 and says on standard error why its output was lost.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

struct Ran {
  int status = -1;
  std::string err;
};

// Runs the program with the arguments, its standard output going to output.
Ran RunInto(const std::vector<std::string>& args, const std::string& output,
            const std::string& folder) {
  std::string command = std::string("'") + FINGERLY_EXECUTABLE + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " </dev/null >" + output + " 2>'" + folder + "err'";
  const int status = std::system(command.c_str());
  Ran ran;
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.err = testsupport::ReadText(folder + "err");
  return ran;
}

TEST(PrintModes, AStandardOutputThatCannotBeWrittenEndsWithStatusTwo) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  testsupport::TempFolder folder;
  const std::string source = folder.path() + "FINGERLY.TXT";
  std::filesystem::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/FINGERLY.TXT", source);
  const std::string students = folder.folder("students");
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"--help"}},
      {{"--version"}},
      {{"--compile-help", source}},
      {{"--report", students}},
  };
  for (const Case& c : cases) {
    const std::string mode = c.args.front();
    // Written where it can be, the same run is a success.
    const Ran written = RunInto(c.args, "/dev/null", folder.path());
    EXPECT_EQ(written.status, 0) << mode << ": " << written.err;
    const Ran lost = RunInto(c.args, "/dev/full", folder.path());
    EXPECT_EQ(lost.status, 2) << mode;
    EXPECT_NE(lost.err.find("fingerly: standard output: No space left on device\n"),
              std::string::npos)
        << mode << ": " << lost.err;
  }
}

}  // namespace
