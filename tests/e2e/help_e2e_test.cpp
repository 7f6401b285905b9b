// The real program in a pseudo-terminal with the help file the build compiled:
// F1 at log-on, on the main screen, in the menu and in a drill shows the help
// of that place; without a help file start-up says "Help not Available" and goes on.
#include <gtest/gtest.h>

#include <chrono>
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
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kEsc = "\x1b";
constexpr int kWaitMs = 5000;
constexpr const char* kFirstLine = "fff jjj fff jjj fjf jfj fjf jfj ff jj fj jf";

std::unique_ptr<PtySession> startIn(const RunFolder& folder) {
  PtySession::Options options;
  options.program = FINGERLY_EXECUTABLE;
  options.cwd = folder.path();
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

// Lets time pass while reading what the program sends (a lone ESC needs a
// moment to be told from the start of a key's sequence).
void Pause(PtySession& s, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) s.pump(20);
}

void SendEsc(PtySession& s) {
  s.send(kEsc);
  Pause(s, 300);
}

bool rowHas(const TerminalModel& m, int row, std::string_view text) {
  return m.rowText(row).find(text) != std::string::npos;
}

void WaitForMainScreen(PtySession& s) {
  ASSERT_TRUE(s.waitUntil([](const TerminalModel& m) { return rowHas(m, 25, "F9 to DO exercise"); },
                          kWaitMs))
      << s.screen().screenText();
}

void Leave(PtySession& s) {
  s.send(kAltE);
  auto status = s.waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

TEST(HelpEndToEnd, F1ShowsTheHelpOfTheMainScreenTheMenuAndADrill) {
  RunFolder folder;
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  // The list of students at log-on reads its keys as every list does: F1
  // shows the help of start-up.
  ASSERT_TRUE(s->waitForText("New Person", kWaitMs)) << s->screen().screenText();
  s->send(kF1);
  ASSERT_TRUE(s->waitForText(" The main screen and the menu ", kWaitMs))
      << s->screen().screenText();
  SendEsc(*s);
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains("ESC leaves Help"); }, kWaitMs));
  testsupport::RegisterStudent(*s);
  WaitForMainScreen(*s);

  // The main screen: F1 is the Help command, the index of all topics.
  s->send(kF1);
  ASSERT_TRUE(s->waitForText(" Topics ", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains(" Contents"));
  EXPECT_TRUE(s->screen().contains(" Getting started"));
  s->send("\r");  // the first entry: Contents
  ASSERT_TRUE(s->waitForText("Welcome to the help of Fingerly", kWaitMs))
      << s->screen().screenText();
  SendEsc(*s);
  ASSERT_TRUE(s->waitForText(" Topics ", kWaitMs));
  SendEsc(*s);
  WaitForMainScreen(*s);

  // The menu: F1 shows the topic of the context (4 from start-up) and the
  // menu stays open behind it.
  s->send(kF10);
  ASSERT_TRUE(s->waitForText("F i n g e r l y   M e n u", kWaitMs)) << s->screen().screenText();
  s->send(kF1);
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) {
        return m.contains(" The main screen and the menu ") &&
               m.contains("ESC leaves Help, F1 for Index");
      },
      kWaitMs))
      << s->screen().screenText();
  SendEsc(*s);
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) {
        return !m.contains(" The main screen and the menu ") &&
               m.contains("F i n g e r l y   M e n u");
      },
      kWaitMs))
      << s->screen().screenText();
  SendEsc(*s);  // closes the menu
  WaitForMainScreen(*s);

  // A drill: F1 while typing shows the exercise's help and is not judged.
  s->send(kF9);
  ASSERT_TRUE(s->waitForText("Press F9 to Do Exercise", kWaitMs)) << s->screen().screenText();
  s->send(kPgDn);
  ASSERT_TRUE(s->waitForText("ESC to STOP exercise", kWaitMs)) << s->screen().screenText();
  s->send("fff");
  s->send(kF1);
  ASSERT_TRUE(s->waitForText(" Doing an exercise ", kWaitMs)) << s->screen().screenText();
  s->send(kF1);  // inside help: the index, never a second viewer
  ASSERT_TRUE(s->waitForText(" Topics ", kWaitMs)) << s->screen().screenText();
  SendEsc(*s);
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains(" Topics "); }, kWaitMs));
  EXPECT_TRUE(s->screen().contains(" Doing an exercise "));
  SendEsc(*s);
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) { return !m.contains(" Doing an exercise "); }, kWaitMs))
      << s->screen().screenText();
  // The drill goes on where it was: the caret under the fourth character.
  const std::string rest = std::string(kFirstLine).substr(3);
  s->send(rest + " " + kFirstLine + " " + kFirstLine);
  ASSERT_TRUE(s->waitForText("Any Other Key to CONTINUE", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("You had  0 Mistakes")) << s->screen().screenText();
  Pause(*s, 500);
  s->send("x");
  WaitForMainScreen(*s);
  Leave(*s);
}

TEST(HelpEndToEnd, WithoutAHelpFileStartUpSaysSoAndGoesOn) {
  RunFolder folder({"IBMPCRN.KEY", "KEYS.CRS"});
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->waitForText("Help not Available", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("FINGERLY.HLP"));
  EXPECT_TRUE(s->screen().contains("File not found"));
  s->send("\r");
  testsupport::RegisterStudent(*s);
  WaitForMainScreen(*s);
  // F1 does nothing without help, and the tutor works on.
  s->send(kF1);
  s->send(kF10);
  ASSERT_TRUE(s->waitForText("F i n g e r l y   M e n u", kWaitMs)) << s->screen().screenText();
  s->send(kF1);
  Pause(*s, 300);
  EXPECT_FALSE(s->screen().contains("ESC leaves Help"));
  SendEsc(*s);
  WaitForMainScreen(*s);
  Leave(*s);
}

// Make Help File (supervisor): the help source of the program folder is
// compiled on a cleared screen with its summary, and the new help opens two
// columns further right than at start-up.
TEST(HelpEndToEnd, MakeHelpFileRecompilesAndMovesTheWindowRight) {
  RunFolder folder({"IBMPCRN.KEY", "FINGERLY.HLP", "FINGERLY.TXT", "KEYS.CRS"});
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->waitForText("New Person", kWaitMs)) << s->screen().screenText();
  s->send("\r");
  ASSERT_TRUE(s->waitForText("Enter your Name Details", kWaitMs));
  s->send("Keysmith\r");
  WaitForMainScreen(*s);

  s->send(kF10);
  ASSERT_TRUE(s->waitForText("F i n g e r l y   M e n u", kWaitMs)) << s->screen().screenText();
  s->send(kF1);
  ASSERT_TRUE(s->waitForText(" The main screen and the menu ", kWaitMs))
      << s->screen().screenText();
  EXPECT_EQ(s->screen().cell(2, 8).ch, U'\u250C') << "at start-up the window starts at column 8";
  SendEsc(*s);
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains("ESC leaves Help"); }, kWaitMs));

  s->send("c");  // Configure
  ASSERT_TRUE(s->waitForText("Make Help File", kWaitMs)) << s->screen().screenText();
  s->send("h");
  ASSERT_TRUE(s->waitForText("Press any key to continue", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("Help Compiler."));
  EXPECT_TRUE(s->screen().contains("total lines in help file"));
  EXPECT_TRUE(s->screen().contains("named topics"));
  EXPECT_TRUE(s->screen().contains("compression factor"));
  s->send("x");
  ASSERT_TRUE(s->waitForText("F i n g e r l y   M e n u", kWaitMs)) << s->screen().screenText();
  EXPECT_FALSE(s->screen().contains("Help Compiler."));

  s->send(kF1);  // the menu is kept: F1 shows Make Help File's own topic
  ASSERT_TRUE(s->waitForText("rebuilds this help", kWaitMs)) << s->screen().screenText();
  EXPECT_EQ(s->screen().cell(2, 10).ch, U'\u250C') << s->screen().screenText();
  SendEsc(*s);
  SendEsc(*s);
  SendEsc(*s);
  WaitForMainScreen(*s);
  Leave(*s);
}

}  // namespace
