// The real program in a pseudo-terminal with the help file the build compiled:
// F1 at log-on, on the main screen, in the menu and in a drill shows the help
// of that place; without a help file start-up says "Help not Available" and goes on.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::kFirstDrillLine;
using testsupport::PtySession;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// A lone ESC needs a moment to be told from the start of a key's sequence.
void SendEsc(PtySession& s) {
  s.send(key::Esc);
  testsupport::Pause(s, 300);
}

// The main screen's key line, in its place.
[[nodiscard]] ::testing::AssertionResult AtMainScreen(PtySession& s) {
  return testsupport::ShowsOnRow(s, 25, testsupport::kMainScreen);
}

TEST(HelpEndToEnd, F1ShowsTheHelpOfTheMainScreenTheMenuAndADrill) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  // The list of students at log-on reads its keys as every list does: F1
  // shows the topic about students and names.
  ASSERT_TRUE(s->waitForText("New Person", kWaitMs)) << s->screen().screenText();
  s->send(key::F1);
  ASSERT_TRUE(s->waitForText(" Students, names and files ", kWaitMs)) << s->screen().screenText();
  SendEsc(*s);
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains("ESC leaves Help"); }, kWaitMs));
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(AtMainScreen(*s));

  // The main screen: F1 is the Help command, the index of all topics.
  s->send(key::F1);
  ASSERT_TRUE(s->waitForText(" Topics ", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains(" Contents"));
  EXPECT_TRUE(s->screen().contains(" Getting started"));
  s->send("\r");  // the first entry: Contents
  ASSERT_TRUE(s->waitForText("Welcome to the help of Fingerly", kWaitMs))
      << s->screen().screenText();
  SendEsc(*s);
  ASSERT_TRUE(s->waitForText(" Topics ", kWaitMs));
  SendEsc(*s);
  ASSERT_TRUE(AtMainScreen(*s));

  // The menu: F1 shows the topic of the context (4 from start-up) and the
  // menu stays open behind it.
  s->send(key::F10);
  ASSERT_TRUE(s->waitForText("F i n g e r l y   M e n u", kWaitMs)) << s->screen().screenText();
  s->send(key::F1);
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
  ASSERT_TRUE(AtMainScreen(*s));

  // A drill: F1 while typing shows the exercise's help and is not judged.
  ASSERT_TRUE(testsupport::StartExercise(*s, key::PgDn));
  s->send("fff");
  s->send(key::F1);
  ASSERT_TRUE(s->waitForText(" Doing an exercise ", kWaitMs)) << s->screen().screenText();
  s->send(key::F1);  // inside help: the index, never a second viewer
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
  const std::string rest = std::string(kFirstDrillLine).substr(3);
  s->send(rest + " " + kFirstDrillLine + " " + kFirstDrillLine);
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kContinuePrompt));
  EXPECT_TRUE(s->screen().contains("You had  0 Mistakes")) << s->screen().screenText();
  ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
  ASSERT_TRUE(AtMainScreen(*s));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

TEST(HelpEndToEnd, WithoutAHelpFileStartUpSaysSoAndGoesOn) {
  RunFolder folder({"IBMPCRN.KEY", "KEYS.CRS"});
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->waitForText("Help not Available", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("FINGERLY.HLP"));
  EXPECT_TRUE(s->screen().contains("File not found"));
  s->send("\r");
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(AtMainScreen(*s));
  // F1 does nothing without help, and the tutor works on.
  s->send(key::F1);
  s->send(key::F10);
  ASSERT_TRUE(s->waitForText("F i n g e r l y   M e n u", kWaitMs)) << s->screen().screenText();
  s->send(key::F1);
  testsupport::Pause(*s, 300);
  EXPECT_FALSE(s->screen().contains("ESC leaves Help"));
  SendEsc(*s);
  ASSERT_TRUE(AtMainScreen(*s));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

// Make Help File (supervisor): the help source of the program folder is
// compiled on a cleared screen with its summary, and the new help opens two
// columns further right than at start-up.
TEST(HelpEndToEnd, MakeHelpFileRecompilesAndMovesTheWindowRight) {
  RunFolder folder({"IBMPCRN.KEY", "FINGERLY.HLP", "FINGERLY.TXT", "KEYS.CRS"});
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s, testsupport::Supervisor()));
  ASSERT_TRUE(AtMainScreen(*s));

  s->send(key::F10);
  ASSERT_TRUE(s->waitForText("F i n g e r l y   M e n u", kWaitMs)) << s->screen().screenText();
  s->send(key::F1);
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

  s->send(key::F1);  // the menu is kept: F1 shows Make Help File's own topic
  ASSERT_TRUE(s->waitForText("rebuilds this help", kWaitMs)) << s->screen().screenText();
  EXPECT_EQ(s->screen().cell(2, 10).ch, U'\u250C') << s->screen().screenText();
  SendEsc(*s);
  SendEsc(*s);
  SendEsc(*s);
  ASSERT_TRUE(AtMainScreen(*s));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

}  // namespace
