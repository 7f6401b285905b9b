/*
 * Checks reading the start of a file, replacing a file whole and removing left temporaries,
 * against real files in a temporary folder. A replacement is written apart from the old file and
 * takes over its name only when put in place, so the tests look at the name before and after that
 * step. Failure codes go through one pending state shared within the process, which the fixture
 * resets around each test. Situations that need other rights or a sudden death run in a forked
 * child, whose exit status or signal carries the verdict back to the parent.
 */
#include "dos/whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "support/temp_folder.h"

namespace {

using platform::dos::File;
using platform::dos::FileStart;
using platform::dos::ReplaceOutcome;
using testsupport::TempFolder;

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, so an
// empty result does not prove that the file exists.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names that begin with a dot are counted too, so a left temporary raises the number.
std::size_t EntryCount(const std::string& folder) {
  return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // A directory is listed in no promised order; sorted names can be compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// A process id that no process has now: a child's, after its end.
pid_t EndedProcessId() {
  pid_t child = ::fork();
  // _exit skips the exit handlers and stream buffers copied from the parent. The parent must then
  // wait for the child, since an ended child keeps its process id until it is reaped.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::dos::pending() = {}; }
  void TearDown() override { platform::dos::pending() = {}; }
  TempFolder folder;
};

// The link's target is a regular file, so the link must be judged itself and not followed. A plain
// blocking open of the FIFO would hang here, as it has no writer.
TEST_F(WholeFileTest, ReadsTheStartOfARegularFileOnly) {
  const std::string plain = folder.file("plain.txt", "0123456789");
  std::filesystem::create_symlink(plain, folder.path() + "link.txt");
  ::mkfifo((folder.path() + "fifo").c_str(), 0600);
  struct Case {
    std::string path;
    std::size_t most;
    FileStart::Outcome outcome;
    std::string bytes;
    // A refusal as NotRegular leaves no code; only the missing file gives 2. The cases after it
    // expect 0, so a code must not carry over.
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
  // The old text is longer than the new on purpose: writing over it without cutting would leave
  // "newonger old text". Mode 0604 is one that a newly created file would hardly get by chance.
  const std::string path = folder.file("NOTE.STU", "a longer old text");
  ::chmod(path.c_str(), 0604);
  EXPECT_EQ(platform::dos::replaceFile(path, "new"), ReplaceOutcome::Written);
  EXPECT_EQ(Contents(path), "new");
  struct stat info {};
  ::stat(path.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0604u) << "the old file's mode stays";
  EXPECT_EQ(EntryCount(folder.path()), 1u) << "no temporary file is left";

  // No old file exists here. The explicit length 3 carries the zero byte into the string; without
  // it the text would end after "a".
  EXPECT_EQ(platform::dos::replaceFile(folder.path() + "NEW.STU", std::string("a\0b", 3)),
            ReplaceOutcome::Written);
  EXPECT_EQ(Contents(folder.path() + "NEW.STU"), std::string("a\0b", 3));
}

TEST_F(WholeFileTest, RefusesWhatIsNotARegularFileAndReportsFailures) {
  const std::string plain = folder.file("plain", "stays");
  std::filesystem::create_symlink(plain, folder.path() + "link");
  EXPECT_EQ(platform::dos::replaceFile(folder.path() + "link", "x"), ReplaceOutcome::NotRegular);
  EXPECT_EQ(Contents(plain), "stays");
  // Renaming a new file over the link would leave the target's text alone and still destroy the
  // link, so both are checked.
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
  // Mode 0555 still lets the child reach and read the letter, but not create an entry beside it.
  // The outer folder gets 0755 so that a user without root's rights can pass through it.
  const std::string shut = folder.folder("shut");
  const std::string path = shut + "LETTER.STU";
  std::ofstream(path) << "old letter";
  ::chmod(path.c_str(), 0644);
  ::chmod(folder.path().c_str(), 0755);
  ::chmod(shut.c_str(), 0555);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. Exit status
    // 10 keeps a failed setup apart from a failed save.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    ReplaceOutcome outcome = platform::dos::replaceFile(path, "new letter");
    // The child has its own copy of the pending state after the fork, so the code must be taken
    // here; the parent would not see it.
    int code = platform::dos::takeIoResult();
    ::_exit(outcome == ReplaceOutcome::Failed && code == 5 ? 0 : 1);
  }
  // The folder becomes writable again before the first assertion, as a failing ASSERT returns at
  // once and would leave it shut.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(shut.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 10) << "could not give up root's rights";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was refused with code 5";
  EXPECT_EQ(Contents(path), "old letter");
  EXPECT_EQ(EntryCount(shut), 1u);
}

// A writer killed at any moment of a replacement: before it is put in place
// the old file is as it was; nothing but a temporary name that the next
// removal of leftovers takes is left beside it (without a name, nothing at all).
TEST_F(WholeFileTest, AReplacementKilledBeforeItsPlaceLeavesNoFileOnceLeftoversAreRemoved) {
  struct Case {
    const char* what;
    File::Naming naming;
    bool putInPlace;
  } cases[] = {
      {"nameless, killed while written", File::Naming::NamelessWhereAllowed, false},
      {"named, killed while written", File::Naming::Named, false},
      {"nameless, killed after its place", File::Naming::NamelessWhereAllowed, true},
      {"named, killed after its place", File::Naming::Named, true},
  };
  for (const Case& c : cases) {
    const std::string dir = folder.folder(c.what);
    const std::string path = dir + "FINGERLY.HLP";
    std::ofstream(path) << "old help";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      File file;
      // A failed step exits normally, which the parent notices because it expects death by a
      // signal. SIGKILL cannot be caught, so no destructor of the File gets to tidy up.
      if (!file.createReplacement(path, c.naming) || !file.write("new help")) ::_exit(1);
      if (c.putInPlace && !file.putInPlace()) ::_exit(1);
      ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
    EXPECT_EQ(Contents(path), c.putInPlace ? "new help" : "old help") << c.what;
    // Only a named file not yet in place outlives its writer: two entries, one removed. The other
    // three cases give one entry and none removed, as a nameless file vanishes with its last
    // descriptor.
    const bool leftover = !c.putInPlace && c.naming == File::Naming::Named;
    EXPECT_EQ(Names(dir).size(), leftover ? 2u : 1u) << c.what;
    EXPECT_EQ(platform::dos::removeLeftTemporaries(dir), leftover ? 1 : 0) << c.what;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"FINGERLY.HLP"}) << c.what;
  }
}

TEST_F(WholeFileTest, AReplacementClosedOrPutInPlaceLeavesOnlyItsFile) {
  for (File::Naming naming : {File::Naming::NamelessWhereAllowed, File::Naming::Named}) {
    const std::string dir = folder.folder(naming == File::Naming::Named ? "named" : "nameless");
    const std::string path = dir + "TEXT.STU";
    std::ofstream(path) << "old";
    {
      // The end of this scope destroys the File without putting it in place, which must discard
      // the written text.
      File dropped;
      ASSERT_TRUE(dropped.createReplacement(path, naming));
      ASSERT_TRUE(dropped.write("dropped"));
    }
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"TEXT.STU"});
    File file;
    ASSERT_TRUE(file.createReplacement(path, naming));
    ASSERT_TRUE(file.write("new"));
    // Still writing: a removal of leftovers leaves the writer's file alone.
    EXPECT_EQ(platform::dos::removeLeftTemporaries(dir), 0);
    EXPECT_EQ(Contents(path), "old");
    ASSERT_TRUE(file.putInPlace());
    // Once in place, the File reports the final name, not the temporary one.
    EXPECT_EQ(file.path(), path);
    EXPECT_TRUE(file.stillAtItsName());
    ASSERT_TRUE(file.close());
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"TEXT.STU"});
  }
  // The folder of a replacement must exist.
  File nowhere;
  EXPECT_FALSE(nowhere.createReplacement(folder.path() + "missing/TEXT.STU"));
  EXPECT_EQ(platform::dos::takeIoResult(), 2);
}

// Only temporary names of this program whose writer is gone are removed:
// never those of a process that runs (it may not have locked its file yet),
// a writer's locked file, a folder, a FIFO, or another program's names.
TEST_F(WholeFileTest, LeftTemporariesOfEndedWritersAreRemovedAndNothingElse) {
  const std::string gone = std::to_string(EndedProcessId());
  const std::vector<std::string> left = {".FINGERLY.HLP." + gone + ".0.fingerly-tmp",
                                         ".fingerly." + gone + ".3.fingerly-tmp",
                                         ".SMITH1.FGR." + gone + ".12.fingerly-tmp"};
  // The first seven names each miss part of the pattern: the leading dot, a name after it, a
  // second number, an all-digit process id or the ending. The last two fit it and stay because of
  // their writer. The locked one must remain last, since it is fetched with back().
  const std::vector<std::string> kept = {
      "FINGERLY.HLP",
      ".FINGERLY.HLP.tmp",
      ".x.12.0.tmp",
      "x.12.0.fingerly-tmp",
      "..12.0.fingerly-tmp",
      ".x.12.fingerly-tmp",
      ".x.1a.0.fingerly-tmp",
      ".RUNNING." + std::to_string(::getpid()) + ".0.fingerly-tmp",
      ".LOCKED." + gone + ".0.fingerly-tmp"};
  for (const std::string& name : left) folder.file(name);
  for (const std::string& name : kept) folder.file(name);
  // Both names fit the pattern and carry an ended process id, so only their kind keeps them.
  folder.folder(".DIR." + gone + ".0.fingerly-tmp");
  ASSERT_EQ(::mkfifo((folder.path() + ".FIFO." + gone + ".0.fingerly-tmp").c_str(), 0600), 0);
  // A writer that still holds its file locked.
  File held;
  ASSERT_TRUE(held.open(folder.path() + kept.back(), platform::dos::Access::ReadWrite));
  ASSERT_TRUE(held.tryLock());

  EXPECT_EQ(platform::dos::removeLeftTemporaries(folder.path()), int(left.size()));
  std::vector<std::string> expected = kept;
  expected.push_back(".DIR." + gone + ".0.fingerly-tmp");
  expected.push_back(".FIFO." + gone + ".0.fingerly-tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder.path()), expected);
  // Entries passed over must not leave a failure code behind. This looks at the code without
  // taking it.
  EXPECT_EQ(platform::dos::pending().ioResult, 0);

  for (const std::string& name : left) EXPECT_TRUE(platform::dos::isTemporaryName(name)) << name;
  // Ties the maker of names to their recogniser: if one changes its pattern alone, leftovers would
  // no longer be found.
  EXPECT_TRUE(platform::dos::isTemporaryName(
      platform::dos::nameOf(platform::dos::temporaryNameFor("dir/NOTE.STU", 7))));
  EXPECT_FALSE(platform::dos::isTemporaryName("FINGERLY.HLP"));
  EXPECT_FALSE(platform::dos::isTemporaryName(".x.12.0.tmp"));
  // A missing folder counts as nothing to remove.
  EXPECT_EQ(platform::dos::removeLeftTemporaries(folder.path() + "missing/"), 0);
}

}  // namespace
