// The real program in a pseudo-terminal: start-up, the first screen and the
// end with Alt-E.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/pty_session.h"

namespace {

using testsupport::PtySession;

constexpr const char* kAltE = "\x1b" "e";
constexpr int kWaitMs = 5000;

// A throw-away current directory holding what the run reads there: the
// keyboard layout and the default course; students are registered in it.
class RunFolder {
 public:
  RunFolder() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "fingerly-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    fs::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/IBMPCRN.KEY", path_ + "/IBMPCRN.KEY");
    fs::copy_file(std::string(FINGERLY_SOURCE_DIR) + "/data/courses/KEYS.CRS", path_ + "/KEYS.CRS");
  }
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Logs a new student on: "New Person", then the given and family names.
void registerStudent(PtySession& s) {
  ASSERT_TRUE(s.waitForText("New Person", kWaitMs)) << s.screen().screenText();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("Enter your Name Details", kWaitMs)) << s.screen().screenText();
  s.send("Ann\r");
  s.send("LEE\r");
}

std::unique_ptr<PtySession> startFingerly(const RunFolder& folder, std::vector<std::string> args) {
  PtySession::Options options;
  options.program = FINGERLY_EXECUTABLE;
  options.args = std::move(args);
  options.cwd = folder.path();
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

TEST(StartUp, TwoParametersShowInvalidParametersAndGoOn) {
  RunFolder folder;
  auto s = startFingerly(folder, {"students/", "courses/"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->waitForText("Invalid Parameters", kWaitMs)) << s->screen().screenText();
  ASSERT_TRUE(s->waitForText("Message Window", kWaitMs));
  s->send("\r");
  registerStudent(*s);
  // The run goes on to the first screen: the exercise window's frame on row 13.
  ASSERT_TRUE(s->waitUntil(
      [](const testsupport::TerminalModel& m) { return m.rowText(13).starts_with("┌"); }, kWaitMs))
      << s->screen().screenText();
  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

TEST(StartUp, FirstScreenHasTheDateLineAndAltEEnds) {
  RunFolder folder;
  auto s = startFingerly(folder, {});
  ASSERT_TRUE(s);
  registerStudent(*s);
  ASSERT_TRUE(s->waitUntil(
      [](const testsupport::TerminalModel& m) { return m.rowText(13).starts_with("┌"); }, kWaitMs))
      << s->screen().screenText();
  std::string dateRow = s->screen().rowText(1);
  EXPECT_NE(dateRow.find(", 20"), std::string::npos) << dateRow;
  s->send(kAltE);
  ASSERT_TRUE(s->waitForBytes("Thanks for using FINGERLY", kWaitMs)) << s->received();
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_FALSE(s->screen().altScreen());
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/LEE1.FGR"));
  termios now{};
  ASSERT_TRUE(s->termiosNow(&now));
  EXPECT_TRUE(testsupport::sameTerminalModes(now, s->termiosAtStart()));
}

}  // namespace
