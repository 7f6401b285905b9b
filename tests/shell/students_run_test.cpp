// A whole run with a student: log-on before the command loop, the first line
// not yet completed, the file saved at the end, no supervisor file left over.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "dos/dos.h"
#include "shell/program.h"
#include "student/student_codec.h"
#include "support/headless_session.h"
#include "system/session.h"
#include "system/supervisor_name.h"
#include "terminal/headless.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
namespace key = platform::key;

class StudentRun : public testsupport::SessionTest {
 protected:
  // The base class is built first, so its student folder already exists when the path is copied
  // here.
  StudentRun() : students(session.dirs.student) {}

  int run() {
    try {
      RunSession(session,
                 {session.dirs.student, std::string(FINGERLY_SOURCE_DIR) + "/data/courses/",
                  std::string(FINGERLY_BINARY_DIR) + "/program/"});
    } catch (const testsupport::ProgramEnded& ended) {
      return ended.code;
    }
    return -1;
  }

  const fs::path students;
};

TEST_F(StudentRun, SupervisorFilesAreGoneAfterStartUpAndAfterExit) {
  sys::StudentHeader leftOver;
  leftOver.givenName = std::string(sys::kSupervisorName);
  leftOver.familyName = "SUPERVISOR";
  auto header = course::EncodeStudentHeader(leftOver);
  // The left-over file has the very name that the run's own supervisor file is checked to get
  // below.
  std::ofstream(students / "SUPERV1.FGR", std::ios::binary)
      .write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
  backend.pushKey(key::Return);
  backend.pushText(std::string(sys::kSupervisorName) + "\r");
  // While the loop runs, the supervisor's new file exists; Alt-E ends the run.
  backend.pushKey(key::AltE);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(session.supervisorMode);
  EXPECT_EQ(session.student.fileName, "SUPERV1.FGR");
  EXPECT_FALSE(session.student.file.isOpen());
  // An empty folder covers both files: the one left over from before and the one this run made for
  // itself.
  EXPECT_TRUE(fs::is_empty(students));
}

TEST_F(StudentRun, TheSupervisorsReservedNameIsNotShownOnTheMainScreen) {
  // These keys go through type() and not the backend's script, because only typed keys leave a
  // snapshot of the screen at each wait.
  type({key::Return});
  type(std::string(sys::kSupervisorName) + "\r");
  type({key::AltE});
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(session.supervisorMode);
  ASSERT_FALSE(snapshots.empty());
  // A snapshot is taken just before its key is handed out, so the last one shows the screen that
  // Alt-E answered.
  std::string mainScreen = snapshots.back();  // the wait for the first command
  // Folding to upper case finds the name however it is written. The cast is needed because code
  // page 437 characters above 127 can be negative as char, which toupper does not accept.
  for (char& c : mainScreen) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(mainScreen.find(sys::kSupervisorName), std::string::npos)
      << "the reserved name is on screen";
  EXPECT_NE(snapshots.back().find("Supervisor, You have had 0 goes at this exercise"),
            std::string::npos);
}

// F1 in the student list and in the name dialog tells about students and
// names; once logged on, F1 in the menu tells about the main screen.
TEST_F(StudentRun, F1AtLogOnOpensTheTopicAboutStudentsAndNames) {
  type({key::F1, key::Esc, key::Return, key::F1, key::Esc});
  type("Ann\rLEE\r");
  type({key::F10, key::F1, key::Esc, key::Esc, key::AltE});
  EXPECT_EQ(run(), 0);
  auto firstShowing = [this](const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < snapshots.size(); ++i)
      if (snapshots[i].find(text) != std::string::npos) return i;
    return snapshots.size();
  };
  const std::string topic = " Students, names and files ";
  const std::size_t inList = firstShowing(topic, 0);
  ASSERT_LT(inList, snapshots.size()) << "F1 in the list showed no topic about students";
  // The wait before the topic is the one that read F1.
  ASSERT_GT(inList, 0u);
  EXPECT_NE(snapshots[inList - 1].find("Existing Fingerly Students"), std::string::npos)
      << snapshots[inList - 1];
  const std::size_t dialog = firstShowing("Enter your Name Details", inList);
  ASSERT_LT(dialog, snapshots.size());
  const std::size_t inDialog = firstShowing(topic, dialog);
  ASSERT_LT(inDialog, snapshots.size()) << "F1 in the name dialog showed no topic about names";
  EXPECT_NE(snapshots[inDialog - 1].find("Enter your Name Details"), std::string::npos)
      << snapshots[inDialog - 1];
  const std::size_t inMenu = firstShowing(" The main screen and the menu ", inDialog);
  EXPECT_LT(inMenu, snapshots.size()) << "F1 in the menu after log-on: not the main screen's topic";
  EXPECT_EQ(session.helpContext, sys::help_context::StartUp);
}

TEST_F(StudentRun, NewStudentStartsAtLineOneAndTheFileIsSaved) {
  backend.pushKey(key::Return);
  backend.pushText("Ann\rLEE\r");
  backend.pushKey(key::AltE);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(session.course.currentLine, 1);
  EXPECT_FALSE(session.student.file.isOpen());
  // The size depends on the course, with 33 bytes for each line: ten lines would make 1061 + 21 +
  // 330 = 1412.
  EXPECT_EQ(fs::file_size(students / "LEE1.FGR"),
            std::uintmax_t(1061 + 21 + 33 * session.course.lineCount));
}

}  // namespace
}  // namespace shell
