// The real program in a pseudo-terminal: the word processor opened from the
// main screen, a paragraph typed until it wraps twice, saved under a name on
// leaving, and read back with F3 in a second run of the editor.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::PtySession;
using testsupport::ReadText;
using testsupport::RowHas;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

constexpr const char* kParagraph =
    "The quick brown fox jumps over the lazy dog while the farmer watches from "
    "the gate and wonders whether the dog will ever wake up before the evening "
    "milking begins in the barn.";

// The paragraph as the editor wraps it at the right margin of 76.
std::vector<std::string> wrappedParagraph() {
  return {"The quick brown fox jumps over the lazy dog while the farmer watches from",
          "the gate and wonders whether the dog will ever wake up before the evening",
          "milking begins in the barn."};
}

// Waits until the whole screen is as it was.
[[nodiscard]] ::testing::AssertionResult ShowsAgain(PtySession& s, const std::string& screen) {
  if (s.waitUntil([&](const TerminalModel& m) { return m.screenText() == screen; }, kWaitMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen is not as it was:\n"
                                       << s.screen().screenText();
}

void openEditor(PtySession& s) {
  s.send(key::AltF5);
  ASSERT_TRUE(s.waitUntil(
      [](const TerminalModel& m) { return RowHas(m, 1, " Edit ") && RowHas(m, 2, "Line"); },
      kWaitMs))
      << s.screen().screenText();
}

TEST(EditorEndToEnd, TypedParagraphWrapsIsSavedWithLineEndsAndReadsBack) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  const std::string mainScreen = s->screen().screenText();

  openEditor(*s);
  EXPECT_TRUE(RowHas(s->screen(), 2, "NONAME.STU"));
  EXPECT_TRUE(RowHas(s->screen(), 3, "1       10        20"));
  s->send(kParagraph);
  const auto lines = wrappedParagraph();
  ASSERT_TRUE(s->waitUntil([&](const TerminalModel& m) { return RowHas(m, 7, lines[2]); }, kWaitMs))
      << s->screen().screenText();
  EXPECT_TRUE(RowHas(s->screen(), 5, lines[0]));
  EXPECT_TRUE(RowHas(s->screen(), 6, lines[1]));
  EXPECT_TRUE(RowHas(s->screen(), 2, "Line 3"));

  s->send(key::Esc);  // Esc: the text has changed, so its name is asked for
  ASSERT_TRUE(s->waitForText("Enter or Change FileName", kWaitMs)) << s->screen().screenText();
  for (int i = 0; i < 6; ++i) s->send(key::Backspace);
  s->send("LETTER\r");
  ASSERT_TRUE(ShowsAgain(*s, mainScreen)) << "leaving puts the main screen back";

  EXPECT_EQ(ReadText(folder.path() + "/LETTER.STU"),
            lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2]);

  openEditor(*s);
  s->send(key::F3);
  ASSERT_TRUE(s->waitForText("LETTER.STU", kWaitMs)) << s->screen().screenText();
  s->send("\x1b[B\r");  // past ".." to the file
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) {
        return RowHas(m, 5, lines[0]) && RowHas(m, 6, lines[1]) && RowHas(m, 7, lines[2]) &&
               RowHas(m, 2, "LETTER.STU");
      },
      kWaitMs))
      << s->screen().screenText();
  s->send("\x1b");  // nothing changed since the file was read: no question
  ASSERT_TRUE(ShowsAgain(*s, mainScreen));

  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

TEST(EditorEndToEnd, ControlKeysReachTheEditorAndCtrlBackslashLeavesWithoutSaving) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  const std::string mainScreen = s->screen().screenText();
  openEditor(*s);
  s->send("one two three");
  s->send("\x11s");  // ^Q S: start of the line
  s->send("X");
  s->send("\x06");  // ^F: word right
  s->send("\x14");  // ^T: delete the word
  s->send("\x13");  // ^S: character left (no flow control in the way)
  s->send("Y");
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return RowHas(m, 5, "XoneY three"); }, kWaitMs))
      << s->screen().screenText();
  s->send("\x1c");  // Ctrl-\ is Ctrl-Break: the changes are dropped, nothing asked
  ASSERT_TRUE(ShowsAgain(*s, mainScreen));
  EXPECT_FALSE(std::ifstream(folder.path() + "/NONAME.STU").good());
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

TEST(EditorEndToEnd, LettersBeyondAsciiAreSavedInCodePage437) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  openEditor(*s);
  s->send("Gr\u00fc\u00dfe aus dem Caf\u00e9\r");
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) { return RowHas(m, 5, "Grüße aus dem Café"); }, kWaitMs))
      << s->screen().screenText();
  s->send("\x1b");
  ASSERT_TRUE(s->waitForText("Enter or Change FileName", kWaitMs)) << s->screen().screenText();
  s->send("\r");
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
  EXPECT_EQ(ReadText(folder.path() + "/NONAME.STU"),
            "Gr\x81\xE1"
            "e aus dem Caf\x82\r\n");
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

}  // namespace
