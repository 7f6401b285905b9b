// The real program in a pseudo-terminal with the passages of the shipped
// course: a continuous passage typed with one misspelt word shows that
// mistake in the strips and the classification and keeps it in the student
// file; a proof-reading passage corrected in part shows the errors it had and
// the errors left.
#include <signal.h>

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
constexpr const char* kAltF2 = "\x1b[1;3Q";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kCtrlHome = "\x1b[1;5H";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kEsc = "\x1b";
constexpr int kWaitMs = 5000;

std::unique_ptr<PtySession> startIn(const RunFolder& folder) {
  PtySession::Options options;
  options.program = FINGERLY_EXECUTABLE;
  options.cwd = folder.path();
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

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

// Go to: lesson, exercise and line by number, then the exercise's instructions
// paged to their end, and the run starts.
void GoToAndStart(PtySession& s, int lesson, const std::string& title) {
  s.send(kAltF2);
  ASSERT_TRUE(s.waitForText("Enter the Lesson Number", kWaitMs)) << s.screen().screenText();
  s.send(std::to_string(lesson) + "\r");
  ASSERT_TRUE(s.waitForText("Enter the Exercise Number", kWaitMs)) << s.screen().screenText();
  s.send("1\r");
  ASSERT_TRUE(s.waitForText("Enter the Line Number", kWaitMs)) << s.screen().screenText();
  s.send("1\r");
  ASSERT_TRUE(s.waitForText(title, kWaitMs)) << s.screen().screenText();
  Pause(s, 200);
  s.send(kF9);
  ASSERT_TRUE(s.waitForText("Press F9 to Do Exercise", kWaitMs)) << s.screen().screenText();
  s.send(kF9);
}

// The record of one exercise line in the student file, found by its numbers.
struct StoredRecord {
  int attempts = -1, lastMistakes = -1, totalMistakes = -1;
};
StoredRecord RecordOf(const std::string& path, int lesson, int exercise) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto byte = [&](std::size_t at) { return at < b.size() ? int(std::uint8_t(b[at])) : -1; };
  const auto int16 = [&](std::size_t at) {
    return int(std::int16_t(byte(at) | (byte(at + 1) << 8)));
  };
  constexpr std::size_t kFirstRecord = 1061 + 21, kRecordSize = 33;
  for (std::size_t at = kFirstRecord; at + kRecordSize <= b.size(); at += kRecordSize)
    if (byte(at + 1) == lesson && byte(at + 2) == exercise && byte(at + 3) == 1)
      return {int16(at + 4), int16(at + 22), int16(at + 30)};
  return {};
}

// The first passage of lesson 20 as typed, one word misspelt.
const std::vector<std::string> kMisspeltPassage = {
    "Every morning I wlak the dog before breakfast. We go down",  // "walk" misspelt
    "the lane, past the old mill and across the field by the",
    "river. In winter it is still dark at seven, so I take a",
    "torch. The dog does not mind the cold; she is just happy",
    "to be out, and she always knows the quickest way home.",
};

TEST(PassageEndToEnd, ContinuousPassageWithOneMisspeltWordIsClassifiedAndKept) {
  RunFolder folder;
  {
    auto s = startIn(folder);
    ASSERT_TRUE(s);
    testsupport::RegisterStudent(*s);
    ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
    GoToAndStart(*s, 20, "KEYS: Lesson #20, Exercise #1, Line #1");
    ASSERT_TRUE(s->waitForText("START AT ANY TIME", kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("Text to Type"));
    EXPECT_TRUE(s->screen().contains("Every morning I walk the dog before breakfast. We go down"));

    const std::vector<std::string>& lines = kMisspeltPassage;
    for (const std::string& line : lines) {
      s->send(line + "\r");
      Pause(*s, 300);
    }
    ASSERT_TRUE(s->waitForText("No More Text", kWaitMs)) << s->screen().screenText();
    s->send(kEsc);
    // Five strips: the viewer pages them until ESC.
    ASSERT_TRUE(s->waitForText("PgDn,PgUp", kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("Every morning I wlak the dog"));
    EXPECT_TRUE(s->screen().contains("XXXX"));
    Pause(*s, 200);
    s->send(kEsc);
    ASSERT_TRUE(s->waitForText("ERROR CLASSIFICATION", kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("Spelling ...................   1"));
    EXPECT_TRUE(s->screen().contains("Missing Words ..............   0"));
    EXPECT_TRUE(s->screen().contains("Total Mistakes   1"));
    std::size_t typed = 0;
    for (const std::string& line : lines) typed += line.size() + 2;  // each with its CR LF
    EXPECT_TRUE(s->screen().contains("You typed " + std::to_string(typed) + " characters."));
    Continue(*s);
    ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
    s->send(kAltE);
    auto status = s->waitExit(kWaitMs);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
  }
  const StoredRecord r = RecordOf(folder.path() + "/LEE1.FGR", 20, 1);
  EXPECT_EQ(r.attempts, 1);
  EXPECT_EQ(r.lastMistakes, 1);
  EXPECT_EQ(r.totalMistakes, 1);
}

TEST(PassageEndToEnd, ProofReadingCorrectedInPartShowsInitialAndRemainingErrors) {
  RunFolder folder;
  auto s = startIn(folder);
  ASSERT_TRUE(s);
  testsupport::RegisterStudent(*s);
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
  GoToAndStart(*s, 21, "KEYS: Lesson #21, Exercise #1, Line #1");
  ASSERT_TRUE(s->waitForText("Proof Reading", kWaitMs)) << s->screen().screenText();
  ASSERT_TRUE(s->waitForText("small gardin behind", kWaitMs)) << s->screen().screenText();
  // The first line's misspelt word and the third line's swapped pair are
  // mended by typing those lines again; five mistakes are left.
  s->send(std::string(kEnd) + kCtrlHome + "Our neighbours have a small garden behind their house.");
  s->send(std::string(kDown) + kDown + kEnd + kCtrlHome +
          "by July the whole plot is green. Their young son helps");
  Pause(*s, 300);
  s->send(kEsc);
  ASSERT_TRUE(s->waitForText("PgDn,PgUp", kWaitMs)) << s->screen().screenText();
  Pause(*s, 200);
  s->send(kEsc);
  ASSERT_TRUE(s->waitForText("ERROR CLASSIFICATION", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("Initial Errors: 7")) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("You have 5 mistake(s) remaining."));
  EXPECT_TRUE(s->screen().contains("Spelling ...................   0"));
  EXPECT_TRUE(s->screen().contains("Word Transposition .........   0"));
  EXPECT_TRUE(s->screen().contains("Total Mistakes   5"));
  Continue(*s);
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
}

// The saved current line of the student's first course.
int SavedLineOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr std::size_t kAt = 1061 + 11;
  if (b.size() < kAt + 2) return -1;
  return int(std::int16_t(std::uint8_t(b[kAt]) | (std::uint8_t(b[kAt + 1]) << 8)));
}

// Killed while a screen of the finished run waits for a key, the run is kept
// as a normal end keeps it: the record and the line the course moved on to.
TEST(PassageEndToEnd, ARunIsKeptWhenTheProgramIsKilledAtItsScreens) {
  struct Ending {
    const char* what;
    const char* shown;  // the screen at which the program ends
    bool pastStrips;
  };
  const Ending endings[] = {
      {"ended normally after the classification", nullptr, true},
      {"killed at the strips", "PgDn,PgUp", false},
      {"killed at the classification", "ERROR CLASSIFICATION", true},
  };
  int normalLine = -1;
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.what);
    RunFolder folder;
    {
      auto s = startIn(folder);
      ASSERT_TRUE(s);
      testsupport::RegisterStudent(*s);
      ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
      GoToAndStart(*s, 20, "KEYS: Lesson #20, Exercise #1, Line #1");
      ASSERT_TRUE(s->waitForText("START AT ANY TIME", kWaitMs)) << s->screen().screenText();
      for (const std::string& line : kMisspeltPassage) {
        s->send(line + "\r");
        Pause(*s, 300);
      }
      ASSERT_TRUE(s->waitForText("No More Text", kWaitMs)) << s->screen().screenText();
      s->send(kEsc);
      ASSERT_TRUE(s->waitForText("PgDn,PgUp", kWaitMs)) << s->screen().screenText();
      if (ending.pastStrips) {
        Pause(*s, 200);
        s->send(kEsc);
        ASSERT_TRUE(s->waitForText("ERROR CLASSIFICATION", kWaitMs)) << s->screen().screenText();
      }
      if (ending.shown) {
        ASSERT_TRUE(s->waitForText(ending.shown, kWaitMs)) << s->screen().screenText();
        s->signal(SIGKILL);
        auto status = s->waitExit(kWaitMs);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->signal, SIGKILL);
      } else {
        Continue(*s);
        ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
        s->send(kAltE);
        auto status = s->waitExit(kWaitMs);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 0);
      }
    }
    const std::string file = folder.path() + "/LEE1.FGR";
    const StoredRecord r = RecordOf(file, 20, 1);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_EQ(r.lastMistakes, 1);
    EXPECT_EQ(r.totalMistakes, 1);
    if (normalLine < 0) normalLine = SavedLineOf(file);
    EXPECT_EQ(SavedLineOf(file), normalLine);
  }
  EXPECT_GT(normalLine, 0);
}

}  // namespace
