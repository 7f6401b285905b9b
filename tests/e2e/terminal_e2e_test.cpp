// The terminal backend end to end: a small program on the platform runs in a
// pty; what it sends is checked byte by byte and through the terminal model,
// and the terminal must be as it was after every way out.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.h"
#include "support/student_run.h"

using testsupport::PtySession;

namespace {

const std::string kDemo = std::string(FINGERLY_BINARY_DIR) + "/tests/e2e/pty_demo";

std::unique_ptr<PtySession> StartDemo(PtySession::Options options = {}) {
  options.program = kDemo;
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  if (session) {
    EXPECT_TRUE(session->waitForText("Press keys; Esc ends.", 5000))
        << session->screen().screenText();
  }
  return session;
}

TEST(TerminalEndToEnd, DrawsInColourReadsKeysAndLeavesCleanly) {
  auto s = StartDemo();
  ASSERT_TRUE(s);
  const std::string& bytes = s->received();
  EXPECT_NE(bytes.find("\x1b[?1049h"), std::string::npos) << "alternate screen";
  EXPECT_NE(bytes.find("\xe2\x95\x94"), std::string::npos) << "double frame corner as UTF-8";
  EXPECT_NE(bytes.find("\xe2\x95\x90"), std::string::npos) << "double frame line as UTF-8";
  EXPECT_NE(bytes.find("48;5;19"), std::string::npos) << "PC blue background in 256 colours";
  EXPECT_NE(bytes.find("\x1b[10;12H"), std::string::npos)
      << "cursor placed where the program put it";
  EXPECT_EQ(s->screen().cursorRow(), 10);
  EXPECT_EQ(s->screen().cursorCol(), 12);
  EXPECT_EQ(s->screen().cell(5, 10).ch, U'\u2554');
  EXPECT_EQ(s->screen().cell(1, 1).ch, U'\u2591');
  EXPECT_TRUE(s->screen().contains("\u2550 Demo \u2550"));
  EXPECT_FALSE(s->screen().contains("must not reach")) << "stderr reached the screen";
  EXPECT_TRUE(s->screen().unexpected().empty()) << s->screen().unexpected().front();

  s->clearReceived();
  s->send("\x1bOP");
  EXPECT_TRUE(s->waitForText("Key 3B00", 3000)) << s->screen().screenText();
  s->send(
      "\x1b"
      "e");
  EXPECT_TRUE(s->waitForText("Key 1200", 3000));
  s->send("\x1b[1;5C");
  EXPECT_TRUE(s->waitForText("Key 7400", 3000));
  EXPECT_LT(s->received().size(), 200u) << "a key echo repainted more than it changed";

  s->send("\x1b");  // a lone ESC: Esc after the short wait
  auto status = s->waitExit(5000);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
}

TEST(TerminalEndToEnd, RepeatsCharactersOnlyWhereTheTerminalShowsItDoes) {
  struct Case {
    const char* name;
    bool knowsRepeat, repeatsOnlyAscii;
    bool repeatsSent;  // whether the shaded blocks may go as REP
  };
  for (const Case& c :
       {Case{"REP known", true, false, true}, Case{"REP unknown", false, false, false},
        Case{"REP of ASCII only, as tmux", true, true, false}}) {
    SCOPED_TRACE(c.name);
    PtySession::Options options;
    options.knowsRepeat = c.knowsRepeat;
    options.repeatsOnlyAscii = c.repeatsOnlyAscii;
    auto s = StartDemo(options);
    ASSERT_TRUE(s);
    // The whole first frame, which may reach us in pieces.
    ASSERT_TRUE(s->waitUntil([](const auto& m) { return m.cell(25, 80).ch == U'\u2591'; }, 3000))
        << s->screen().screenText();
    // The background of shaded blocks: a row is one block and a repeat, or 80 blocks.
    const std::size_t repeats = s->received().find("\xe2\x96\x91\x1b[79b");
    EXPECT_EQ(repeats != std::string::npos, c.repeatsSent);
    for (int row : {1, 25})
      for (int col : {1, 80})
        EXPECT_EQ(s->screen().cell(row, col).ch, U'\u2591') << row << "," << col;
    const std::vector<std::string> probeOnly{"ESC[b"};
    if (c.knowsRepeat)
      EXPECT_TRUE(s->screen().unexpected().empty()) << s->screen().unexpected().front();
    else EXPECT_EQ(s->screen().unexpected(), probeOnly);
    s->send("\x1b");
    ASSERT_TRUE(s->waitExit(5000));
  }
}

TEST(TerminalEndToEnd, GivesTheTerminalBackOnEveryWayOut) {
  struct WayOut {
    const char* name;
    int signal;  // sent, or 0 to type "x" (std::exit from inside the loop)
    int exitCode;  // when it ends by exit()
  };
  for (WayOut way :
       {WayOut{"SIGTERM", SIGTERM, 0}, WayOut{"SIGHUP", SIGHUP, 0}, WayOut{"SIGINT", SIGINT, 0},
        WayOut{"SIGSEGV", SIGSEGV, 0}, WayOut{"SIGQUIT", SIGQUIT, 0}, WayOut{"SIGUSR1", SIGUSR1, 0},
        WayOut{"SIGALRM", SIGALRM, 0}, WayOut{"SIGUSR2", SIGUSR2, 0}, WayOut{"std::exit", 0, 4}}) {
    SCOPED_TRACE(way.name);
    auto s = StartDemo();
    ASSERT_TRUE(s);
    s->send("m");  // mouse on, so that it must be switched off again
    ASSERT_TRUE(s->waitUntil([](const auto& m) { return m.mouseReporting(); }, 3000));
    if (way.signal) s->signal(way.signal);
    else s->send("x");
    auto status = s->waitExit(5000);
    ASSERT_TRUE(status);
    if (way.signal) {
      EXPECT_EQ(status->signal, way.signal);
    } else {
      EXPECT_TRUE(status->exited);
      EXPECT_EQ(status->code, way.exitCode);
    }
    EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
  }
}

TEST(TerminalEndToEnd, AnArithmeticFaultIsShownThenEndsWithItsCode) {
  struct Case {
    const char* what;
    bool realDivision;  // else SIGFPE sent from outside
    const char* shown;
    int code;
  };
  const Case cases[] = {
      {"a real division by zero", true, "Fault 200", 200},
      {"SIGFPE sent", false, "Fault 207", 207},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = StartDemo();
    ASSERT_TRUE(s);
    s->send("m");
    ASSERT_TRUE(s->waitUntil([](const auto& m) { return m.mouseReporting(); }, 3000));
    if (c.realDivision) s->send("/");
    else s->signal(SIGFPE);
    ASSERT_TRUE(s->waitForText(c.shown, 3000)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().altScreen()) << "shown on the program's own screen";
    EXPECT_TRUE(s->running());
    s->send("k");
    auto status = s->waitExit(5000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, c.code);
    EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
  }
}

TEST(TerminalEndToEnd, BrokenPipesAndTheFileSizeLimitDoNotEndTheProgram) {
  for (int sig : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(sig);
    auto s = StartDemo();
    ASSERT_TRUE(s);
    s->signal(sig);
    s->send("\x1bOP");
    EXPECT_TRUE(s->waitForText("Key 3B00", 3000)) << s->screen().screenText();
    s->send("\x1b");
    auto status = s->waitExit(5000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
  }
}

TEST(TerminalEndToEnd, AStopGivesTheTerminalBackAndAContinueTakesItAgainRepainted) {
  auto s = StartDemo();
  ASSERT_TRUE(s);
  s->send("m");
  ASSERT_TRUE(s->waitUntil([](const auto& m) { return m.mouseReporting(); }, 3000));
  s->clearReceived();
  // The program here leads a process group without a parent's job control,
  // so the stop itself is passed over by the system; what the program does
  // around it is what a stop and a continue from a shell see.
  s->signal(SIGTSTP);
  ASSERT_TRUE(s->waitForBytes("\x1b[?1049l", 3000)) << "the terminal was not given back";
  ASSERT_TRUE(
      s->waitUntil([](const auto& m) { return m.altScreen() && m.mouseReporting(); }, 3000));
  EXPECT_TRUE(s->waitForText("Press keys; Esc ends.", 3000)) << s->screen().screenText();
  EXPECT_EQ(s->screen().cell(5, 10).ch, U'\u2554');
  s->send("\x1bOP");
  EXPECT_TRUE(s->waitForText("Key 3B00", 3000)) << s->screen().screenText();
  s->send("\x1b");
  auto status = s->waitExit(5000);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
}

TEST(TerminalEndToEnd, KittyKeyboardWhenTheTerminalAnswers) {
  PtySession::Options options;
  options.answerKittyQuery = true;
  auto s = StartDemo(options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->waitUntil([](const auto& m) { return !m.kittyStack().empty(); }, 3000));
  EXPECT_EQ(s->screen().kittyStack().back(), 31);
  s->send("\x1b[57441;2:1u\x1b[97;2u");  // left Shift down, then Shift-a
  EXPECT_TRUE(s->waitForText("Key 1E41 flags 02", 3000)) << s->screen().screenText();
  s->send("\x1b[57441;1:3u\x1b[57447;2:1u\x1b[98;2u");  // left up, right down, Shift-b
  EXPECT_TRUE(s->waitForText("Key 3042 flags 01", 3000)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("kitty"));
  s->send("\x1b[27u");  // Esc, as kitty reports it
  auto status = s->waitExit(5000);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
}

TEST(TerminalEndToEnd, PlainTerminalStaysPlainAndMouseClicksArrive) {
  auto s = StartDemo();
  ASSERT_TRUE(s);
  EXPECT_NE(s->received().find("\x1b[?u\x1b[c"), std::string::npos) << "kitty query fenced by DA";
  s->send("m");
  ASSERT_TRUE(s->waitUntil([](const auto& m) { return m.mouseReporting() && m.sgrMouse(); }, 3000));
  s->send("\x1b[<0;15;9M\x1b[<0;15;9m");
  EXPECT_TRUE(s->waitForText("Click 9,15 button 1", 3000)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().kittyStack().empty());
  EXPECT_TRUE(s->screen().contains("plain"));
}

TEST(TerminalEndToEnd, SmallTerminalShowsANoticeUntilResized) {
  auto s = StartDemo();
  ASSERT_TRUE(s);
  s->resize(20, 60);
  ASSERT_TRUE(s->waitForText("at least 80 columns", 3000)) << s->screen().screenText();
  s->send("\x1bOP");  // not acted on while nothing shows
  s->pump(100);
  s->resize(30, 100);
  ASSERT_TRUE(s->waitForText("Press keys; Esc ends.", 3000)) << s->screen().screenText();
  EXPECT_FALSE(s->screen().contains("Key 3B00"));
  EXPECT_FALSE(s->screen().contains("at least 80 columns"));
  // Centred now: two rows above, ten columns to the left.
  EXPECT_EQ(s->screen().cell(7, 20).ch, U'\u2554');
  EXPECT_EQ(s->screen().cell(3, 11).ch, U'\u2591');
  EXPECT_EQ(s->screen().cell(2, 11).ch, U' ');
  EXPECT_EQ(s->screen().cell(28, 1).ch, U' ');
}

// Alt with a letter reaches the program as ESC and the letter only where
// xterm is asked for it: the start asks, keeping the terminal's own setting,
// and every leaving (a stop too) gives that setting back.
TEST(TerminalEndToEnd, TheStartAsksForMetaSendsEscapeAndTheLeavingRestoresTheTerminalsOwn) {
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "the terminal's own setting on" : "off, as Debian's xterm ships");
    PtySession::Options options;
    options.metaSendsEscape = own;
    auto s = StartDemo(options);
    ASSERT_TRUE(s);
    const std::string& bytes = s->received();
    const std::size_t saved = bytes.find("\x1b[?1036s"), set = bytes.find("\x1b[?1036h");
    ASSERT_NE(saved, std::string::npos) << "the terminal's setting is not saved";
    ASSERT_NE(set, std::string::npos) << "meta sends escape is not asked for";
    EXPECT_LT(saved, set);
    EXPECT_TRUE(s->screen().metaSendsEscape());
    EXPECT_TRUE(s->screen().unexpected().empty()) << s->screen().unexpected().front();
    s->send(
        "\x1b"
        "e");  // Alt-e, as xterm sends it in that mode
    EXPECT_TRUE(s->waitForText("Key 1200", 3000)) << s->screen().screenText();

    s->signal(SIGTSTP);
    ASSERT_TRUE(s->waitForBytes("\x1b[?1036r", 3000)) << "not given back for the stop";
    ASSERT_TRUE(
        s->waitUntil([](const auto& m) { return m.altScreen() && m.metaSendsEscape(); }, 3000));
    EXPECT_EQ(s->screen().metaSendsEscapeSaved(), 1u);
    s->send("\x1b");
    ASSERT_TRUE(s->waitExit(5000));
    EXPECT_EQ(s->screen().metaSendsEscape(), own);
    EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
  }
}

// A click lands on the cell of the screen the terminal shows there: through
// the view of a terminal of 24 rows (which leaves out row 1) or of a larger
// one (centred); clicks beside the screen are not passed on.
TEST(TerminalEndToEnd, MouseClicksMapThroughTheView) {
  struct Case {
    int rows, cols;
    int rowOffset, colOffset;  // terminal row and column minus those of the screen
  };
  for (Case c : {Case{24, 80, -1, 0}, Case{30, 100, 2, 10}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    PtySession::Options options;
    options.rows = c.rows;
    options.cols = c.cols;
    auto s = StartDemo(options);
    ASSERT_TRUE(s);
    s->send("m");
    ASSERT_TRUE(s->waitUntil([](const auto& m) { return m.mouseReporting(); }, 3000));
    auto click = [&s](int row, int col) {
      s->send("\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "M");
    };
    if (c.colOffset > 0) click(9 + c.rowOffset, c.colOffset);  // beside the screen
    click(9 + c.rowOffset, 15 + c.colOffset);
    EXPECT_TRUE(s->waitForText("Click 9,15 button 1", 3000)) << s->screen().screenText();
    EXPECT_FALSE(s->screen().contains("Click 9,0")) << "a click beside the screen was passed on";
    s->send("\x1b");
    ASSERT_TRUE(s->waitExit(5000));
  }
}

}  // namespace
