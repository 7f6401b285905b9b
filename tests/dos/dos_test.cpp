/*
 * Exercises a DOS-style file layer on a real temporary folder. File calls return success or
 * failure and leave a DOS code in a shared pending record; takeIoResult() hands that code over and
 * clears it, so it is read straight after the call it belongs to. Directory searches leave theirs
 * in pending().dosError, which the tests read in place. The mapping, mask and path tables touch no
 * pending code and do without the fixture. The last tests turn to links, FIFOs, whole-file
 * creation and names that change under an open file.
 */
#include "dos/dos.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/headless_screen.h"

using namespace platform;
using namespace platform::dos;
using testsupport::TempFolder;

namespace {

// The pending codes outlive a test, so they are cleared before it, against leftovers, and after
// it, so that a failed test hands nothing on.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override { pending() = PendingCodes{}; }
  void TearDown() override { pending() = PendingCodes{}; }
  TempFolder folder;
};

// One errno can give different codes by the kind of operation: EINVAL is 12 for an open but 1 for
// Other, and EIO is 100 on a read but 101 on a write.
TEST(DosCodes, ErrnoTable) {
  struct Case {
    int err;
    IoKind kind;
    int code;
  } cases[] = {
      {0, IoKind::Other, 0},        {ENOENT, IoKind::Open, 2},  {ENOTDIR, IoKind::Open, 3},
      {EMFILE, IoKind::Open, 4},    {ENFILE, IoKind::Open, 4},  {EACCES, IoKind::Open, 5},
      {EPERM, IoKind::Other, 5},    {EROFS, IoKind::Write, 5},  {EBADF, IoKind::Read, 6},
      {ENOMEM, IoKind::Other, 8},   {EINVAL, IoKind::Open, 12}, {EINVAL, IoKind::Other, 1},
      {ENOSPC, IoKind::Write, 101}, {EIO, IoKind::Read, 100},   {EIO, IoKind::Write, 101},
      {EEXIST, IoKind::Open, 80},
  };
  for (const Case& c : cases) EXPECT_EQ(errnoToDos(c.err, c.kind), c.code) << c.err;
}

TEST_F(DosTest, MakeDirectoriesMakesEveryMissingFolderOnTheWay) {
  folder.file("taken");
  struct Case {
    std::string path;  // under the folder
    int error;
  };
  // The cases share one folder and their order counts: the second "one" meets the folder made by
  // the first and must still succeed. The result is an errno value, not a DOS code.
  const Case cases[] = {
      {"one", 0},
      {"one", 0},  // already there
      {"a/b/c", 0},
      {"d//e/", 0},  // doubled and final slashes
      {"taken", ENOTDIR},  // a file in the way
      {"taken/below", ENOTDIR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makeDirectories(folder.path() + c.path), c.error) << c.path;
    EXPECT_EQ(isDirectory(folder.path() + c.path), c.error == 0) << c.path;
  }
  EXPECT_EQ(makeDirectories(""), ENOENT);
}

TEST_F(DosTest, OpeningAMissingFileLeavesFileNotFound) {
  File f;
  EXPECT_FALSE(f.open(folder.path() + "missing.dat", Access::Read));
  EXPECT_EQ(takeIoResult(), 2);
  EXPECT_EQ(takeIoResult(), 0) << "reading the code clears it";
  // A missing folder on the way also gives 2, since ENOENT does not tell which part of the path
  // was missing. Code 3 comes from ENOTDIR, as with plain/x.dat below.
  EXPECT_FALSE(f.open(folder.path() + "nodir/x.dat", Access::Read));
  EXPECT_EQ(takeIoResult(), 2);
  folder.file("plain");
  EXPECT_FALSE(f.open(folder.path() + "plain/x.dat", Access::Read));
  EXPECT_EQ(takeIoResult(), 3) << "a file used as a directory";
  EXPECT_FALSE(f.open(folder.path(), Access::Read));
  EXPECT_EQ(takeIoResult(), 5) << "a directory is no file";
}

TEST_F(DosTest, ShortReadLeaves100AndWritesReadBack) {
  File f;
  ASSERT_TRUE(f.create(folder.path() + "data.bin"));
  ASSERT_TRUE(f.write("0123456789"));
  EXPECT_EQ(f.size(), 10);
  ASSERT_TRUE(f.seek(4));
  char buffer[8] = {};
  EXPECT_EQ(f.read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "456");
  EXPECT_EQ(f.position(), 7);
  EXPECT_EQ(takeIoResult(), 0);
  // At position 7 of 10 three bytes are left, so asking for 8 returns 3 and leaves no error.
  EXPECT_EQ(f.read(buffer, 8), 3u) << "a plain read reports what came";
  EXPECT_EQ(takeIoResult(), 0);
  ASSERT_TRUE(f.seek(6));
  // From position 6 four bytes remain of the 8 wanted. Unlike read(), readExact() treats that as a
  // failure and leaves 100.
  EXPECT_FALSE(f.readExact(buffer, 8));
  EXPECT_EQ(takeIoResult(), 100);
  ASSERT_TRUE(f.seek(0));
  EXPECT_TRUE(f.readExact(buffer, 8));
  EXPECT_TRUE(f.commit());
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.close());
  EXPECT_EQ(takeIoResult(), 103);
}

TEST_F(DosTest, WritingAReadOnlyFileIsRefused) {
  std::string path = folder.file("ro.txt", "abc");
  File f;
  ASSERT_TRUE(f.open(path, Access::Read));
  EXPECT_FALSE(f.write("x"));
  EXPECT_EQ(takeIoResult(), 5);
  // A negative offset gives 1, the code that ErrnoTable lists for EINVAL outside an open.
  EXPECT_FALSE(f.seek(-1));
  EXPECT_EQ(takeIoResult(), 1);
}

TEST_F(DosTest, ExclusiveCreateOfAnExistingFileFails) {
  std::string path = folder.file("SMITH1.FGR", "keep");
  File f;
  EXPECT_FALSE(f.createExclusive(path));
  EXPECT_EQ(takeIoResult(), 80);
  ASSERT_TRUE(f.open(path, Access::Read));
  // No room for a terminator: the string below is built with an explicit length of 4.
  char buffer[4];
  ASSERT_TRUE(f.readExact(buffer, 4));
  EXPECT_EQ(std::string(buffer, 4), "keep") << "the existing file is untouched";
  File fresh;
  EXPECT_TRUE(fresh.createExclusive(folder.path() + "SMITH2.FGR"));
}

TEST_F(DosTest, StampsAndLocks) {
  File f;
  ASSERT_TRUE(f.create(folder.path() + "prog"));
  FileStamp stamp{2001, 7, 15, 13, 45, 30};
  ASSERT_TRUE(f.setStamp(stamp));
  auto got = f.stamp();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, stamp);
  EXPECT_TRUE(f.tryLock());
  // Both holders live in this process, so the lock must belong to the open file and not to the
  // process; a per-process lock would let the second tryLock() through.
  File other;
  ASSERT_TRUE(other.open(folder.path() + "prog", Access::ReadWrite));
  EXPECT_FALSE(other.tryLock()) << "a second holder is refused at once";
  EXPECT_EQ(takeIoResult(), 5);
  EXPECT_TRUE(f.unlock());
  EXPECT_TRUE(other.tryLock());
}

// A star may stand for nothing ("a*c*" takes "abc") and may span dots ("*.z" takes "x.y.z"), while
// a question mark here takes one character, so "?.B" refuses "ab.b". As in DOS, a final ".*" also
// accepts a name without a dot.
TEST(DosMasks, MatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"keys.crs", "*.CRS", true},
      {"KEYS.CRS", "*.crs", true},
      {"keys.crsx", "*.CRS", false},
      {"superv1.fgr", "SUPERV*.FGR", true},
      {"SUPER1.FGR", "SUPERV*.FGR", false},
      {"a.b", "?.B", true},
      {"ab.b", "?.B", false},
      {"README", "*.*", true},
      {"README", "README.*", true},
      {"x.y.z", "*.z", true},
      {"", "*", true},
      {"abc", "a*c*", true},
      {"abd", "a*c", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST_F(DosTest, DirectorySearch) {
  folder.file("keys.crs");
  folder.file("Basic.CRS");
  folder.file("notes.txt");
  folder.folder("sub.crs");
  folder.folder("other");
  // Directories are left out by default, so sub.crs is missing here although it fits the mask. The
  // result is sorted, with "Basic.CRS" before "keys.crs".
  auto files = findFiles(folder.path() + "*.CRS");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "Basic.CRS");
  EXPECT_EQ(files[1].name, "keys.crs");
  EXPECT_EQ(pending().dosError, 0);

  auto withDirs = findFiles(folder.path() + "*.CRS", {.withDirectories = true});
  ASSERT_EQ(withDirs.size(), 3u);
  EXPECT_TRUE(withDirs[2].isDirectory);

  // With matchDirectories off, folders are listed whatever the mask says: two files plus "sub.crs"
  // and "other" make 4.
  auto allDirs =
      findFiles(folder.path() + "*.CRS", {.withDirectories = true, .matchDirectories = false});
  EXPECT_EQ(allDirs.size(), 4u);

  // An empty result has two causes, told apart by the code: 18 when the folder holds no match, 3
  // when the folder itself is missing.
  EXPECT_TRUE(findFiles(folder.path() + "*.KEY").empty());
  EXPECT_EQ(pending().dosError, 18);
  EXPECT_TRUE(findFiles(folder.path() + "nowhere/*.KEY").empty());
  EXPECT_EQ(pending().dosError, 3);
}

TEST_F(DosTest, DeleteFiles) {
  std::string path = folder.file("SUPERV1.FGR");
  EXPECT_TRUE(deleteFile(path));
  EXPECT_FALSE(deleteFile(path));
  EXPECT_EQ(takeIoResult(), 2);
  // A folder is refused with 5 and not removed as a file would be.
  EXPECT_FALSE(deleteFile(folder.folder("dir")));
  EXPECT_EQ(takeIoResult(), 5);
}

TEST_F(DosTest, CaseInsensitiveLookup) {
  folder.file("keys.crs");
  folder.file("Smith1.fgr");
  folder.file("SMITH1.FGR");
  EXPECT_EQ(findNoCase(folder.path(), "KEYS.CRS"), folder.path() + "keys.crs");
  EXPECT_EQ(findNoCase(folder.path(), "SMITH1.FGR"), folder.path() + "SMITH1.FGR")
      << "an exact spelling wins";
  // Neither stored name is spelled this way. Capitals sort before small letters, so "SMITH1.FGR"
  // comes ahead of "Smith1.fgr".
  EXPECT_EQ(findNoCase(folder.path(), "smith1.FGR"), folder.path() + "SMITH1.FGR")
      << "else the first in sorted order";
  EXPECT_FALSE(findNoCase(folder.path(), "none.crs").has_value());
  EXPECT_FALSE(findNoCase(folder.path(), "../x").has_value());
  // Where findNoCase() would give nothing, resolveNoCase() returns the name as asked, which suits
  // a file about to be created.
  EXPECT_EQ(resolveNoCase(folder.path(), "NEW1.FGR"), folder.path() + "NEW1.FGR");
  EXPECT_EQ(resolveNoCase(folder.path(), "KEYS.crs"), folder.path() + "keys.crs");
}

TEST(DosPaths, DirectoriesEndWithASlash) {
  std::string cwd = currentDirectory();
  ASSERT_FALSE(cwd.empty());
  EXPECT_EQ(cwd.back(), '/');
  EXPECT_TRUE(isDirectory(cwd));
  // The slash stays with the directory part, so directoryOf() and nameOf() joined give the path
  // back: "a/b/" + "*.CRS".
  EXPECT_EQ(directoryOf("a/b/*.CRS"), "a/b/");
  EXPECT_EQ(nameOf("a/b/*.CRS"), "*.CRS");
  EXPECT_EQ(directoryOf("x"), "");
  EXPECT_EQ(nameOf("dir/"), "");
}

}  // namespace

namespace {

// Reads through a plain stream instead of File, so the checks see what is stored under the name. A
// file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a file is expected: the name holds something else. Nothing is opened,
// nothing behind a link changes, and a FIFO never makes the open wait.
TEST_F(DosTest, OnlyRegularFilesAreOpenedOrCreated) {
  const std::string target = folder.file("notes.txt", "my notes");
  const std::string link = folder.path() + "NOTES1.FGR";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  // Creating through this link would make "nowhere" appear; the last check of the test looks for
  // that.
  const std::string dangling = folder.path() + "GONE1.FGR";
  ASSERT_EQ(::symlink((folder.path() + "nowhere").c_str(), dangling.c_str()), 0);
  const std::string fifo = folder.path() + "KEYS.CRS";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    int code;
  } cases[] = {
      {link, code::NotRegularFile},        {dangling, code::NotRegularFile},
      {fifo, code::NotRegularFile},        {"/dev/null", code::NotRegularFile},
      {folder.path(), code::AccessDenied},
  };
  using Attempt = std::function<bool(File&, const std::string&)>;
  const std::pair<const char*, Attempt> attempts[] = {
      {"read", [](File& f, const std::string& p) { return f.open(p, Access::Read); }},
      {"read-write", [](File& f, const std::string& p) { return f.open(p, Access::ReadWrite); }},
      {"create", [](File& f, const std::string& p) { return f.create(p); }},
  };
  for (const auto& c : cases) {
    // Five names times three ways of opening give 15 attempts, each on a fresh File so that no
    // earlier state can hide a result.
    for (const auto& [what, attempt] : attempts) {
      File f;
      EXPECT_FALSE(attempt(f, c.path)) << c.path << " " << what;
      EXPECT_FALSE(f.isOpen()) << c.path << " " << what;
      EXPECT_EQ(takeIoResult(), c.code) << c.path << " " << what;
    }
  }
  EXPECT_EQ(ReadText(target), "my notes");
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "nowhere"));
}

TEST_F(DosTest, AWholeFileAppearsCompleteOrNotAtAll) {
  const std::string path = folder.path() + "SMITH1.FGR";
  File made;
  ASSERT_TRUE(made.createWhole(path, "header and course"));
  EXPECT_EQ(ReadText(path), "header and course");
  EXPECT_TRUE(made.stillAtItsName());
  // Open for reading and writing, and held: another holder's lock is refused.
  ASSERT_TRUE(made.seek(0));
  // Six bytes written over the first six: the rest, " and course", has to survive.
  ASSERT_TRUE(made.write("HEADER"));
  EXPECT_EQ(ReadText(path), "HEADER and course");
  File other;
  ASSERT_TRUE(other.open(path, Access::ReadWrite));
  // No tryLock() was called on made, so createWhole() itself must have taken the lock.
  EXPECT_FALSE(other.tryLock());
  EXPECT_EQ(takeIoResult(), code::AccessDenied);

  // A name that exists is never replaced; no temporary file is left beside it.
  File second;
  EXPECT_FALSE(second.createWhole(path, "another student"));
  EXPECT_EQ(takeIoResult(), code::FileExists);
  EXPECT_FALSE(second.isOpen());
  EXPECT_EQ(ReadText(path), "HEADER and course");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    names.push_back(e.path().filename().string());
  // Comparing the full listing also catches a temporary file left by either the successful or the
  // refused call.
  EXPECT_EQ(names, std::vector<std::string>{"SMITH1.FGR"});
}

TEST_F(DosTest, AFileKnowsWhenItsNameNoLongerLeadsToIt) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
    bool stays;
  } cases[] = {
      {"untouched", [](const std::string&) {}, true},
      {"written in place", [](const std::string& p) { std::ofstream(p, std::ios::app) << "+"; },
       true},
      {"deleted", [](const std::string& p) { std::filesystem::remove(p); }, false},
      {"replaced",
       [&](const std::string& p) {
         // The name exists again after the rename but leads to a different file, so a mere test
         // for existence would wrongly answer true.
         std::ofstream(p + ".new") << "other";
         std::filesystem::rename(p + ".new", p);
       },
       false},
      {"folder gone",
       [](const std::string& p) {
         std::filesystem::remove_all(std::filesystem::path(p).parent_path());
       },
       false},
  };
  for (const auto& c : cases) {
    const std::string dir = folder.folder(c.what);
    File f;
    ASSERT_TRUE(f.createWhole(dir + "A1.FGR", "x")) << c.what;
    c.change(dir + "A1.FGR");
    EXPECT_EQ(f.stillAtItsName(), c.stays) << c.what;
    // A changed name is an answer, not an I/O error, so no code may be left pending.
    EXPECT_EQ(takeIoResult(), 0) << c.what;
  }
}

}  // namespace
