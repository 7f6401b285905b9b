// The real program in a pseudo-terminal with the passages of the shipped
// course: a continuous passage typed with one misspelt word shows that
// mistake in the strips and the classification and keeps it in the student
// file; a proof-reading passage corrected in part shows the errors it had and
// the errors left.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pty_session.h"
#include "support/stored_student.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::PtySession;
using testsupport::RunFolder;
using testsupport::StoredStudent;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// Go to: lesson, exercise and line by number, then the exercise's instructions
// paged to their end, and the run starts.
void GoToAndStart(PtySession& s, int lesson, const std::string& title) {
  s.send(key::AltF2);
  ASSERT_TRUE(s.waitForText("Enter the Lesson Number", kWaitMs)) << s.screen().screenText();
  s.send(std::to_string(lesson) + "\r");
  ASSERT_TRUE(s.waitForText("Enter the Exercise Number", kWaitMs)) << s.screen().screenText();
  s.send("1\r");
  ASSERT_TRUE(s.waitForText("Enter the Line Number", kWaitMs)) << s.screen().screenText();
  s.send("1\r");
  ASSERT_TRUE(s.waitForText(title, kWaitMs)) << s.screen().screenText();
  testsupport::Pause(s, 200);
  s.send(key::F9);
  ASSERT_TRUE(s.waitForText("Press F9 to Do Exercise", kWaitMs)) << s.screen().screenText();
  s.send(key::F9);
}

// The first passage of lesson 20 as typed, one word misspelt.
const std::vector<std::string> kMisspeltPassage = {
    "Every morning I wlak the dog before breakfast. We go down",  // "walk" misspelt
    "the lane, past the old mill and across the field by the",
    "river. In winter it is still dark at seven, so I take a",
    "torch. The dog does not mind the cold; she is just happy",
    "to be out, and she always knows the quickest way home.",
};

// Types the passage line by line, each ended by RETURN, and leaves it once
// it has no more text.
void TypePassage(PtySession& s, const std::vector<std::string>& lines) {
  std::vector<std::string> parts;
  for (const std::string& line : lines) parts.push_back(line + "\r");
  testsupport::TypeAtTypistsPace(s, parts, 300);
  ASSERT_TRUE(s.waitForText("No More Text", kWaitMs)) << s.screen().screenText();
  s.send(key::Esc);
}

// ESC, a moment after the strips came, leaves them for the classification.
void LeaveTheStrips(PtySession& s) {
  testsupport::Pause(s, 200);
  s.send(key::Esc);
  ASSERT_TRUE(s.waitForText("ERROR CLASSIFICATION", kWaitMs)) << s.screen().screenText();
}

TEST(PassageEndToEnd, ContinuousPassageWithOneMisspeltWordIsClassifiedAndKept) {
  RunFolder folder;
  {
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::ReachMainScreen(*s));
    ASSERT_NO_FATAL_FAILURE(GoToAndStart(*s, 20, "KEYS: Lesson #20, Exercise #1, Line #1"));
    ASSERT_TRUE(s->waitForText("START AT ANY TIME", kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("Text to Type"));
    EXPECT_TRUE(s->screen().contains("Every morning I walk the dog before breakfast. We go down"));

    const std::vector<std::string>& lines = kMisspeltPassage;
    ASSERT_NO_FATAL_FAILURE(TypePassage(*s, lines));
    // Five strips: the viewer pages them until ESC.
    ASSERT_TRUE(s->waitForText("PgDn,PgUp", kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("Every morning I wlak the dog"));
    EXPECT_TRUE(s->screen().contains("XXXX"));
    ASSERT_NO_FATAL_FAILURE(LeaveTheStrips(*s));
    EXPECT_TRUE(s->screen().contains("Spelling ...................   1"));
    EXPECT_TRUE(s->screen().contains("Missing Words ..............   0"));
    EXPECT_TRUE(s->screen().contains("Total Mistakes   1"));
    std::size_t typed = 0;
    for (const std::string& line : lines) typed += line.size() + 2;  // each with its CR LF
    EXPECT_TRUE(s->screen().contains("You typed " + std::to_string(typed) + " characters."));
    ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
    ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
    EXPECT_TRUE(testsupport::LeaveWithAltE(*s));
  }
  const StoredStudent::Record r = StoredStudent(folder.path() + "/LEE1.FGR").recordOf(20, 1, 1);
  EXPECT_EQ(r.attempts, 1);
  EXPECT_EQ(r.lastMistakes, 1);
  EXPECT_EQ(r.totalMistakes, 1);
}

TEST(PassageEndToEnd, ProofReadingCorrectedInPartShowsInitialAndRemainingErrors) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  ASSERT_NO_FATAL_FAILURE(GoToAndStart(*s, 21, "KEYS: Lesson #21, Exercise #1, Line #1"));
  ASSERT_TRUE(s->waitForText("Proof Reading", kWaitMs)) << s->screen().screenText();
  ASSERT_TRUE(s->waitForText("small gardin behind", kWaitMs)) << s->screen().screenText();
  // The first line's misspelt word and the third line's swapped pair are
  // mended by typing those lines again; five mistakes are left.
  s->send(std::string(key::End) + key::CtrlHome +
          "Our neighbours have a small garden behind their house.");
  s->send(std::string(key::Down) + key::Down + key::End + key::CtrlHome +
          "by July the whole plot is green. Their young son helps");
  testsupport::Pause(*s, 300);
  s->send(key::Esc);
  ASSERT_TRUE(s->waitForText("PgDn,PgUp", kWaitMs)) << s->screen().screenText();
  ASSERT_NO_FATAL_FAILURE(LeaveTheStrips(*s));
  EXPECT_TRUE(s->screen().contains("Initial Errors: 7")) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("You have 5 mistake(s) remaining."));
  EXPECT_TRUE(s->screen().contains("Spelling ...................   0"));
  EXPECT_TRUE(s->screen().contains("Word Transposition .........   0"));
  EXPECT_TRUE(s->screen().contains("Total Mistakes   5"));
  ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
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
      auto s = testsupport::StartIn(folder);
      ASSERT_TRUE(s);
      ASSERT_TRUE(testsupport::ReachMainScreen(*s));
      ASSERT_NO_FATAL_FAILURE(GoToAndStart(*s, 20, "KEYS: Lesson #20, Exercise #1, Line #1"));
      ASSERT_TRUE(s->waitForText("START AT ANY TIME", kWaitMs)) << s->screen().screenText();
      ASSERT_NO_FATAL_FAILURE(TypePassage(*s, kMisspeltPassage));
      ASSERT_TRUE(s->waitForText("PgDn,PgUp", kWaitMs)) << s->screen().screenText();
      if (ending.pastStrips) {
        ASSERT_NO_FATAL_FAILURE(LeaveTheStrips(*s));
      }
      if (ending.shown) {
        ASSERT_TRUE(s->waitForText(ending.shown, kWaitMs)) << s->screen().screenText();
        s->signal(SIGKILL);
        EXPECT_TRUE(testsupport::EndsBySignal(*s, SIGKILL));
      } else {
        ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
        ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
        EXPECT_TRUE(testsupport::LeaveWithAltE(*s));
      }
    }
    const StoredStudent file(folder.path() + "/LEE1.FGR");
    const StoredStudent::Record r = file.recordOf(20, 1, 1);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_EQ(r.lastMistakes, 1);
    EXPECT_EQ(r.totalMistakes, 1);
    if (normalLine < 0) normalLine = file.currentLine();
    EXPECT_EQ(file.currentLine(), normalLine);
  }
  EXPECT_GT(normalLine, 0);
}

}  // namespace
