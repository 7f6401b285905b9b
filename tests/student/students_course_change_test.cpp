// "New Course (F5)": known courses resume, new ones are appended, the current
// course and a 21st course change nothing, a failing course leads back.
#include <gtest/gtest.h>

#include "course/course.h"
#include "student/course_change.h"
#include "student/student_codec.h"
#include "student/student_file.h"
#include "students_support.h"
#include "terminal/keys.h"

namespace testsupport {
namespace {

namespace key = platform::key;

// Fixture for changing course with a student file already on disk. It adds WORDS with 6 lines and
// PROSE with 2 to the course folder, so that one course is known to the student built below and
// the other is new.
class CourseChange : public StudentRun {
 protected:
  CourseChange() {
    writeCourse("WORDS", CourseText(6));
    writeCourse("PROSE", CourseText(2));
  }

  // A student with KEYS (saved at line 3) and WORDS (current, line 2).
  void openTwoCourseStudent() {
    sys::StudentHeader h;
    h.startDate = " 1-Jan-92";
    h.givenName = "Anne";
    h.familyName = "JONES";
    h.currentCourse = "WORDS";
    h.courseCount = 2;
    auto head = course::EncodeStudentHeader(h);
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    for (auto [name, lines, saved] : {std::tuple{"KEYS", 4, 3}, std::tuple{"WORDS", 6, 2}}) {
      sys::CourseEntry e;
      e.name = name;
      e.lineCount = std::int16_t(lines);
      e.savedLine = std::int16_t(saved);
      // Must be read before the block is inserted; an entry stores the offset at which it starts.
      e.filePosition = std::int32_t(bytes.size());
      e.records.resize(std::size_t(lines));
      auto block = course::EncodeCourseBlock(e);
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
    writeStudent("JONES1.FGR", bytes);
    ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), course::OpenOutcome::Opened);
    // Matches the saved line of WORDS, so a later write of an unmoved course stores 2 again.
    session.course.currentLine = 2;
  }
  // 1061 for the header, 153 for KEYS and 219 for WORDS: 1433 bytes, which is also where an
  // appended course starts.
  std::size_t twoCourseSize() const { return 1061 + 21 + 4 * 33 + 21 + 6 * 33; }
};

TEST_F(CourseChange, CourseTakenBeforeResumesAtItsSavedLine) {
  openTwoCourseStudent();
  session.student.record(2).attempts = 7;  // progress in WORDS not yet written
  session.course.currentLine = 4;
  ASSERT_TRUE(course::ChangeCourse(session, "KEYS", true));
  EXPECT_EQ(session.student.currentSlot, 1);
  EXPECT_EQ(session.course.currentLine, 3);
  EXPECT_EQ(session.course.lineCount, 4);
  auto file = readStudent("JONES1.FGR");
  Bytes b{file};
  EXPECT_EQ(b.str(72), "KEYS");  // the header names the new current course
  // Records count from 1: WORDS starts at 1214, its records at 1235, the second one at 1268, and
  // its attempts stand 4 bytes into it, at 1272.
  EXPECT_EQ(b.i16(1061 + 21 + 4 * 33 + 21 + 33 + 4), 7);  // WORDS was written back
  EXPECT_EQ(b.i16(1061 + 21 + 4 * 33 + 11), 4);  // with the line it was left at
  // Going back to a known course rewrites entries in place; growth here would mean that KEYS had
  // been appended a second time.
  EXPECT_EQ(file.size(), twoCourseSize());
}

TEST_F(CourseChange, InARunThatCannotSaveACourseLeftResumesWhereItWasLeft) {
  openTwoCourseStudent();
  session.student.readOnly = true;
  const auto before = readStudent("JONES1.FGR");
  course::GoToLine(session, 5);
  ASSERT_TRUE(course::ChangeCourse(session, "KEYS", true));
  EXPECT_EQ(session.course.currentLine, 3);
  ASSERT_TRUE(course::ChangeCourse(session, "WORDS", true));
  EXPECT_EQ(session.course.currentLine, 5);
  EXPECT_EQ(session.course.view.line, session.student.record(5).lineInExercise);
  EXPECT_EQ(readStudent("JONES1.FGR"), before) << "nothing is written";
}

TEST_F(CourseChange, NewCourseIsAppendedAtTheEnd) {
  openTwoCourseStudent();
  ASSERT_TRUE(course::ChangeCourse(session, "PROSE", true));
  EXPECT_EQ(session.student.currentSlot, 3);
  EXPECT_EQ(session.course.currentLine, 1);
  auto file = readStudent("JONES1.FGR");
  // The new block is a 21-byte head and two records of 33 bytes, 87 in all, giving 1520.
  ASSERT_EQ(file.size(), twoCourseSize() + 21 + 2 * 33);
  Bytes b{file};
  EXPECT_EQ(b.u8(81), 3);
  EXPECT_EQ(b.str(72), "PROSE");
  EXPECT_EQ(b.str(twoCourseSize()), "PROSE");
  EXPECT_EQ(b.i16(twoCourseSize() + 11), 1);  // saved line
  // The entry's stored position is its own offset, 1433; with any other value the file would be
  // reported as damaged when read again.
  EXPECT_EQ(b.i32(twoCourseSize() + 13), std::int32_t(twoCourseSize()));
  EXPECT_EQ(b.i16(1061 + 21 + 4 * 33 + 11), 2);  // WORDS was left at line 2
  // The file reads back whole, with PROSE current.
  session.student.file.close();
  auto parsed = course::ParseStudentFile(file);
  EXPECT_EQ(parsed.damage, course::StudentFileDamage::None);
  EXPECT_EQ(parsed.currentSlot, 3);
}

TEST_F(CourseChange, NewStudentsSecondCourseFollowsTheFirst) {
  // Registered in this run (KEYS, 4 lines), then a course change in the same run.
  auto& h = session.student.header;
  // Only the names are filled in here, yet KEYS is expected as the first course in the file at
  // 1061.
  h = sys::StudentHeader{};
  h.givenName = "John";
  h.familyName = "SMITH";
  ASSERT_EQ(course::OpenStudentFile(session, "SMITH1.FGR", true), course::OpenOutcome::Opened);
  session.student.record(1).attempts = 3;
  ASSERT_TRUE(course::ChangeCourse(session, "PROSE", true));
  // End of the first course, 1214, where PROSE has to begin.
  const std::size_t first = 1061 + 21 + 4 * 33;
  auto file = readStudent("SMITH1.FGR");
  ASSERT_EQ(file.size(), first + 21 + 2 * 33);
  Bytes b{file};
  EXPECT_EQ(b.str(1061), "KEYS");  // the first course keeps its place
  // The attempts of the first KEYS record, at 1086. The test never saves them itself, so the
  // change of course must have done it.
  EXPECT_EQ(b.i16(1061 + 21 + 4), 3);
  EXPECT_EQ(b.str(first), "PROSE");
  EXPECT_EQ(b.i32(first + 13), std::int32_t(first));
  session.student.file.close();
  auto parsed = course::ParseStudentFile(file);
  EXPECT_EQ(parsed.damage, course::StudentFileDamage::None);
  ASSERT_EQ(parsed.courses.size(), 2u);
  EXPECT_EQ(parsed.courses[0].name, "KEYS");
}

TEST_F(CourseChange, ChoosingTheCurrentCourseWritesNothing) {
  openTwoCourseStudent();
  auto before = readStudent("JONES1.FGR");
  // Unsaved progress is left pending on purpose: choosing the current course again must return
  // before the usual write-back.
  session.student.record(1).attempts = 5;
  ASSERT_TRUE(course::ChangeCourse(session, "WORDS", true));
  EXPECT_EQ(readStudent("JONES1.FGR"), before);
  EXPECT_EQ(session.course.currentLine, 2);
}

TEST_F(CourseChange, TwentyFirstCourseChangesNothing) {
  openTwoCourseStudent();
  // Two courses are there already, so 3 to 20 adds 18 and fills the list to its limit of 20.
  for (int i = 3; i <= 20; ++i) {
    std::string name = "C" + std::to_string(i);
    writeCourse(name, CourseText(2));
    ASSERT_TRUE(course::ChangeCourse(session, name, true)) << name;
  }
  EXPECT_EQ(session.student.courses.size(), 20u);
  auto before = readStudent("JONES1.FGR");
  // The course file exists, so the refusal can come only from the limit and not from a missing
  // course.
  writeCourse("C21", CourseText(2));
  course::ChangeCourse(session, "C21", true);
  EXPECT_EQ(session.student.courses.size(), 20u);
  EXPECT_EQ(session.student.current().name, "C20");
  EXPECT_EQ(readStudent("JONES1.FGR"), before);
}

TEST_F(CourseChange, CourseFailingItsAnalysisLeadsBack) {
  openTwoCourseStudent();
  writeCourse("BROKEN", CourseText(3, 5));
  for (int i = 0; i < 4; ++i) backend.pushKey(key::Space);  // the analysis messages
  // True although BROKEN is not taken: the session ends on a usable course, the one it came from.
  ASSERT_TRUE(course::ChangeCourse(session, "BROKEN", true));
  EXPECT_EQ(session.student.current().name, "WORDS");
  EXPECT_EQ(session.course.lineCount, 6);
  EXPECT_EQ(session.course.currentLine, 2);
  // The failed course must leave no entry behind, neither in memory nor, as the size check shows,
  // in the file.
  EXPECT_EQ(session.student.courses.size(), 2u);
  EXPECT_EQ(readStudent("JONES1.FGR").size(), twoCourseSize());
}

TEST_F(CourseChange, ScreenIsAsBeforeAfterTheListAndTheAnalysisMessages) {
  openTwoCourseStudent();
  writeCourse("BROKEN", CourseText(3, 5));
  // Each row gets its own letter and attribute (row 1 is 'B' with 0x11), so a row left unrestored
  // or restored in the wrong place shows up in the comparison.
  for (int row = 1; row <= platform::kScreenRows; ++row)
    screen.writeString(row, 1, std::string(80, char('A' + row)), platform::Attr(0x10 + row));
  const platform::CellGrid before = screen.display();
  // The list: "..", BROKEN.CRS, KEYS.CRS, PROSE.CRS, WORDS.CRS.
  backend.pushKeys({key::Down, key::Return, key::Space});  // the course, the analysis message
  course::ChooseCourse(session);
  // No key left over proves that both the list and the message really appeared and took their
  // input.
  EXPECT_EQ(backend.keysLeft(), 0u);
  EXPECT_EQ(session.student.current().name, "WORDS");
  EXPECT_NE(shownText().find("Message Window"), std::string::npos) << "last shown: the message";
  EXPECT_EQ(screen.display(), before);
}

TEST_F(CourseChange, KnownCourseNowIncompatibleLeadsBack) {
  openTwoCourseStudent();
  // Rewritten only after the student is open, so the mismatch of 5 lines against 4 records is
  // first met when KEYS is chosen.
  writeCourse("KEYS", CourseText(5));  // the student's record holds 4 lines
  for (int i = 0; i < 4; ++i) backend.pushKey(key::Space);
  ASSERT_TRUE(course::ChangeCourse(session, "KEYS", true));
  EXPECT_EQ(session.student.current().name, "WORDS");
  EXPECT_EQ(session.course.lineCount, 6);
}

TEST_F(CourseChange, CommandPicksFromTheCourseFolder) {
  openTwoCourseStudent();
  // The list: "..", KEYS.CRS, PROSE.CRS, WORDS.CRS.
  backend.pushKeys({key::Down, key::Down, key::Return});
  // The list starts on "..", so two steps down reach PROSE.
  course::ChooseCourse(session);
  EXPECT_EQ(session.student.current().name, "PROSE");
  // Esc leaves the list without a choice, and the course stays as it is.
  backend.pushKey(key::Esc);
  course::ChooseCourse(session);
  EXPECT_EQ(session.student.current().name, "PROSE");
}

TEST_F(CourseChange, StudentWhoseCourseIsMissingChoosesAnother) {
  openTwoCourseStudent();
  // The file is released first because the same name is opened from the start below, this time
  // without its current course.
  session.student.file.close();
  std::filesystem::remove(session.dirs.course + "WORDS.CRS");
  for (int i = 0; i < 2; ++i) backend.pushKey(key::Space);  // the store's message
  backend.pushKeys({key::Down, key::Return});  // KEYS.CRS
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), course::OpenOutcome::Opened);
  EXPECT_EQ(session.student.current().name, "KEYS");
  // KEYS resumes at the line saved in its entry, just as after an ordinary change of course.
  EXPECT_EQ(session.course.currentLine, 3);
}

}  // namespace
}  // namespace testsupport

namespace testsupport {
namespace {

TEST_F(CourseChange, AMissingCourseFolderIsReportedOnce) {
  openTwoCourseStudent();
  session.dirs.course = session.dirs.student + "no-such-folder/";
  std::string shown;
  // Answers every request for input once the queued keys run out, so however many messages appear,
  // the test cannot stall on one.
  backend.onScriptEnd([&]() -> platform::InputEvent {
    // Keeps just the first screen; later ones must not replace the text searched below.
    if (shown.empty()) shown = shownText();
    return platform::InputEvent::ofKey(key::Return);
  });
  course::ChooseCourse(session);
  std::size_t first = shown.find("Path not found");
  ASSERT_NE(first, std::string::npos) << shown;
  // Searching again from just past the first hit finds a second report on the same screen, if
  // there is one.
  EXPECT_EQ(shown.find("Path not found", first + 1), std::string::npos) << shown;
  EXPECT_EQ(session.student.currentSlot, 2);  // the course is as it was
}

}  // namespace
}  // namespace testsupport
