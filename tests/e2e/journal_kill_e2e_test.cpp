// The real program killed (SIGKILL) at random moments while a student types
// drills and their results are written: after every kill each whole line of
// the journal holds its check, and the next run reads it without a word
// about damage.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "student/student_codec.h"
#include "support/crc32_reference.h"
#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::ReadText;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = 8000;
constexpr int kKills = 25;  // the writer alone is killed 200 times in the system tests

// Whole lines with a check that does not hold, and whole lines in all.
std::pair<int, int> BadAndWholeLines(const std::string& text) {
  int bad = 0, whole = 0;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    ++whole;
    const std::string_view line = std::string_view(text).substr(at, end - at);
    const std::size_t check = line.rfind(",\"check\":\"");
    char hex[9];
    std::snprintf(
        hex, sizeof hex, "%08x",
        check == std::string_view::npos ? 0u : testsupport::Crc32BitByBit(line.substr(0, check)));
    if (check == std::string_view::npos ||
        line.substr(check) != std::string(",\"check\":\"") + hex + "\"}")
      ++bad;
  }
  return {bad, whole};
}

// The attempts the student file holds over all its lines.
int Attempts(const std::string& path) {
  int sum = 0;
  for (const auto& entry : course::ParseStudentFile(testsupport::ReadBytes(path)).courses)
    for (const auto& record : entry.records) sum += record.attempts;
  return sum;
}

// The drill line the exercise window shows, without the frame.
std::string LineToCopy(const TerminalModel& m) {
  std::string row = m.rowText(18);
  const std::size_t first = row.find("\u2502");
  row = row.substr(first == std::string::npos ? 0 : first + 3);
  const std::size_t last = row.rfind("\u2502");
  if (last != std::string::npos) row.resize(last);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(JournalKillEndToEnd, KillsDuringDrillsNeverLeaveAJournalTheNextRunCannotRead) {
  RunFolder folder;
  {
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::ReachMainScreen(*s, {}, kWaitMs));
    ASSERT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  }
  std::mt19937 random(1812);
  std::uniform_int_distribution<int> delay(0, 1200);
  int killedAfterAnAppend = 0;
  int inStudentFileAlone = 0;  // runs a kill left between the two writes
  for (int kill = 0; kill < kKills; ++kill) {
    const std::size_t before = ReadText(folder.path() + "/LEE1.FGJ").size();
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::LogOnFirstListedStudent(*s, "Ann LEE", kWaitMs));
    ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen, kWaitMs));
    const std::string line = LineToCopy(s->screen());
    s->send(key::F9);
    // The instructions of a new exercise come first: paged to their end, the drill starts.
    ASSERT_TRUE(s->waitUntil(
        [](const TerminalModel& m) {
          return m.contains("ESC to STOP exercise") || m.contains("Press F9 to Do");
        },
        kWaitMs))
        << s->screen().screenText();
    for (int page = 0; page < 6 && !s->screen().contains("ESC to STOP exercise"); ++page) {
      s->send(key::PgDn);
      testsupport::Pause(*s, 100);
    }
    ASSERT_TRUE(s->waitForText("ESC to STOP exercise", kWaitMs)) << s->screen().screenText();
    s->send(line + " " + line + " " + line);
    testsupport::Pause(*s, delay(random));
    s->signal(SIGKILL);
    ASSERT_TRUE(s->waitExit(kWaitMs));

    const std::string journal = ReadText(folder.path() + "/LEE1.FGJ");
    const auto [bad, whole] = BadAndWholeLines(journal);
    EXPECT_EQ(bad, 0) << "after kill " << kill << ":\n" << journal;
    if (journal.size() > before) ++killedAfterAnAppend;
    // The journal follows the student file: it never holds a run the file lacks.
    const int attempts = Attempts(folder.path() + "/LEE1.FGR");
    EXPECT_LE(whole, attempts) << "after kill " << kill;
    inStudentFileAlone = attempts - whole;
  }
  // The next run reads the journal: no damage is reported, and the runs are there.
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::LogOnFirstListedStudent(*s, "Ann LEE", kWaitMs));
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen, kWaitMs));
  s->send(key::AltW);
  ASSERT_TRUE(s->waitForText("Weak keys in the course KEYS", kWaitMs)) << s->screen().screenText();
  EXPECT_FALSE(s->screen().contains("Journal damaged"));
  if (killedAfterAnAppend > 0) {
    EXPECT_TRUE(s->screen().contains("Slowest keys")) << s->screen().screenText();
  }
  s->send(key::Esc);
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  std::printf(
      "killed %d times, %d of them after the run reached the journal; "
      "%d runs in the student file alone\n",
      kKills, killedAfterAnAppend, inStudentFileAlone);
}

}  // namespace
