// The real program in a pseudo-terminal: start-up, the first screen and the
// end with Alt-E.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

using testsupport::PtySession;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

using testsupport::RegisterStudent;
using testsupport::RunFolder;

// The program with the arguments given.
std::unique_ptr<PtySession> StartFingerly(const RunFolder& folder, std::vector<std::string> args) {
  PtySession::Options options = testsupport::ProgramIn(folder);
  options.args = std::move(args);
  return testsupport::StartProgram(options);
}

TEST(StartUp, TwoParametersShowInvalidParametersAndGoOn) {
  RunFolder folder;
  auto s = StartFingerly(folder, {"students/", "courses/"});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->waitForText("Invalid Parameters", kWaitMs)) << s->screen().screenText();
  ASSERT_TRUE(s->waitForText("Message Window", kWaitMs));
  s->send("\r");
  ASSERT_TRUE(RegisterStudent(*s));
  // The run goes on to the first screen: the exercise window's frame on row 13.
  ASSERT_TRUE(s->waitUntil(
      [](const testsupport::TerminalModel& m) { return m.rowText(13).starts_with("┌"); }, kWaitMs))
      << s->screen().screenText();
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

TEST(StartUp, FirstScreenHasTheDateLineAndAltEEnds) {
  RunFolder folder;
  auto s = StartFingerly(folder, {});
  ASSERT_TRUE(s);
  // The version box stands at the top right while the student logs on.
  ASSERT_TRUE(s->waitForText("Version 3.21", kWaitMs)) << s->screen().screenText();
  EXPECT_NE(s->screen().rowText(2).find("│ Fingerly                     Version 3.21 │"),
            std::string::npos)
      << s->screen().rowText(2);
  EXPECT_NE(s->screen().rowText(7).find("Press F1 for Help,  Alt-E to Exit"), std::string::npos);
  ASSERT_TRUE(RegisterStudent(*s));
  ASSERT_TRUE(s->waitUntil(
      [](const testsupport::TerminalModel& m) { return m.rowText(13).starts_with("┌"); }, kWaitMs))
      << s->screen().screenText();
  std::string dateRow = s->screen().rowText(1);
  EXPECT_NE(dateRow.find(", 20"), std::string::npos) << dateRow;
  s->send(testsupport::key::AltE);
  ASSERT_TRUE(s->waitForBytes("Thanks for using FINGERLY", kWaitMs)) << s->received();
  EXPECT_TRUE(testsupport::EndsWithCode(*s, 0));
  EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/LEE1.FGR"));
}

}  // namespace
