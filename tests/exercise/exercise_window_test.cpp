/*
 * Draws the exercise window of the shared fixture and reads the result back from the screen. The
 * session decides what appears: its flags choose the status line, the course line gives the kind
 * and the text to copy, and the view holds the requirements and the number of goes. Each test
 * changes one of these, draws again and compares rows.
 */
#include "exercise/exercise_window.h"

#include "drill_fixture.h"

namespace {

using testsupport::DrillFixture;

class ExerciseWindowTest : public DrillFixture {};

TEST_F(ExerciseWindowTest, StatusLineForEachSituation) {
  struct Case {
    bool menu, active;
    const char* text;
  } cases[] = {
      {true, true, " Select Function or Press ESC or F10 to leave menu "},
      {false, true, "Press F1 for HELP, ESC to STOP exercise, F10 for MENU, Alt-E to EXIT "},
      {false, false, "Press F1 for HELP, F9 to DO exercise, F10 for MENU, Alt-E to EXIT "},
  };
  // The menu is tested first with an exercise active, and its text must win over the exercise's.
  for (const Case& c : cases) {
    session.flags.menuShown = c.menu;
    session.exercise.active = c.active;
    exercise::ShowStatusLine(session);
    // The text starts at column 3 of the bottom border. The last column is included, hence the -
    // 1.
    std::string bottom = screenRow(25, 3, 3 + int(std::string(c.text).size()) - 1);
    EXPECT_EQ(bottom, c.text);
    EXPECT_EQ(backend.attrAt(25, 3),
              session.config.colour(sys::colour::MainDisplay, sys::colour::Select));
  }
}

TEST_F(ExerciseWindowTest, TitleLineAndFullScreenMark) {
  exercise::ShowTitleOnly(session);
  std::string top = screenRow(13);
  EXPECT_NE(top.find("KEYS: Lesson #1, Exercise #1, Line #1"), std::string::npos);
  EXPECT_EQ(top.find("FULL"), std::string::npos);
  // Drawing the title alone must leave the bottom border unbroken.
  EXPECT_EQ(screenRow(25, 3, 10), "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500")
      << "no prompt";

  session.flags.fullScreenMode = true;
  // Each of the three functions has to draw the mark.
  for (auto show :
       {exercise::ShowTitleOnly, exercise::ShowStatusLine, exercise::ShowExerciseStatus}) {
    show(session);
    EXPECT_EQ(screenRow(13, 74, 78), "FULL ");
  }
}

TEST_F(ExerciseWindowTest, HeaderRowsAndTheLineToCopy) {
  setView(1, 1);
  exercise::ShowExerciseHeader(session);
  EXPECT_EQ(insideRow(1), "");
  EXPECT_EQ(insideRow(2), "Ann, You have had 1 go at this exercise");
  EXPECT_EQ(insideRow(3), "Do this line 3 times with 90% accuracy and 20 WPM");
  EXPECT_EQ(insideRow(5), "abc");
  EXPECT_EQ(exercise::CurrentLineText(session), "abc");

  session.course.lines[0].requiredAccuracy = 0;
  // Must follow the change above, since the view keeps its own copy of the accuracy.
  setView(1, 2);
  exercise::ShowExerciseHeader(session);
  EXPECT_EQ(insideRow(2), "Ann, You have had 2 goes at this exercise");
  EXPECT_EQ(insideRow(3), "Do this line 3 times with 20 WPM");
}

TEST_F(ExerciseWindowTest, MissingCourseLineShowsLineNotFound) {
  session.course.lines[0].textLine = 40;
  exercise::ShowExerciseHeader(session);
  EXPECT_EQ(insideRow(5), "Line not found");
  EXPECT_FALSE(exercise::CurrentLineText(session));
}

TEST_F(ExerciseWindowTest, PassageHeaderSaysWhetherReturnIsNeeded) {
  // The kind is read from the course line and not from the view, so setView is not needed again.
  session.course.lines[0].kind = sys::KindContinuous;
  exercise::ShowExerciseHeader(session);
  EXPECT_EQ(insideRow(1), "WORD PROCESSING Mode - RETURN key is optional");
  EXPECT_EQ(insideRow(3), "");
}

}  // namespace
