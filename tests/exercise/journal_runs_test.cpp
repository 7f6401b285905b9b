// Finished runs reach the student's journal: a drill with its keys as they
// were typed, a passage with the words judged wrong; a stopped run adds
// nothing, and a damaged journal is reported once in a run.
#include <gtest/gtest.h>

#include <algorithm>

#include "drill_fixture.h"
#include "exercise/line_drill.h"
#include "exercise/word_analysis.h"
#include "journal/student_journal.h"

namespace sys {
void PrintTo(const KeyFigures& f, std::ostream* os) {
  *os << "{'" << char(f.ch) << "' " << f.right << " right, " << f.wrong << " wrong, "
      << f.hundredths << " hundredths}";
}
}  // namespace sys

namespace {

using platform::charKey;
namespace key = platform::key;

// The course's first and second lines typed without a mistake, each with the
// q the runs here end on.
constexpr const char* kFirstLineThenQ =
    "abc abc abc"
    "q";
constexpr const char* kSecondLineThenQ =
    "dd ee dd ee dd ee"
    "q";

class JournalRunsTest : public testsupport::DrillFixture {
 protected:
  JournalRunsTest() {
    session.flags.keyboardShown = false;
    session.student.fileName = "LEE1.FGR";
  }
  // Keys one by one, each `gap` hundredths after the one before.
  void script(const std::string& keys, std::int32_t gap) {
    auto next = std::make_shared<std::size_t>(0);
    backend.onScriptEnd([this, keys, gap, next] {
      shown.push_back(screenText());
      backend.setClock().advance(gap);
      const platform::KeyWord k =
          *next < keys.size() ? charKey(std::uint8_t(keys[*next])) : key::Esc;
      ++*next;
      return platform::InputEvent::ofKey(k);
    });
  }
  // The screen as each scripted key was taken.
  std::vector<std::string> shown;
  bool anyShown(const std::string& text) const {
    return std::any_of(shown.begin(), shown.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  std::vector<sys::JournalRun> journal() {
    std::vector<sys::JournalRun> runs;
    sys::ReadStudentJournal(session, [&](const sys::JournalRun& r) { runs.push_back(r); });
    return runs;
  }
};

TEST_F(JournalRunsTest, ADrillWithTwoWrongKeysIsRecordedKeyByKey) {
  // "abc" three times; b typed as x once and c as z once, the caret waiting.
  script(
      "axbzc abc abc"
      "q",
      25);
  ASSERT_TRUE(exercise::RunLineDrill(session));
  const std::vector<sys::JournalRun> runs = journal();
  ASSERT_EQ(runs.size(), 1u);
  const sys::JournalRun& r = runs[0];
  EXPECT_EQ(r.kind, "lines");
  EXPECT_EQ(r.course, "KEYS");
  EXPECT_EQ(r.line, 1) << "the line typed, not the one the course moved on to";
  EXPECT_EQ(r.lesson, 1);
  EXPECT_EQ(r.exercise, 1);
  EXPECT_EQ(r.mistakes, 2);
  EXPECT_EQ(r.characters, 9);
  EXPECT_EQ(r.wpm, session.student.record(1).lastWpm);
  EXPECT_EQ(r.requiredWpm, 20);
  EXPECT_EQ(r.requiredAccuracy, 90);
  EXPECT_EQ((std::tuple{r.year, r.month, r.day}), (std::tuple{1992, 4, 3}))
      << "the session's clock";
  // The first key starts the clock; every later one took 25 hundredths, the
  // key after a wrong one too: the wrong key's beep holds nothing up.
  const std::vector<sys::KeyFigures> keys = {
      {' ', 2, 0, 50, {}},
      {'a', 3, 0, 50, {}},
      {'b', 3, 1, 100, {{'x', 1}}},
      {'c', 3, 1, 100, {{'z', 1}}},
  };
  EXPECT_EQ(r.keys, keys);
}

TEST_F(JournalRunsTest, AStoppedDrillAddsNothingAndEachRunAddsOneRecord) {
  script("ab\x1b", 25);
  EXPECT_FALSE(exercise::RunLineDrill(session));
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(std::filesystem::exists(session.dirs.student + "LEE1.FGJ"));
  script(kFirstLineThenQ, 25);
  ASSERT_TRUE(exercise::RunLineDrill(session));
  script(kSecondLineThenQ, 25);
  ASSERT_TRUE(exercise::RunLineDrill(session));
  const std::vector<sys::JournalRun> runs = journal();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].line, 1);
  EXPECT_EQ(runs[1].line, 2);
  EXPECT_EQ(runs[1].mistakes, 0);
}

// The journal follows the student file: a run whose progress could not be
// written to the student file (reported) does not reach the journal either,
// so that the journal never holds a run the student file lacks.
TEST_F(JournalRunsTest, ARunTheStudentFileCouldNotTakeIsNotJournalled) {
  const std::string studentFile = session.dirs.student + "LEE1.FGR";
  testsupport::WriteText(studentFile, std::string(2000, '\0'));
  session.student.current().filePosition = 1061;
  // Open, not marked read-only, yet every write to it fails.
  ASSERT_TRUE(session.student.file.open(studentFile, platform::dos::Access::Read));
  script(
      "abc abc abc"
      "xq",
      25);
  ASSERT_TRUE(exercise::RunLineDrill(session));
  EXPECT_TRUE(anyShown("File access denied"));
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(std::filesystem::exists(session.dirs.student + "LEE1.FGJ"));

  // Written, the next run is in both.
  session.student.file.close();
  ASSERT_TRUE(session.student.file.open(studentFile, platform::dos::Access::ReadWrite));
  script(kSecondLineThenQ, 25);
  ASSERT_TRUE(exercise::RunLineDrill(session));
  ASSERT_EQ(journal().size(), 1u);
  EXPECT_EQ(journal().front().line, 2);
  session.student.file.close();
}

TEST_F(JournalRunsTest, ADamagedJournalIsReadAroundTheDamageAndReportedOnce) {
  sys::JournalRun run = sys::NewJournalRun(session);
  const std::string line = sys::EncodeJournalLine(run);
  testsupport::WriteText(session.dirs.student + "LEE1.FGJ", line + "damaged\n" + line);
  type("x");  // for the one message
  EXPECT_EQ(journal().size(), 2u);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(snapshots[0].find("Journal damaged from line 2: 1 line passed over"), std::string::npos)
      << snapshots[0];
  EXPECT_NE(snapshots[0].find("LEE1.FGJ"), std::string::npos);
  EXPECT_EQ(journal().size(), 2u) << "no second message: it would wait for a key";
}

TEST(WordsJudgedWrong, APassageWithAMissingWordGivesTheWordAndItsClass) {
  struct Case {
    const char* source;
    const char* typed;
    std::vector<sys::JudgedWord> words;
  };
  const std::vector<Case> cases = {
      {"the quick brown fox", "the brown fox", {{"quick", "", "missing"}}},
      {"the quick brown fox", "the quikc brown fox", {{"quick", "quikc", "spelling"}}},
      {"the quick brown fox", "the quick brown fox", {}},
  };
  for (const Case& c : cases) {
    const int prime = exercise::WordTablePrime(std::string_view(c.source).size());
    const exercise::WordList source = exercise::BuildWordList(c.source, prime);
    const exercise::WordList typed = exercise::BuildWordList(c.typed, prime);
    const exercise::PassageAnalysis analysis = exercise::AnalysePassage(source, typed);
    EXPECT_EQ(exercise::WordsJudgedWrong(analysis, source, typed), c.words) << c.typed;
  }
}

}  // namespace
