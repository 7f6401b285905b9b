// The student file on disk: a new student's file byte by byte, existing files
// opened with their current course, damaged files, progress and header writes.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "student/course_change.h"
#include "student/student_codec.h"
#include "student/student_file.h"
#include "students_support.h"
#include "support/racing_processes.h"
#include "system/supervisor_name.h"

namespace testsupport {
namespace {

using course::OpenOutcome;

class StudentFile : public StudentRun {
 protected:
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
    auto image = session.config.settingsImage();
    std::copy(image.begin(), image.end(), h.settings.begin());
    auto head = course::EncodeStudentHeader(h);
    std::vector<std::uint8_t> file(head.begin(), head.end());
    for (auto& [name, lines, completed] : courses) {
      sys::CourseEntry e;
      e.name = name;
      e.lineCount = std::int16_t(lines);
      e.savedLine = std::int16_t(savedLineOfEach);
      e.filePosition = std::int32_t(file.size());
      for (int i = 0; i < lines; ++i) {
        sys::StudentRecord r;
        r.lesson = 1;
        r.exercise = std::uint8_t(1 + i / 2);
        r.lineInExercise = std::uint8_t(1 + i % 2);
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
  writeCourse("KEYS", CourseText(5));
  nameNewStudent();
  ASSERT_EQ(course::OpenStudentFile(session, "SMITH1.FGR", true), OpenOutcome::Opened);
  auto file = readStudent("SMITH1.FGR");
  ASSERT_EQ(file.size(), 1061u + 21 + 33 * 5);
  Bytes b{file};
  EXPECT_EQ(b.str(0), session.calendar.shortDate);
  EXPECT_EQ(b.str(10), "SMITH");
  EXPECT_EQ(b.str(41), "John");
  EXPECT_EQ(b.str(72), "KEYS");
  EXPECT_EQ(b.u8(81), 1);
  auto image = session.config.settingsImage();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin() + 82));
  EXPECT_EQ(b.str(1061), "KEYS");
  EXPECT_EQ(b.i16(1061 + 9), 5);  // line count
  EXPECT_EQ(b.i16(1061 + 11), 1);  // saved line
  EXPECT_EQ(b.i32(1061 + 13), 1061);
  for (int i = 0; i < 5; ++i) {
    std::size_t at = 1061 + 21 + 33 * std::size_t(i);
    EXPECT_EQ(b.u8(at + 1), 1) << i;  // lesson
    EXPECT_EQ(b.u8(at + 2), 1 + i / 2) << i;  // exercise
    EXPECT_EQ(b.u8(at + 3), 1 + i % 2) << i;  // line in exercise
    EXPECT_EQ(b.i16(at + 4), 0) << i;  // attempts
    EXPECT_EQ(b.u8(at + 32), 0) << i;  // completed
  }
  EXPECT_EQ(session.student.currentSlot, 1);
  EXPECT_EQ(course::FirstUncompletedLine(session.student), 1);
}

TEST_F(StudentFile, ProgressAndHeaderWritesReachTheFile) {
  nameNewStudent();
  ASSERT_EQ(course::OpenStudentFile(session, "SMITH1.FGR", true), OpenOutcome::Opened);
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
  file.resize(1061 + 21 + 4 * 33 + 21 + 40);
  writeStudent("JONES1.FGR", file);
  backend.pushKey(platform::key::Space);  // the message about the cut
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  EXPECT_EQ(session.student.courses.size(), 1u);
  EXPECT_EQ(session.student.currentSlot, 1);
  EXPECT_EQ(session.student.header.courseCount, 1);
  EXPECT_EQ(session.course.lineCount, 4);
  EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST_F(StudentFile, DamagedFilesOpenWithWhatCouldBeRead) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> harm;
    std::size_t courses;
  };
  const std::size_t second = 1061 + 21 + 4 * 33;
  std::vector<Case> cases{
      {"course count 99", [](auto& f) { f[81] = 99; }, 2},
      {"line count 30000",
       [&](auto& f) {
         f[second + 9] = 0x30;
         f[second + 10] = 0x75;
       },
       1},
      {"negative line count", [&](auto& f) { f[second + 10] = 0xFF; }, 1},
      {"entry claims to stand at the header",
       [&](auto& f) {
         f[second + 13] = 0;
         f[second + 14] = 0;
       },
       1},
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
    session.student.file.close();
  }
}

// A damaged file whose course cannot be loaded: the course list comes at
// log-on, and Alt-E leaves it (and the program) as it leaves the log-on's
// other lists; ESC does the same, and a course chosen goes on.
TEST_F(StudentFile, TheCourseListOfADamagedFileEndsOnAltEAsOnEsc) {
  struct Case {
    const char* what;
    std::vector<platform::KeyWord> inList;
    bool ends;
  } cases[] = {
      {"Alt-E", {platform::key::AltE}, true},
      {"Esc", {platform::key::Esc}, true},
      {"a course", {platform::key::Down, platform::key::Return}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The header names a course the file does not hold; the one it holds has no course file.
    auto file = existingFile({{"GONE", 4, 0}}, "GONE");
    file[73] = 'Q';
    writeStudent("JONES1.FGR", file);
    snapshots.clear();
    type({platform::key::Space, platform::key::Space});  // the damage, the missing course
    typed.insert(typed.end(), c.inList.begin(), c.inList.end());
    if (c.ends) {
      EXPECT_THROW(course::OpenStudentFile(session, "JONES1.FGR", false), ProgramEnded);
    } else {
      ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
      EXPECT_EQ(session.student.current().name, "KEYS");
    }
    EXPECT_TRUE(anySnapshotHas("KEYS.CRS")) << "the course list was shown";
    EXPECT_EQ(backend.keysLeft(), 0u);
    session.student.file.close();
    std::filesystem::remove(studentPath("JONES1.FG~"));
  }
}

TEST_F(StudentFile, HeaderCutShortEndsTheProgram) {
  writeStudent("JONES1.FGR", std::vector<std::uint8_t>(500, 1));
  backend.pushKey(platform::key::Space);
  EXPECT_THROW(course::OpenStudentFile(session, "JONES1.FGR", false), ProgramEnded);
}

TEST_F(StudentFile, ASecondRunCannotOpenALockedFile) {
  writeStudent("JONES1.FGR", existingFile({{"KEYS", 4, 0}}, "KEYS"));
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
  EXPECT_EQ(readStudent("SMITH1.FGR"), before);
}

TEST_F(StudentFile, TwoRunsRegisteringTheSameNameAtOnceMakeOneFile) {
  // Two processes create the same new file at the same moment: exactly one
  // makes it, the other is told the name is taken.
  nameNewStudent();
  auto codes = RaceProcesses(2, [&] {
    auto outcome = course::OpenStudentFile(session, "SMITH1.FGR", true);
    _exit(outcome == OpenOutcome::Opened ? 0 : outcome == OpenOutcome::NameTaken ? 1 : 2);
  });
  int opened = 0, taken = 0;
  for (int code : codes) {
    ASSERT_GE(code, 0);
    opened += code == 0;
    taken += code == 1;
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(readStudent("SMITH1.FGR").size(), 1061u + 21 + 33 * 4);
}

TEST_F(StudentFile, NewStudentWhoseFirstCourseFailsLeavesNoFile) {
  writeCourse("KEYS", CourseText(4, 5));
  nameNewStudent();
  for (int i = 0; i < 4; ++i) backend.pushKey(platform::key::Space);  // analysis messages
  EXPECT_THROW(course::OpenStudentFile(session, "SMITH1.FGR", true), ProgramEnded);
  EXPECT_FALSE(exists("SMITH1.FGR"));
}

TEST_F(StudentFile, StudentsOwnSettingsAreAppliedAndStored) {
  auto file = existingFile({{"KEYS", 4, 0}}, "KEYS");
  const std::size_t frequency = 82 + 960 + 15;
  file[frequency] = 0x20;  // 800 Hz
  file[frequency + 1] = 0x03;
  file[82 + 56] = 0x4E;  // first attribute of colour item 1
  writeStudent("JONES1.FGR", file);
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  EXPECT_EQ(session.config.settings().beepFrequency, 800);
  EXPECT_EQ(session.config.colour(1, 1), 0x4E);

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
  auto headerOf = [&](const std::string& given, const std::string& family) {
    sys::StudentHeader h;
    h.givenName = given;
    h.familyName = family;
    h.courseCount = 1;
    auto bytes = course::EncodeStudentHeader(h);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  const std::string supervisor(sys::kSupervisorName);
  struct Case {
    const char* file;
    std::vector<std::uint8_t> bytes;
    bool deleted;
  };
  std::vector<Case> cases{
      {"SUPERV1.FGR", headerOf(supervisor, "SUPERVISOR"), true},
      {"superv2.fgr", headerOf(" " + supervisor + " ", "SUPERVISOR"), true},
      {"SUPERV3.FGR", headerOf("Anna", "SUPERVIELLE"), false},  // a student's file
      {"SUPERV4.FGR", {1}, false},  // no header to tell
      {"SUPERV5.FGR", {}, false},
      {"SMITH1.FGR", headerOf(supervisor, "SUPERVISOR"), false},  // not a work file name
  };
  for (auto& c : cases) writeStudent(c.file, c.bytes);
  course::DeleteSupervisorFiles(session);
  for (auto& c : cases) EXPECT_EQ(exists(c.file), !c.deleted) << c.file;
  EXPECT_EQ(platform::dos::pending().ioResult, 0);
}

// Damaged files: what could not be read stays byte for byte where it was, the
// file is copied beside itself before anything in it changes, a course taken
// afterwards goes after the file's last byte, and the next reading finds every
// course read before, with its progress, and the new one.
TEST_F(StudentFile, DamageIsNeverOverwrittenOrDropped) {
  writeCourse("WORDS", CourseText(6));
  writeCourse("PROSE", CourseText(2));
  writeCourse("NEWC", CourseText(2));
  const std::size_t second = 1061 + 21 + 4 * 33;
  const std::size_t third = second + 21 + 6 * 33;
  const std::size_t end = third + 21 + 2 * 33;
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> harm;
    Names read;  // the courses read at the first opening
    std::size_t unreadFrom, unreadTo;  // the bytes no entry accounts for
    Names cutShort = {};  // read again later, with what was left of them
  };
  const std::vector<Case> cases{
      {"course count 0", [](auto& f) { f[81] = 0; }, {"KEYS", "WORDS", "PROSE"}, 0, 0},
      {"course count 99", [](auto& f) { f[81] = 99; }, {"KEYS", "WORDS", "PROSE"}, 0, 0},
      {"second entry's line count 30000",
       [&](auto& f) {
         f[second + 9] = 0x30;
         f[second + 10] = 0x75;
       },
       {"KEYS", "PROSE"},
       second,
       third},
      {"second entry's line count -1",
       [&](auto& f) {
         f[second + 9] = 0xFF;
         f[second + 10] = 0xFF;
       },
       {"KEYS", "PROSE"},
       second,
       third},
      {"second entry not where it says",
       [&](auto& f) {
         f[second + 13] = 0;
         f[second + 14] = 0;
       },
       {"KEYS", "PROSE"},
       second,
       third},
      {"bytes after the last course",
       [&](auto& f) { f.insert(f.end(), 40, 0xEE); },
       {"KEYS", "WORDS", "PROSE"},
       end,
       end + 40},
      {"cut inside the third course",
       [&](auto& f) { f.resize(third + 21 + 10); },
       {"KEYS", "WORDS"},
       third,
       third + 31,
       {"PROSE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : studentFiles()) std::filesystem::remove(studentPath(name));
    auto original = existingFile({{"KEYS", 4, 1}, {"WORDS", 6, 0}, {"PROSE", 2, 0}}, "KEYS");
    c.harm(original);
    writeStudent("JONES1.FGR", original);

    snapshots.clear();
    type({platform::key::Space});  // the damage message
    ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
    Names read;
    for (const auto& entry : session.student.courses) read.push_back(entry.name);
    EXPECT_EQ(read, c.read);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_NE(snapshots[0].find("kept as JONES1.FG~"), std::string::npos) << snapshots[0];
    EXPECT_EQ(readStudent("JONES1.FG~"), original) << "the copy is the file as it was";

    // A run, a course new to the student, the end of the run.
    session.student.record(2).attempts = 5;
    course::WriteCourseProgress(session);
    ASSERT_TRUE(course::ChangeCourse(session, "NEWC", true));
    session.student.record(1).attempts = 3;
    course::SaveStudentFile(session);

    auto after = readStudent("JONES1.FGR");
    ASSERT_GE(after.size(), original.size() + 21 + 2 * 33);
    EXPECT_TRUE(std::equal(original.begin() + std::ptrdiff_t(c.unreadFrom),
                           original.begin() + std::ptrdiff_t(c.unreadTo),
                           after.begin() + std::ptrdiff_t(c.unreadFrom)))
        << "what could not be read is still there";
    auto again = course::ParseStudentFile(after);
    ASSERT_FALSE(again.courses.empty());
    EXPECT_GE(again.courses.back().filePosition, std::int32_t(original.size()))
        << "the new course after the file's last byte";
    Names kept;
    for (const auto& entry : again.courses) kept.push_back(entry.name);
    Names expected = c.read;
    expected.insert(expected.end(), c.cutShort.begin(), c.cutShort.end());
    expected.push_back("NEWC");
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(again.courses.front().records[1].attempts, 5);
    EXPECT_EQ(again.courses.back().records[0].attempts, 3);
    EXPECT_EQ(again.header.currentCourse, "NEWC");
  }
}

// A damaged file found damaged again keeps the first copy; it is never replaced.
TEST_F(StudentFile, TheFirstCopyOfADamagedFileIsKept) {
  auto original = existingFile({{"KEYS", 4, 0}}, "KEYS");
  original.insert(original.end(), 10, 0xEE);
  writeStudent("JONES1.FGR", original);
  writeStudent("JONES1.FG~", {1, 2, 3});
  snapshots.clear();
  type({platform::key::Space});
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(snapshots[0].find("found damaged before is kept as JONES1.FG~"), std::string::npos)
      << snapshots[0];
  EXPECT_EQ(readStudent("JONES1.FG~"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// An entry whose line count is not its course's (0 included, which the
// analysis alone takes for a course new to the student) is not used: the
// student is told and chooses a course; the entry stays in the file as it was.
TEST_F(StudentFile, AnEntryThatDoesNotFitItsCourseIsNeitherUsedNorChanged) {
  writeCourse("WORDS", CourseText(6));
  for (int stored : {0, 3, 5}) {
    SCOPED_TRACE(stored);
    auto file = existingFile({{"KEYS", stored, 0}, {"WORDS", 6, 0}}, "KEYS");
    writeStudent("JONES1.FGR", file);
    snapshots.clear();
    // The message, then the course list: "..", KEYS.CRS, WORDS.CRS.
    type({platform::key::Space, platform::key::Down, platform::key::Down, platform::key::Return});
    ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
    ASSERT_FALSE(snapshots.empty());
    EXPECT_NE(snapshots[0].find("Course file has been incompatibly modified"), std::string::npos)
        << snapshots[0];
    EXPECT_EQ(session.student.current().name, "WORDS");
    EXPECT_EQ(session.course.lineCount, 6);
    course::SaveStudentFile(session);
    auto after = readStudent("JONES1.FGR");
    EXPECT_TRUE(std::equal(file.begin() + 1061, file.end(), after.begin() + 1061))
        << "the entries stay as they were";
  }
}

// The file's name no longer leading to the open file at a commit: the whole
// file is written again (at its name, or beside another file that took the
// name, which stays as it is), the student is told, and the progress is there.
TEST_F(StudentFile, AFileDeletedOrReplacedWhileOpenIsWrittenAgain) {
  const std::vector<std::uint8_t> stranger{9, 9, 9};
  struct Case {
    const char* what;
    std::function<void()> harm;
    const char* ours;  // where the progress is afterwards
    const char* said;
  } cases[] = {
      {"deleted", [&] { std::filesystem::remove(studentPath("JONES1.FGR")); }, "JONES1.FGR",
       "written again"},
      {"replaced",
       [&] {
         writeStudent("other", stranger);
         std::filesystem::rename(studentPath("other"), studentPath("JONES1.FGR"));
       },
       "JONES2.FGR", "replaced by another"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : studentFiles()) std::filesystem::remove(studentPath(name));
    writeStudent("JONES1.FGR", existingFile({{"KEYS", 4, 0}}, "KEYS"));
    ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
    c.harm();
    session.student.record(1).attempts = 4;
    snapshots.clear();
    type({platform::key::Space});
    course::WriteCourseProgress(session);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_NE(snapshots[0].find(c.said), std::string::npos) << snapshots[0];
    EXPECT_NE(snapshots[0].find(c.ours), std::string::npos) << snapshots[0];
    EXPECT_EQ(session.student.fileName, c.ours);
    auto kept = course::ParseStudentFile(readStudent(c.ours));
    ASSERT_EQ(kept.courses.size(), 1u);
    EXPECT_EQ(kept.courses[0].records[0].attempts, 4);
    if (std::string(c.what) == "replaced") {
      EXPECT_EQ(readStudent("JONES1.FGR"), stranger);
    }
    // Later commits go on in the new file without a word.
    session.student.record(1).attempts = 6;
    course::SaveStudentFile(session);
    EXPECT_EQ(course::ParseStudentFile(readStudent(c.ours)).courses[0].records[0].attempts, 6);
    EXPECT_EQ(snapshots.size(), 1u);
  }
}

TEST_F(StudentFile, AStudentFolderThatIsGoneIsNamedAndTheFileComesBackWithIt) {
  writeStudent("JONES1.FGR", existingFile({{"KEYS", 4, 0}}, "KEYS"));
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  std::filesystem::remove_all(session.dirs.student);
  session.student.record(1).attempts = 2;
  snapshots.clear();
  type({platform::key::Space});
  course::WriteCourseProgress(session);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(snapshots[0].find("is gone"), std::string::npos) << snapshots[0];
  EXPECT_NE(snapshots[0].find("students/"), std::string::npos) << snapshots[0];

  std::filesystem::create_directories(session.dirs.student);
  type({platform::key::Space});
  course::WriteCourseProgress(session);
  EXPECT_EQ(course::ParseStudentFile(readStudent("JONES1.FGR")).courses[0].records[0].attempts, 2);
}

}  // namespace
// A long student folder keeps its end in the message, and its line keeps
// "is gone:" inside the window; the path is made here, whatever the test's
// own folder is.
TEST_F(StudentFile, AGoneFolderWithALongPathKeepsItsEndInTheMessage) {
  std::string deep = session.dirs.student;
  for (int k = 0; k < 4; ++k) deep += "a-folder-of-many-letters/";
  session.dirs.student = deep + "class/";
  std::filesystem::create_directories(session.dirs.student);
  writeStudent("JONES1.FGR", existingFile({{"KEYS", 4, 0}}, "KEYS"));
  ASSERT_EQ(course::OpenStudentFile(session, "JONES1.FGR", false), OpenOutcome::Opened);
  std::filesystem::remove_all(session.dirs.student);
  snapshots.clear();
  type({platform::key::Space});
  course::WriteCourseProgress(session);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(snapshots[0].find("The student folder .../a-folder-of-many-letters/class/ is gone:"),
            std::string::npos)
      << snapshots[0];
}

}  // namespace testsupport
