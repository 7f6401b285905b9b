// The real program at the sizes terminal windows open with: 80 x 24, where it
// shows 24 of its 25 rows, and a larger window, where the screen stands in the
// middle. A new student logs on, runs a drill of the shipped course, reads the
// results, opens the menu, the help and the lesson index and leaves with
// Alt-E; at every step the prompt to answer and the lit line are on the
// terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

using Place = testsupport::ModelPlace;

// The screen at 80 x 25 stands at this terminal row and column.
struct Origin {
  int row = 1, col = 1;
};

// One step of the run: every text must be on the terminal, each inside the
// 80 x 25 screen where it stands; lit, when given, is the lit line of a list
// or menu and must be in another pen than unlit, an item beside it.
struct Step {
  std::vector<std::string> texts;
  std::string lit = {}, unlit = {};
};

::testing::AssertionResult EveryTextShows(PtySession& s, const Step& step, Origin origin) {
  std::vector<std::string> all = step.texts;
  if (!step.lit.empty()) all.push_back(step.lit);
  const bool shown = s.waitUntil(
      [&](const TerminalModel& m) {
        for (const std::string& text : all)
          if (!m.placeOf(text).found()) return false;
        return true;
      },
      kWaitMs);
  const TerminalModel& m = s.screen();
  if (!shown) {
    std::string missing;
    for (const std::string& text : all)
      if (!m.placeOf(text).found()) missing += " \"" + text + "\"";
    return ::testing::AssertionFailure() << "not on the terminal:" << missing << "\n"
                                         << m.screenText();
  }
  for (const std::string& text : all) {
    const Place at = m.placeOf(text);
    if (at.row < origin.row || at.row > origin.row + 24 || at.col < origin.col ||
        at.col > origin.col + 79)
      return ::testing::AssertionFailure()
             << "\"" << text << "\" outside the screen at " << at.row << "," << at.col << "\n"
             << m.screenText();
  }
  if (!step.lit.empty()) {
    const Place lit = m.placeOf(step.lit), unlit = m.placeOf(step.unlit);
    if (!unlit.found() || m.cell(lit.row, lit.col).pen == m.cell(unlit.row, unlit.col).pen)
      return ::testing::AssertionFailure()
             << "\"" << step.lit << "\" is not lit against \"" << step.unlit << "\"\n"
             << m.screenText();
  }
  return ::testing::AssertionSuccess();
}

// The main screen stands with its top left at origin (row 0: row 1 of the
// screen is left out), its status line on the screen's row 25, and every
// cell beside it is blank in the terminal's own colours.
void ExpectScreenAt(const TerminalModel& m, Origin origin) {
  const Place status = m.placeOf("Press F1 for HELP, F9 to DO exercise");
  EXPECT_EQ(status.row, origin.row + 24);
  EXPECT_EQ(status.col, origin.col + 2);
  EXPECT_EQ(m.cell(origin.row + 24, origin.col).ch, U'└');
  for (int row = 1; row <= m.rows(); ++row)
    for (int col = 1; col <= m.cols(); ++col) {
      if (row >= origin.row && row <= origin.row + 24 && col >= origin.col &&
          col <= origin.col + 79)
        continue;
      ASSERT_TRUE(testsupport::SameLook(m.cell(row, col), testsupport::ModelCell{}))
          << "beside the screen at " << row << "," << col << "\n"
          << m.screenText();
    }
}

// A run on a terminal of some size, step by step; the screen's top left is
// at origin.
struct Walk {
  PtySession& s;
  Origin origin;

  void expectStep(const Step& step) { ASSERT_TRUE(EveryTextShows(s, step, origin)); }
  // A lone Esc is the Esc key only once the short wait after it has passed.
  void sendEsc() {
    s.send(key::Esc);
    testsupport::Pause(s, 300);
  }
};

void LogOnAsANewStudent(Walk& w) {
  PtySession& s = w.s;
  ASSERT_NO_FATAL_FAILURE(
      w.expectStep({{"Press F1 for Help,  Alt-E to Exit", "Existing Fingerly Students"},
                    "New Person",
                    "Existing Fingerly Students"}));
  // The version box whole, its top line with the date line on row 1.
  const Place title = s.screen().placeOf("Fingerly                     Version");
  ASSERT_GT(title.row, 1) << s.screen().screenText();
  EXPECT_EQ(s.screen().cell(title.row - 1, title.col - 2).ch, U'┌') << s.screen().screenText();
  EXPECT_FALSE(s.screen().contains("at least 80 columns"));
  EXPECT_TRUE(s.screen().sizeRequests().empty()) << "a terminal large enough was asked to grow";
  s.send("\r");
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"Enter your Name Details", "Enter Given Name(s)",
                                         "Press RETURN to accept or ESC to correct entry"}}));
  EXPECT_TRUE(s.screen().cursorVisible());
  s.send("Ann\r");
  ASSERT_TRUE(s.waitForText("Ann", kWaitMs));
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"Enter Family Name"}}));
  s.send("LEE\r");
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"KEYS: Lesson #1, Exercise #1, Line #1", kFirstDrillLine,
                                         "Press F1 for HELP, F9 to DO exercise, F10 for MENU"}}));
  ASSERT_NO_FATAL_FAILURE(ExpectScreenAt(s.screen(), w.origin));
}

// The first drill: its instructions, the line typed three times, the results.
void RunTheFirstDrill(Walk& w) {
  PtySession& s = w.s;
  s.send(key::F9);
  ASSERT_NO_FATAL_FAILURE(
      w.expectStep({{"Instructions for KEYS: Lesson #1, Exercise #1, Line #1",
                     "Rest your left forefinger on f", "Press F9 to Do Exercise"}}));
  s.send(std::string(key::PgUp) + key::PgDn);
  ASSERT_NO_FATAL_FAILURE(
      w.expectStep({{"ESC to STOP exercise", kFirstDrillLine, "Do this line 3 times"}}));
  const Place line = s.screen().placeOf(kFirstDrillLine);
  EXPECT_EQ(s.screen().cell(line.row + 1, line.col).ch, U'^') << "the caret under the line";
  testsupport::TypeAtTypistsPace(s, testsupport::ThreeTimes(kFirstDrillLine), 600);
  ASSERT_NO_FATAL_FAILURE(
      w.expectStep({{"You have had 1 go at this line", "You completed this line OK",
                     "accuracy was 100%", "Any Other Key to CONTINUE"}}));
  ASSERT_TRUE(testsupport::ContinuePastPrompt(s));
  ASSERT_NO_FATAL_FAILURE(
      w.expectStep({{"KEYS: Lesson #1, Exercise #1, Line #2", "F9 to DO exercise"}}));
}

// The menu (its help line says what the lit item does), the help's index of
// topics and a topic, and the lesson index with its prompt on the bottom line.
void OpenTheMenuTheHelpAndTheLessonIndex(Walk& w) {
  PtySession& s = w.s;
  s.send(key::F10);
  ASSERT_NO_FATAL_FAILURE(
      w.expectStep({{"Start the Exercise", "F i n g e r l y   M e n u"}, "Do (F9)", "Move"}));
  s.send(key::Right);
  ASSERT_NO_FATAL_FAILURE(
      w.expectStep({{"Control to movement to difference exercises"}, "Move", "Do (F9)"}));
  s.send(key::Down);
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"Move to Previous Exercise"}, "Prior (F3)", "Next (F4)"}));
  w.sendEsc();
  w.sendEsc();
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"F9 to DO exercise"}}));

  s.send(key::F1);
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"Topics"}, "Contents", "Getting started"}));
  s.send(std::string(key::Down) + "\r");
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"ESC leaves Help, F1 for Index"}}));
  w.sendEsc();
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"Topics"}, "Getting started", "Contents"}));
  w.sendEsc();
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"F9 to DO exercise"}}));

  s.send("\x1bOQ");  // F2
  ASSERT_NO_FATAL_FAILURE(w.expectStep(
      {{"Lessons and Exercises", "ESCAPE to leave OR ↑↓ PgUp,PgDn then RETURN to select"},
       "1.0   The home row: a s d f j k l ;",
       "1.1     f and j with the space bar"}));
  w.sendEsc();
  ASSERT_NO_FATAL_FAILURE(w.expectStep({{"F9 to DO exercise"}}));
}

// The whole first run of a new student on a terminal of the given size that
// does not grow, to its end by Alt-E.
void RunEveryStep(int rows, int cols, Origin origin) {
  RunFolder folder;
  PtySession::Options options = testsupport::ProgramIn(folder);
  options.rows = rows;
  options.cols = cols;
  auto s = testsupport::StartProgram(options);
  ASSERT_TRUE(s);
  Walk walk{*s, origin};
  ASSERT_NO_FATAL_FAILURE(LogOnAsANewStudent(walk));
  ASSERT_NO_FATAL_FAILURE(RunTheFirstDrill(walk));
  ASSERT_NO_FATAL_FAILURE(OpenTheMenuTheHelpAndTheLessonIndex(walk));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
  EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
  EXPECT_TRUE(s->screen().sizeRequests().empty());
}

TEST(TerminalSizeEndToEnd, EightyByTwentyFourShowsEveryPromptAndLitLineOfAFirstRun) {
  // Row 1 of the screen (the date line) is left out, so the screen starts a
  // row above the terminal's top.
  RunEveryStep(24, 80, Origin{0, 1});
}

TEST(TerminalSizeEndToEnd, ALargerTerminalShowsTheScreenCentred) {
  // 40 x 120: 15 rows and 40 columns to spare, shared above and below, left and right.
  RunEveryStep(40, 120, Origin{8, 21});
}

}  // namespace
