// "Save to Fingerly" end to end: a copy of the built program, run in a
// pseudo-terminal by the supervisor, rewrites its own configuration block;
// the copy started again shows what was saved. Refusals and failures leave
// the program file byte for byte as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/supervisor_steps.h"
#include "support/terminal_keys.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PtySession;
using testsupport::TerminalModel;
using Bytes = std::vector<std::uint8_t>;

namespace key = testsupport::key;

constexpr int kWaitMs = 8000;

// The block's layout as the program file holds it, read with this test's own
// reader: the identification field, then the prompt table, whose entries are
// separated by 0xFF; the settings image is the block's last 979 bytes.
constexpr std::size_t kIdFieldSize = 33;
constexpr std::size_t kSettingsImageSize = 979;
constexpr std::size_t kAfterPrompts = 13 + 13 + 512 + 128;

const Bytes kPattern = [] {
  std::string text = std::string(1, char(26)) + "Fingerly Installation Area";
  return Bytes(text.begin(), text.end());
}();

std::vector<std::size_t> Occurrences(const Bytes& file) {
  std::vector<std::size_t> found;
  for (auto at = file.begin();
       (at = std::search(at, file.end(), kPattern.begin(), kPattern.end())) != file.end(); ++at)
    found.push_back(std::size_t(at - file.begin()));
  return found;
}

// Where the block's parts lie in a program file.
struct BlockInFile {
  std::size_t start = 0;
  std::vector<std::size_t> entries;  // the length byte of every prompt entry
  std::size_t settings = 0;  // the settings image
  std::size_t end = 0;

  explicit BlockInFile(const Bytes& file) {
    auto found = Occurrences(file);
    if (found.size() != 1) return;
    start = found.front();
    std::size_t at = start + kIdFieldSize;  // the start marker
    if (file.at(at) != 0xFF) return;
    ++at;
    // Each entry: separator, length byte, capacity bytes; three 0xFF end it.
    while (!(file.at(at) == 0xFF && file.at(at + 1) == 0xFF && file.at(at + 2) == 0xFF)) {
      entries.push_back(at + 1);
      at = std::size_t(std::find(file.begin() + std::ptrdiff_t(at + 2), file.end(), 0xFF) -
                       file.begin());
    }
    settings = at + 3 + kAfterPrompts;
    end = settings + kSettingsImageSize;
  }
  bool found() const { return entries.size() == 247; }
  // The file offset of item i's attribute of sub-item s (1-based).
  std::size_t colour(int item, int slot) const {
    return settings + std::size_t(item - 1) * 64 + 56 + std::size_t(slot - 1);
  }
  std::string entry(const Bytes& file, int number) const {
    std::size_t at = entries.at(std::size_t(number - 1));
    return std::string(file.begin() + std::ptrdiff_t(at + 1),
                       file.begin() + std::ptrdiff_t(at + 1 + file.at(at)));
  }
};

std::vector<std::size_t> Differences(const Bytes& a, const Bytes& b) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) at.push_back(i);
  return at;
}

// A folder under the build folder (where programs may run) holding a copy of
// the built program, the layout, the help file and the first course.
class ProgramCopy {
 public:
  ProgramCopy() {
    std::string templ = std::string(FINGERLY_BINARY_DIR) + "/e2e-save-XXXXXX";
    if (!mkdtemp(templ.data())) std::abort();
    root_ = templ + "/";
    fs::create_directories(root_ + "bin");
    fs::copy_file(FINGERLY_EXECUTABLE, program());
    for (const char* name : {"IBMPCRN.KEY", "FINGERLY.HLP"})
      fs::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/" + name, root_ + name);
    fs::copy_file(std::string(FINGERLY_SOURCE_DIR) + "/data/courses/KEYS.CRS", root_ + "KEYS.CRS");
    setOldStamp();
  }
  ~ProgramCopy() {
    std::error_code ignored;
    fs::permissions(root_ + "bin", fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  const std::string& root() const { return root_; }
  std::string folder() const { return root_ + "bin/"; }
  std::string program() const { return root_ + "bin/fingerly"; }

  // The copy, with the root as its student, course and program folders.
  std::unique_ptr<PtySession> start() const {
    PtySession::Options options = testsupport::ProgramIn(root_);
    options.program = program();
    options.args = {root_, root_, root_};
    return testsupport::StartProgram(options);
  }

  // 3 May 2020, 14:25:36 local time.
  void setOldStamp() const {
    std::tm local{};
    local.tm_year = 120;
    local.tm_mon = 4;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 25;
    local.tm_sec = 36;
    local.tm_isdst = -1;
    struct timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&local), 0}};
    ::utimensat(AT_FDCWD, program().c_str(), times, 0);
  }
  std::tm stamp() const {
    struct stat st {};
    ::stat(program().c_str(), &st);
    std::tm local{};
    time_t t = st.st_mtime;
    ::localtime_r(&t, &local);
    return local;
  }
  std::vector<std::string> namesInFolder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder())) names.push_back(e.path().filename());
    return names;
  }

 private:
  std::string root_;
};

// The supervisor registers (the reserved given name, any family name) and
// opens the Configure menu.
void RegisterSupervisor(PtySession& s, const std::string& newPerson = testsupport::kNewPerson) {
  ASSERT_TRUE(testsupport::RegisterSupervisorAtConfigure(s, newPerson, kWaitMs));
}

// Chooses a Configure item by its hot key; the submenu is open.
void Configure(PtySession& s, const std::string& hotKey) { s.send(hotKey); }

// "New Person" (entry 8) becomes "Newcomer".
void TranslateNewPerson(PtySession& s) {
  ASSERT_TRUE(testsupport::TranslateNewPerson(s, "Newcomer", kWaitMs));
}

// "Log On Windows" Select (70) becomes 60: the picker's Left.
void RecolourLogOnSelect(PtySession& s) {
  Configure(s, "c");
  ASSERT_TRUE(s.waitForText("Colour Configuration Table", kWaitMs)) << s.screen().screenText();
  testsupport::SendTimes(s, key::Down, 7);
  testsupport::SendTimes(s, key::Right, 3);
  s.send("\r");
  s.send(key::Left);
  s.send("\r");
  s.pump(300);
  s.send("\x1b");
  ASSERT_TRUE(testsupport::BackAtConfigureMenu(s, "Colour Configuration Table", kWaitMs));
}

void Save(PtySession& s) { testsupport::SaveToFingerly(s); }

// The pen of the first cell that shows the text.
std::optional<testsupport::ModelPen> PenOf(const TerminalModel& m, const std::string& text) {
  const testsupport::ModelPlace at = m.placeOf(text);
  if (!at.found()) return std::nullopt;
  return m.cell(at.row, at.col).pen;
}

TEST(SaveToFingerly, TheCopyStartedAgainShowsTheSavedTextAndColour) {
  ProgramCopy copy;
  const Bytes original = testsupport::ReadBytes(copy.program());
  const BlockInFile block(original);
  ASSERT_TRUE(block.found()) << "the built program holds the pattern exactly once";
  ASSERT_EQ(block.entry(original, 8), "New Person");

  testsupport::ModelPen oldPen;
  {
    auto s = copy.start();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->waitForText("New Person", kWaitMs));
    oldPen = *PenOf(s->screen(), "New Person");
    RegisterSupervisor(*s);
    TranslateNewPerson(*s);
    RecolourLogOnSelect(*s);
    Save(*s);
    EXPECT_FALSE(s->screen().contains("Message Window")) << s->screen().screenText();
    EXPECT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  }

  const Bytes saved = testsupport::ReadBytes(copy.program());
  ASSERT_EQ(saved.size(), original.size());
  const std::size_t entry8 = block.entries.at(7);
  std::vector<std::size_t> expected;
  // "New Person" -> "Newcomer": the length byte and the characters that differ.
  const std::string oldText = "New Person", newText = "Newcomer";
  expected.push_back(entry8);
  for (std::size_t i = 0; i < oldText.size(); ++i) {
    std::uint8_t now = i < newText.size() ? std::uint8_t(newText[i]) : 0;
    if (now != std::uint8_t(oldText[i])) expected.push_back(entry8 + 1 + i);
  }
  expected.push_back(block.colour(8, 4));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Differences(original, saved), expected);
  EXPECT_EQ(BlockInFile(saved).entry(saved, 8), "Newcomer");
  EXPECT_EQ(saved.at(block.colour(8, 4)), 0x60);
  // The stamp: today's date, the old time of day; the mode as it was.
  std::time_t now = std::time(nullptr);
  std::tm today{};
  ::localtime_r(&now, &today);
  std::tm stamp = copy.stamp();
  EXPECT_EQ(stamp.tm_year, today.tm_year);
  EXPECT_EQ(stamp.tm_yday, today.tm_yday);
  EXPECT_EQ(stamp.tm_hour, 14);
  EXPECT_EQ(stamp.tm_min, 25);
  EXPECT_EQ(stamp.tm_sec, 36);
  EXPECT_TRUE((fs::status(copy.program()).permissions() & fs::perms::owner_exec) !=
              fs::perms::none);
  EXPECT_EQ(copy.namesInFolder(), std::vector<std::string>{"fingerly"});

  // Started again: the new text in the new colour; then saved once more
  // with nothing changed, the file stays byte for byte (only the stamp is set).
  copy.setOldStamp();
  {
    auto s = copy.start();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->waitForText("Newcomer", kWaitMs)) << s->screen().screenText();
    EXPECT_FALSE(s->screen().contains("New Person"));
    testsupport::ModelPen newPen = *PenOf(s->screen(), "Newcomer");
    EXPECT_EQ(newPen.fg, oldPen.fg);
    EXPECT_NE(newPen.bg, oldPen.bg);
    // The supervisor's file was a work file of the last run: register again.
    RegisterSupervisor(*s, "Newcomer");
    Save(*s);
    EXPECT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  }
  EXPECT_EQ(testsupport::ReadBytes(copy.program()), saved);
  EXPECT_EQ(copy.stamp().tm_yday, today.tm_yday);
}

// The first save puts a new file at the program's name; the second goes to
// that same name and keeps the first one's change beside its own.
TEST(SaveToFingerly, TwoSavesInOneRunBothReachTheFile) {
  ProgramCopy copy;
  const Bytes original = testsupport::ReadBytes(copy.program());
  const BlockInFile block(original);
  ASSERT_TRUE(block.found());
  {
    auto s = copy.start();
    ASSERT_TRUE(s);
    RegisterSupervisor(*s);
    TranslateNewPerson(*s);
    Save(*s);
    EXPECT_FALSE(s->screen().contains("Message Window")) << s->screen().screenText();
    RecolourLogOnSelect(*s);
    Save(*s);
    EXPECT_FALSE(s->screen().contains("Message Window")) << s->screen().screenText();
    EXPECT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  }
  const Bytes saved = testsupport::ReadBytes(copy.program());
  ASSERT_EQ(saved.size(), original.size());
  EXPECT_EQ(block.entry(saved, 8), "Newcomer");
  EXPECT_EQ(saved.at(block.colour(8, 4)), 0x60);
  EXPECT_EQ(copy.namesInFolder(), std::vector<std::string>{"fingerly"});
}

TEST(SaveToFingerly, AnAlteredIdentificationStringLeavesTheFileAsItWas) {
  ProgramCopy copy;
  Bytes altered = testsupport::ReadBytes(copy.program());
  auto found = Occurrences(altered);
  ASSERT_EQ(found.size(), 1u);
  altered[found.front() + 1] = 'G';  // "Gingerly Installation Area"
  testsupport::WriteBytes(copy.program(), altered);
  copy.setOldStamp();
  const std::tm before = copy.stamp();

  auto s = copy.start();
  ASSERT_TRUE(s);
  RegisterSupervisor(*s);
  Save(*s);
  ASSERT_TRUE(s->waitForText("Fingerly Identification String not Found", kWaitMs))
      << s->screen().screenText();
  s->send("\r");
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains("Message Window"); }, kWaitMs));
  EXPECT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  EXPECT_EQ(testsupport::ReadBytes(copy.program()), altered);
  EXPECT_EQ(copy.stamp().tm_yday, before.tm_yday);
  EXPECT_EQ(copy.namesInFolder(), std::vector<std::string>{"fingerly"});
}

// The line of a message window that begins "File ", without the frame and
// the blanks after the text; empty when no window shows one.
std::string FileNamedInMessage(const TerminalModel& m) {
  const std::string frame = "\u2502";
  for (int row = 1; row <= m.rows(); ++row) {
    const std::string line = m.rowText(row);
    const std::size_t at = line.find(frame + "File ");
    if (at == std::string::npos) continue;
    std::string text = line.substr(at + frame.size());
    text.resize(std::min(text.size(), text.find(frame)));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  return "";
}

// The program's folder made read-only for this test: for an ordinary user by
// its permissions; for root (whom permissions do not stop) by mounting the
// folder over itself read-only. Unmounted and writable again at the end.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
    if (::geteuid() != 0) {
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
      ready_ = true;
      return;
    }
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = std::string("bind mount: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      why_ = std::string("read-only remount: ") + std::strerror(errno);
      return;
    }
    ready_ = true;
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, ignored);
  }
  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }

 private:
  std::string folder_, why_;
  bool ready_ = false, mounted_ = false;
};

TEST(SaveToFingerly, AReadOnlyFolderIsReportedAndLeavesTheFileAsItWas) {
  ProgramCopy copy;
  const Bytes original = testsupport::ReadBytes(copy.program());
  ReadOnlyFolder readOnly(copy.folder());
  if (!readOnly.ready()) GTEST_SKIP() << "cannot make a read-only folder here: " << readOnly.why();
  auto s = copy.start();
  ASSERT_TRUE(s);
  RegisterSupervisor(*s);
  TranslateNewPerson(*s);
  Save(*s);
  ASSERT_TRUE(s->waitForText("File access denied", kWaitMs)) << s->screen().screenText();
  // The window names the program file: its whole path, or "..." and the
  // path's end, the file name, when the path is wider than the window.
  const std::string named = FileNamedInMessage(s->screen());
  const std::string path = copy.program(), cut = "File ...";
  EXPECT_TRUE(named == "File " + path ||
              (named.starts_with(cut) && named.ends_with("/bin/fingerly") &&
               path.ends_with(named.substr(cut.size()))))
      << s->screen().screenText();
  s->send("\r");
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains("Message Window"); }, kWaitMs));
  EXPECT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  EXPECT_EQ(testsupport::ReadBytes(copy.program()), original);
  EXPECT_EQ(copy.namesInFolder(), std::vector<std::string>{"fingerly"});
}

// Killed at various moments after the save was asked for, the program leaves
// its file either as it was or as a whole saved file: the same size, and
// differing only inside the block, whose entry 8 is then the new text. One
// test for each moment (milliseconds after the save's key), side by side.
class SaveKilled : public ::testing::TestWithParam<int> {};

TEST_P(SaveKilled, AProgramKilledDuringASaveLeavesTheOldOrTheNewFile) {
  const int delayMs = GetParam();
  ProgramCopy copy;
  const Bytes original = testsupport::ReadBytes(copy.program());
  const BlockInFile block(original);
  ASSERT_TRUE(block.found());
  auto s = copy.start();
  ASSERT_TRUE(s);
  RegisterSupervisor(*s);
  TranslateNewPerson(*s);
  Configure(*s, "f");
  if (delayMs) ::usleep(useconds_t(delayMs) * 1000);
  s->signal(SIGKILL);
  s->waitExit(kWaitMs);
  const Bytes now = testsupport::ReadBytes(copy.program());
  ASSERT_EQ(now.size(), original.size());
  if (now == original) return;
  for (std::size_t at : Differences(original, now)) {
    ASSERT_GE(at, block.start);
    ASSERT_LT(at, block.end);
  }
  EXPECT_EQ(block.entry(now, 8), "Newcomer");
}

INSTANTIATE_TEST_SUITE_P(SaveToFingerly, SaveKilled, ::testing::Values(0, 1, 3, 8, 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "After" + std::to_string(info.param) + "ms";
                         });

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Thirty saves killed at random moments from the command to the new file's
// place: the program file stays whole (nothing was changed, so its bytes are
// the old ones) and, once the program has started again, nothing but the
// program file is in its folder.
TEST(SaveToFingerly, ThirtyKilledSavesLeaveNoFileButTheProgram) {
  constexpr int kKills = 30;
  ProgramCopy copy;
  const Bytes original = testsupport::ReadBytes(copy.program());
  // How long a save takes, from the command to the new file at the name.
  long saveUs = 0;
  {
    auto s = copy.start();
    ASSERT_TRUE(s);
    RegisterSupervisor(*s);
    const ino_t before = InodeOf(copy.program());
    const auto start = std::chrono::steady_clock::now();
    Configure(*s, "f");
    while (InodeOf(copy.program()) == before) ::usleep(200);
    saveUs = long(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count());
    EXPECT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  }
  std::mt19937 random(30);
  std::uniform_int_distribution<long> delayUs(0, saveUs);
  int strayAfterKill = 0;
  for (int i = 0; i < kKills; ++i) {
    auto s = copy.start();
    ASSERT_TRUE(s);
    RegisterSupervisor(*s);
    Configure(*s, "f");
    ::usleep(useconds_t(delayUs(random)));
    s->signal(SIGKILL);
    s->waitExit(kWaitMs);
    ASSERT_EQ(testsupport::ReadBytes(copy.program()), original) << "after kill " << i;
    if (copy.namesInFolder() != std::vector<std::string>{"fingerly"}) ++strayAfterKill;
  }
  // The next start removes what the last kill may have left.
  {
    auto s = copy.start();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->waitForText("New Person", kWaitMs)) << s->screen().screenText();
    s->signal(SIGKILL);
    s->waitExit(kWaitMs);
  }
  std::printf(
      "save kills: %d saves killed (a save takes %ld us); %d times a file beside the "
      "program right after a kill\n",
      kKills, saveUs, strayAfterKill);
  EXPECT_EQ(copy.namesInFolder(), std::vector<std::string>{"fingerly"});
  EXPECT_EQ(testsupport::ReadBytes(copy.program()), original);
}

}  // namespace
