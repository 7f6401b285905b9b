// Practice insight in the real program: a student mistypes one key in a
// drill, opens Weak Keys, and that key is the reddest on the keyboard, with
// its figures listed; the run is in the journal beside the student file.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::kFirstDrillLine;
using testsupport::PtySession;
using testsupport::ReadText;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// The first `wrong` j of the text typed as k first.
std::string WithKForJ(const std::string& text, int wrong) {
  std::string out;
  for (char c : text) {
    if (c == 'j' && wrong > 0) {
      out += 'k';
      --wrong;
    }
    out += c;
  }
  return out;
}

// The label cell of a key of the keyboard picture: the letter with a blank
// either side, in rows 1 to 12.
std::optional<std::pair<int, int>> KeyCell(const TerminalModel& m, char32_t letter) {
  for (int row = 1; row <= 12; ++row)
    for (int col = 2; col < m.cols(); ++col)
      if (m.cell(row, col).ch == letter && m.cell(row, col - 1).ch == U' ' &&
          m.cell(row, col + 1).ch == U' ')
        return std::pair{row, col};
  return std::nullopt;
}

// The legend's sample of a step: the cell after the sample's opening blank.
std::optional<testsupport::ModelPen> LegendPen(const TerminalModel& m, std::string_view label) {
  for (int row = 13; row <= 25; ++row) {
    const std::size_t at = m.rowText(row).find(label);
    if (at != std::string::npos && m.rowText(row).starts_with("│Errors"))
      return m.cell(row, int(at) + 1).pen;  // ASCII before it: bytes are columns
  }
  return std::nullopt;
}

// A new student types the first drill three times with 12 of its 48 j typed
// as k first (12 wrong of 60) and leaves the results.
void DrillWithJTypedAsK(PtySession& s) {
  ASSERT_TRUE(testsupport::RegisterStudent(s));
  ASSERT_TRUE(testsupport::Shows(s, kFirstDrillLine));
  ASSERT_TRUE(testsupport::StartExercise(s, std::string(key::PgUp) + key::PgDn));
  std::vector<std::string> parts = testsupport::ThreeTimes(kFirstDrillLine);
  for (std::string& part : parts) part = WithKForJ(part, 4);
  // The drill times whole seconds: a second between the parts keeps the run
  // well past one, or it counts as 0 WPM and the line is not completed.
  testsupport::TypeAtTypistsPace(s, parts, 1000);
  ASSERT_TRUE(testsupport::Shows(s, testsupport::kContinuePrompt));
  EXPECT_TRUE(s.screen().contains("You had  12 Mistakes")) << s.screen().screenText();
  ASSERT_TRUE(testsupport::ContinuePastPrompt(s));
  ASSERT_TRUE(testsupport::Shows(s, testsupport::kMainScreen));
}

TEST(InsightEndToEnd, AKeyMistypedInADrillIsTheReddestOnTheWeakKeysKeyboard) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_NO_FATAL_FAILURE(DrillWithJTypedAsK(*s));
  const auto fBefore = KeyCell(s->screen(), U'f');
  ASSERT_TRUE(fBefore);
  const testsupport::ModelPen restingPen = s->screen().cell(fBefore->first, fBefore->second).pen;

  s->send(key::AltW);
  ASSERT_TRUE(s->waitForText("Weak keys in the course KEYS", kWaitMs)) << s->screen().screenText();
  const TerminalModel& m = s->screen();
  EXPECT_TRUE(m.contains("j      20%  12 of 60  as k")) << m.screenText();
  const auto j = KeyCell(m, U'j'), f = KeyCell(m, U'f'), d = KeyCell(m, U'd');
  ASSERT_TRUE(j && f && d) << m.screenText();
  const std::optional<testsupport::ModelPen> reddest = LegendPen(m, " 20% and more ");
  const std::optional<testsupport::ModelPen> none = LegendPen(m, " none ");
  ASSERT_TRUE(reddest && none) << m.screenText();
  EXPECT_EQ(m.cell(j->first, j->second).pen, *reddest) << "j in the top colour of the scale";
  EXPECT_NE(*reddest, *none);
  EXPECT_EQ(m.cell(f->first, f->second).pen, restingPen) << "f was never wrong";
  EXPECT_EQ(m.cell(d->first, d->second).pen, restingPen) << "d was never typed";

  s->send("\x1b");  // back: the keyboard as it was
  ASSERT_TRUE(
      s->waitUntil([&](const TerminalModel& mm) { return !mm.contains("Weak keys in"); }, kWaitMs));
  testsupport::Pause(*s, 200);
  EXPECT_EQ(s->screen().cell(j->first, j->second).pen, restingPen) << s->screen().screenText();

  // The run on the progress chart of its lesson (the course went on to line 2).
  s->send(key::AltP);
  ASSERT_TRUE(s->waitForText("Progress in this line (1.1.2) of KEYS: the last 0 runs", kWaitMs))
      << s->screen().screenText();
  s->send("s");
  ASSERT_TRUE(s->waitForText("Progress in lesson 1 of KEYS: the last 1 run", kWaitMs))
      << s->screen().screenText();
  EXPECT_NE(s->screen().rowText(22).find(" \u2502\u2588"), std::string::npos)
      << s->screen().screenText();
  EXPECT_NE(s->screen().rowText(16).find("100 \u2502"), std::string::npos)
      << s->screen().screenText();
  s->send("\x1b");
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();

  EXPECT_TRUE(testsupport::LeaveWithAltE(*s));

  const std::string text = ReadText(folder.path() + "/LEE1.FGJ");
  EXPECT_NE(text.find("[\"j\",48,12,"), std::string::npos) << text;
  EXPECT_NE(text.find("{\"k\":12}"), std::string::npos) << text;
}

TEST(InsightEndToEnd, APracticeLineOfTheWeakKeysGoesIntoTheJournalAndLeavesTheStudentFileAsItWas) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_NO_FATAL_FAILURE(DrillWithJTypedAsK(*s));
  const std::string student = ReadText(folder.path() + "/LEE1.FGR");
  const std::string journal = ReadText(folder.path() + "/LEE1.FGJ");
  ASSERT_FALSE(student.empty());

  s->send(key::AltK);
  ASSERT_TRUE(s->waitForText("Practice of your weak keys: j", kWaitMs)) << s->screen().screenText();
  ASSERT_TRUE(s->waitForText("ESC to STOP exercise", kWaitMs)) << s->screen().screenText();
  std::string line = s->screen().rowText(18).substr(3);  // past the frame's vertical line
  line.erase(line.find_last_not_of(" \u2502") + 1);
  line.erase(line.find_last_not_of(' ') + 1);
  EXPECT_NE(line.find("jj"), std::string::npos) << "the pairs of the weak key: " << line;
  EXPECT_NE(line.find("fjf"), std::string::npos) << "a word of the course with j: " << line;
  const std::string times = s->screen().rowText(16);
  const int repetitions = times.find("3 times") != std::string::npos   ? 3
                          : times.find("2 times") != std::string::npos ? 2
                                                                       : 1;
  std::vector<std::string> parts;
  for (int k = 0; k < repetitions; ++k) parts.push_back((k ? " " : "") + line);
  testsupport::TypeAtTypistsPace(*s, parts, 300);
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kContinuePrompt));
  EXPECT_TRUE(s->screen().contains("Kept in your journal")) << s->screen().screenText();
  ASSERT_TRUE(testsupport::ContinuePastPrompt(*s));
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();

  EXPECT_EQ(ReadText(folder.path() + "/LEE1.FGR"), student)
      << "the student file byte for byte as it was";
  const std::string after = ReadText(folder.path() + "/LEE1.FGJ");
  ASSERT_GT(after.size(), journal.size());
  EXPECT_EQ(after.substr(0, journal.size()), journal) << "appended, nothing rewritten";
  const std::string added = after.substr(journal.size());
  EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1);
  EXPECT_NE(added.find("\"kind\":\"practice\""), std::string::npos) << added;
  EXPECT_NE(added.find("\"text\":\"" + line + "\""), std::string::npos) << added;
  EXPECT_NE(added.find("\"mistakes\":0"), std::string::npos) << added;

  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

}  // namespace
