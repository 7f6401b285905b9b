// For end-to-end runs of the built program in a pseudo-terminal: a throw-away
// current folder with what the run reads there, the program started in it,
// and the steps a run takes from the log-on to the main screen, through an
// exercise and out again. Each step says whether it got where it was going,
// with the screen in the message when it did not, so that a test asserts each
// step where it stands and stops at the first that fails:
//
//   testsupport::RunFolder folder;
//   auto s = testsupport::StartIn(folder);
//   ASSERT_TRUE(s);
//   ASSERT_TRUE(testsupport::ReachMainScreen(*s));
//   ASSERT_TRUE(testsupport::StartExercise(*s, key::PgDn));
//   testsupport::TypeAtTypistsPace(*s, testsupport::ThreeTimes(kLine), 600);
//   ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
//   ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
//
// A run that differs on purpose (its arguments, environment, terminal size or
// program) starts from ProgramIn(folder) with that option changed, in the test.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_session.h"
#include "support/terminal_keys.h"
#include "system/supervisor_name.h"

namespace testsupport {

// How long a step waits for the screen it expects, unless told otherwise.
inline constexpr int kScreenWaitMs = 5000;

// Texts of the screens a run passes through.
inline constexpr const char* kNewPerson = "New Person";  // the log-on list's first entry
inline constexpr const char* kMainScreen = "F9 to DO exercise";  // the main screen's key line
inline constexpr const char* kInstructionsShown = "Press F9 to Do Exercise";
inline constexpr const char* kExerciseTakesKeys = "ESC to STOP exercise";
inline constexpr const char* kContinuePrompt = "Any Other Key to CONTINUE";
// The first drill line of the shipped KEYS course, where a new student starts.
inline constexpr const char* kFirstDrillLine = "fff jjj fff jjj fjf jfj fjf jfj ff jj fj jf";

class RunFolder {
 public:
  // Copies the named files in: "IBMPCRN.KEY" and "FINGERLY.HLP" from the
  // build's program folder, course files from data/courses.
  explicit RunFolder(const std::vector<std::string>& files = {"IBMPCRN.KEY", "FINGERLY.HLP",
                                                              "KEYS.CRS"}) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "fingerly-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    for (const auto& name : files) {
      std::string from = name.ends_with(".CRS")
                             ? std::string(FINGERLY_SOURCE_DIR) + "/data/courses/" + name
                             : std::string(FINGERLY_BINARY_DIR) + "/program/" + name;
      fs::copy_file(from, path_ + "/" + name);
    }
  }
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// --- Starting the program.

// The options that start the built program with the folder as its current
// folder, and everything else as PtySession::Options has it.
inline PtySession::Options ProgramIn(const std::string& folder) {
  PtySession::Options options;
  options.program = FINGERLY_EXECUTABLE;
  options.cwd = folder;
  return options;
}
inline PtySession::Options ProgramIn(const RunFolder& folder) { return ProgramIn(folder.path()); }

// Null, with the reason as a failure of the test, when it cannot start.
inline std::unique_ptr<PtySession> StartProgram(const PtySession::Options& options) {
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}
inline std::unique_ptr<PtySession> StartIn(const RunFolder& folder) {
  return StartProgram(ProgramIn(folder));
}

// --- Watching the screen.

// Lets time pass while reading what the program sends (and answering it).
inline void Pause(PtySession& s, int ms) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  for (auto now = Clock::now(); now < until; now = Clock::now())
    s.pump(int(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
}

inline bool RowHas(const TerminalModel& m, int row, std::string_view text) {
  return m.rowText(row).find(text) != std::string::npos;
}

// Waits until the screen shows the text.
[[nodiscard]] inline ::testing::AssertionResult Shows(PtySession& s, std::string_view text,
                                                      int waitMs = kScreenWaitMs) {
  if (s.waitForText(text, waitMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" within " << waitMs << " ms:\n"
                                       << s.screen().screenText();
}

// Waits until the row shows the text.
[[nodiscard]] inline ::testing::AssertionResult ShowsOnRow(PtySession& s, int row,
                                                           std::string_view text,
                                                           int waitMs = kScreenWaitMs) {
  if (s.waitUntil([&](const TerminalModel& m) { return RowHas(m, row, text); }, waitMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "no \"" << text << "\" on row " << row << " within " << waitMs << " ms:\n"
         << s.screen().screenText();
}

// --- Logging on.

// The names typed at "Enter your Name Details", each ended by RETURN.
struct NewStudent {
  std::string given = "Ann";
  std::string family = "LEE";  // empty: none typed
  std::string newPerson = kNewPerson;  // the list entry that registers, as its prompt reads
};

// The supervisor: the reserved given name as a person types it ("Keysmith").
inline NewStudent Supervisor(const std::string& family = "") {
  std::string given(sys::kSupervisorName);
  std::transform(given.begin() + 1, given.end(), given.begin() + 1,
                 [](unsigned char c) { return char(std::tolower(c)); });
  return {given, family};
}

// Registers a new student: the new-person entry, then the names.
[[nodiscard]] inline ::testing::AssertionResult RegisterStudent(PtySession& s,
                                                                const NewStudent& who = {},
                                                                int waitMs = kScreenWaitMs) {
  if (auto listed = Shows(s, who.newPerson, waitMs); !listed) return listed;
  s.send("\r");
  if (auto asked = Shows(s, "Enter your Name Details", waitMs); !asked) return asked;
  s.send(who.given + "\r");
  if (!who.family.empty()) s.send(who.family + "\r");
  return ::testing::AssertionSuccess();
}

// Registers a new student and waits for the main screen.
[[nodiscard]] inline ::testing::AssertionResult ReachMainScreen(PtySession& s,
                                                                const NewStudent& who = {},
                                                                int waitMs = kScreenWaitMs) {
  if (auto registered = RegisterStudent(s, who, waitMs); !registered) return registered;
  return Shows(s, kMainScreen, waitMs);
}

// Logs on the first student of the list once `shown` is on the screen: Down
// past the new-person entry, and RETURN.
[[nodiscard]] inline ::testing::AssertionResult LogOnFirstListedStudent(
    PtySession& s, std::string_view shown = "Ann LEE", int waitMs = kScreenWaitMs) {
  if (auto listed = Shows(s, shown, waitMs); !listed) return listed;
  s.send(std::string(key::Down) + "\r");
  return ::testing::AssertionSuccess();
}

// --- Doing an exercise.

// Whether an exercise's instructions must come before it, or may.
enum class Instructions { Shown, MaybeShown };

// F9 at the main screen, past the instructions with the keys given, until
// the exercise takes keys.
[[nodiscard]] inline ::testing::AssertionResult StartExercise(
    PtySession& s, std::string_view leaveInstructions,
    Instructions instructions = Instructions::Shown, int waitMs = kScreenWaitMs) {
  s.send(key::F9);
  if (instructions == Instructions::Shown) {
    if (auto shown = Shows(s, kInstructionsShown, waitMs); !shown) return shown;
  } else if (!s.waitUntil(
                 [](const TerminalModel& m) {
                   return m.contains(kInstructionsShown) || m.contains(kExerciseTakesKeys);
                 },
                 waitMs)) {
    return ::testing::AssertionFailure()
           << "neither the instructions nor the exercise within " << waitMs << " ms:\n"
           << s.screen().screenText();
  }
  if (s.screen().contains(kInstructionsShown)) s.send(leaveInstructions);
  return Shows(s, kExerciseTakesKeys, waitMs);
}

// A drill line typed three times over, in the parts a typist pauses between:
// the second after a blank, the third on a new line.
inline std::vector<std::string> ThreeTimes(const std::string& line) {
  return {line, " " + line, "\r" + line};
}

// Sends the parts with pauseMs between them, at a typist's pace (a run of 0
// whole seconds has no speed). The step after the last part waits for the
// screen it expects, so no pause follows it.
inline void TypeAtTypistsPace(PtySession& s, const std::vector<std::string>& parts, int pauseMs) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) Pause(s, pauseMs);
    s.send(parts[i]);
  }
}

// The continue prompt drops the keys that come in its first 200 ms.
inline constexpr int kContinuePromptDropsKeysMs = 200;

// Waits for the continue prompt, lets its pause pass with a margin and sends
// a key. A program that a busy machine held up past the margin drops that key
// too; then nothing on the screen changes, and the key goes once more. (A key
// taken changes the screen at once: the prompt gives way to the status line.)
[[nodiscard]] inline ::testing::AssertionResult ContinuePastPrompt(PtySession& s,
                                                                   int waitMs = kScreenWaitMs) {
  constexpr int kMarginMs = 100;
  constexpr int kKeyTakenWithinMs = 2500;
  if (auto prompted = Shows(s, kContinuePrompt, waitMs); !prompted) return prompted;
  Pause(s, kContinuePromptDropsKeysMs + kMarginMs);
  const std::string prompted = s.screen().screenText();
  s.send("x");
  if (!s.waitUntil([&](const TerminalModel& m) { return m.screenText() != prompted; },
                   kKeyTakenWithinMs))
    s.send("x");
  return ::testing::AssertionSuccess();
}

// --- The end of the run.

// An end as a message tells it: "exit(3)", "signal 9".
inline std::string EndText(const ExitStatus& end) {
  return end.exited ? "exit(" + std::to_string(end.code) + ")"
                    : "signal " + std::to_string(end.signal);
}

// The program ends within waitMs, and as expected.
[[nodiscard]] inline ::testing::AssertionResult Ends(PtySession& s, const ExitStatus& expected,
                                                     int waitMs = kScreenWaitMs) {
  const std::optional<ExitStatus> status = s.waitExit(waitMs);
  if (!status)
    return ::testing::AssertionFailure() << "still running after " << waitMs << " ms:\n"
                                         << s.screen().screenText();
  if (EndText(*status) != EndText(expected))
    return ::testing::AssertionFailure()
           << "ended by " << EndText(*status) << ", not " << EndText(expected);
  return ::testing::AssertionSuccess();
}
[[nodiscard]] inline ::testing::AssertionResult EndsWithCode(PtySession& s, int code,
                                                             int waitMs = kScreenWaitMs) {
  return Ends(s, {.exited = true, .code = code}, waitMs);
}
[[nodiscard]] inline ::testing::AssertionResult EndsBySignal(PtySession& s, int signal,
                                                             int waitMs = kScreenWaitMs) {
  return Ends(s, {.exited = false, .signal = signal}, waitMs);
}

// Alt-E, and the program ends by exit(0).
[[nodiscard]] inline ::testing::AssertionResult LeaveWithAltE(PtySession& s,
                                                              int waitMs = kScreenWaitMs) {
  s.send(key::AltE);
  return EndsWithCode(s, 0, waitMs);
}

// After the end: the terminal as the program found it, its modes and the
// screen, cursor, mouse, keypad, keyboard protocol and meta key mode it
// switched.
[[nodiscard]] inline ::testing::AssertionResult TerminalGivenBack(const PtySession& s) {
  termios now{};
  if (!s.termiosNow(&now)) return ::testing::AssertionFailure() << "no terminal modes to read";
  if (!SameTerminalModes(now, s.termiosAtStart()))
    return ::testing::AssertionFailure() << "terminal modes not restored";
  const TerminalModel& m = s.screen();
  if (m.altScreen()) return ::testing::AssertionFailure() << "still on the alternate screen";
  if (!m.cursorVisible()) return ::testing::AssertionFailure() << "the cursor left hidden";
  if (m.mouseReporting()) return ::testing::AssertionFailure() << "mouse reporting left on";
  if (m.keypadApplication()) return ::testing::AssertionFailure() << "keypad mode left on";
  if (!m.kittyStack().empty())
    return ::testing::AssertionFailure() << "keyboard protocol flags left pushed";
  if (m.metaSendsEscape() != s.metaSendsEscapeAtStart() || m.metaSendsEscapeSaved() != 0)
    return ::testing::AssertionFailure() << "the terminal's meta key mode not given back";
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
