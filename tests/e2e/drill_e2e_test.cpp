// The real program in a pseudo-terminal doing its main job: a new student
// reads the instructions, types the first drill of the default course, sees
// the results and moves on; the student file keeps the run, and the next run
// starts where the student left off.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.h"
#include "support/stored_student.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::kFirstDrillLine;
using testsupport::PtySession;
using testsupport::RowHas;
using testsupport::RunFolder;
using testsupport::StoredStudent;
using testsupport::TerminalModel;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// Two program runs share one folder, so the second can know the student only from what the first
// left there. Between them the file is read directly, which tells a saving error from a loading
// error.
TEST(DrillEndToEnd, NewStudentTypesTheFirstDrillAndComesBackAtLineTwo) {
  RunFolder folder;
  const std::string today = testsupport::TodayAsStored();
  {
    // This block ends the first session before its file is read and before the second run starts.
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::RegisterStudent(*s));
    ASSERT_TRUE(testsupport::ShowsOnRow(*s, 18, kFirstDrillLine));
    EXPECT_TRUE(RowHas(s->screen(), 25, "F9 to DO exercise"));

    s->send(key::F9);
    ASSERT_TRUE(s->waitForText("Instructions for KEYS: Lesson #1, Exercise #1, Line #1", kWaitMs))
        << s->screen().screenText();
    ASSERT_TRUE(s->waitForText("Press F9 to Do Exercise", kWaitMs));
    EXPECT_TRUE(RowHas(s->screen(), 14, "Rest your left forefinger on f"));
    s->send(key::Esc);  // ESC does not leave the instructions
    s->send(key::PgUp);
    s->send(key::PgDn);  // the last line is in view: PgDn starts the drill
    // This prompt also proves that the ESC sent above was ignored: had it left the instructions,
    // the drill would not have started.
    ASSERT_TRUE(s->waitForText("ESC to STOP exercise", kWaitMs)) << s->screen().screenText();
    ASSERT_TRUE(testsupport::ShowsOnRow(*s, 18, kFirstDrillLine));

    testsupport::TypeAtTypistsPace(*s, testsupport::ThreeTimes(kFirstDrillLine), 600);
    ASSERT_TRUE(s->waitForText("You completed this line OK", kWaitMs)) << s->screen().screenText();
    EXPECT_TRUE(s->screen().contains("You have had 1 go at this line"));
    EXPECT_TRUE(s->screen().contains("There were 129 characters typed."));
    EXPECT_TRUE(s->screen().contains("You had  0 Mistakes"));
    EXPECT_TRUE(s->screen().contains("accuracy was 100%"));
    ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
    ASSERT_TRUE(s->waitUntil(
        [](const TerminalModel& m) {
          return RowHas(m, 13, "KEYS: Lesson #1, Exercise #1, Line #2") &&
                 RowHas(m, 18, "f j f j ff jj") && RowHas(m, 25, "F9 to DO exercise");
        },
        kWaitMs))
        << s->screen().screenText();
    EXPECT_TRUE(RowHas(s->screen(), 15, "Ann, You have had 0 goes at this exercise"));
    EXPECT_TRUE(testsupport::LeaveWithAltE(*s));
  }

  StoredStudent file(folder.path() + "/LEE1.FGR");
  // Records 1 and 2 are read below, so a shorter file has to stop the test here.
  ASSERT_GT(file.lineCount(), 2);
  // The file is 1082 fixed bytes and 33 for each course line, so 10 lines would make 1412 bytes.
  // Equality catches both a missing record and stray bytes at the end.
  EXPECT_EQ(file.size(), std::size_t(1061 + 21 + 33 * file.lineCount()));
  const StoredStudent::Record first = file.record(1), second = file.record(2);
  EXPECT_EQ(first.attempts, 1);
  EXPECT_TRUE(first.completed);
  EXPECT_EQ(first.lastDate, today);
  EXPECT_FALSE(first.instructionsSeen) << "the run moved on before the flag was set";
  EXPECT_TRUE(second.instructionsSeen);
  EXPECT_EQ(second.attempts, 0);
  EXPECT_FALSE(second.completed);

  // The next run: the same student, on line 2.
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::LogOnFirstListedStudent(*s));
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) {
        return RowHas(m, 13, "KEYS: Lesson #1, Exercise #1, Line #2") &&
               RowHas(m, 18, "f j f j ff jj");
      },
      kWaitMs))
      << s->screen().screenText();
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

}  // namespace

namespace {

// Types the first drill of a new student to its results.
void TypeFirstDrillToItsResults(PtySession& s) {
  // A failed ASSERT returns from this helper only, so a caller must check for fatal failures
  // itself before going on.
  ASSERT_TRUE(testsupport::RegisterStudent(s));
  ASSERT_TRUE(testsupport::ShowsOnRow(s, 18, kFirstDrillLine));
  ASSERT_TRUE(testsupport::StartExercise(s, std::string(key::PgUp) + key::PgDn));
  ASSERT_TRUE(testsupport::ShowsOnRow(s, 18, kFirstDrillLine));
  testsupport::TypeAtTypistsPace(s, testsupport::ThreeTimes(kFirstDrillLine), 600);
  ASSERT_TRUE(s.waitForText("You completed this line OK", kWaitMs)) << s.screen().screenText();
  // The prompt is awaited but not answered, which leaves the program standing at its results when
  // the caller ends it.
  ASSERT_TRUE(s.waitForText("Any Other Key to CONTINUE", kWaitMs)) << s.screen().screenText();
}

struct Ending {
  const char* name;
  int signal;  // sent to the program, or 0 to close the terminal
  int endedBy;
};

class RunKeptAtResults : public ::testing::TestWithParam<Ending> {};

TEST_P(RunKeptAtResults, ARunIsKeptWhenTheProgramEndsAtItsResults) {
  const Ending& ending = GetParam();
  RunFolder folder;
  {
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    ASSERT_NO_FATAL_FAILURE(TypeFirstDrillToItsResults(*s));
    if (ending.signal) s->signal(ending.signal);
    else s->hangUp();
    EXPECT_TRUE(testsupport::EndsBySignal(*s, ending.endedBy));
    if (ending.signal && ending.signal != SIGKILL) {
      EXPECT_FALSE(s->screen().altScreen()) << "the terminal was not given back";
      EXPECT_TRUE(s->screen().cursorVisible());
    }
  }
  StoredStudent file(folder.path() + "/LEE1.FGR");
  ASSERT_GT(file.lineCount(), 2);
  EXPECT_EQ(file.size(), std::size_t(1061 + 21 + 33 * file.lineCount()));
  EXPECT_EQ(file.record(1).attempts, 1);
  EXPECT_TRUE(file.record(1).completed);
}

INSTANTIATE_TEST_SUITE_P(Endings, RunKeptAtResults,
                         ::testing::Values(Ending{"KilledOutright", SIGKILL, SIGKILL},
                                           Ending{"AskedToEnd", SIGTERM, SIGTERM},
                                           Ending{"TerminalHungUp", SIGHUP, SIGHUP},
                                           Ending{"TerminalWindowClosed", 0, SIGHUP}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// A paste of wrong keys costs no waiting: every mistake beeps without the
// program stopping for the sound, so the keys after the paste are judged as
// soon as they come (a beep that waited would hold them for 50 s).
TEST(DrillEndToEnd, KeysAfterAPasteOfWrongKeysAreJudgedAtOnce) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(testsupport::ShowsOnRow(*s, 18, kFirstDrillLine));
  ASSERT_TRUE(testsupport::StartExercise(*s, std::string(key::PgUp) + key::PgDn));
  ASSERT_TRUE(testsupport::ShowsOnRow(*s, 18, kFirstDrillLine));
  s->send(std::string(1000, 'x'));
  testsupport::Pause(*s, 100);
  s->send("fj");
  // The first f is right; the caret waits under the second f, j drawn there.
  ASSERT_TRUE(testsupport::ShowsOnRow(*s, 20, "fj", kWaitMs));
  EXPECT_TRUE(RowHas(s->screen(), 19, "\xe2\x94\x82 ^ ")) << s->screen().screenText();
  s->send(key::Esc);
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  EXPECT_TRUE(testsupport::LeaveWithAltE(*s));
}

}  // namespace
