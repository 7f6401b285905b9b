// The backward search for the identification pattern and the rewriting of a
// program file around the configuration block, on files made here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/program_file.h"
#include "dos/dos.h"

namespace config {
namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;
using Bytes = std::vector<std::uint8_t>;

// A pattern as long as the real one (27 bytes).
const Bytes kPattern = [] {
  // The first byte, 0x1A, lies outside the range Filler produces, so a match can arise only where
  // a test puts the pattern.
  std::string text =
      "\x1a"
      "Sample Installation Areaxy";
  return Bytes(text.begin(), text.end());
}();

// Filler that never contains the pattern's first byte.
Bytes Filler(std::size_t n, std::uint8_t seed = 7) {
  // The same size and seed give the same bytes, so a test can build its expected contents afresh.
  Bytes bytes(n);
  std::uint32_t x = seed;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    // Gives 0x30 to 0x6F, from 0x30 + 0 up to 0x30 + 63.
    b = std::uint8_t(0x30 + (x >> 16) % 64);
  }
  return bytes;
}

// A folder of its own for a test, removed with its contents when the object goes. The path ends in
// a slash, so file names are simply appended.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp needs the six X at the very end and overwrites them in place, so the slash is added
    // only afterwards.
    std::string pattern = (fs::temp_directory_path() / "fingerly-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern + "/";
  }
  ~TempFolder() {
    std::error_code ignored;
    // Full rights come first, since a folder without write permission could not be emptied. The
    // error code overloads keep the destructor from throwing on a failed clean-up.
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string write(const std::string& name, const Bytes& bytes) const {
    // The stream is a temporary and closes at the end of this statement, so the bytes have left
    // its buffer before the path is returned.
    std::ofstream(path_ + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path_ + name;
  }
  // Shows whether a save left another file behind. The order of entries is unspecified, which does
  // no harm while a single name is expected.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_))
      found.push_back(entry.path().filename());
    return found;
  }

 private:
  std::string path_;
};

// A file that cannot be opened gives an empty vector, not an error.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Works on its own copy of the bytes. The pattern must fit: at + 27 may not exceed the size.
Bytes WithPatternAt(Bytes bytes, std::size_t at) {
  std::copy(kPattern.begin(), kPattern.end(), bytes.begin() + std::ptrdiff_t(at));
  return bytes;
}

std::int64_t Search(const TempFolder& folder, const Bytes& bytes, std::int64_t skip = 0) {
  // Clears what an earlier call may have left pending, so that it cannot colour this search.
  dos::pending() = {};
  dos::File file;
  EXPECT_TRUE(file.open(folder.write("search.bin", bytes), dos::Access::Read));
  return FindPatternBackward(file, kPattern, skip);
}

struct SearchCase {
  const char* what;
  std::size_t size;
  std::vector<std::size_t> placed;  // where the pattern is put
  // 0 stands for not found, so a pattern at offset 0 gives the same answer as none; the last case
  // below relies on that.
  std::int64_t expected;
};

TEST(FindPatternBackward, FindsTheOccurrenceNearestTheEndAtItsExactOffset) {
  const std::int64_t patternLength = std::int64_t(kPattern.size());
  const std::size_t big = 20000;
  // The second window of a 20000-byte file covers [20000-4096-4069, 20000-4096).
  const std::size_t boundary = big - 4096;
  // With a 27-byte pattern the step is 4096 - 27 = 4069, so the boundaries lie at 15904 and 11835.
  // The straddling cases start at 15903 (one byte before the first boundary), 15878 (26 bytes
  // before it) and 11822 (13 before the second, 14 after). A search that did not overlap its
  // windows would miss them.
  const std::size_t secondBoundary = boundary - std::size_t(4096 - patternLength);
  const SearchCase cases[] = {
      {"absent", big, {}, 0},
      {"in the last window", big, {big - 500}, std::int64_t(big - 500)},
      {"at the very end",
       big,
       {big - std::size_t(patternLength)},
       std::int64_t(big) - patternLength},
      {"straddling the first boundary by one byte",
       big,
       {boundary - 1},
       std::int64_t(boundary - 1)},
      {"straddling the first boundary by all but one",
       big,
       {boundary - std::size_t(patternLength) + 1},
       std::int64_t(boundary) - patternLength + 1},
      {"straddling the second boundary",
       big,
       {secondBoundary - 13},
       std::int64_t(secondBoundary - 13)},
      {"far from the end", big, {300}, 300},
      {"near the start, where the last window is short", big, {210}, 210},
      {"two occurrences: the later is found", big, {1000, 15000}, 15000},
      {"a file smaller than one window", 3000, {1234}, 1234},
      {"a small file without it", 3000, {}, 0},
      {"a file as long as the pattern", 27, {0}, 0},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    Bytes bytes = Filler(c.size);
    for (std::size_t at : c.placed) bytes = WithPatternAt(bytes, at);
    EXPECT_EQ(Search(folder, bytes), c.expected) << c.what;
  }
}

TEST(FindPatternBackward, EveryPlaceInAFileOfThreeWindowsIsFound) {
  TempFolder folder;
  const std::size_t size = 3 * 4096 + 100;
  // Steps of 97 do not divide 4096, so the pattern meets the window boundaries at shifting
  // distances. The last start tried is 12329 in a file of 12388 bytes.
  for (std::size_t at = 204; at + kPattern.size() <= size; at += 97)
    ASSERT_EQ(Search(folder, WithPatternAt(Filler(size), at)), std::int64_t(at)) << at;
}

TEST(FindPatternBackward, SkippedBytesAtTheEndAreNotSearched) {
  TempFolder folder;
  // Skipping 100 of 9000 bytes ends the search at 8900, exactly where the later pattern begins, so
  // the one at 1000 is found instead.
  Bytes bytes = WithPatternAt(WithPatternAt(Filler(9000), 8900), 1000);
  EXPECT_EQ(Search(folder, bytes, 0), 8900);
  EXPECT_EQ(Search(folder, bytes, 100), 1000);
}

// Within one window too: the skipped end is never read, so an occurrence
// that reaches into it is not found, even in a file shorter than a window.
TEST(FindPatternBackward, SkippedBytesOfAShortFileAreNotSearched) {
  TempFolder folder;
  const std::int64_t length = std::int64_t(kPattern.size());
  Bytes bytes = WithPatternAt(Filler(3000), 500);
  // The pattern ends at 527. Skipping 2473 bytes leaves exactly 527 and it is found; one more
  // leaves 526, cuts off its last byte and gives 0.
  EXPECT_EQ(Search(folder, bytes, 3000 - 500 - length), 500);
  EXPECT_EQ(Search(folder, bytes, 3000 - 500 - length + 1), 0);
  EXPECT_EQ(Search(folder, bytes, 3000), 0);
  // The later pattern ends at 2027 and 2026 bytes remain, so it is one byte short and the search
  // goes on to the one at 500.
  EXPECT_EQ(Search(folder, WithPatternAt(bytes, 2000), 3000 - 2000 - length + 1), 500);
}

TEST(FindPatternBackward, AClosedFileGivesItsCode) {
  dos::pending() = {};
  dos::File closed;
  // The error code comes back through the same return value as an offset, so a caller cannot tell
  // them apart by type.
  EXPECT_EQ(FindPatternBackward(closed, kPattern), dos::code::FileNotOpen);
}

// A program file: filler, the pattern at 5000 followed by an old block.
struct ProgramFile {
  static constexpr std::size_t kAt = 5000, kBlockSize = 400, kSize = 12000;
  Bytes bytes;
  Bytes block;  // the new block, pattern first
  ProgramFile() {
    bytes = WithPatternAt(Filler(kSize), kAt);
    // Another seed than the file's filler, so the new block differs from the bytes it replaces and
    // a save that did nothing is noticed.
    block = Filler(kBlockSize, 99);
    std::copy(kPattern.begin(), kPattern.end(), block.begin());
  }
  // What the file must hold after a save: the block laid over the old bytes from 5000 to 5399, the
  // length unchanged.
  Bytes saved() const {
    Bytes out = bytes;
    std::copy(block.begin(), block.end(), out.begin() + kAt);
    return out;
  }
};

SaveRequest RequestFor(const std::string& path, const ProgramFile& program) {
  SaveRequest request;
  request.path = path;
  request.block = program.block;
  request.pattern = kPattern;
  // A fixed date, so the stamp a save gives can be checked on whatever day the test runs.
  request.today = {2026, 12, 22, 2};
  return request;
}

// Sets the file's stamp to 3 May 2020, 14:25:36 local time.
void SetOldStamp(const std::string& path) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 120 and 4 mean May 2020. The -1 in tm_isdst
  // lets mktime work out daylight saving itself.
  local.tm_year = 120;
  local.tm_mon = 4;
  local.tm_mday = 3;
  local.tm_hour = 14;
  local.tm_min = 25;
  local.tm_sec = 36;
  local.tm_isdst = -1;
  // UTIME_OMIT leaves the access time alone; the second entry sets the modification time.
  struct timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Local time, as in SetOldStamp, so hours compare equal in whatever time zone the test runs.
std::tm StampOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  std::tm local{};
  time_t t = st.st_mtime;
  ::localtime_r(&t, &local);
  return local;
}

TEST(WriteBlockIntoProgramFile, ChangesOnlyTheBlockAndKeepsModeAndTimeOfDay) {
  TempFolder folder;
  ProgramFile program;
  std::string path = folder.write("fingerly", program.bytes);
  ::chmod(path.c_str(), 0751);
  SetOldStamp(path);
  dos::pending() = {};
  // The stamp afterwards joins two sources: the date from the request (22 December 2026) and the
  // time of day from the old stamp (14:25:36).
  ASSERT_EQ(WriteBlockIntoProgramFile(RequestFor(path, program)), SaveResult::Saved);
  EXPECT_EQ(dos::pending().ioResult, 0);
  EXPECT_EQ(ReadFile(path), program.saved());
  struct stat st {};
  ::stat(path.c_str(), &st);
  // The mask drops the file type bits and keeps the permissions. 0751 is an unlikely default, so a
  // new file that was not given the old mode would show.
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  std::tm stamp = StampOf(path);
  EXPECT_EQ(stamp.tm_year + 1900, 2026);
  EXPECT_EQ(stamp.tm_mon + 1, 12);
  EXPECT_EQ(stamp.tm_mday, 22);
  EXPECT_EQ(stamp.tm_hour, 14);
  EXPECT_EQ(stamp.tm_min, 25);
  EXPECT_EQ(stamp.tm_sec, 36);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"fingerly"});
}

TEST(WriteBlockIntoProgramFile, StampModesZeroAndOther) {
  struct Case {
    int mode;
    int year;  // of the stamp afterwards; 0: today's real year (as the write left it)
  };
  // Mode 0 keeps the old stamp of 2020; with mode 2 the file keeps the time of the write itself.
  for (Case c : {Case{0, 2020}, Case{2, 0}}) {
    TempFolder folder;
    ProgramFile program;
    std::string path = folder.write("fingerly", program.bytes);
    SetOldStamp(path);
    SaveRequest request = RequestFor(path, program);
    request.stampMode = c.mode;
    ASSERT_EQ(WriteBlockIntoProgramFile(request), SaveResult::Saved);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    EXPECT_EQ(StampOf(path).tm_year + 1900, c.year ? c.year : local.tm_year + 1900) << c.mode;
  }
}

TEST(WriteBlockIntoProgramFile, SavingTwiceLeavesTheSameBytes) {
  TempFolder folder;
  ProgramFile program;
  std::string path = folder.write("fingerly", program.bytes);
  ASSERT_EQ(WriteBlockIntoProgramFile(RequestFor(path, program)), SaveResult::Saved);
  Bytes first = ReadFile(path);
  // The second search must find the pattern again, which works because the block written the first
  // time begins with it.
  ASSERT_EQ(WriteBlockIntoProgramFile(RequestFor(path, program)), SaveResult::Saved);
  EXPECT_EQ(ReadFile(path), first);
}

TEST(WriteBlockIntoProgramFile, RefusalsLeaveTheFileAsItWas) {
  struct Case {
    const char* what;
    Bytes bytes;
    SaveResult expected;
  };
  ProgramFile program;
  Bytes altered = program.bytes;
  // Turns the l of Sample into L (0x6C to 0x4C): a single changed bit is enough for the search to
  // fail.
  altered[ProgramFile::kAt + 5] ^= 0x20;
  // The pattern so near the end that no whole block follows it.
  Bytes cut = WithPatternAt(Filler(6000), 6000 - 100);
  const Case cases[] = {
      {"altered identification", altered, SaveResult::NotFound},
      {"no whole block after the pattern", cut, SaveResult::NotFound},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::string path = folder.write("fingerly", c.bytes);
    SetOldStamp(path);
    std::tm before = StampOf(path);
    EXPECT_EQ(WriteBlockIntoProgramFile(RequestFor(path, program)), c.expected) << c.what;
    EXPECT_EQ(ReadFile(path), c.bytes) << c.what;
    // The old stamp is on day 3 and a save would make it day 22, so an equal day shows that no
    // stamping took place.
    EXPECT_EQ(StampOf(path).tm_mday, before.tm_mday) << c.what;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"fingerly"}) << c.what;
  }
}

TEST(WriteBlockIntoProgramFile, AMissingFileLeavesFileNotFound) {
  TempFolder folder;
  ProgramFile program;
  dos::pending() = {};
  EXPECT_EQ(WriteBlockIntoProgramFile(RequestFor(folder.path() + "nothing", program)),
            SaveResult::Failed);
  EXPECT_EQ(dos::takeIoResult(), dos::code::FileNotFound);
}

// A save stopped dead at each step (the process is killed there) leaves the
// program file either as it was or as the save makes it, never anything else,
// and no other file beside it.
TEST(WriteBlockIntoProgramFile, AKilledSaveLeavesTheOldOrTheNewFile) {
  const SaveStep steps[] = {SaveStep::Searched,  SaveStep::Written, SaveStep::Flushed,
                            SaveStep::ModeGiven, SaveStep::Stamped, SaveStep::Renamed};
  for (SaveStep killedAt : steps) {
    TempFolder folder;
    ProgramFile program;
    std::string path = folder.write("fingerly", program.bytes);
    // The save runs in a child because SIGKILL ends the whole process. No destructor runs there,
    // so the folder stays for the parent to examine and remove.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveRequest request = RequestFor(path, program);
      request.observer = [killedAt](SaveStep step) {
        if (step == killedAt) ::raise(SIGKILL);
      };
      WriteBlockIntoProgramFile(request);
      ::_exit(3);  // not reached: every step is observed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A step that was never reported would let the child run on to its exit code 3, which is not
    // death by a signal and fails here.
    ASSERT_TRUE(WIFSIGNALED(status)) << int(killedAt);
    Bytes now = ReadFile(path);
    // The rename is the turning point: killed at any earlier step the old bytes stand, from then
    // on the new ones.
    bool renamed = killedAt == SaveStep::Renamed;
    EXPECT_EQ(now, renamed ? program.saved() : program.bytes) << int(killedAt);
    // A killed process cannot tidy up after itself, so a half-finished copy must not have a name
    // in this folder at any of these steps.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"fingerly"}) << int(killedAt);
  }
}

TEST(RunningProgramPath, IsThisTestProgram) {
  std::string path = RunningProgramPath();
  ASSERT_FALSE(path.empty());
  // Compares the files themselves, not the spelling of the paths, so a different route to the same
  // program passes.
  EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
}

}  // namespace
}  // namespace config
