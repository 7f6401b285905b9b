/*
 * Draws the instructions window on a loaded course and reads the result back from the screen rows.
 * The fixture builds the window by hand and stores it in the session, because the numbered course
 * commands are given only the session, while the drawing calls also take the window. Each test
 * starts at the first text line; to reach another exercise it sets currentLine, calls
 * SelectCurrentLine and draws again. Text, paging hints and the F9 prompt are checked together,
 * since they have to agree on whether the end is reached.
 */
#include <gtest/gtest.h>

#include "course_text.h"
#include "session_support.h"

namespace {

using testsupport::CourseSession;

// One exercise with 25 instruction lines, one without any, one with 3.
std::string InstructedCourse() {
  std::string text = ".NUMBER 3\r\n.LESSON =79 10 90 2\r\n.EXER\r\n.INSTR\r\n";
  for (int i = 1; i <= 25; ++i) text += "Instruction line " + std::to_string(i) + "\r\n";
  text += ".LINES\r\nasdf\r\n.EXER\r\n.LINES\r\njkl;\r\n.EXER\r\n.INSTR\r\n";
  // The 100 letters are wider than the 78 columns inside the frame, so this line shows whether
  // text is cut.
  text += "Short one\r\n" + std::string(100, 'w') + "\r\nShort three\r\n.LINES\r\nfj\r\n";
  return text;
}

constexpr int kFirstInstruction = 5;  // file line of "Instruction line 1"

class InstructionsWindow : public ::testing::Test {
 protected:
  // The course has to load first, as the window is made in its session. The flags then describe a
  // screen with neither keyboard nor menu, and atTop matches the window's place at row 2; a test
  // changes them before it draws.
  void SetUp() override {
    ASSERT_TRUE(t.load("INS", InstructedCourse()));
    // Rows 2-13: ten text rows, as the tests of paging want.
    platform::WindowSpec spec;
    spec.rect = {1, 2, 80, 13};
    spec.header = "Instructions ";
    window = t.session.windows.create(spec);
    ASSERT_TRUE(window && t.session.windows.display(*window));
    t.session.main.instructions = window;
    t.session.flags.keyboardShown = false;
    t.session.flags.menuShown = false;
    t.session.course.instructionsWindow.atTop = true;
  }

  // The instruction numbers shown in the ten text rows (0 for a blank row).
  std::vector<int> shownLines() const {
    std::vector<int> numbers;
    for (int r = 3; r <= 12; ++r) {
      std::string text = t.row(r, 2, 79);
      std::string prefix = "Instruction line ";
      numbers.push_back(text.rfind(prefix, 0) == 0 ? std::stoi(text.substr(prefix.size())) : 0);
    }
    return numbers;
  }
  // Builds the expected rows: range(19, 25, 3) gives 19 to 25 and then three zeros. With from
  // above to, as in range(0, -1, 10), the loop adds nothing and only the ten blank rows remain.
  static std::vector<int> range(int from, int to, int blanks = 0) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    v.insert(v.end(), std::size_t(blanks), 0);
    return v;
  }
  // Hint and prompt are both written into the bottom frame row, so where neither stands the row
  // shows the frame's own line, byte 0xC4.
  std::string hint() const { return t.row(13, 3, 20); }
  bool f9Prompt() const { return t.row(13, 54, 77) == "Press F9 to Do Exercise "; }

  CourseSession t;
  platform::Window* window = nullptr;
};

TEST_F(InstructionsWindow, PagesThroughTwentyFiveLinesInTenRows) {
  course::DrawInstructions(t.session, *window);
  EXPECT_EQ(shownLines(), range(1, 10));
  EXPECT_EQ(hint(), "PgDn, \x19\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
  EXPECT_FALSE(f9Prompt());
  EXPECT_FALSE(course::InstructionsAtEnd(t.session));

  course::RunCourseCommand(t.session, 62);  // PgDn
  EXPECT_EQ(shownLines(), range(10, 19));
  EXPECT_EQ(hint().substr(0, 14), "PgDn,PgUp, \x18\x19 ");
  EXPECT_FALSE(course::InstructionsAtEnd(t.session));

  course::RunCourseCommand(t.session, 62);
  // Only seven lines are left from 19 on. The last page keeps its overlap and leaves three rows
  // blank instead of moving back to fill the window.
  EXPECT_EQ(shownLines(), range(19, 25, 3));
  EXPECT_EQ(hint().substr(0, 8), "PgUp, \x18\xC4");
  EXPECT_TRUE(f9Prompt());
  EXPECT_TRUE(course::InstructionsAtEnd(t.session));

  course::RunCourseCommand(t.session, 64);  // PgUp
  EXPECT_EQ(shownLines(), range(10, 19));
  // The prompt was on screen one step earlier. Unless the bottom row is drawn afresh, it would
  // still be there although the end is out of sight again.
  EXPECT_FALSE(f9Prompt()) << "the frame is redrawn before the hints";
  EXPECT_FALSE(course::InstructionsAtEnd(t.session));
}

TEST_F(InstructionsWindow, LineMovesScrollByOne) {
  course::DrawInstructions(t.session, *window);
  course::RunCourseCommand(t.session, 63);  // Up at the top: nothing moves
  EXPECT_EQ(shownLines(), range(1, 10));
  EXPECT_EQ(hint().substr(0, 7), "PgDn, \x19");
  course::RunCourseCommand(t.session, 61);  // Down
  course::RunCourseCommand(t.session, 61);
  EXPECT_EQ(shownLines(), range(3, 12));
  course::RunCourseCommand(t.session, 63);
  EXPECT_EQ(shownLines(), range(2, 11));
  EXPECT_EQ(t.session.course.instructions.top, kFirstInstruction + 1);
}

TEST_F(InstructionsWindow, HintsWithTheMenuShownCarryNoArrows) {
  t.session.flags.menuShown = true;
  course::DrawInstructions(t.session, *window);
  // Below the menu bar the window moves to rows 5-12: six text rows.
  EXPECT_EQ(window->rect().y1, 5);
  EXPECT_FALSE(t.session.course.instructionsWindow.atTop);
  EXPECT_EQ(t.row(6, 2, 19), "Instruction line 1");
  EXPECT_EQ(t.row(11, 2, 19), "Instruction line 6");
  EXPECT_EQ(t.row(12, 3, 8), "PgDn \xC4");
  course::InstructionsPageDown(t.session, *window);
  EXPECT_EQ(t.row(12, 3, 13), "PgDn,PgUp \xC4");
  // With one line of overlap in six rows the top lines run 1, 6, 11, 16, 21, and the last page
  // holds 21 to 25. The calls beyond that check that paging on at the end does no harm to the
  // hint.
  for (int i = 0; i < 5; ++i) course::InstructionsPageDown(t.session, *window);
  EXPECT_EQ(t.row(12, 3, 8), "PgUp \xC4");
  EXPECT_TRUE(course::InstructionsAtEnd(t.session));

  // Menu hidden again: back to rows 2-12.
  t.session.flags.menuShown = false;
  course::DrawInstructions(t.session, *window);
  EXPECT_EQ(window->rect().y1, 2);
  EXPECT_TRUE(t.session.course.instructionsWindow.atTop);
}

TEST_F(InstructionsWindow, ExerciseWithoutInstructionsShowsOnlyTheFrame) {
  t.session.course.currentLine = 2;
  course::SelectCurrentLine(t.session);
  course::DrawInstructions(t.session, *window);
  EXPECT_EQ(shownLines(), range(0, -1, 10));
  EXPECT_EQ(t.row(13, 2, 79), std::string(78, '\xC4')) << "no hint, no F9 prompt";
  EXPECT_TRUE(course::InstructionsAtEnd(t.session));
  // Paging with no text must not bring the prompt up either.
  course::InstructionsPageDown(t.session, *window);
  EXPECT_FALSE(f9Prompt());
}

TEST_F(InstructionsWindow, ShortInstructionsEndAtOnceAndLongLinesAreCut) {
  t.session.course.currentLine = 3;
  course::SelectCurrentLine(t.session);
  course::DrawInstructions(t.session, *window);
  EXPECT_EQ(t.row(3, 2, 12), "Short one  ");
  EXPECT_EQ(t.row(4, 2, 79), std::string(78, 'w'));
  // Column 80 holds the right side of the frame, which an uncut line would overwrite.
  EXPECT_EQ(t.row(4, 80, 80), "\xB3") << "the frame stays";
  EXPECT_EQ(t.row(5, 2, 12), "Short three");
  EXPECT_EQ(t.row(6, 2, 79), std::string(78, ' '));
  EXPECT_TRUE(f9Prompt());
  EXPECT_EQ(t.row(13, 3, 6), "\xC4\xC4\xC4\xC4") << "no paging hint";
}

TEST_F(InstructionsWindow, KeyboardShownDrawsNothingUnlessShownFirst) {
  t.session.flags.keyboardShown = true;
  course::DrawInstructions(t.session, *window);
  // The window was displayed empty in SetUp, so blank rows show that the call drew no text.
  EXPECT_EQ(shownLines(), range(0, -1, 10));

  t.session.flags.showInstructionsFirst = true;
  t.session.flags.fullScreenMode = true;
  course::DrawInstructions(t.session, *window);
  // showInstructionsFirst outweighs keyboardShown, which is still set here.
  EXPECT_EQ(shownLines(), range(1, 10));
  EXPECT_NE(t.row(2).find("Instructions for INS: Lesson #1, Exercise #1, Line #1"),
            std::string::npos)
      << t.row(2);
  EXPECT_EQ(t.row(2, 74, 78), "FULL ");

  t.session.flags.showInstructionsFirst = false;
  // Only the title is redrawn; with the flag off it goes back to the header given in the
  // WindowSpec.
  course::InstructionsTitle(t.session, *window);
  EXPECT_NE(t.row(2).find("Instructions "), std::string::npos);
  EXPECT_EQ(t.row(2).find("Instructions for"), std::string::npos) << "the window's own header";
}

}  // namespace
