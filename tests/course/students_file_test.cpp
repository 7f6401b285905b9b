// The student file on disk: a new student's file byte by byte, existing files
// opened with their current course, damaged files, progress and header writes.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "course/student_codec.h"
#include "course/student_file.h"
#include "system/supervisor_name.h"
#include "students_support.h"

namespace testsupport {
namespace {

using course::OpenOutcome;

// Adds two starting points to the scratch folders of StudentRun: a header in memory for a student
// not yet on disk, and the bytes of a finished file. The offsets in the tests follow one layout: a
// header of 1061 bytes, then for each course an entry of 21 bytes and 33 bytes per line.
class StudentFile : public StudentRun {
 protected:
  // Fills only the header in memory; the file comes into being when OpenStudentFile is then called
  // with true. The header is reset first so that nothing from an earlier student stays in it.
  void nameNewStudent() {
    auto& h = session.student.header;
    h = sys::StudentHeader{};
    h.startDate = session.calendar.shortDate;
    h.givenName = "John";
    h.familyName = "SMITH";
    h.currentCourse = "KEYS";
    h.courseCount = 1;
  }

  // A file of the given courses (name, lines, completed lines); the header
  // names `current`.
  std::vector<std::uint8_t> existingFile(
      const std::vector<std::tuple<std::string, int, int>>& courses, const std::string& current,
      int savedLineOfEach = 1) {
    sys::StudentHeader h;
    h.startDate = " 1-Jan-92";
    h.givenName = "Anne";
    h.familyName = "JONES";
    h.currentCourse = current;
    h.courseCount = std::uint8_t(courses.size());
    // The student's settings start as a copy of the session's, so opening the file changes no
    // setting unless a test alters these bytes.
    auto image = session.config.settingsImage();
    std::copy(image.begin(), image.end(), h.settings.begin());
    auto head = course::EncodeStudentHeader(h);
    std::vector<std::uint8_t> file(head.begin(), head.end());
    for (auto& [name, lines, completed] : courses) {
      sys::CourseEntry e;
      e.name = name;
      e.lineCount = std::int16_t(lines);
      e.savedLine = std::int16_t(savedLineOfEach);
      // The entry stores its own offset, so this must be taken before the block is appended. With
      // four lines in the first course, the entries stand at 1061 and 1061 + 21 + 4 * 33 = 1214.
      e.filePosition = std::int32_t(file.size());
      for (int i = 0; i < lines; ++i) {
        sys::StudentRecord r;
        r.lesson = 1;
        r.exercise = std::uint8_t(1 + i / 2);
        r.lineInExercise = std::uint8_t(1 + i % 2);
        // The completed lines are the first ones, so the first uncompleted line is completed + 1
        // as long as one is left.
        r.completed = i < completed;
        e.records.push_back(r);
      }
      auto block = course::EncodeCourseBlock(e);
      file.insert(file.end(), block.begin(), block.end());
    }
    return file;
  }
};

TEST_F(StudentFile, NewStudentFileIsHeaderEntryAndRecords) {
  // Replaces the fixture's four-line KEYS, so the record count has to come from the course on
  // disk. Five lines make 1061 + 21 + 165 = 1247 bytes.
  writeCourse("KEYS", CourseText(5));
  nameNewStudent();
  ASSERT_EQ(course::OpenStudentFile(session, "SMITH1.FGR", true), OpenOutcome::Opened);
  auto file = readStudent("SMITH1.FGR");
  ASSERT_EQ(file.size(), 1061u + 21 + 33 * 5);
  Bytes b{file};
  // Strings are stored with a length byte in front: KEYS at 72 has its length there and its
  // letters from 73.
  EXPECT_EQ(b.str(0), session.calendar.shortDate);
  EXPECT_EQ(b.str(10), "SMITH");
  EXPECT_EQ(b.str(41), "John");
  EXPECT_EQ(b.str(72), "KEYS");
  EXPECT_EQ(b.u8(81), 1);
  auto image = session.config.settingsImage();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin() + 82));
  EXPECT_EQ(b.str(1061), "KEYS");
  EXPECT_EQ(b.i16(1061 + 9), 5);   // LineCount
  EXPECT_EQ(b.i16(1061 + 11), 1);  // saved line
  EXPECT_EQ(b.i32(1061 + 13), 1061);
  for (int i = 0; i < 5; ++i) {
    std::size_t at = 1061 + 21 + 33 * std::size_t(i);
    EXPECT_EQ(b.u8(at + 1), 1) << i;                       // lesson
    EXPECT_EQ(b.u8(at + 2), 1 + i / 2) << i;               // exercise
    EXPECT_EQ(b.u8(at + 3), 1 + i % 2) << i;               // line in exercise
    EXPECT_EQ(b.i16(at + 4), 0) << i;                      // attempts
    EXPECT_EQ(b.u8(at + 32), 0) << i;                      // completed
  }
  // Slots and lines both count from 1.
  EXPECT_EQ(session.student.currentSlot, 1);
  EXPECT_EQ(course::FirstUncompletedLine(session.student), 1);
}

TEST_F(StudentFile, ProgressAndHeaderWritesReachTheFile) {
  nameNewStudent();
  ASSERT_EQ(course::OpenStudentFile(session, "SMITH1.FGR", true), OpenOutcome::Opened);
  // record(1) is the first line's record, which the file holds straight after the course entry.
  // The change is in memory until WriteCourseProgress, and the file is read back while the session
  // still has it open.
  auto& rec = session.student.record(1);
  rec.attempts = 1;
  rec.lastDate = session.calendar.shortDate;
  rec.lastSeconds = 42;
  rec.totalSeconds = 42;
  rec.completed = true;
  course::WriteCourseProgress(session);
  auto file = readStudent("SMITH1.FGR");
  Bytes b{file};
  std::size_t first = 1061 + 21;
  EXPECT_EQ(b.i16(first + 4), 1);
  EXPECT_EQ(b.str(first + 6), session.calendar.shortDate);
  EXPECT_EQ(b.i32(first + 16), 42);
  EXPECT_EQ(b.u8(first + 32), 1);

  session.student.header.givenName = "Johnny";
  // Saving also closes the file. The longer given name leaves the size alone because the header's
  // fields have fixed places.
  course::SaveStudentFile(session);
  EXPECT_FALSE(session.student.file.isOpen());
  file = readStudent("SMITH1.FGR");
  EXPECT_EQ(Bytes{file}.str(41), "Johnny");
  EXPECT_EQ(file.size(), 1061u + 21 + 33 * 4);
}

TEST_F(StudentFile, ThreeCoursesOpenWithTheSecondWhenTheHeaderNamesIt) {
  writeCourse("WORDS", CourseText(6));
  writeCourse("PROSE", CourseText(2));
  writeStudent("JONES1.FGR",
               existingFile({{"KEYS", 4, 0}, {"WORDS", 6, 2}, {"PROSE", 2, 0}}, "WORDS"));
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  ASSERT_EQ(session.student.courses.size(), 3u);
  EXPECT_EQ(session.student.currentSlot, 2);
  EXPECT_EQ(session.course.lineCount, 6);
  EXPECT_EQ(course::FirstUncompletedLine(session.student), 3);
}

TEST_F(StudentFile, AllLinesCompletedStartsAtTheLastLine) {
  writeStudent("JONES1.FGR", existingFile({{"KEYS", 4, 4}}, "KEYS"));
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  EXPECT_EQ(course::FirstUncompletedLine(session.student), 4);
}

TEST_F(StudentFile, FileCutInItsSecondEntryOpensWithTheFirstAndSaysSo) {
  writeCourse("WORDS", CourseText(6));
  auto file = existingFile({{"KEYS", 4, 1}, {"WORDS", 6, 0}, {"PROSE", 2, 0}}, "WORDS");
  // Cuts the file at 1275 bytes. The entry for WORDS is whole, but of its six records only one and
  // 7 bytes of the next remain, so the course cannot be used.
  file.resize(1061 + 21 + 4 * 33 + 21 + 40);
  writeStudent("JONES1.FGR", file);
  backend.pushKey(platform::key::Space);  // the message about the cut
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  // WORDS was the current course and is dropped with PROSE, so the session falls back to slot 1,
  // and the count in the header goes down from 3 to 1.
  EXPECT_EQ(session.student.courses.size(), 1u);
  EXPECT_EQ(session.student.currentSlot, 1);
  EXPECT_EQ(session.student.header.courseCount, 1);
  EXPECT_EQ(session.course.lineCount, 4);
  // An empty key queue shows that the message did wait for its key. A second message would have
  // found no key and thrown ScriptEnded.
  EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST_F(StudentFile, DamagedFilesOpenWithWhatCouldBeRead) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> harm;
    std::size_t courses;
  };
  // Start of the WORDS entry, 1214. The numbers are little-endian: 0x30, 0x75 at + 9 is 0x7530 =
  // 30000, and 0xFF in the high byte turns the count 6 into 0xFF06 = -250. Clearing the low two
  // bytes of position 1214 leaves 0. The Q at 73 makes the current course QEYS, which costs no
  // course but still brings the message.
  const std::size_t second = 1061 + 21 + 4 * 33;
  std::vector<Case> cases{
      {"course count 99", [](auto& f) { f[81] = 99; }, 2},
      {"line count 30000", [&](auto& f) { f[second + 9] = 0x30; f[second + 10] = 0x75; }, 1},
      {"negative line count", [&](auto& f) { f[second + 10] = 0xFF; }, 1},
      {"entry claims to stand at the header", [&](auto& f) { f[second + 13] = 0; f[second + 14] = 0; }, 1},
      {"header names a course not held", [](auto& f) { f[73] = 'Q'; }, 2},
  };
  writeCourse("WORDS", CourseText(6));
  for (auto& c : cases) {
    auto file = existingFile({{"KEYS", 4, 0}, {"WORDS", 6, 0}}, "KEYS");
    c.harm(file);
    writeStudent("JONES1.FGR", file);
    backend.pushKey(platform::key::Space);  // the damage message
    ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened) << c.what;
    EXPECT_EQ(session.student.courses.size(), c.courses) << c.what;
    EXPECT_EQ(session.student.currentSlot, 1) << c.what;
    EXPECT_EQ(backend.keysLeft(), 0u) << c.what;
    // The next case writes and opens the same file name in the same session, so this one must be
    // let go first.
    session.student.file.close();
  }
}

TEST_F(StudentFile, HeaderCutShortEndsTheProgram) {
  // 500 bytes are fewer than the 1061 of a header. Without one there is no student to go on with,
  // unlike damage further down the file, so the program ends after its message.
  writeStudent("JONES1.FGR", std::vector<std::uint8_t>(500, 1));
  backend.pushKey(platform::key::Space);
  EXPECT_THROW(course::OpenStudentFile(session, "JONES1.FGR", false), ProgramEnded);
}

TEST_F(StudentFile, ASecondRunCannotOpenALockedFile) {
  writeStudent("JONES1.FGR", existingFile({{"KEYS", 4, 0}}, "KEYS"));
  // A second handle in this process stands in for the other run. The refused open must leave the
  // session without a file, and the same call must succeed once the lock is gone.
  platform::dos::File other;
  ASSERT_TRUE(other.open(studentPath("JONES1.FGR"), platform::dos::Access::ReadWrite));
  ASSERT_TRUE(other.tryLock());
  EXPECT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Locked);
  EXPECT_FALSE(session.student.file.isOpen());
  other.close();
  EXPECT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
}

TEST_F(StudentFile, RegistrationNeverOverwritesAnExistingFile) {
  auto before = existingFile({{"KEYS", 4, 3}}, "KEYS");
  writeStudent("SMITH1.FGR", before);
  nameNewStudent();
  EXPECT_EQ(course::OpenStudentFile(session, "SMITH1.FGR", true), OpenOutcome::NameTaken);
  // The whole content is compared, since a file emptied or given a new header would still exist.
  EXPECT_EQ(readStudent("SMITH1.FGR"), before);
}

TEST_F(StudentFile, TwoRunsRegisteringTheSameNameAtOnceMakeOneFile) {
  // Two processes create the same new file at the same moment: exactly one
  // makes it, the other is told the name is taken.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  nameNewStudent();
  std::vector<pid_t> children;
  for (int i = 0; i < 2; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      char c;
      // read() returns 0 only when every copy of the write end is closed. The child has inherited
      // one, so keeping it would leave both children waiting for good.
      close(go[1]);
      if (read(go[0], &c, 1) < 0) _exit(3);  // the end of the pipe is the start signal
      auto outcome = course::OpenStudentFile(session, "SMITH1.FGR", true);
      // _exit skips the fixture's destructor, which would remove the folder the other child and
      // the parent still use. The exit code carries the outcome: 0 opened, 1 name taken, 2
      // anything else.
      _exit(outcome == OpenOutcome::Opened ? 0 : outcome == OpenOutcome::NameTaken ? 1 : 2);
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // both children wake at once
  int opened = 0, taken = 0;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal or an uncaught exception has no exit code to count.
    ASSERT_TRUE(WIFEXITED(status));
    opened += WEXITSTATUS(status) == 0;
    taken += WEXITSTATUS(status) == 1;
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(readStudent("SMITH1.FGR").size(), 1061u + 21 + 33 * 4);
}

TEST_F(StudentFile, NewStudentWhoseFirstCourseFailsLeavesNoFile) {
  // Four lines under a declared count of 5 fail the analysis. A half-made student file must then
  // be gone, or its name would be taken at the next registration.
  writeCourse("KEYS", CourseText(4, 5));
  nameNewStudent();
  for (int i = 0; i < 4; ++i) backend.pushKey(platform::key::Space);  // analysis messages
  EXPECT_THROW(course::OpenStudentFile(session, "SMITH1.FGR", true), ProgramEnded);
  EXPECT_FALSE(exists("SMITH1.FGR"));
}

TEST_F(StudentFile, StudentsOwnSettingsAreAppliedAndStored) {
  auto file = existingFile({{"KEYS", 4, 0}}, "KEYS");
  // The settings start at 82, which puts this field at 1057, inside the header. Low byte first,
  // 0x20 and 0x03 make 0x0320 = 800.
  const std::size_t frequency = 82 + 960 + 15;
  file[frequency] = 0x20;  // 800 Hz
  file[frequency + 1] = 0x03;
  file[82 + 56] = 0x4E;  // first attribute of colour item 1
  writeStudent("JONES1.FGR", file);
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  EXPECT_EQ(session.config.settings().beepFrequency, 800);
  EXPECT_EQ(session.config.colour(1, 1), 0x4E);

  // settings() is copied, changed and handed back, which alters only the session. The file gets
  // the new values from StoreStudentSettings.
  auto values = session.config.settings();
  values.beepFrequency = 1000;
  session.config.setSettings(values);
  session.config.setColour(1, 1, 0x1F);
  course::StoreStudentSettings(session);
  auto stored = readStudent("JONES1.FGR");
  Bytes b{stored};
  EXPECT_EQ(b.i16(frequency), 1000);
  EXPECT_EQ(b.u8(82 + 56), 0x1F);
}

TEST_F(StudentFile, OnlyTheSupervisorsOwnFilesAreDeleted) {
  // Builds a bare header without course blocks, enough for the given name to be read.
  auto headerOf = [&](const std::string& given, const std::string& family) {
    sys::StudentHeader h;
    h.givenName = given;
    h.familyName = family;
    h.courseCount = 1;
    auto bytes = course::EncodeStudentHeader(h);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  const std::string supervisor(sys::kSupervisorName);
  struct Case { const char* file; std::vector<std::uint8_t> bytes; bool deleted; };
  // A file goes only if both its name and the given name in its header are the supervisor's.
  // Letter case in the file name and spaces around the given name do not matter; a file too short
  // for a header is kept.
  std::vector<Case> cases{
      {"SUPERV1.FGR", headerOf(supervisor, "SUPERVISOR"), true},
      {"superv2.fgr", headerOf(" " + supervisor + " ", "SUPERVISOR"), true},
      {"SUPERV3.FGR", headerOf("Anna", "SUPERVIELLE"), false},  // a student's file
      {"SUPERV4.FGR", {1}, false},                              // no header to tell
      {"SUPERV5.FGR", {}, false},
      {"SMITH1.FGR", headerOf(supervisor, "SUPERVISOR"), false},  // not a work file name
  };
  for (auto& c : cases) writeStudent(c.file, c.bytes);
  course::DeleteSupervisorFiles(session);
  for (auto& c : cases) EXPECT_EQ(exists(c.file), !c.deleted) << c.file;
  // Reading the one-byte and the empty file must not leave an I/O error pending for whatever runs
  // next.
  EXPECT_EQ(platform::dos::pending().ioResult, 0);
}

}  // namespace
}  // namespace testsupport
