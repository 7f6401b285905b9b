// Adaptive Practice in the real program: a new student's first line holds
// only home-row letters and is kept in the journal; once the journal holds
// runs at the target for every home-row key, the next line brings in the
// next key of the course's order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::PtySession;
using testsupport::ReadText;
using testsupport::RunFolder;

constexpr int kWaitMs = testsupport::kScreenWaitMs;
// The rows of the exercise window: the keys in play, then the line.
constexpr int kKeysRow = 14, kLineRow = 18;

RunFolder AdaptiveFolder() {
  return RunFolder({"IBMPCRN.KEY", "FINGERLY.HLP", "KEYS.CRS", "ENGLISH.WRD"});
}

// A row of the exercise window without its frame and final blanks.
std::string WindowRow(PtySession& s, int row) {
  std::string text = s.screen().rowText(row).substr(3);  // past the frame's vertical line
  text.erase(text.find_last_not_of(" \u2502") + 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string CharactersOutside(const std::string& line, const std::string& keys) {
  std::string outside;
  for (char c : line)
    if (c != ' ' && keys.find(c) == std::string::npos) outside += c;
  return outside;
}

// Opens Adaptive Practice and returns the first line it asks for.
std::string OpenAdaptive(PtySession& s, const std::string& keysShown) {
  s.send(key::AltA);
  EXPECT_TRUE(s.waitForText("ESC to STOP exercise", kWaitMs)) << s.screen().screenText();
  EXPECT_TRUE(s.waitUntil(
      [&](const testsupport::TerminalModel& m) {
        return m.rowText(kKeysRow).find(keysShown) != std::string::npos;
      },
      kWaitMs))
      << s.screen().screenText();
  return WindowRow(s, kLineRow);
}

// Every home-row key typed 60 times at 0.3 s a stroke, none wrong.
std::string JournalRunsAtTheTarget() {
  sys::JournalRun run;
  run.year = 2026;
  run.course = "KEYS";
  run.kind = sys::run_kind::Practice;
  run.characters = 480;
  run.seconds = 144;
  run.wpm = 40;
  run.accuracy = 100;
  run.text = "asdf jkl;";
  for (char ch : std::string("fjdksla;"))
    run.keys.push_back({std::uint8_t(ch), 60, 0, 60 * 30, {}});
  return sys::EncodeJournalLine(run);
}

TEST(AdaptiveEndToEnd, ANewStudentsFirstLineHoldsOnlyHomeRowLettersAndGoesIntoTheJournal) {
  RunFolder folder = AdaptiveFolder();
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kFirstDrillLine));
  const std::string student = ReadText(folder.path() + "/LEE1.FGR");

  const std::string line = OpenAdaptive(*s, "Keys  f j d k s l a ;  next: e");
  ASSERT_FALSE(line.empty()) << s->screen().screenText();
  EXPECT_EQ(CharactersOutside(line, "asdfjkl;"), "") << line;
  EXPECT_TRUE(s->screen().contains("focus: f")) << s->screen().screenText();

  testsupport::TypeAtTypistsPace(*s, {line}, 300);
  ASSERT_TRUE(testsupport::Shows(*s, "Enter: next line")) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("Your speed was")) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains(" characters typed, ")) << s->screen().screenText();
  s->send("\x1b");
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));

  EXPECT_EQ(ReadText(folder.path() + "/LEE1.FGR"), student) << "the student file as it was";
  const std::string journal = ReadText(folder.path() + "/LEE1.FGJ");
  EXPECT_NE(journal.find("\"kind\":\"practice\""), std::string::npos) << journal;
  EXPECT_NE(journal.find("\"text\":\"" + line + "\""), std::string::npos) << journal;
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

TEST(AdaptiveEndToEnd, AfterRunsAtTheTargetForTheHomeRowTheNextLineBringsInE) {
  RunFolder folder = AdaptiveFolder();
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kFirstDrillLine));

  const std::string first = OpenAdaptive(*s, "Keys  f j d k s l a ;  next: e");
  EXPECT_EQ(CharactersOutside(first, "asdfjkl;"), "") << first;
  s->send("\x1b");  // the line untyped
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));

  {
    std::ofstream journal(folder.path() + "/LEE1.FGJ", std::ios::binary | std::ios::app);
    journal << JournalRunsAtTheTarget();
  }
  const std::string next = OpenAdaptive(*s, "Keys  f j d k s l a ; e  next: i");
  EXPECT_EQ(CharactersOutside(next, "asdfjkl;e"), "") << next;
  EXPECT_NE(next.find('e'), std::string::npos) << "the new key, the focus, in the line: " << next;
  EXPECT_TRUE(s->screen().contains("focus: e")) << s->screen().screenText();
  s->send("\x1b");
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

}  // namespace
