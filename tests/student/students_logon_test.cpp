// Log-on driven by keys: the list, registration, the supervisor, duplicates,
// file names, the student limit, Alt-E, and a student whose file is in use.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>

#include <algorithm>
#include <functional>

#include "dos/cp437.h"
#include "student/log_on.h"
#include "student/student_codec.h"
#include "student/student_file.h"
#include "students_support.h"
#include "support/racing_processes.h"
#include "system/supervisor_name.h"
#include "terminal/key_decoder.h"
#include "terminal/keys.h"

namespace testsupport {
namespace {

namespace key = platform::key;

class LogOn : public StudentRun {
 protected:
  // A student file holding one course (KEYS, four lines).
  void addStudent(const std::string& file, const std::string& given, const std::string& family) {
    sys::StudentHeader h;
    h.startDate = " 1-Jan-92";
    h.givenName = given;
    h.familyName = family;
    h.currentCourse = "KEYS";
    h.courseCount = 1;
    auto image = session.config.settingsImage();
    std::copy(image.begin(), image.end(), h.settings.begin());
    auto head = course::EncodeStudentHeader(h);
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    sys::CourseEntry e;
    e.name = "KEYS";
    e.lineCount = 4;
    e.filePosition = 1061;
    e.records.resize(4);
    auto block = course::EncodeCourseBlock(e);
    bytes.insert(bytes.end(), block.begin(), block.end());
    writeStudent(file, bytes);
  }

  void registerStudent(const std::string& given, const std::string& family) {
    backend.pushKey(key::Return);  // "New Person"
    backend.pushText(given + "\r");
    if (!family.empty()) backend.pushText(family + "\r");
  }

  void logOn() {
    course::LogOn(session);
    EXPECT_EQ(backend.keysLeft(), 0u);
  }
  // Runs the log-on until it waits for a key nobody scripted; the screen then
  // shows what it waited with.
  std::string screenWhenWaiting() {
    EXPECT_THROW(course::LogOn(session), ScriptEnded);
    return shownText();
  }
  void logOff() { course::SaveStudentFile(session); }
};

TEST_F(LogOn, ListShowsNewPersonAndTheStudents) {
  addStudent("JONES1.FGR", "Anne", "JONES");
  addStudent("BROWN1.FGR", "Bob", "BROWN");
  std::string shown = screenWhenWaiting();
  EXPECT_NE(shown.find("Existing Fingerly Students"), std::string::npos);
  EXPECT_NE(shown.find("New Person"), std::string::npos);
  EXPECT_NE(shown.find("Bob BROWN"), std::string::npos);
  EXPECT_NE(shown.find("Anne JONES"), std::string::npos);
}

TEST_F(LogOn, ReturnAndEscBothTakeTheHighlightedStudent) {
  addStudent("BROWN1.FGR", "Bob", "BROWN");
  addStudent("JONES1.FGR", "Anne", "JONES");
  for (auto ending : {key::Return, key::Esc}) {
    backend.pushKeys({key::Down, key::Down, ending});
    logOn();
    EXPECT_EQ(session.student.header.givenName, "Anne");
    EXPECT_EQ(session.student.fileName, "JONES1.FGR");
    EXPECT_FALSE(session.supervisorMode);
    logOff();
  }
}

TEST_F(LogOn, NewPersonGetsCapitalisedNamesAndAFile) {
  registerStudent("mARY-ann o'NEIL", "smith");
  logOn();
  EXPECT_EQ(session.student.header.givenName, "Mary-Ann O'Neil");
  EXPECT_EQ(session.student.header.familyName, "SMITH");
  EXPECT_EQ(session.student.header.startDate, session.calendar.shortDate);
  EXPECT_TRUE(exists("SMITH1.FGR"));
  EXPECT_EQ(readStudent("SMITH1.FGR").size(), 1061u + 21 + 33 * 4);
}

TEST_F(LogOn, SameFamilyNamesCountUpAndDuplicatesAreRefused) {
  registerStudent("John", "SMITH");
  logOn();
  logOff();
  registerStudent("Anne", "SMITH");
  logOn();
  EXPECT_EQ(session.student.fileName, "SMITH2.FGR");
  logOff();
  registerStudent("John", "SMITH");
  // Refused: the dialog asks for the given name again; "Jim" is accepted.
  backend.pushKeys({key::Backspace, key::Backspace, key::Backspace, key::Backspace});
  backend.pushText("Jim\r\r");
  logOn();
  EXPECT_EQ(session.student.header.givenName, "Jim");
  EXPECT_EQ(session.student.fileName, "SMITH3.FGR");
  EXPECT_EQ(studentFiles(), (std::vector<std::string>{"SMITH1.FGR", "SMITH2.FGR", "SMITH3.FGR"}));
}

TEST_F(LogOn, DuplicateNameMessageIsShown) {
  addStudent("SMITH1.FGR", "John", "SMITH");
  registerStudent("John", "SMITH");
  std::string shown = screenWhenWaiting();
  EXPECT_NE(shown.find("Duplicate Names not allowed: Please ReEnter Name"), std::string::npos);
  EXPECT_EQ(studentFiles(), std::vector<std::string>{"SMITH1.FGR"});
}

TEST_F(LogOn, FileNamesComeFromTheFamilyNameWithoutBlanks) {
  registerStudent("Dick", "van dyke");
  logOn();
  EXPECT_EQ(session.student.header.familyName, "VAN DYKE");
  EXPECT_EQ(session.student.fileName, "VANDYK1.FGR");
  EXPECT_TRUE(exists("VANDYK1.FGR"));
}

TEST_F(LogOn, HostileFamilyNamesStayInTheStudentFolder) {
  registerStudent("Eve", "../../X");
  logOn();
  EXPECT_EQ(session.student.fileName, "X1.FGR");
  EXPECT_EQ(studentFiles(), std::vector<std::string>{"X1.FGR"});
}

TEST_F(LogOn, FamilyNameWithNothingUsableSaysInvalidFileName) {
  registerStudent("Eve", "../..");
  EXPECT_NE(screenWhenWaiting().find("Invalid File Name"), std::string::npos);
  EXPECT_TRUE(studentFiles().empty());
}

TEST_F(LogOn, AStudentWhoseNameBeginsLikeTheSupervisorsKeepsTheFile) {
  registerStudent("Anna", "Supervielle");
  logOn();
  EXPECT_EQ(session.student.fileName, "SUPER1.FGR");
  logOff();
  course::DeleteSupervisorFiles(session);
  EXPECT_EQ(studentFiles(), std::vector<std::string>{"SUPER1.FGR"});
  EXPECT_EQ(readStudent("SUPER1.FGR").size(), 1061u + 21 + 33 * 4);
}

// Any key but Alt-E at "Invalid File Name" goes back to the dialog with both
// names as typed: RETURN keeps the given name, the family name is corrected.
TEST_F(LogOn, InvalidFileNameGoesBackToTheDialogWithTheTypedNames) {
  for (const char* family : {"..", "---", "1234"}) {
    SCOPED_TRACE(family);
    registerStudent("Eve", family);
    backend.pushKey(key::Space);  // answers the message
    backend.pushKey(key::Return);  // the given name as it was
    for (std::size_t i = 0; i < std::string(family).size(); ++i) backend.pushKey(key::Backspace);
    backend.pushText("ADAMS\r");
    logOn();
    EXPECT_EQ(session.student.header.givenName, "Eve");
    EXPECT_EQ(session.student.header.familyName, "ADAMS");
    EXPECT_EQ(session.student.fileName, "ADAMS1.FGR");
    logOff();
    std::filesystem::remove(session.dirs.student + "ADAMS1.FGR");
  }
}

TEST_F(LogOn, AltEAtInvalidFileNameEndsTheProgram) {
  registerStudent("Eve", "..");
  backend.pushKey(key::AltE);
  EXPECT_THROW(course::LogOn(session), ProgramEnded);
  EXPECT_TRUE(studentFiles().empty());
}

TEST_F(LogOn, AccentedNamesKeepTheirAccentsInsideAnAsciiFileName) {
  registerStudent(platform::utf8ToCp437("josé"), platform::utf8ToCp437("müller"));
  logOn();
  EXPECT_EQ(session.student.header.givenName, platform::utf8ToCp437("José"));
  EXPECT_EQ(session.student.header.familyName, platform::utf8ToCp437("MÜLLER"));
  EXPECT_EQ(session.student.fileName, "MULLER1.FGR");
  EXPECT_EQ(studentFiles(), std::vector<std::string>{"MULLER1.FGR"});
}

// Names typed as a UTF-8 terminal sends them: a letter the code page lacks is
// kept as its base letter, and what the family name field shows while it is
// typed is what the file keeps.
TEST_F(LogOn, LettersTheCodePageLacksAreKeptAsTheirBaseLetters) {
  auto typed = [this](std::string_view utf8) {
    platform::KeyDecoder decoder;
    for (const auto& event : decoder.feed(utf8)) backend.pushKey(event.input.key);
    backend.pushKey(key::Return);
  };
  backend.pushKey(key::Return);  // "New Person"
  typed("Łoś");
  typed("Łukasz-Ñúñez");
  logOn();
  EXPECT_EQ(session.student.header.givenName, "Los");
  EXPECT_EQ(session.student.header.familyName, platform::utf8ToCp437("LUKASZ-ÑUÑEZ"));
  EXPECT_EQ(session.student.fileName, "LUKASZ1.FGR");
}

TEST_F(LogOn, SupervisorIsRecognisedWithBlanksInAnyCase) {
  std::string name(sys::kSupervisorName);
  name[0] = char(std::tolower(name[0]));
  name[3] = char(std::tolower(name[3]));
  registerStudent("  " + name + "  ", "");
  logOn();
  EXPECT_TRUE(session.supervisorMode);
  EXPECT_EQ(session.student.header.familyName, "SUPERVISOR");
  EXPECT_EQ(session.student.fileName, "SUPERV1.FGR");
  logOff();
  course::DeleteSupervisorFiles(session);
  EXPECT_FALSE(exists("SUPERV1.FGR"));
}

TEST_F(LogOn, AtMostTwoHundredAndFiftyFourStudentsButTheSupervisorStillComesIn) {
  for (int i = 0; i < 254; ++i)
    addStudent("S" + std::to_string(i) + ".FGR", "Student", "NUMBER" + std::to_string(i));
  EXPECT_EQ(course::BuildStudentList(session).names.size(), 255u);
  registerStudent("Newcomer", "");
  std::string shown = screenWhenWaiting();
  EXPECT_NE(shown.find("Maximum number of users reached"), std::string::npos);

  backend.pushKey(key::Return);
  backend.pushText("Newcomer\r");
  backend.pushKey(key::Space);  // the message
  for (int i = 0; i < 8; ++i) backend.pushKey(key::Backspace);
  backend.pushText(std::string(sys::kSupervisorName) + "\r");
  logOn();
  EXPECT_TRUE(session.supervisorMode);
  EXPECT_TRUE(exists("SUPERV1.FGR"));
}

TEST_F(LogOn, AltEEndsTheProgramFromTheListAndFromTheDialog) {
  backend.pushKey(key::AltE);
  EXPECT_THROW(course::LogOn(session), ProgramEnded);
  backend.pushKey(key::Return);
  backend.pushText("Jo");
  backend.pushKey(key::AltE);
  EXPECT_THROW(course::LogOn(session), ProgramEnded);
  backend.pushKey(key::Return);
  backend.pushText("Jo\rSM");
  backend.pushKey(key::AltE);
  EXPECT_THROW(course::LogOn(session), ProgramEnded);
  EXPECT_TRUE(studentFiles().empty());
}

TEST_F(LogOn, AStudentFolderThatCannotBeSearchedIsReportedOnce) {
  session.dirs.student += "missing/";
  type({key::Space});  // answers the message
  std::string list = screenWhenWaiting();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(snapshots[0].find("Path not found"), std::string::npos) << snapshots[0];
  EXPECT_NE(list.find("New Person"), std::string::npos) << list;
  EXPECT_EQ(list.find("Path not found"), std::string::npos) << list;
}

// Names in the student folder that hold no regular file: a link to a student
// file elsewhere, a FIFO and a link to a device. None is opened or listed; each
// is named in a message; what a link leads to stays as it was.
TEST_F(LogOn, OnlyRegularStudentFilesAreListedOrOpened) {
  addStudent("JONES1.FGR", "Anne", "JONES");
  const std::string outside = folder.path() + "notes.fgr";
  std::filesystem::copy_file(studentPath("JONES1.FGR"), outside);
  const auto before = ReadBytes(outside);
  ASSERT_EQ(::symlink(outside.c_str(), studentPath("NOTES1.FGR").c_str()), 0);
  ASSERT_EQ(::mkfifo(studentPath("PIPE1.FGR").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", studentPath("ZERO1.FGR").c_str()), 0);

  type({key::Space, key::Space, key::Space});  // one message for each
  auto list = course::BuildStudentList(session);
  EXPECT_EQ(list.files, (std::vector<std::string>{"", "JONES1.FGR"}));
  ASSERT_EQ(snapshots.size(), 3u);
  for (const char* name : {"NOTES1.FGR", "PIPE1.FGR", "ZERO1.FGR"}) {
    bool named = std::any_of(snapshots.begin(), snapshots.end(), [&](const std::string& shot) {
      return shot.find(name) != std::string::npos &&
             shot.find("Not a regular file") != std::string::npos;
    });
    EXPECT_TRUE(named) << name;
  }

  // Chosen all the same (it changed since the list was made): refused, said so.
  for (const char* name : {"NOTES1.FGR", "PIPE1.FGR", "ZERO1.FGR"}) {
    snapshots.clear();
    type({key::Space});
    EXPECT_EQ(course::OpenStudentFile(session, name, false), course::OpenOutcome::Refused) << name;
    EXPECT_FALSE(session.student.file.isOpen()) << name;
    ASSERT_EQ(snapshots.size(), 1u) << name;
    EXPECT_NE(snapshots[0].find(name), std::string::npos) << snapshots[0];
  }
  EXPECT_EQ(ReadBytes(outside), before);
}

// While the course list waits for a new student's choice (the default course
// is missing), no file of the student exists yet: it appears whole or not at all.
TEST_F(LogOn, ANewStudentsFileAppearsOnlyWhole) {
  std::filesystem::remove(session.dirs.course + "KEYS.CRS");
  writeCourse("OTHER", CourseText(4));
  registerStudent("Ann", "Smith");
  type({key::Space});  // the missing course's message; the list then waits
  EXPECT_THROW(course::LogOn(session), ScriptEnded);
  EXPECT_TRUE(studentFiles().empty());

  registerStudent("Ann", "Smith");
  type({key::Space, key::Down, key::Return});  // the message, OTHER from the list (after "..")
  logOn();
  EXPECT_EQ(studentFiles(), std::vector<std::string>{"SMITH1.FGR"});
  EXPECT_EQ(readStudent("SMITH1.FGR").size(), 1061u + 21 + 33 * 4);
}

// Another run registers the same name while this one waits in the name
// dialog: the check made again at registration, against the files on disk,
// refuses it.
TEST_F(LogOn, ANameRegisteredMeanwhileByAnotherRunIsRefused) {
  type({key::Return});
  type("John\rSMITH\r");
  int keys = 0;
  beforeEachKey([&] {
    // Just before the RETURN that ends the family name.
    if (++keys == 1 + 5 + 5 + 1) addStudent("SMITH1.FGR", "John", "SMITH");
  });
  type({key::Space});  // the duplicate message
  std::string shown = screenWhenWaiting();  // back at the list
  bool told = std::any_of(snapshots.begin(), snapshots.end(), [](const std::string& s) {
    return s.find("Duplicate Names not allowed") != std::string::npos;
  });
  EXPECT_TRUE(told);
  EXPECT_EQ(studentFiles(), std::vector<std::string>{"SMITH1.FGR"});
  EXPECT_NE(shown.find("John SMITH"), std::string::npos) << shown;
}

// Two runs pressing RETURN on the same new name at the same moment: one
// registers it, the other is told it is a duplicate; one file holds the name.
TEST_F(LogOn, TwoRunsRegisteringTheSameNameTogetherMakeOneStudent) {
  auto codes = RaceProcesses(2, [&] {
    registerStudent("John", "SMITH");
    try {
      course::LogOn(session);
      _exit(0);
    } catch (const ScriptEnded&) {
      _exit(1);  // refused: the message waits for a key nobody typed
    } catch (...) {
      _exit(2);
    }
  });
  int registered = 0, refused = 0;
  for (int code : codes) {
    ASSERT_GE(code, 0);
    registered += code == 0;
    refused += code == 1;
  }
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(studentFiles(), std::vector<std::string>{"SMITH1.FGR"});
}

TEST_F(LogOn, StudentWorkingInAnotherRunMayChooseAgain) {
  addStudent("BROWN1.FGR", "Bob", "BROWN");
  addStudent("JONES1.FGR", "Anne", "JONES");
  platform::dos::File other;
  ASSERT_TRUE(other.open(studentPath("JONES1.FGR"), platform::dos::Access::ReadWrite));
  ASSERT_TRUE(other.tryLock());
  backend.pushKeys({key::Down, key::Down, key::Return});
  std::string shown = screenWhenWaiting();
  EXPECT_NE(shown.find("another Fingerly run"), std::string::npos);

  backend.pushKeys({key::Down, key::Down, key::Return, key::Space});  // told so, back to the list
  backend.pushKeys({key::Down, key::Return});  // Bob instead
  logOn();
  EXPECT_EQ(session.student.fileName, "BROWN1.FGR");
}

// The tests may run as root, whom a folder's permissions do not stop: `run`
// goes in a child that gives root's rights up first. Its exit status: what
// `run` returned, or 90 rights not given up, 91 the program ended, 92 it
// waited for a key nobody typed.
int AsAnotherUser(const std::function<int()>& run) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    int result = 0;
    try {
      result = run();
    } catch (const ProgramEnded&) {
      ::_exit(91);
    } catch (...) {
      ::_exit(92);
    }
    ::_exit(result);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A student folder nobody may write to, with Anne JONES's file in it.
class ReadOnlyFolder : public LogOn {
 protected:
  ReadOnlyFolder() {
    addStudent("JONES1.FGR", "Anne", "JONES");
    before = readStudent("JONES1.FGR");
    for (const std::string& path : {folder.path(), session.dirs.course, session.dirs.program})
      ::chmod(path.c_str(), 0755);
    ::chmod(studentPath("JONES1.FGR").c_str(), 0444);
    ::chmod(session.dirs.student.c_str(), 0555);
  }
  ~ReadOnlyFolder() override { ::chmod(session.dirs.student.c_str(), 0755); }
  int snapshotsWith(const std::string& text) const {
    return int(std::count_if(snapshots.begin(), snapshots.end(), [&](const std::string& s) {
      return s.find(text) != std::string::npos;
    }));
  }
  std::vector<std::uint8_t> before;
};

TEST_F(ReadOnlyFolder, StudentsPractiseAndAreToldOnceThatNothingIsSaved) {
  type({key::Down, key::Return});
  type({key::Space});  // the notice
  const int status = AsAnotherUser([&] {
    course::LogOn(session);
    if (session.student.fileName != "JONES1.FGR" || !session.student.hasCourse()) return 1;
    // A finished run, a settings change and the end of the run write
    // nothing and say nothing more.
    session.student.record(1).attempts = 1;
    course::WriteCourseProgress(session);
    course::StoreStudentSettings(session);
    course::SaveStudentFile(session);
    if (snapshotsWith("Your progress cannot be saved") != 1) return 2;
    if (snapshotsWith("File JONES1.FGR") != 1 || snapshotsWith("File access denied") != 1) return 3;
    return typed.empty() ? 0 : 4;
  });
  EXPECT_EQ(status, 0) << "1 not logged on, 2/3 not told once with the file and why";
  EXPECT_EQ(readStudent("JONES1.FGR"), before);
}

TEST_F(ReadOnlyFolder, RegisteringNamesTheFolderAndGoesBackToTheList) {
  registerStudent("Ann", "NEW");
  type({key::Space});  // the folder cannot be written
  type({key::Down, key::Return, key::Space});  // Anne JONES instead, and the notice
  const int status = AsAnotherUser([&] {
    course::LogOn(session);
    if (session.student.fileName != "JONES1.FGR") return 1;
    if (snapshotsWith("The student folder " + session.dirs.student) != 1) return 2;
    if (snapshotsWith("cannot be written: no new student can be registered") != 1) return 3;
    return typed.empty() ? 0 : 4;
  });
  EXPECT_EQ(status, 0) << "1 not back at the list, 2/3 the folder not named";
  EXPECT_EQ(studentFiles(), std::vector<std::string>{"JONES1.FGR"});
}

}  // namespace
}  // namespace testsupport

namespace testsupport {
namespace {

// The shown screen at each wait for a key, the script's keys given one per wait.
class LogOnScreens : public LogOn {
 protected:
  std::vector<platform::CellGrid> shownAtEachWait(std::vector<platform::KeyWord> answers) {
    std::vector<platform::CellGrid> screens;
    backend.onScriptEnd([&]() -> platform::InputEvent {
      screens.push_back(backend.shown());
      if (answers.empty()) throw ScriptEnded{};
      platform::KeyWord next = answers.front();
      answers.erase(answers.begin());
      return platform::InputEvent::ofKey(next);
    });
    EXPECT_THROW(course::LogOn(session), ScriptEnded);
    return screens;
  }
  static bool sameCells(const platform::CellGrid& a, const platform::CellGrid& b,
                        const platform::Rect& area) {
    for (int row = area.y1; row <= area.y2; ++row)
      for (int col = area.x1; col <= area.x2; ++col)
        if (a[platform::cellIndex(row, col)] != b[platform::cellIndex(row, col)]) return false;
    return true;
  }
};

TEST_F(LogOnScreens, DialogIsWholeAgainAfterTheFullListMessage) {
  for (int i = 0; i < 254; ++i)
    addStudent("S" + std::to_string(i) + ".FGR", "Student", "NUMBER" + std::to_string(i));
  backend.pushKey(key::Return);
  backend.pushText("Newcomer");
  // Waits: the given name typed, the message, the given name asked again.
  auto screens = shownAtEachWait({key::Return, key::Space});
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[1], screens[0]) << "the message was shown";
  EXPECT_EQ(screens[2], screens[0]);
}

TEST_F(LogOnScreens, DialogIsWholeAgainAfterTheMissingCourseMessage) {
  std::filesystem::remove(session.dirs.course + "KEYS.CRS");
  writeCourse("OTHER", CourseText(4));
  backend.pushKey(key::Return);
  backend.pushText("Ann\rSmith");
  // Waits: the family name typed, the message, the course list.
  auto screens = shownAtEachWait({key::Return, key::Space});
  ASSERT_EQ(screens.size(), 3u);
  // The course list covers columns 1 to 40 of rows 3 to 15; everything else
  // is the dialog as it was before the message.
  EXPECT_TRUE(sameCells(screens[2], screens[0], {41, 1, 80, 25}));
  EXPECT_TRUE(sameCells(screens[2], screens[0], {1, 16, 80, 25}));
}

}  // namespace
}  // namespace testsupport
