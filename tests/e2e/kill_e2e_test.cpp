// The real program killed (SIGKILL) at random moments of its work: during
// drills, on the results screen, in course changes and in registrations.
// Afterwards every student file reads without damage, and every run whose
// results were on the screen is in the file (only the run being typed when the
// kill came may be missing). The figures are printed.
//
// The hundred kills are shared among parts that ctest runs side by side, each
// part with its own folder, its own random moments and its own share of every
// kind of kill; each part makes the same checks on its own files.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "student/student_codec.h"
#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"
#include "support/test_parts.h"

namespace {

namespace key = testsupport::key;
using testsupport::kContinuePrompt;
using testsupport::PtySession;
using testsupport::RunFolder;

constexpr int kWaitMs = testsupport::kScreenWaitMs;
constexpr int kKills = 100;  // in all the parts together
constexpr int kParts = 10;

// A course of short drill lines that every run passes, so that each run is
// quick and moves on to the next line.
std::string QuickCourse(int lines) {
  std::string text = ".NUMBER " + std::to_string(lines) + "\r\n.LESSON Quick =79 0 0 1\r\n";
  text += ".EXER Quick\r\n.LINES\r\n";
  for (int i = 0; i < lines; ++i) text += "fj\r\n";
  return text;
}

int Attempts(const course::StudentFileContents& contents) {
  int sum = 0;
  for (const auto& entry : contents.courses)
    for (const auto& record : entry.records) sum += record.attempts;
  return sum;
}

class KillTest : public ::testing::TestWithParam<int> {
 protected:
  KillTest() : folder({"IBMPCRN.KEY", "FINGERLY.HLP"}) {
    testsupport::WriteText(folder.path() + "/KEYS.CRS", QuickCourse(200));
    testsupport::WriteText(folder.path() + "/WORDS.CRS", QuickCourse(150));
  }

  // At the main screen with the first student (LEE1.FGR sorts before every
  // student registered later, whose family names begin with Z).
  ::testing::AssertionResult logOnLee(PtySession& s) {
    if (auto listed = testsupport::LogOnFirstListedStudent(s, testsupport::kNewPerson); !listed)
      return listed;
    return testsupport::Shows(s, testsupport::kMainScreen);
  }

  // F9, past the instructions when they show, the line typed, until the
  // results are on the screen (the run is then on disk).
  ::testing::AssertionResult drill(PtySession& s) {
    auto started = testsupport::StartExercise(s, key::F9, testsupport::Instructions::MaybeShown);
    if (!started) return started;
    s.send("fj");
    return testsupport::Shows(s, kContinuePrompt);
  }

  ::testing::AssertionResult backToMain(PtySession& s) {
    if (auto continued = testsupport::ContinuePastPrompt(s); !continued) return continued;
    return testsupport::Shows(s, testsupport::kMainScreen);
  }

  RunFolder folder;
};

TEST_P(KillTest, NoFileDamagedAndNoConfirmedRunLostAfterAHundredKills) {
  const int part = GetParam();
  // Kill i is of kind i % 4 whichever part makes it, so that the parts
  // together make as many of each kind as one run of a hundred would.
  const testsupport::Share share = testsupport::ShareOf(part, kParts, kKills);
  std::mt19937 random(std::mt19937::result_type(19 + part));
  std::uniform_int_distribution<int> jitter(0, 120);
  int confirmed = 0;  // runs whose results were on the screen
  int unconfirmed = 0;  // runs under way when a kill came, which may or may not be kept
  int registered = 0;  // registrations the program confirmed (its main screen came)
  int kills = 0;
  std::vector<std::string> expectedFiles;
  {
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::ReachMainScreen(*s));
    ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
    expectedFiles.push_back("LEE1.FGR");
  }
  int killsOf[4] = {};
  for (int i = share.first; i < share.end; ++i) {
    const int kind = i % 4;
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    if (kind == 3) {
      std::string family = "Z";
      for (int n = i; n > 0; n /= 26) family += char('A' + n % 26);
      ASSERT_TRUE(testsupport::RegisterStudent(*s, {"Kim", family}));
      testsupport::Pause(*s, jitter(random) / 4);
      if (s->screen().contains("F9 to DO exercise")) ++registered;
    } else {
      ASSERT_TRUE(logOnLee(*s));
      if (kind == 0) {
        // A kill somewhere in the drill once the line is typed: judging, the
        // pause after the line, committing, the results coming.
        ASSERT_TRUE(testsupport::StartExercise(*s, key::F9, testsupport::Instructions::MaybeShown));
        s->send("fj");
        testsupport::Pause(*s, jitter(random) * 5);
        if (s->screen().contains(kContinuePrompt)) ++confirmed;
        else ++unconfirmed;
      } else if (kind == 1) {
        ASSERT_TRUE(drill(*s));
        ++confirmed;
        testsupport::Pause(*s, jitter(random));
      } else {
        ASSERT_TRUE(drill(*s));
        ++confirmed;
        ASSERT_TRUE(backToMain(*s));
        s->send(key::F5);
        ASSERT_TRUE(s->waitForText("WORDS.CRS", kWaitMs)) << s->screen().screenText();
        // The list: "..", KEYS.CRS, WORDS.CRS.
        s->send(random() % 2 ? std::string(key::Down) : std::string(key::Down) + key::Down);
        s->send("\r");
        testsupport::Pause(*s, jitter(random));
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
    auto contents = course::ParseStudentFile(testsupport::ReadBytes(e.path().string()));
    const bool whole = contents.damage == course::StudentFileDamage::None &&
                       contents.unreadBytes == 0 && !contents.courses.empty();
    if (!whole) ++damaged;
    EXPECT_TRUE(whole) << name << ": " << course::DamageText(contents.damage);
    if (name == "LEE1.FGR") attempts = Attempts(contents);
  }
  const int lost = std::max(0, confirmed - attempts);
  std::printf(
      "kill test, part %d of %d: %d kills (%d in drills, %d on results screens, "
      "%d in course changes, %d in registrations)\n",
      part + 1, kParts, kills, killsOf[0], killsOf[1], killsOf[2], killsOf[3]);
  std::printf(
      "kill test, part %d of %d: %d student files, %d damaged; %d runs confirmed, %d kept, "
      "%d lost; %d runs killed while typed; %d registrations confirmed\n",
      part + 1, kParts, studentFiles, damaged, confirmed, attempts, lost, unconfirmed, registered);
  EXPECT_EQ(damaged, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_LE(attempts, confirmed + unconfirmed);
  EXPECT_GE(studentFiles, 1 + registered);
}

INSTANTIATE_TEST_SUITE_P(Parts, KillTest, ::testing::Range(0, kParts), testsupport::PartName);

}  // namespace
