// The real program in a terminal too small for it (below 80 x 24; at 80 x 24
// it runs, see terminal_size_e2e_test.cpp): the notice with the terminal's
// size and the keys that leave, the request to grow at the start, and the old
// size asked back at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

using testsupport::PtySession;
using testsupport::RunFolder;
using Size = std::pair<int, int>;  // rows, columns

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// The program on a terminal of the size given, whose window may grow when asked.
std::unique_ptr<PtySession> StartAt(const RunFolder& folder, Size size, bool growsWhenAsked) {
  PtySession::Options options = testsupport::ProgramIn(folder);
  options.rows = size.first;
  options.cols = size.second;
  options.growsWhenAsked = growsWhenAsked;
  return testsupport::StartProgram(options);
}

void ExpectEndWithTheTerminalGivenBack(PtySession& s) {
  EXPECT_TRUE(testsupport::EndsWithCode(s, 0));
  EXPECT_TRUE(testsupport::TerminalGivenBack(s));
}

TEST(SmallTerminal, TheNoticeNamesTheSizeAndEachLeavingKeyEndsTheRun) {
  struct Case {
    const char* name;
    const char* bytes;
  };
  namespace key = testsupport::key;
  for (auto c : {Case{"Ctrl-C", key::CtrlC}, Case{"q", "q"}, Case{"Esc", key::Esc},
                 Case{"Alt-E", key::AltE}}) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    auto s = StartAt(folder, {23, 80}, false);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->waitForText("at least 80 columns wide and 24 rows high", kWaitMs))
        << s->screen().screenText();
    ASSERT_TRUE(s->waitForText("It is now 80 columns wide and 23 rows high.", kWaitMs))
        << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("To leave Fingerly, press q, Esc or Ctrl-C."));
    // Asked once to grow; it did not, so nothing is asked back at the end.
    EXPECT_EQ(s->screen().sizeRequests(), (std::vector<Size>{{25, 80}}));
    s->send(c.bytes);
    ExpectEndWithTheTerminalGivenBack(*s);
    EXPECT_NE(s->received().find("Thanks for using FINGERLY"), std::string::npos);
    EXPECT_EQ(s->screen().sizeRequests().size(), 1u);
  }
}

TEST(SmallTerminal, LeavingFromTheNoticeAfterLogOnSavesTheStudentAsAltEDoes) {
  RunFolder folder;
  auto s = StartAt(folder, {25, 80}, false);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(s->waitUntil(
      [](const testsupport::TerminalModel& m) { return m.rowText(13).starts_with("┌"); }, kWaitMs))
      << s->screen().screenText();
  EXPECT_TRUE(s->screen().sizeRequests().empty());  // big enough: nothing asked
  s->resize(24, 79);
  ASSERT_TRUE(s->waitForText("It is now 79 columns wide and 24 rows high.", kWaitMs))
      << s->screen().screenText();
  s->send(testsupport::key::CtrlC);
  ExpectEndWithTheTerminalGivenBack(*s);
  EXPECT_NE(s->received().find("Thanks for using FINGERLY"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/LEE1.FGR"));
}

TEST(SmallTerminal, AWindowThatGrowsWhenAskedGoesOnAndIsAskedBackAtTheEnd) {
  for (Size start : {Size{23, 80}, Size{20, 100}, Size{30, 79}}) {
    SCOPED_TRACE(std::to_string(start.first) + " x " + std::to_string(start.second));
    RunFolder folder;
    auto s = StartAt(folder, start, true);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->waitForText("New Person", kWaitMs)) << s->screen().screenText();
    EXPECT_FALSE(s->screen().contains("at least 80 columns"));
    const Size grown{std::max(start.first, 25), std::max(start.second, 80)};
    EXPECT_EQ(s->screen().sizeRequests(), std::vector<Size>{grown});
    s->send(testsupport::key::AltE);  // in the student list
    ExpectEndWithTheTerminalGivenBack(*s);
    EXPECT_EQ(s->screen().sizeRequests(), (std::vector<Size>{grown, start}));
  }
}

}  // namespace
