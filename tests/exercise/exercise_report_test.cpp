/*
 * Takes a stored passage result through its display screens and checks both the screens shown and
 * the text received by a printer that is redirected to a file. The fixture fills the session with
 * one result of two strips and a single spelling mistake. Each test scripts the answering keys
 * before it calls the code, because the calls read them while they run, and the printed file is
 * then checked by line position.
 */
#include "exercise/exercise_report.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drill_fixture.h"
#include "exercise/difference_strips.h"
#include "exercise/passage_run.h"

namespace {

using Kind = platform::PrinterDestination::Kind;

// Printed strip rows keep their trailing blanks, so expected rows are filled up to the full width;
// a longer text would be cut to it.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A stored classification of a continuous passage with two strips.
class ExerciseReportTest : public testsupport::DrillFixture {
 protected:
  ExerciseReportTest() {
    session.printer.setEnvironment({"", false});
    session.printer.destination = {Kind::File, printed()};
    session.calendar.dateLine = "Tuesday December 22, 2026";
    session.student.header.givenName = "Ann";
    session.student.header.familyName = "LEE";
    sys::PassageResult& p = session.passage;
    p.stored = true;
    p.kind = sys::KindContinuous;
    p.sourceLength = 11;
    p.typedLength = 11;
    // The total is a field of its own, so it is set beside the one spelling count it has to agree
    // with.
    p.counts[sys::ErrorCounter::Spelling] = 1;
    p.counts.total = 1;
    p.strips.push_back(strip("The cat sat", "    XXX    ", "The cot sat"));
    p.strips.push_back(strip("on the mat.", "", "on the mat."));
    session.student.record(1).attempts = 1;
    session.student.record(1).lastMistakes = 1;
  }

  // Fills the rows in the order source, markers, typed. Blanks are skipped, so their cells keep
  // the default value, as do the cells beyond the end of a short row.
  static sys::DifferenceStrip strip(const std::string& source, const std::string& markers,
                                    const std::string& typed) {
    sys::DifferenceStrip s;
    const std::string* rows[] = {&source, &markers, &typed};
    for (int r = 0; r < 3; ++r)
      for (std::size_t c = 0; c < rows[r]->size(); ++c)
        if ((*rows[r])[c] != ' ')
          s.rows[std::size_t(r)][c] = platform::Cell{std::uint8_t((*rows[r])[c]), 0x07};
    return s;
  }
  std::string printed() const { return session.dirs.student + "printed.txt"; }
};

TEST_F(ExerciseReportTest, DisplayPrintsTheStripsAndTheClassification) {
  type("YY");  // print, the printer is ready
  type("xxx");  // past the strips, the classification and where the report went
  exercise::DisplayPassageResult(session);
  EXPECT_FALSE(session.printer.isOpen());
  EXPECT_EQ(snapshots.size(), 5u);

  const std::vector<std::string> lines = testsupport::ReadLines(printed());
  // One line of 27 blanks comes before a page of 66 lines, so line n of the page is lines[n].
  ASSERT_EQ(lines.size(), 1u + 66u);
  EXPECT_EQ(lines[0], std::string(27, ' '));
  EXPECT_TRUE(lines[1].ends_with("Page 1")) << lines[1];
  EXPECT_NE(lines[4].find("TYPING EXERCISE: Course KEYS: Lesson #1, Exercise #1"),
            std::string::npos)
      << lines[4];
  EXPECT_EQ(lines[8], "Student: Ann LEE");
  // Each strip prints as three rows of 78 columns and an empty line. The second strip has no
  // markers, yet its marker row still prints as 78 blanks.
  const std::vector<std::string> strips = {
      Padded("The cat sat", 78), Padded("    XXX", 78), Padded("The cot sat", 78), "",
      Padded("on the mat.", 78), std::string(78, ' '),  Padded("on the mat.", 78), "",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.begin() + 18), strips);
  // The eleven lines of the classification screen follow.
  EXPECT_TRUE(lines[18].starts_with("You have had 1 go at this exercise.")) << lines[18];
  EXPECT_NE(lines[18].find("ERROR CLASSIFICATION"), std::string::npos);
  EXPECT_NE(lines[19].find("Spelling ...................   1"), std::string::npos) << lines[19];
  EXPECT_TRUE(lines[28].ends_with("Total Mistakes   1")) << lines[28];
  for (std::size_t i = 29; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
}

TEST_F(ExerciseReportTest, NoPrintingShowsTheSameScreensAndPrintsNothing) {
  type("N");
  // After the N no second printer question takes a key, so these two pass the strips and the
  // classification.
  type("xx");
  exercise::DisplayPassageResult(session);
  EXPECT_EQ(snapshots.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(printed()));
}

// A run's own classification screen never prints: only Display opens the printer.
TEST_F(ExerciseReportTest, TheScreensPrintOnlyWhileThePrinterIsOpen) {
  type("xx");
  exercise::ShowDifferenceStrips(session);
  exercise::ShowClassification(session);
  EXPECT_FALSE(std::filesystem::exists(printed()));
}

}  // namespace
