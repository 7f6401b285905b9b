/*
 * Tests the course functions on a whole session, with real files in a course folder, queued keys
 * and a recorded screen. Keys have to be queued before the call that reads them, and the screens
 * seen while it waited are looked at afterwards. Most tests load the same nine-line course at a
 * chosen current line and then check which line a command, the number dialog or the lesson index
 * leads to. The others cover opening files, the messages for refused ones and what a failed
 * analysis leaves untouched.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "course_text.h"
#include "session_support.h"

namespace {

using testsupport::CourseSession;
using testsupport::Lines;
namespace key = platform::key;

// Lesson 1: one exercise of 2 lines. Lesson 2: exercises of 1, 2 and 4 lines.
std::string NavigationCourse() {
  // Table entries 1 and 2 belong to lesson 1. In lesson 2, exercise A has entry 3, B has 4 and 5,
  // and C has 6 to 9. The expected current lines in the tests below rest on this numbering.
  return Lines({".NUMBER 9",   ".LESSON One =79 10 90 2",
                ".EXER First", ".LINES",
                "a",           "b",
                ".LESSON Two", ".EXER A",
                ".LINES",      "c",
                ".EXER B",     ".LINES",
                "d",           "e",
                ".EXER C",     ".LINES",
                "f",           "g",
                "h",           "i"});
}

TEST(CourseText, OpensTheFileWithoutRegardToCase) {
  CourseSession t;
  ASSERT_TRUE(t.load("NAV", NavigationCourse()));
  EXPECT_TRUE(t.snapshots.empty()) << "no message on success";
  EXPECT_EQ(t.session.course.name, "NAV");
  EXPECT_EQ(t.session.course.lineCount, 9);
  EXPECT_EQ(course::CourseLineText(t.session, 5), "a");
  // Two lessons and four exercises have an entry each.
  EXPECT_EQ(t.session.course.lessonIndex.entries.size(), 6u);
  course::ReleaseCourseText(t.session);
  EXPECT_FALSE(t.session.course.textOpen);
  EXPECT_EQ(course::CourseLineText(t.session, 5), "");
}

TEST(CourseText, MissingAndOversizedFilesAreReportedByTheStore) {
  CourseSession t;
  // The message waits for a key, so one must be queued before the call.
  t.type({key::Space});
  EXPECT_FALSE(course::OpenCourseText(t.session, "NONE"));
  ASSERT_EQ(t.snapshots.size(), 1u);
  EXPECT_NE(t.snapshots[0].find("NONE.CRS"), std::string::npos) << t.snapshots[0];
  EXPECT_FALSE(t.session.course.textOpen);
  // With no text open the analysis fails without a message: the screen count of 2 checked below
  // leaves no room for one from this call.
  EXPECT_FALSE(course::AnalyseCourse(t.session, 0));

  // One byte more than the limit named in the message.
  t.writeCourse("BIG.CRS", std::string(65521, 'x'));
  t.type({key::Space});
  EXPECT_FALSE(course::OpenCourseText(t.session, "BIG"));
  ASSERT_EQ(t.snapshots.size(), 2u);
  EXPECT_NE(t.snapshots[1].find("Text file > 65520 bytes, cannot open"), std::string::npos);
}

// A course file's name holding a link, a FIFO or a device is refused with a
// message naming it; a FIFO never makes the program wait for a writer.
TEST(CourseText, OnlyARegularCourseFileIsOpened) {
  CourseSession t;
  // A valid course, so the link to it can only be refused for being a link and not for its
  // contents.
  const std::string outside = t.folder.file("outside.txt", NavigationCourse());
  const std::string courses = t.session.dirs.course;
  ASSERT_EQ(::symlink(outside.c_str(), (courses + "LINKED.CRS").c_str()), 0);
  ASSERT_EQ(::mkfifo((courses + "PIPE.CRS").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (courses + "DEVICE.CRS").c_str()), 0);
  for (const char* name : {"LINKED", "PIPE", "DEVICE"}) {
    // Cleared for each name, so that screen 0 is the message for this one.
    t.snapshots.clear();
    t.type({key::Space});
    EXPECT_FALSE(course::OpenCourseText(t.session, name)) << name;
    EXPECT_FALSE(t.session.course.textOpen) << name;
    ASSERT_EQ(t.snapshots.size(), 1u) << name;
    EXPECT_NE(t.snapshots[0].find(std::string(name) + ".CRS"), std::string::npos) << t.snapshots[0];
    EXPECT_NE(t.snapshots[0].find("Not a regular file"), std::string::npos) << t.snapshots[0];
  }
}

// Course names come from student files too: whatever a name holds, only a
// file inside the course folder is ever opened.
TEST(CourseText, ACourseNameIsNeverAPath) {
  CourseSession t;
  // A course one folder up, which a name leading out of the folder would reach.
  t.folder.file("X.CRS", NavigationCourse());
  // The folder and its course really exist, so "sub/Y" is refused because of the name and not
  // because nothing is there.
  std::filesystem::create_directories(t.session.dirs.course + "sub");
  t.writeCourse("sub/Y.CRS", NavigationCourse());
  // The explicit length 8 keeps the NUL and the "../X" behind it; taken as a C string the name
  // would be plain "NAV".
  for (const std::string& name : {std::string("../X"), std::string("sub/Y"), std::string("/etc/X"),
                                  std::string("NAV\0../X", 8), std::string()}) {
    t.snapshots.clear();
    t.type({key::Space});
    EXPECT_FALSE(course::OpenCourseText(t.session, name)) << name;
    EXPECT_FALSE(t.session.course.textOpen) << name;
    ASSERT_EQ(t.snapshots.size(), 1u) << name;
    EXPECT_NE(t.snapshots[0].find("Course name is not a file name"), std::string::npos)
        << t.snapshots[0];
  }
  EXPECT_TRUE(t.load("NAV", NavigationCourse())) << "a plain name still loads";
}

TEST(CourseText, AnalysisMessagesAreShownOneByOne) {
  CourseSession t;
  // Loaded first so that the session has a line count of 9, which the failed analysis of the
  // second course must leave alone.
  ASSERT_TRUE(t.load("NAV", NavigationCourse()));
  t.writeCourse("BAD.CRS", Lines({".NUMBER 1", ".LESSON", ".EXER", ".LINES", "a", "b"}));
  ASSERT_TRUE(course::OpenCourseText(t.session, "BAD"));
  t.type({key::Space, key::Space});
  EXPECT_FALSE(course::AnalyseCourse(t.session, 0));
  ASSERT_EQ(t.snapshots.size(), 2u);
  EXPECT_NE(t.snapshots[0].find("Too many exercise lines in course"), std::string::npos);
  // The second message must not be on the screen yet while the first one waits for its key.
  EXPECT_EQ(t.snapshots[0].find("Course Analysis Failed"), std::string::npos);
  EXPECT_NE(t.snapshots[1].find("Course Analysis Failed"), std::string::npos);
  EXPECT_EQ(t.session.course.lineCount, 9) << "a failed analysis keeps the line count";
}

TEST(CourseText, StoredCountThatDiffersIsRefused) {
  CourseSession t;
  t.writeCourse("NAV.CRS", NavigationCourse());
  ASSERT_TRUE(course::OpenCourseText(t.session, "NAV"));
  t.type({key::Space});
  EXPECT_FALSE(course::AnalyseCourse(t.session, 8));
  EXPECT_TRUE(t.anySnapshotHas("Course file has been incompatibly modified"));
  // The refusal leaves the text open, so the same text is accepted with the right count without
  // being opened again.
  EXPECT_TRUE(course::AnalyseCourse(t.session, 9));
}

TEST(SelectCurrentLine, TakesTheValuesOfTheCurrentLine) {
  CourseSession t;
  // Entry 2 is the second line of lesson 1; speed 10, accuracy 90 and 2 repetitions come from its
  // heading.
  ASSERT_TRUE(t.load("NAV", NavigationCourse(), 2));
  const sys::CurrentView& view = t.session.course.view;
  EXPECT_EQ(view.lesson, 1);
  EXPECT_EQ(view.exercise, 1);
  EXPECT_EQ(view.line, 2);
  EXPECT_EQ(view.requiredWpm, 10);
  EXPECT_EQ(view.requiredAccuracy, 90);
  EXPECT_EQ(view.repetitions, 2);
}

TEST(CourseCommands, MovesRefreshTheView) {
  CourseSession t;
  ASSERT_TRUE(t.load("NAV", NavigationCourse()));
  // 21 moves back, 22 forward, 23 to the first and 24 to the last line. The command counts as
  // handled even where there is nowhere to move; a number that is no course command, such as 1
  // below, returns false.
  EXPECT_TRUE(course::RunCourseCommand(t.session, 21));
  EXPECT_EQ(t.session.course.currentLine, 1) << "Prior on the first line";
  course::RunCourseCommand(t.session, 24);
  EXPECT_EQ(t.session.course.currentLine, 9);
  EXPECT_EQ(t.session.course.view.line, 4);
  course::RunCourseCommand(t.session, 22);
  EXPECT_EQ(t.session.course.currentLine, 9) << "Next on the last line";
  course::RunCourseCommand(t.session, 21);
  EXPECT_EQ(t.session.course.currentLine, 8);
  course::RunCourseCommand(t.session, 23);
  EXPECT_EQ(t.session.course.currentLine, 1);
  EXPECT_FALSE(course::RunCourseCommand(t.session, 1));
}

// --- "Go to (Alt-F2)"

TEST(ChangeExercise, OffersTheRangesAndRefusesNumbersOutside) {
  CourseSession t;
  ASSERT_TRUE(t.load("NAV", NavigationCourse(), 2));
  // Each field starts with the current number, the cursor at its start.
  t.type({key::Del});
  t.type("2\r");
  t.type({key::Del});
  t.type("9\r");
  // The space answers the refusal of 9, since lesson 2 has only 3 exercises; after that the same
  // field is offered again. The 5 for a line number from 1 to 4 is treated likewise.
  t.type({key::Space, key::Del});
  t.type("3\r");
  t.type({key::Del});
  t.type("5\r");
  t.type({key::Space, key::Del});
  t.type("3\r");
  course::ChangeExercise(t.session);
  // Five entries come before lesson 2, exercise 3, so its third line is entry 8.
  EXPECT_EQ(t.session.course.currentLine, 8) << "lesson 2, exercise 3, line 3";
  EXPECT_TRUE(t.typed.empty());
  ASSERT_GE(t.snapshots.size(), 12u);
  // The window spans columns 3-47, rows 3-7; its lines start at row 4.
  EXPECT_NE(t.snapshots[0].find("Change Exercise "), std::string::npos);
  // Screen rows are 81 characters apart, 80 columns and a separator. Row 4, column 4 is therefore
  // at 81 * 3 + 3. The closing 1 is the current lesson, offered as the answer.
  EXPECT_EQ(t.snapshots[0].substr(81 * 3 + 3, 34), "Enter the Lesson Number (1 to 2) 1");
  EXPECT_TRUE(t.anySnapshotHas("Enter the Exercise Number (1 to 3) "));
  EXPECT_TRUE(t.anySnapshotHas("Enter the Line Number (1 to 4) "));
  EXPECT_TRUE(t.anySnapshotHas("Invalid number. Press any key..."));
  EXPECT_EQ(t.row(4, 3, 47), std::string(45, ' ')) << "the window is erased";
  EXPECT_EQ(t.screen.cursorShape(), platform::CursorShape::Hidden);
}

TEST(ChangeExercise, ANumberTypedFirstReplacesTheOfferedOne) {
  CourseSession t;
  ASSERT_TRUE(t.load("NAV", NavigationCourse(), 1));
  // Typing 2 over the offered 1 means lesson 2, not 21 (or 12).
  t.type("2\r3\r3\r");
  course::ChangeExercise(t.session);
  EXPECT_EQ(t.session.course.currentLine, 8) << "lesson 2, exercise 3, line 3";
  EXPECT_FALSE(t.anySnapshotHas("Invalid number. Press any key..."));
  EXPECT_TRUE(t.typed.empty());
}

TEST(ChangeExercise, RefusalLeavesTheDialogAsItWas) {
  CourseSession t;
  ASSERT_TRUE(t.load("NAV", NavigationCourse(), 1));
  // Waits: the field offered, "9" typed, the refusal, the field again.
  t.type("9\r ");
  t.type({key::Esc});
  course::ChangeExercise(t.session);
  ASSERT_EQ(t.shownScreens.size(), 4u);
  EXPECT_NE(t.snapshots[2].find("Invalid number. Press any key..."), std::string::npos);
  // The screen matches the one with 9 typed, not the first one: the refused number stays in the
  // field.
  EXPECT_EQ(t.shownScreens[3], t.shownScreens[1]);
}

TEST(ChangeExercise, EscapeChangesNothing) {
  // Steps 0, 1 and 2 leave at the lesson, the exercise and the line number, each after accepting
  // the offered numbers before it.
  for (int step = 0; step < 3; ++step) {
    CourseSession t;
    ASSERT_TRUE(t.load("NAV", NavigationCourse(), 3));
    for (int i = 0; i < step; ++i) t.type("\r");
    t.type({key::Esc});
    course::ChangeExercise(t.session);
    EXPECT_EQ(t.session.course.currentLine, 3) << "ESC at step " << step;
    EXPECT_TRUE(t.typed.empty());
  }
}

TEST(ChangeExercise, AcceptingTheOfferedNumbersStaysPut) {
  CourseSession t;
  ASSERT_TRUE(t.load("NAV", NavigationCourse(), 6));
  t.type("\r\r\r");
  course::ChangeExercise(t.session);
  EXPECT_EQ(t.session.course.currentLine, 6);
}

// --- "Lesson Index (F2)"

struct IndexCase {
  int downs;
  int line;  // the current line reached
};

TEST(ChooseFromLessonIndex, EntriesLeadToLineOneOfTheirExercise) {
  // A lesson's own entry leads to its first exercise. Two downs reach lesson 2 and so entry 3,
  // four reach exercise B at entry 4, and five reach C at entry 6.
  for (IndexCase c :
       {IndexCase{0, 1}, IndexCase{1, 1}, IndexCase{2, 3}, IndexCase{4, 4}, IndexCase{5, 6}}) {
    CourseSession t;
    // Starting on entry 9, which none of the cases expects, makes every choice a visible move. It
    // also shows that the list opens on its first entry and not on the current exercise.
    ASSERT_TRUE(t.load("NAV", NavigationCourse(), 9));
    for (int i = 0; i < c.downs; ++i) t.type({key::Down});
    t.type({key::Return});
    course::ChooseFromLessonIndex(t.session);
    EXPECT_EQ(t.session.course.currentLine, c.line) << c.downs << " downs";
  }
}

TEST(ChooseFromLessonIndex, ShowsTheIndexAndEscapeChangesNothing) {
  CourseSession t;
  ASSERT_TRUE(t.load("NAV", NavigationCourse(), 5));
  platform::WindowSpec spec;
  spec.rect = {1, 13, 80, 25};
  t.session.main.exercise = t.session.windows.create(spec);
  t.session.windows.display(*t.session.main.exercise);
  t.type({key::Down, key::Esc});
  course::ChooseFromLessonIndex(t.session);
  EXPECT_EQ(t.session.course.currentLine, 5);
  ASSERT_FALSE(t.snapshots.empty());
  const std::string& shown = t.snapshots[0];
  // The list window: columns 4-30 (width 25 at least), rows 3-10 for 6 entries.
  auto rowOf = [&](int r) { return shown.substr(std::size_t(81 * (r - 1)), 80); };
  EXPECT_NE(rowOf(3).find("Lessons and Exercises"), std::string::npos);
  EXPECT_EQ(rowOf(4).substr(4, 25), "1.0   One                ");
  EXPECT_EQ(rowOf(9).substr(4, 25), "2.3     C                ");
  // The bottom corners of the frame in code page 437, at columns 4 and 30. Being on row 10, they
  // show that the list is exactly six entries high.
  EXPECT_EQ(rowOf(10).substr(3, 1), "\xC0");
  EXPECT_EQ(rowOf(10).substr(29, 1), "\xD9");
  EXPECT_NE(rowOf(25).find("ESCAPE to leave OR \x18\x19 PgUp,PgDn then RETURN to select"),
            std::string::npos);
}

}  // namespace
