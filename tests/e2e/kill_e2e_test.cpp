// The real program killed (SIGKILL) at random moments of its work: during
// drills, on the results screen, in course changes and in registrations.
// Afterwards every student file reads without damage, and every run whose
// results were on the screen is in the file (only the run being typed when the
// kill came may be missing). The figures are printed.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "course/student_codec.h"
#include "support/pty_session.h"
#include "support/student_run.h"

namespace {

using testsupport::PtySession;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr const char* kF5 = "\x1b[15~";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kContinuePrompt = "Any Other Key to CONTINUE";
constexpr int kWaitMs = 5000;
constexpr int kKills = 100;

// A course of short drill lines that every run passes, so that each run is
// quick and moves on to the next line.
std::string QuickCourse(int lines) {
  std::string text = ".NUMBER " + std::to_string(lines) + "\r\n.LESSON Quick =79 0 0 1\r\n";
  text += ".EXER Quick\r\n.LINES\r\n";
  for (int i = 0; i < lines; ++i) text += "fj\r\n";
  return text;
}

void Pause(PtySession& s, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) s.pump(5);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Attempts(const course::StudentFileContents& contents) {
  int sum = 0;
  for (const auto& entry : contents.courses)
    for (const auto& record : entry.records) sum += record.attempts;
  return sum;
}

class KillTest : public ::testing::Test {
 protected:
  KillTest() : folder({"IBMPCRN.KEY", "FINGERLY.HLP"}) {
    std::ofstream(folder.path() + "/KEYS.CRS", std::ios::binary) << QuickCourse(200);
    std::ofstream(folder.path() + "/WORDS.CRS", std::ios::binary) << QuickCourse(150);
  }

  std::unique_ptr<PtySession> start() {
    PtySession::Options options;
    options.program = FINGERLY_EXECUTABLE;
    options.cwd = folder.path();
    std::string error;
    auto s = PtySession::start(options, &error);
    EXPECT_TRUE(s) << error;
    return s;
  }

  // At the main screen with the first student (LEE1.FGR sorts before every
  // student registered later, whose family names begin with Z).
  bool logOnLee(PtySession& s) {
    if (!s.waitForText("New Person", kWaitMs)) return false;
    s.send(kDown);
    s.send("\r");
    return s.waitForText("F9 to DO exercise", kWaitMs);
  }

  // F9, past the instructions when they show, the line typed: true when the
  // results are on the screen (the run is then on disk).
  bool drill(PtySession& s) {
    s.send(kF9);
    if (!s.waitUntil(
            [](const TerminalModel& m) {
              return m.contains("ESC to STOP exercise") || m.contains("Press F9 to Do Exercise");
            },
            kWaitMs))
      return false;
    if (s.screen().contains("Press F9 to Do Exercise")) {
      s.send(kF9);
      if (!s.waitForText("ESC to STOP exercise", kWaitMs)) return false;
    }
    s.send("fj");
    return s.waitForText(kContinuePrompt, kWaitMs);
  }

  bool backToMain(PtySession& s) {
    Pause(s, 300);  // the prompt's short pause drops keys typed ahead
    s.send("x");
    return s.waitForText("F9 to DO exercise", kWaitMs);
  }

  RunFolder folder;
};

TEST_F(KillTest, NoFileDamagedAndNoConfirmedRunLostAfterAHundredKills) {
  std::mt19937 random(19);
  std::uniform_int_distribution<int> jitter(0, 120);
  int confirmed = 0;  // runs whose results were on the screen
  int unconfirmed = 0;  // runs under way when a kill came, which may or may not be kept
  int registered = 0;  // registrations the program confirmed (its main screen came)
  int kills = 0;
  std::vector<std::string> expectedFiles;
  {
    auto s = start();
    ASSERT_TRUE(s);
    testsupport::RegisterStudent(*s);
    ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
    s->send(
        "\x1b"
        "e");
    ASSERT_TRUE(s->waitExit(kWaitMs));
    expectedFiles.push_back("LEE1.FGR");
  }
  int killsOf[4] = {};
  for (int i = 0; i < kKills; ++i) {
    const int kind = i % 4;
    auto s = start();
    ASSERT_TRUE(s);
    if (kind == 3) {
      ASSERT_TRUE(s->waitForText("New Person", kWaitMs)) << s->screen().screenText();
      s->send("\r");
      ASSERT_TRUE(s->waitForText("Enter your Name Details", kWaitMs));
      std::string family = "Z";
      for (int n = i; n > 0; n /= 26) family += char('A' + n % 26);
      s->send("Kim\r" + family + "\r");
      Pause(*s, jitter(random) / 4);
      if (s->screen().contains("F9 to DO exercise")) ++registered;
    } else {
      ASSERT_TRUE(logOnLee(*s)) << s->screen().screenText();
      if (kind == 0) {
        // A kill somewhere in the drill: typing, judging, committing.
        s->send(kF9);
        Pause(*s, jitter(random) * 4);
        if (s->screen().contains("Press F9 to Do Exercise")) s->send(kF9);
        s->send("fj");
        Pause(*s, jitter(random) * 5);
        if (s->screen().contains(kContinuePrompt)) ++confirmed;
        else ++unconfirmed;
      } else if (kind == 1) {
        ASSERT_TRUE(drill(*s)) << s->screen().screenText();
        ++confirmed;
        Pause(*s, jitter(random));
      } else {
        ASSERT_TRUE(drill(*s)) << s->screen().screenText();
        ++confirmed;
        ASSERT_TRUE(backToMain(*s)) << s->screen().screenText();
        s->send(kF5);
        ASSERT_TRUE(s->waitForText("WORDS.CRS", kWaitMs)) << s->screen().screenText();
        // The list: "..", KEYS.CRS, WORDS.CRS.
        s->send(random() % 2 ? std::string(kDown) : std::string(kDown) + kDown);
        s->send("\r");
        Pause(*s, jitter(random));
      }
    }
    ASSERT_TRUE(s->running()) << "ended before the kill: " << s->screen().screenText();
    s->signal(SIGKILL);
    ASSERT_TRUE(s->waitExit(kWaitMs));
    ++kills;
    ++killsOf[kind];
  }

  int damaged = 0, studentFiles = 0;
  int attempts = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".FGR") continue;
    ++studentFiles;
    auto contents = course::ParseStudentFile(ReadFile(e.path().string()));
    const bool whole = contents.damage == course::StudentFileDamage::None &&
                       contents.unreadBytes == 0 && !contents.courses.empty();
    if (!whole) ++damaged;
    EXPECT_TRUE(whole) << name << ": " << course::DamageText(contents.damage);
    if (name == "LEE1.FGR") attempts = Attempts(contents);
  }
  const int lost = std::max(0, confirmed - attempts);
  std::printf(
      "kill test: %d kills (%d in drills, %d on results screens, %d in course changes, "
      "%d in registrations)\n",
      kills, killsOf[0], killsOf[1], killsOf[2], killsOf[3]);
  std::printf(
      "kill test: %d student files, %d damaged; %d runs confirmed, %d kept, %d lost; "
      "%d runs killed while typed; %d registrations confirmed\n",
      studentFiles, damaged, confirmed, attempts, lost, unconfirmed, registered);
  EXPECT_EQ(damaged, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_LE(attempts, confirmed + unconfirmed);
  EXPECT_GE(studentFiles, 1 + registered);
}

}  // namespace
