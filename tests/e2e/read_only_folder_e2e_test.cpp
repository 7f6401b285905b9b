// The real program in a pseudo-terminal with a student folder nobody may
// write to: an existing student logs on, is told once that the progress
// cannot be saved, types a drill and leaves; the file stays as it was. The
// run gives root's rights up first (root's writes would go through).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/pty_session.h"
#include "support/student_run.h"

namespace {

using testsupport::PtySession;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr const char* kAltE =
    "\x1b"
    "e";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kPgDn = "\x1b[6~";
constexpr int kWaitMs = 5000;
constexpr const char* kFirstLine = "fff jjj fff jjj fjf jfj fjf jfj ff jj fj jf";
constexpr const char* kSetpriv = "/usr/bin/setpriv";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Pause(PtySession& s, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) s.pump(20);
}

bool RowHas(const TerminalModel& m, int row, std::string_view text) {
  return m.rowText(row).find(text) != std::string::npos;
}

// The program in the folder; as the user nobody when the tests run as root.
std::unique_ptr<PtySession> StartIn(const RunFolder& folder, bool asNobody) {
  PtySession::Options options;
  options.cwd = folder.path();
  if (asNobody) {
    options.program = kSetpriv;
    options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", FINGERLY_EXECUTABLE};
  } else {
    options.program = FINGERLY_EXECUTABLE;
  }
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

// Makes the folder and the student file read-only for as long as it lives.
class ReadOnlyWhileInScope {
 public:
  ReadOnlyWhileInScope(std::string folder, std::string file)
      : folder_(std::move(folder)), file_(std::move(file)) {
    ::chmod(folder_.c_str(), 0555);
    ::chmod(file_.c_str(), 0444);
  }
  ~ReadOnlyWhileInScope() {
    ::chmod(folder_.c_str(), 0755);
    ::chmod(file_.c_str(), 0644);
  }

 private:
  std::string folder_, file_;
};

TEST(ReadOnlyFolderEndToEnd, AStudentPractisesToldOnceThatNothingIsSaved) {
  const bool asRoot = ::geteuid() == 0;
  if (asRoot && ::access(kSetpriv, X_OK) != 0)
    GTEST_SKIP() << "no setpriv to give root's rights up";
  RunFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  {
    auto s = StartIn(folder, false);
    ASSERT_TRUE(s);
    testsupport::RegisterStudent(*s);
    ASSERT_TRUE(
        s->waitUntil([](const TerminalModel& m) { return RowHas(m, 18, kFirstLine); }, kWaitMs))
        << s->screen().screenText();
    s->send(kAltE);
    auto status = s->waitExit(kWaitMs);
    ASSERT_TRUE(status);
    ASSERT_EQ(status->code, 0);
  }
  const std::string file = folder.path() + "/LEE1.FGR";
  const std::string before = Slurp(file);
  ASSERT_FALSE(before.empty());
  ReadOnlyWhileInScope readOnly(folder.path(), file);

  auto s = StartIn(folder, asRoot);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->waitForText("Ann LEE", kWaitMs)) << s->screen().screenText();
  s->send("\x1b[B\r");  // Down to the student, RETURN
  ASSERT_TRUE(s->waitForText("Your progress cannot be saved", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("File LEE1.FGR")) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("File access denied")) << s->screen().screenText();
  s->send(" ");

  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return RowHas(m, 18, kFirstLine); }, kWaitMs))
      << s->screen().screenText();
  s->send(kF9);
  ASSERT_TRUE(s->waitForText("Press F9 to Do Exercise", kWaitMs)) << s->screen().screenText();
  s->send(kPgUp);
  s->send(kPgDn);
  ASSERT_TRUE(s->waitForText("ESC to STOP exercise", kWaitMs)) << s->screen().screenText();
  const std::string line = kFirstLine;
  for (const std::string& part : {line, " " + line, "\r" + line}) {
    s->send(part);
    Pause(*s, 600);
  }
  ASSERT_TRUE(s->waitForText("You completed this line OK", kWaitMs)) << s->screen().screenText();
  ASSERT_TRUE(s->waitForText("Any Other Key to CONTINUE", kWaitMs)) << s->screen().screenText();
  Pause(*s, 500);
  s->send("x");
  // On to line 2 without another word about the file.
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) {
        return RowHas(m, 13, "Line #2") && RowHas(m, 25, "F9 to DO exercise");
      },
      kWaitMs))
      << s->screen().screenText();
  EXPECT_FALSE(s->screen().contains("File access denied")) << s->screen().screenText();

  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status) << s->screen().screenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0) << s->screen().screenText();
  EXPECT_EQ(Slurp(file), before);
}

}  // namespace
