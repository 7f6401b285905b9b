// The real program in a terminal smaller than its screen: the notice with the
// terminal's size and the keys that leave, the request to grow at the start,
// and the old size asked back at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_session.h"
#include "support/student_run.h"

namespace {

using testsupport::PtySession;
using testsupport::RunFolder;
using Size = std::pair<int, int>;  // rows, columns

constexpr int kWaitMs = 5000;

std::unique_ptr<PtySession> startAt(const RunFolder& folder, Size size, bool growsWhenAsked) {
  PtySession::Options options;
  options.program = FINGERLY_EXECUTABLE;
  options.cwd = folder.path();
  options.rows = size.first;
  options.cols = size.second;
  options.growsWhenAsked = growsWhenAsked;
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

void expectEndWithTheTerminalGivenBack(PtySession& s) {
  auto status = s.waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  termios now{};
  ASSERT_TRUE(s.termiosNow(&now));
  EXPECT_TRUE(testsupport::sameTerminalModes(now, s.termiosAtStart()));
  EXPECT_FALSE(s.screen().altScreen());
  EXPECT_TRUE(s.screen().cursorVisible());
  EXPECT_TRUE(s.screen().kittyStack().empty());
}

TEST(SmallTerminal, TheNoticeNamesTheSizeAndEachLeavingKeyEndsTheRun) {
  struct Case {
    const char* name;
    const char* bytes;
  };
  for (auto c : {Case{"Ctrl-C", "\x03"}, Case{"q", "q"}, Case{"Esc", "\x1b"},
                 Case{"Alt-E",
                      "\x1b"
                      "e"}}) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    auto s = startAt(folder, {24, 80}, false);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->waitForText("at least 80 columns wide and 25 rows high", kWaitMs))
        << s->screen().screenText();
    ASSERT_TRUE(s->waitForText("It is now 80 columns wide and 24 rows high.", kWaitMs))
        << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("To leave Fingerly, press q, Esc or Ctrl-C."));
    // Asked once to grow; it did not, so nothing is asked back at the end.
    EXPECT_EQ(s->screen().sizeRequests(), (std::vector<Size>{{25, 80}}));
    s->send(c.bytes);
    expectEndWithTheTerminalGivenBack(*s);
    EXPECT_NE(s->received().find("Thanks for using FINGERLY"), std::string::npos);
    EXPECT_EQ(s->screen().sizeRequests().size(), 1u);
  }
}

TEST(SmallTerminal, LeavingFromTheNoticeAfterLogOnSavesTheStudentAsAltEDoes) {
  RunFolder folder;
  auto s = startAt(folder, {25, 80}, false);
  ASSERT_TRUE(s);
  testsupport::RegisterStudent(*s);
  ASSERT_TRUE(s->waitUntil(
      [](const testsupport::TerminalModel& m) { return m.rowText(13).starts_with("┌"); }, kWaitMs))
      << s->screen().screenText();
  EXPECT_TRUE(s->screen().sizeRequests().empty());  // big enough: nothing asked
  s->resize(24, 80);
  ASSERT_TRUE(s->waitForText("It is now 80 columns wide and 24 rows high.", kWaitMs))
      << s->screen().screenText();
  s->send("\x03");
  expectEndWithTheTerminalGivenBack(*s);
  EXPECT_NE(s->received().find("Thanks for using FINGERLY"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/LEE1.FGR"));
}

TEST(SmallTerminal, AWindowThatGrowsWhenAskedGoesOnAndIsAskedBackAtTheEnd) {
  for (Size start : {Size{24, 80}, Size{20, 100}}) {
    SCOPED_TRACE(std::to_string(start.first) + " x " + std::to_string(start.second));
    RunFolder folder;
    auto s = startAt(folder, start, true);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->waitForText("New Person", kWaitMs)) << s->screen().screenText();
    EXPECT_FALSE(s->screen().contains("at least 80 columns"));
    const Size grown{std::max(start.first, 25), std::max(start.second, 80)};
    EXPECT_EQ(s->screen().sizeRequests(), std::vector<Size>{grown});
    s->send(
        "\x1b"
        "e");  // Alt-E in the student list
    expectEndWithTheTerminalGivenBack(*s);
    EXPECT_EQ(s->screen().sizeRequests(), (std::vector<Size>{grown, start}));
  }
}

}  // namespace
