// The real program in a pseudo-terminal doing its main job: a new student
// reads the instructions, types the first drill of the default course, sees
// the results and moves on; the student file keeps the run, and the next run
// starts where the student left off.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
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
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kPgDn = "\x1b[6~";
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

bool rowHas(const TerminalModel& m, int row, std::string_view text) {
  return m.rowText(row).find(text) != std::string::npos;
}

// The student file as stored: little-endian numbers, length-prefixed strings.
class StoredStudent {
 public:
  explicit StoredStudent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t size() const { return bytes_.size(); }
  int lineCount() const { return int16(kFirstEntry + 9); }
  bool instructionsSeen(int line) const { return byte(record(line)) != 0; }
  int attempts(int line) const { return int16(record(line) + 4); }
  std::string lastDate(int line) const {
    std::size_t at = record(line) + 6;
    return std::string(bytes_.begin() + long(at) + 1, bytes_.begin() + long(at) + 1 + byte(at));
  }
  bool completed(int line) const { return byte(record(line) + 32) != 0; }

 private:
  static constexpr std::size_t kFirstEntry = 1061, kEntrySize = 21, kRecordSize = 33;
  std::size_t record(int line) const {
    return kFirstEntry + kEntrySize + kRecordSize * std::size_t(line - 1);
  }
  int byte(std::size_t at) const { return at < bytes_.size() ? std::uint8_t(bytes_[at]) : -1; }
  int int16(std::size_t at) const { return std::int16_t(byte(at) | (byte(at + 1) << 8)); }
  std::string bytes_;
};

// Today as the student file writes it: " 3-Apr-92".
std::string ShortDateToday() {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%2d-%s-%02d", local.tm_mday, months[local.tm_mon],
                local.tm_year % 100);
  return text;
}

// Lets time pass while reading what the program sends.
void Pause(PtySession& s, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) s.pump(20);
}

// Waits for the continue prompt and lets its short pause (which drops keys
// typed ahead) pass before the key is sent.
void Continue(PtySession& s) {
  ASSERT_TRUE(s.waitForText("Any Other Key to CONTINUE", kWaitMs)) << s.screen().screenText();
  Pause(s, 500);
  s.send("x");
}

TEST(DrillEndToEnd, NewStudentTypesTheFirstDrillAndComesBackAtLineTwo) {
  RunFolder folder;
  const std::string today = ShortDateToday();
  {
    auto s = startIn(folder);
    ASSERT_TRUE(s);
    testsupport::RegisterStudent(*s);
    ASSERT_TRUE(
        s->waitUntil([](const TerminalModel& m) { return rowHas(m, 18, kFirstLine); }, kWaitMs))
        << s->screen().screenText();
    EXPECT_TRUE(rowHas(s->screen(), 25, "F9 to DO exercise"));

    s->send(kF9);
    ASSERT_TRUE(s->waitForText("Instructions for KEYS: Lesson #1, Exercise #1, Line #1", kWaitMs))
        << s->screen().screenText();
    ASSERT_TRUE(s->waitForText("Press F9 to Do Exercise", kWaitMs));
    EXPECT_TRUE(rowHas(s->screen(), 14, "Rest your left forefinger on f"));
    s->send("\x1b");  // ESC does not leave the instructions
    s->send(kPgUp);
    s->send(kPgDn);  // the last line is in view: PgDn starts the drill
    ASSERT_TRUE(s->waitForText("ESC to STOP exercise", kWaitMs)) << s->screen().screenText();
    ASSERT_TRUE(
        s->waitUntil([](const TerminalModel& m) { return rowHas(m, 18, kFirstLine); }, kWaitMs));

    const std::string line = kFirstLine;
    // At a typist's pace: a run of 0 whole seconds has no speed.
    for (const std::string& part : {line, " " + line, "\r" + line}) {
      s->send(part);
      Pause(*s, 600);
    }
    ASSERT_TRUE(s->waitForText("You completed this line OK", kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("You have had 1 go at this line"));
    EXPECT_TRUE(s->screen().contains("There were 129 characters typed."));
    EXPECT_TRUE(s->screen().contains("You had  0 Mistakes"));
    EXPECT_TRUE(s->screen().contains("accuracy was 100%"));
    Continue(*s);
    ASSERT_TRUE(s->waitUntil(
        [](const TerminalModel& m) {
          return rowHas(m, 13, "KEYS: Lesson #1, Exercise #1, Line #2") &&
                 rowHas(m, 18, "f j f j ff jj") && rowHas(m, 25, "F9 to DO exercise");
        },
        kWaitMs))
        << s->screen().screenText();
    EXPECT_TRUE(rowHas(s->screen(), 15, "Ann, You have had 0 goes at this exercise"));

    s->send(kAltE);
    auto status = s->waitExit(kWaitMs);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
  }

  StoredStudent file(folder.path() + "/LEE1.FGR");
  ASSERT_GT(file.lineCount(), 2);
  EXPECT_EQ(file.size(), std::size_t(1061 + 21 + 33 * file.lineCount()));
  EXPECT_EQ(file.attempts(1), 1);
  EXPECT_TRUE(file.completed(1));
  EXPECT_EQ(file.lastDate(1), today);
  EXPECT_FALSE(file.instructionsSeen(1)) << "the run moved on before the flag was set";
  EXPECT_TRUE(file.instructionsSeen(2));
  EXPECT_EQ(file.attempts(2), 0);
  EXPECT_FALSE(file.completed(2));

  // The next run: the same student, on line 2.
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->waitForText("Ann LEE", kWaitMs)) << s->screen().screenText();
  s->send("\x1b[B\r");  // Down to the student, RETURN
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) {
        return rowHas(m, 13, "KEYS: Lesson #1, Exercise #1, Line #2") &&
               rowHas(m, 18, "f j f j ff jj");
      },
      kWaitMs))
      << s->screen().screenText();
  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
}

}  // namespace

namespace {

// Types the first drill of a new student to its results.
void TypeFirstDrillToItsResults(PtySession& s) {
  testsupport::RegisterStudent(s);
  ASSERT_TRUE(
      s.waitUntil([](const TerminalModel& m) { return rowHas(m, 18, kFirstLine); }, kWaitMs))
      << s.screen().screenText();
  s.send(kF9);
  ASSERT_TRUE(s.waitForText("Press F9 to Do Exercise", kWaitMs)) << s.screen().screenText();
  s.send(kPgUp);
  s.send(kPgDn);
  ASSERT_TRUE(s.waitForText("ESC to STOP exercise", kWaitMs)) << s.screen().screenText();
  ASSERT_TRUE(
      s.waitUntil([](const TerminalModel& m) { return rowHas(m, 18, kFirstLine); }, kWaitMs));
  const std::string line = kFirstLine;
  for (const std::string& part : {line, " " + line, "\r" + line}) {
    s.send(part);
    Pause(s, 600);
  }
  ASSERT_TRUE(s.waitForText("You completed this line OK", kWaitMs)) << s.screen().screenText();
  ASSERT_TRUE(s.waitForText("Any Other Key to CONTINUE", kWaitMs)) << s.screen().screenText();
}

TEST(DrillEndToEnd, ARunIsKeptWhenTheProgramEndsAtItsResults) {
  struct Ending {
    const char* what;
    int signal;  // sent to the program, or 0 to close the terminal
    int endedBy;
  };
  const Ending endings[] = {
      {"killed outright", SIGKILL, SIGKILL},
      {"asked to end", SIGTERM, SIGTERM},
      {"the terminal hung up", SIGHUP, SIGHUP},
      {"the terminal window closed", 0, SIGHUP},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.what);
    RunFolder folder;
    {
      auto s = startIn(folder);
      ASSERT_TRUE(s);
      TypeFirstDrillToItsResults(*s);
      if (ending.signal) s->signal(ending.signal);
      else s->hangUp();
      auto status = s->waitExit(kWaitMs);
      ASSERT_TRUE(status);
      EXPECT_EQ(status->signal, ending.endedBy);
      if (ending.signal && ending.signal != SIGKILL) {
        EXPECT_FALSE(s->screen().altScreen()) << "the terminal was not given back";
        EXPECT_TRUE(s->screen().cursorVisible());
      }
    }
    StoredStudent file(folder.path() + "/LEE1.FGR");
    ASSERT_GT(file.lineCount(), 2);
    EXPECT_EQ(file.size(), std::size_t(1061 + 21 + 33 * file.lineCount()));
    EXPECT_EQ(file.attempts(1), 1);
    EXPECT_TRUE(file.completed(1));
  }
}

}  // namespace
