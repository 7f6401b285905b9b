// The real program in a pseudo-terminal: the word processor opened from the
// main screen, a paragraph typed until it wraps twice, saved under a name on
// leaving, and read back with F3 in a second run of the editor.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/pty_session.h"
#include "support/student_run.h"

namespace {

using testsupport::PtySession;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr const char* kAltE =
    "\x1b"
    "e";
constexpr const char* kAltF5 = "\x1b[15;3~";
constexpr const char* kF3 = "\x1bOR";
constexpr const char* kBackspace = "\x7f";
constexpr int kWaitMs = 5000;

constexpr const char* kParagraph =
    "The quick brown fox jumps over the lazy dog while the farmer watches from "
    "the gate and wonders whether the dog will ever wake up before the evening "
    "milking begins in the barn.";

std::unique_ptr<PtySession> startIn(const RunFolder& folder) {
  PtySession::Options options;
  options.program = FINGERLY_EXECUTABLE;
  options.cwd = folder.path();
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

bool rowHas(const TerminalModel& m, int row, std::string_view text) {
  return m.rowText(row).find(text) != std::string::npos;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The paragraph as the editor wraps it at the right margin of 76.
std::vector<std::string> wrappedParagraph() {
  return {"The quick brown fox jumps over the lazy dog while the farmer watches from",
          "the gate and wonders whether the dog will ever wake up before the evening",
          "milking begins in the barn."};
}

void openEditor(PtySession& s) {
  s.send(kAltF5);
  ASSERT_TRUE(s.waitUntil(
      [](const TerminalModel& m) { return rowHas(m, 1, " Edit ") && rowHas(m, 2, "Line"); },
      kWaitMs))
      << s.screen().screenText();
}

TEST(EditorEndToEnd, TypedParagraphWrapsIsSavedWithLineEndsAndReadsBack) {
  RunFolder folder;
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  testsupport::RegisterStudent(*s);
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
  const std::string mainScreen = s->screen().screenText();

  openEditor(*s);
  EXPECT_TRUE(rowHas(s->screen(), 2, "NONAME.STU"));
  EXPECT_TRUE(rowHas(s->screen(), 3, "1       10        20"));
  s->send(kParagraph);
  const auto lines = wrappedParagraph();
  ASSERT_TRUE(s->waitUntil([&](const TerminalModel& m) { return rowHas(m, 7, lines[2]); }, kWaitMs))
      << s->screen().screenText();
  EXPECT_TRUE(rowHas(s->screen(), 5, lines[0]));
  EXPECT_TRUE(rowHas(s->screen(), 6, lines[1]));
  EXPECT_TRUE(rowHas(s->screen(), 2, "Line 3"));

  s->send("\x1b");  // Esc: the text has changed, so its name is asked for
  ASSERT_TRUE(s->waitForText("Enter or Change FileName", kWaitMs)) << s->screen().screenText();
  for (int i = 0; i < 6; ++i) s->send(kBackspace);
  s->send("LETTER\r");
  ASSERT_TRUE(
      s->waitUntil([&](const TerminalModel& m) { return m.screenText() == mainScreen; }, kWaitMs))
      << "leaving puts the main screen back\n"
      << s->screen().screenText();

  EXPECT_EQ(fileBytes(folder.path() + "/LETTER.STU"),
            lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2]);

  openEditor(*s);
  s->send(kF3);
  ASSERT_TRUE(s->waitForText("LETTER.STU", kWaitMs)) << s->screen().screenText();
  s->send("\x1b[B\r");  // past ".." to the file
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) {
        return rowHas(m, 5, lines[0]) && rowHas(m, 6, lines[1]) && rowHas(m, 7, lines[2]) &&
               rowHas(m, 2, "LETTER.STU");
      },
      kWaitMs))
      << s->screen().screenText();
  s->send("\x1b");  // nothing changed since the file was read: no question
  ASSERT_TRUE(
      s->waitUntil([&](const TerminalModel& m) { return m.screenText() == mainScreen; }, kWaitMs))
      << s->screen().screenText();

  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
}

TEST(EditorEndToEnd, ControlKeysReachTheEditorAndCtrlBackslashLeavesWithoutSaving) {
  RunFolder folder;
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  testsupport::RegisterStudent(*s);
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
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
      s->waitUntil([](const TerminalModel& m) { return rowHas(m, 5, "XoneY three"); }, kWaitMs))
      << s->screen().screenText();
  s->send("\x1c");  // Ctrl-\ is Ctrl-Break: the changes are dropped, nothing asked
  ASSERT_TRUE(
      s->waitUntil([&](const TerminalModel& m) { return m.screenText() == mainScreen; }, kWaitMs))
      << s->screen().screenText();
  EXPECT_FALSE(std::ifstream(folder.path() + "/NONAME.STU").good());
  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
}

TEST(EditorEndToEnd, LettersBeyondAsciiAreSavedInCodePage437) {
  RunFolder folder;
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  testsupport::RegisterStudent(*s);
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
  openEditor(*s);
  s->send("Gr\u00fc\u00dfe aus dem Caf\u00e9\r");
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) { return rowHas(m, 5, "Grüße aus dem Café"); }, kWaitMs))
      << s->screen().screenText();
  s->send("\x1b");
  ASSERT_TRUE(s->waitForText("Enter or Change FileName", kWaitMs)) << s->screen().screenText();
  s->send("\r");
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
  EXPECT_EQ(fileBytes(folder.path() + "/NONAME.STU"),
            "Gr\x81\xE1"
            "e aus dem Caf\x82\r\n");
  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
}

}  // namespace
