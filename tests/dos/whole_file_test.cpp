#include "dos/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dos/dos.h"
#include "support/temp_folder.h"

namespace {

using platform::dos::FileStart;
using platform::dos::ReplaceOutcome;
using testsupport::TempFolder;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t EntryCount(const std::string& folder) {
  return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::dos::pending() = {}; }
  void TearDown() override { platform::dos::pending() = {}; }
  TempFolder folder;
};

TEST_F(WholeFileTest, ReadsTheStartOfARegularFileOnly) {
  const std::string plain = folder.file("plain.txt", "0123456789");
  std::filesystem::create_symlink(plain, folder.path() + "link.txt");
  ::mkfifo((folder.path() + "fifo").c_str(), 0600);
  struct Case {
    std::string path;
    std::size_t most;
    FileStart::Outcome outcome;
    std::string bytes;
    int ioResult;
  } cases[] = {
      {plain, 4, FileStart::Outcome::Read, "0123", 0},
      {plain, 100, FileStart::Outcome::Read, "0123456789", 0},
      {folder.path() + "missing", 10, FileStart::Outcome::NotOpened, "", 2},
      {folder.path() + "link.txt", 10, FileStart::Outcome::NotRegular, "", 0},
      {folder.path() + "fifo", 10, FileStart::Outcome::NotRegular, "", 0},
      {folder.path(), 10, FileStart::Outcome::NotRegular, "", 0},
  };
  for (const Case& c : cases) {
    FileStart read = platform::dos::readFileStart(c.path, c.most);
    EXPECT_EQ(read.outcome, c.outcome) << c.path;
    EXPECT_EQ(read.bytes, c.bytes) << c.path;
    EXPECT_EQ(platform::dos::takeIoResult(), c.ioResult) << c.path;
  }
}

TEST_F(WholeFileTest, ReplacesTheWholeFileThroughANewOneBesideIt) {
  const std::string path = folder.file("NOTE.STU", "a longer old text");
  ::chmod(path.c_str(), 0604);
  EXPECT_EQ(platform::dos::replaceFile(path, "new"), ReplaceOutcome::Written);
  EXPECT_EQ(Contents(path), "new");
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0604u) << "the old file's mode stays";
  EXPECT_EQ(EntryCount(folder.path()), 1u) << "no temporary file is left";

  EXPECT_EQ(platform::dos::replaceFile(folder.path() + "NEW.STU", std::string("a\0b", 3)),
            ReplaceOutcome::Written);
  EXPECT_EQ(Contents(folder.path() + "NEW.STU"), std::string("a\0b", 3));
}

TEST_F(WholeFileTest, RefusesWhatIsNotARegularFileAndReportsFailures) {
  const std::string plain = folder.file("plain", "stays");
  std::filesystem::create_symlink(plain, folder.path() + "link");
  EXPECT_EQ(platform::dos::replaceFile(folder.path() + "link", "x"), ReplaceOutcome::NotRegular);
  EXPECT_EQ(Contents(plain), "stays");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() + "link"));

  // A folder that is a file: the path cannot be made (3), and nothing changes.
  EXPECT_EQ(platform::dos::replaceFile(plain + "/inside", "x"), ReplaceOutcome::Failed);
  EXPECT_EQ(platform::dos::takeIoResult(), 3);
  EXPECT_EQ(Contents(plain), "stays");
  EXPECT_EQ(EntryCount(folder.path()), 2u);
}

// A folder without write permission, tried by an ordinary user: the tests may
// run as root, for whom permissions are no obstacle, so the save runs in a
// child that gives root's rights up first.
TEST_F(WholeFileTest, ASaveIntoAReadOnlyFolderLeavesTheOldFileUntouched) {
  const std::string shut = folder.folder("shut");
  const std::string path = shut + "LETTER.STU";
  std::ofstream(path) << "old letter";
  ::chmod(path.c_str(), 0644);
  ::chmod(folder.path().c_str(), 0755);
  ::chmod(shut.c_str(), 0555);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    ReplaceOutcome outcome = platform::dos::replaceFile(path, "new letter");
    int code = platform::dos::takeIoResult();
    ::_exit(outcome == ReplaceOutcome::Failed && code == 5 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(shut.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 10) << "could not give up root's rights";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was refused with code 5";
  EXPECT_EQ(Contents(path), "old letter");
  EXPECT_EQ(EntryCount(shut), 1u);
}

}  // namespace
