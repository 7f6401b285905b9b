// The real program in a pseudo-terminal with a student folder nobody may
// write to: an existing student logs on, is told once that the progress
// cannot be saved, types a drill and leaves; the file stays as it was. The
// run gives root's rights up first (root's writes would go through).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::kFirstDrillLine;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = testsupport::kScreenWaitMs;
constexpr const char* kSetpriv = "/usr/bin/setpriv";

// The program in the folder; as the user nobody when the tests run as root.
std::unique_ptr<testsupport::PtySession> StartIn(const RunFolder& folder, bool asNobody) {
  testsupport::PtySession::Options options = testsupport::ProgramIn(folder);
  if (asNobody) {
    options.program = kSetpriv;
    options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", FINGERLY_EXECUTABLE};
  }
  return testsupport::StartProgram(options);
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
    ASSERT_TRUE(testsupport::RegisterStudent(*s));
    ASSERT_TRUE(testsupport::ShowsOnRow(*s, 18, kFirstDrillLine));
    ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
  }
  const std::string file = folder.path() + "/LEE1.FGR";
  const std::string before = testsupport::ReadText(file);
  ASSERT_FALSE(before.empty());
  ReadOnlyWhileInScope readOnly(folder.path(), file);

  auto s = StartIn(folder, asRoot);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::LogOnFirstListedStudent(*s));
  ASSERT_TRUE(s->waitForText("Your progress cannot be saved", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("File LEE1.FGR")) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("File access denied")) << s->screen().screenText();
  s->send(" ");

  ASSERT_TRUE(testsupport::ShowsOnRow(*s, 18, kFirstDrillLine));
  ASSERT_TRUE(testsupport::StartExercise(*s, std::string(key::PgUp) + key::PgDn));
  testsupport::TypeAtTypistsPace(*s, testsupport::ThreeTimes(kFirstDrillLine), 600);
  ASSERT_TRUE(s->waitForText("You completed this line OK", kWaitMs)) << s->screen().screenText();
  ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
  // On to line 2 without another word about the file.
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) {
        return testsupport::RowHas(m, 13, "Line #2") &&
               testsupport::RowHas(m, 25, "F9 to DO exercise");
      },
      kWaitMs))
      << s->screen().screenText();
  EXPECT_FALSE(s->screen().contains("File access denied")) << s->screen().screenText();

  EXPECT_TRUE(testsupport::LeaveWithAltE(*s));
  EXPECT_EQ(testsupport::ReadText(file), before);
}

}  // namespace
