// "Operating System" end to end: the real program in a pseudo-terminal leaves
// to the command processor in the student folder and comes back with "exit"
// to the very screen it left; signals typed in the shell reach the shell's
// job, never the tutor.
#include <signal.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::ModelCell;
using testsupport::PtySession;
using testsupport::ReadText;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr const char* kPrompt = "tutor-shell$ ";
constexpr int kWaitMs = testsupport::kScreenWaitMs;

struct ShellEnvironment {
  std::optional<std::string> comspec;  // unset by default
  std::string shell = "/bin/sh";
};

// The program with the shell's environment set.
std::unique_ptr<PtySession> startIn(const RunFolder& folder, const ShellEnvironment& env = {}) {
  PtySession::Options options = testsupport::ProgramIn(folder);
  options.env["COMSPEC"] = env.comspec;
  options.env["SHELL"] = env.shell;
  options.env["PS1"] = kPrompt;
  options.env["ENV"] = std::nullopt;  // no start-up file of the shell's own
  return testsupport::StartProgram(options);
}

// Every cell as the terminal shows it, characters and colours; equal when they look the same.
struct Picture {
  std::vector<ModelCell> cells;
  bool operator==(const Picture& other) const {
    if (cells.size() != other.cells.size()) return false;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (!testsupport::sameLook(cells[i], other.cells[i])) return false;
    return true;
  }
};

// Where two pictures first differ, for a failure's message.
std::string firstDifference(const Picture& a, const Picture& b, int cols) {
  for (std::size_t i = 0; i < a.cells.size() && i < b.cells.size(); ++i) {
    const ModelCell &x = a.cells[i], &y = b.cells[i];
    if (testsupport::sameLook(x, y)) continue;
    std::ostringstream out;
    out << "row " << i / std::size_t(cols) + 1 << " col " << i % std::size_t(cols) + 1 << ": U+"
        << std::hex << unsigned(x.ch) << " fg " << x.pen.fg.value << " bg " << x.pen.bg.value
        << " against U+" << unsigned(y.ch) << " fg " << y.pen.fg.value << " bg " << y.pen.bg.value;
    return out.str();
  }
  return "no cell differs";
}

Picture pictureOf(const TerminalModel& m) {
  Picture p;
  for (int row = 1; row <= m.rows(); ++row)
    for (int col = 1; col <= m.cols(); ++col) p.cells.push_back(m.cell(row, col));
  return p;
}

// Registers a student and opens the Utilities menu with Operating System
// highlighted: RETURN then runs it.
void ReachUtilitiesMenu(PtySession& s) {
  ASSERT_TRUE(testsupport::ReachMainScreen(s));
  s.send(key::F10);
  ASSERT_TRUE(s.waitForText("Select Function", kWaitMs)) << s.screen().screenText();
  s.send("U");
  ASSERT_TRUE(s.waitForText("Operating System", kWaitMs)) << s.screen().screenText();
  s.send(key::End);  // Operating System is the submenu's last item
  ASSERT_TRUE(s.waitForText("Enter the MSDOS Operating System", kWaitMs))
      << s.screen().screenText();
  testsupport::Pause(s, 200);
}

// Waits for the shell's prompt on the terminal's normal screen.
bool AtShellPrompt(PtySession& s, std::size_t prompts) {
  return s.waitUntil(
      [prompts](const TerminalModel& m) {
        std::size_t seen = 0;
        const std::string text = m.screenText();
        for (std::size_t at = text.find(kPrompt); at != std::string::npos;
             at = text.find(kPrompt, at + 1))
          ++seen;
        return !m.altScreen() && seen >= prompts;
      },
      kWaitMs);
}

// Back from the shell: the tutor's screen, cell for cell as it was.
void ExpectBackTo(PtySession& s, const Picture& before) {
  EXPECT_TRUE(s.waitUntil(
      [&before](const TerminalModel& m) { return m.altScreen() && pictureOf(m) == before; },
      kWaitMs))
      << s.screen().screenText()
      << firstDifference(pictureOf(s.screen()), before, s.screen().cols());
  EXPECT_TRUE(s.screen().unexpected().empty()) << s.screen().unexpected().front();
}

// A drill starts, and Alt-E ends the program normally.
void ExpectTutorGoesOn(PtySession& s) {
  s.send(key::Esc);  // the menu goes
  testsupport::Pause(s, 200);
  s.send(key::F9);
  EXPECT_TRUE(s.waitForText("Instructions for KEYS: Lesson #1, Exercise #1, Line #1", kWaitMs))
      << s.screen().screenText();
  s.send(key::PgDn);  // with the last line in view: the drill starts
  EXPECT_TRUE(s.waitForText("ESC to STOP exercise", kWaitMs)) << s.screen().screenText();
  s.send(key::Esc);
  EXPECT_TRUE(s.waitForText("F9 to DO exercise", kWaitMs)) << s.screen().screenText();
  ASSERT_TRUE(testsupport::LeaveWithAltE(s));
}

TEST(ShellEndToEnd, AShellInTheStudentFolderAndBackToTheSameScreen) {
  RunFolder folder;
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  ReachUtilitiesMenu(*s);
  const Picture before = pictureOf(s->screen());

  s->send("\r");
  ASSERT_TRUE(AtShellPrompt(*s, 1)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("Type EXIT to return to Fingerly"));
  EXPECT_TRUE(s->screen().contains("K Bytes available"));
  EXPECT_TRUE(s->screen().contains("Approximately "));
  EXPECT_TRUE(s->screen().cursorVisible());

  // The student folder, with the student's file there, locked and on disk.
  s->send(
      "pwd > where.txt; ls > files.txt; "
      "if [ -x /usr/bin/flock ]; then /usr/bin/flock -n LEE1.FGR true && echo free > lock.txt || "
      "echo held > lock.txt; "
      "else echo held > lock.txt; fi\r");
  ASSERT_TRUE(AtShellPrompt(*s, 2)) << s->screen().screenText();
  auto read = [&folder](const char* name) { return ReadText(folder.path() + "/" + name); };
  EXPECT_EQ(std::filesystem::canonical(
                std::filesystem::path(read("where.txt").substr(0, read("where.txt").size() - 1))),
            std::filesystem::canonical(folder.path()));
  EXPECT_NE(read("files.txt").find("LEE1.FGR"), std::string::npos);
  EXPECT_EQ(read("lock.txt"), "held\n");
  EXPECT_GE(std::filesystem::file_size(folder.path() + "/LEE1.FGR"), 1061u);

  s->send("exit\r");
  ExpectBackTo(*s, before);
  EXPECT_FALSE(s->screen().contains("File not found"));
  ExpectTutorGoesOn(*s);
}

TEST(ShellEndToEnd, AMissingCommandProcessorIsReportedAndTheTutorGoesOn) {
  struct Case {
    const char* what;
    ShellEnvironment env;
    const char* message;
    const char* named;  // the message names the program it could not start
  };
  const Case cases[] = {
      {"COMSPEC names no file",
       {"/nonexistent/COMMAND.COM", "/bin/sh"},
       "File not found",
       "File /nonexistent/COMMAND.COM"},
      {"COMSPEC names a folder", {"/", "/bin/sh"}, "File access denied", "File /"},
      {"SHELL names no file",
       {std::nullopt, "/nonexistent/sh"},
       "File not found",
       "File /nonexistent/sh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder;
    auto s = startIn(folder, c.env);
    ASSERT_TRUE(s);
    ReachUtilitiesMenu(*s);
    const Picture before = pictureOf(s->screen());
    s->send("\r");
    ASSERT_TRUE(s->waitForText("Press Any Key to Continue", kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("Type EXIT to return to Fingerly"));
    s->send("x");
    ASSERT_TRUE(s->waitForText(c.message, kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains(c.named)) << s->screen().screenText();
    s->send("x");
    ExpectBackTo(*s, before);
    ExpectTutorGoesOn(*s);
  }
}

TEST(ShellEndToEnd, CtrlCAndCtrlZInTheShellLeaveTheTutorRunning) {
  RunFolder folder;
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  ReachUtilitiesMenu(*s);
  const Picture before = pictureOf(s->screen());
  s->send("\r");
  ASSERT_TRUE(AtShellPrompt(*s, 1)) << s->screen().screenText();

  s->send(key::CtrlC);  // at the prompt
  ASSERT_TRUE(AtShellPrompt(*s, 2)) << s->screen().screenText();
  EXPECT_TRUE(s->running());
  s->send(key::CtrlZ);  // at the prompt: the shell ignores it
  testsupport::Pause(*s, 200);
  EXPECT_TRUE(s->running());

  s->send("sleep 30\r");  // a command ended by Ctrl-C
  testsupport::Pause(*s, 300);
  s->send(key::CtrlC);
  ASSERT_TRUE(AtShellPrompt(*s, 3)) << s->screen().screenText();
  EXPECT_TRUE(s->running());

  s->send("sleep 30\r");  // a command stopped by Ctrl-Z
  testsupport::Pause(*s, 300);
  s->send(key::CtrlZ);
  ASSERT_TRUE(AtShellPrompt(*s, 4)) << s->screen().screenText();
  EXPECT_TRUE(s->running());
  s->send("fg\r");  // back to the front, then ended by Ctrl-C
  testsupport::Pause(*s, 300);
  s->send(key::CtrlC);
  ASSERT_TRUE(AtShellPrompt(*s, 5)) << s->screen().screenText();
  EXPECT_TRUE(s->running());

  s->send("exit\r");
  ExpectBackTo(*s, before);
  ExpectTutorGoesOn(*s);
}

// Whether the process is gone, within ms.
bool GoneWithin(pid_t pid, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(ShellEndToEnd, TheTerminalClosedOrTheTutorKilledInTheShellLosesNothing) {
  struct Case {
    const char* what;
    bool hangUp;  // else SIGKILL to the tutor
    int endedBy;
  };
  const Case cases[] = {
      {"the terminal window closed", true, SIGHUP},
      {"the tutor killed outright", false, SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder;
    const std::string student = folder.path() + "/LEE1.FGR";
    auto s = startIn(folder);
    ASSERT_TRUE(s);
    ReachUtilitiesMenu(*s);
    s->send("\r");
    ASSERT_TRUE(AtShellPrompt(*s, 1)) << s->screen().screenText();
    // What the shell sees of the student file is what stays.
    s->send("echo $$ > shell.pid; cp LEE1.FGR seen.fgr\r");
    ASSERT_TRUE(AtShellPrompt(*s, 2)) << s->screen().screenText();
    const std::string seen = ReadText(folder.path() + "/seen.fgr");
    ASSERT_GT(seen.size(), 1061u);
    const pid_t shell = pid_t(std::stol(ReadText(folder.path() + "/shell.pid")));

    if (c.hangUp) s->hangUp();
    else s->signal(SIGKILL);
    EXPECT_TRUE(testsupport::EndsBySignal(*s, c.endedBy));
    if (!c.hangUp) s->hangUp();  // the shell's terminal goes too
    EXPECT_TRUE(GoneWithin(shell, kWaitMs)) << "the shell outlived its terminal";
    EXPECT_EQ(ReadText(student), seen);
  }
}

// Asked to end while the shell runs, the tutor leaves the shell alone; once
// the shell is left it ends as asked, the student file kept and the terminal
// given back.
TEST(ShellEndToEnd, SigtermWhileTheShellRunsEndsTheTutorOnceTheShellIsLeft) {
  RunFolder folder;
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  ReachUtilitiesMenu(*s);
  s->send("\r");
  ASSERT_TRUE(AtShellPrompt(*s, 1)) << s->screen().screenText();
  s->signal(SIGTERM);
  s->send("cp LEE1.FGR seen.fgr\r");
  ASSERT_TRUE(AtShellPrompt(*s, 2)) << s->screen().screenText();
  EXPECT_TRUE(s->running()) << "the shell was cut short";
  s->send("exit\r");
  EXPECT_TRUE(testsupport::EndsBySignal(*s, SIGTERM));
  EXPECT_FALSE(s->screen().altScreen());
  EXPECT_TRUE(s->screen().cursorVisible());
  EXPECT_EQ(ReadText(folder.path() + "/LEE1.FGR"), ReadText(folder.path() + "/seen.fgr"));
}

}  // namespace
