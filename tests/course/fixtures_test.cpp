// Replays the course texts kept in tests/course/fixtures/ (hostile inputs and
// whatever the fuzzer found) and the fuzzer's seeds through the invariants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "course/course_invariants.h"

namespace {

// Does not descend into subfolders, and throws if the folder is missing, which fails the test. The
// order of the files is unspecified.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

std::string Contents(const std::filesystem::path& path) {
  // Binary mode keeps CR LF and control bytes exactly as stored.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(CourseFixtures, HoldTheInvariants) {
  const std::filesystem::path source = FINGERLY_SOURCE_DIR;
  std::vector<std::filesystem::path> files = FilesIn(source / "tests/course/fixtures");
  // Checked before the seeds are added, so they cannot hide an empty fixtures folder.
  ASSERT_FALSE(files.empty());
  for (const auto& seed : FilesIn(source / "fuzz/seeds/course")) files.push_back(seed);
  for (const auto& file : files) {
    std::string bytes = Contents(file);
    // Longer files are cut to the largest size a text file may have.
    if (bytes.size() > sys::kMaxTextFileSize) bytes.resize(sys::kMaxTextFileSize);
    // An empty string means every invariant held.
    EXPECT_EQ(testsupport::CheckCourseInvariants(bytes), "") << file.filename();
  }
}

}  // namespace
