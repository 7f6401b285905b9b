/*
 * Checks the functions that compose an exercise's header rows, title and status texts. The header
 * and title functions receive a lookup from prompt to text, so a test can pass either the shipped
 * wording or a version that puts every table piece in brackets; what stands outside the brackets
 * was put in by the function itself.
 */
#include "exercise/exercise_texts.h"

#include <gtest/gtest.h>

namespace {

std::string Shipped(sys::Prompt entry) { return std::string(sys::ShippedText(entry)); }
// Marks every prompt so that a test sees which pieces came from the table.
std::string Pieces(sys::Prompt entry) { return "[" + Shipped(entry) + "]"; }

// A figure of 0 means no requirement and drops its pieces: with accuracy 0 and speed 20 the row
// goes from [with ] straight to 20, without [ and ]. Plain lines leave out both figures even when
// they are set, and the passage kinds give an empty row.
TEST(ExerciseHeader, RequirementRowForEveryCombination) {
  struct Case {
    sys::ExerciseKind kind;
    int accuracy, wpm;
    const char* row;
  } cases[] = {
      {sys::KindLines, 90, 20, "[Do this line ]3[ times ][with ]90[% accuracy][ and ]20[ WPM]"},
      {sys::KindLines, 0, 20, "[Do this line ]3[ times ][with ]20[ WPM]"},
      {sys::KindLines, 90, 0, "[Do this line ]3[ times ][with ]90[% accuracy]"},
      {sys::KindLines, 0, 0, "[Do this line ]3[ times ]"},
      {sys::KindPlainLines, 90, 20, "[Do this line ]3[ times ]"},
      {sys::KindContinuous, 90, 20, ""},
      {sys::KindProof, 90, 20, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(exercise::RequirementRow(c.kind, 3, c.accuracy, c.wpm, Pieces), c.row)
        << int(c.kind) << " " << c.accuracy << " " << c.wpm;
}

// Spaces and tabs around the name go before the comma is added. A count of 1 takes the singular
// piece, while 0 takes the plural just as 2 does.
TEST(ExerciseHeader, AttemptsRowTrimsTheNameAndCountsGoes) {
  EXPECT_EQ(exercise::AttemptsRow("  Ann \t", 1, Pieces),
            "Ann, [You have had ]1[ go][ at this exercise]");
  EXPECT_EQ(exercise::AttemptsRow("Ann", 2, Shipped), "Ann, You have had 2 goes at this exercise");
  EXPECT_EQ(exercise::AttemptsRow("Ann", 0, Shipped), "Ann, You have had 0 goes at this exercise");
}

TEST(ExerciseHeader, PassageModeRowOnlyForPassages) {
  EXPECT_EQ(exercise::PassageModeRow(sys::KindContinuous, false, Shipped),
            "WORD PROCESSING Mode - RETURN key is optional");
  std::string needed = exercise::PassageModeRow(sys::KindProof, true, Shipped);
  // The length pins down the whole text, of which the next check compares only the beginning.
  EXPECT_EQ(needed.size(), 45u);
  EXPECT_EQ(needed.rfind("You must use the RETURN key", 0), 0u);
  EXPECT_EQ(exercise::PassageModeRow(sys::KindLines, true, Shipped), "");
}

TEST(ExerciseTitle, CourseAndPosition) {
  EXPECT_EQ(exercise::TitleLine("KEYS", 2, 1, 13, Shipped),
            "KEYS: Lesson #2, Exercise #1, Line #13");
}

TEST(ExerciseStatus, OneTextPerSituation) {
  using exercise::StatusSituation;
  EXPECT_EQ(sys::ShippedText(exercise::StatusPrompt(StatusSituation::Menu)),
            " Select Function or Press ESC or F10 to leave menu ");
  EXPECT_EQ(sys::ShippedText(exercise::StatusPrompt(StatusSituation::Exercise)),
            "Press F1 for HELP, ESC to STOP exercise, F10 for MENU, Alt-E to EXIT ");
  EXPECT_EQ(sys::ShippedText(exercise::StatusPrompt(StatusSituation::Idle)),
            "Press F1 for HELP, F9 to DO exercise, F10 for MENU, Alt-E to EXIT ");
}

}  // namespace
