/*
 * Exercises the shell on a headless screen, from parsing the command line to whole runs that end
 * with Alt-E. Keys are queued on the backend before the call that reads them, and rows are read
 * back as text once the screen has been presented or the run is over. The end of the program
 * arrives as a ProgramEnded exception carrying the exit code. Tests of single commands call
 * startUp first, then drive a CommandLoop over the same session.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos/dos.h"
#include "keyboard/key_map.h"
#include "shell/command_line.h"
#include "shell/command_loop.h"
#include "shell/program.h"
#include "shell/start_up.h"
#include "shell/version_screen.h"
#include "student/student_codec.h"
#include "support/headless_session.h"
#include "system/session.h"
#include "system/supervisor_name.h"
#include "terminal/headless.h"

namespace shell {
namespace {

namespace key = platform::key;

using testsupport::ProgramEnded;

class ShellTest : public testsupport::SessionTest {
 protected:
  std::string shownRow(int r, int from = 1, int to = 80) const {
    return backend.rowText(r, from, to);
  }
  // Runs the whole program on the headless screen; returns the exit code.
  int run() {
    try {
      runSession(session, directories());
    } catch (const ProgramEnded& ended) {
      return ended.code;
    }
    // Reached only when runSession returns without ending the program; -1 cannot be mistaken for
    // the exit code 0 of a normal end.
    return -1;
  }

  // The fixture's throw-away student and course folders, the program folder of
  // the build (its layout).
  std::vector<std::string> directories() const {
    return {session.dirs.student, session.dirs.course,
            std::string(FINGERLY_BINARY_DIR) + "/program"};
  }
  // The member hides the function of the same name in the namespace. Without shell:: the call
  // would find only this one, which takes no arguments, and would not compile.
  void startUp() { shell::startUp(session, directories()); }
};

TEST(CommandLine, OptionsNeverCountAsDirectories) {
  // The count passed in includes the program name at index 0. The unknown option stands before B
  // and --help, so the checks also show that a fault does not stop the parsing.
  const char* argv[] = {"fingerly", "--version", "A/", "--frobnicate", "B", "--help"};
  CommandLine line = parseCommandLine(6, argv);
  EXPECT_EQ(line.directories, (std::vector<std::string>{"A/", "B"}));
  EXPECT_TRUE(line.version);
  EXPECT_TRUE(line.help);
  EXPECT_EQ(line.fault, "unknown option --frobnicate");
}

TEST(CommandLine, LayoutNamesTheKeyboardOfTheRun) {
  const char* argv[] = {"fingerly", "--layout=fr"};
  CommandLine line = parseCommandLine(2, argv);
  EXPECT_TRUE(line.layoutGiven);
  EXPECT_EQ(line.layout, "fr");
  EXPECT_EQ(line.fault, "");
  EXPECT_TRUE(line.directories.empty());
}

TEST(CommandLine, CourseMakingOptionsTakeTheirValues) {
  const char* argv[] = {"fingerly", "--import-typ", "q.typ",      "--to",   "C/",
                        "--wpm",    "15",           "--accuracy", "95",     "--reps",
                        "3",        "--name",       "Q",          "--force"};
  CommandLine line = parseCommandLine(14, argv);
  EXPECT_EQ(line.importTyp, "q.typ");
  EXPECT_EQ(line.to, "C/");
  EXPECT_EQ(line.wpm, "15");
  EXPECT_EQ(line.accuracy, "95");
  EXPECT_EQ(line.reps, "3");
  EXPECT_EQ(line.name, "Q");
  EXPECT_TRUE(line.force);
  EXPECT_TRUE(line.directories.empty()) << "no value counts as a directory";
  // An option that ends the line has no next argument to take. It sets the fault and leaves its
  // value unset, while the option parsed before it keeps its own.
  const char* last[] = {"fingerly", "--make-course", "t.txt", "--to"};
  line = parseCommandLine(4, last);
  EXPECT_EQ(line.makeCourse, "t.txt");
  EXPECT_EQ(line.fault, "--to needs a value");
  EXPECT_FALSE(line.to);
}

TEST_F(ShellTest, VersionBoxShowsTitleVersionAndKeys) {
  showVersionScreen(session.screen, session.config);
  screen.present();
  // The box has its borders at columns 31 and 75, so the text between them is 43 columns wide, 32
  // to 74.
  EXPECT_EQ(shownRow(2, 32, 74), " Fingerly                     Version 3.21 ");
  EXPECT_EQ(shownRow(7, 32, 74), " Press F1 for Help,  Alt-E to Exit         ");
  EXPECT_EQ(shownRow(1, 31, 31), "┌");
  EXPECT_EQ(shownRow(8, 75, 75), "┘");
  EXPECT_EQ(backend.attrAt(1, 31), session.config.colour(sys::colour::CopyRight, 3));
  EXPECT_EQ(backend.attrAt(2, 33), session.config.colour(sys::colour::CopyRight, 2));
}

TEST_F(ShellTest, ShortVersionTextLeavesTheRestOfTheTemplate) {
  sys::BasicDefaults settings = session.config.settings();
  std::string saved = settings.versionText;
  // One character overwrites just the first place of the number; the template's .XX stays behind
  // it, giving 4.XX.
  settings.versionText = "4";
  session.config.setSettings(settings);
  showVersionScreen(session.screen, session.config);
  settings.versionText = saved;
  session.config.setSettings(settings);
  screen.present();
  EXPECT_EQ(shownRow(2, 62, 74), "Version 4.XX ");
}

TEST_F(ShellTest, DirectoriesGetASlash) {
  auto dirs = takeDirectories(session, {"/tmp/students", "courses/", "prog"});
  EXPECT_EQ(dirs.student, "/tmp/students/");
  EXPECT_EQ(dirs.course, "courses/");
  EXPECT_EQ(dirs.program, "prog/");
  auto none = takeDirectories(session, {});
  std::string cwd = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(none.student, cwd);
  EXPECT_EQ(none.program, cwd);
}

TEST_F(ShellTest, WrongCountShowsInvalidParametersAndTakesTheCurrentDirectory) {
  // The key has to be queued first, because the message waits for one before takeDirectories
  // returns.
  backend.pushKey(key::Return);
  // Two is neither none nor the full three. Neither name is used, not even for the folder it would
  // fit: all three become the current directory.
  auto dirs = takeDirectories(session, {"a", "b"});
  EXPECT_NE(shownRow(11).find("Invalid Parameters"), std::string::npos);
  std::string cwd = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(dirs.student, cwd);
  EXPECT_EQ(dirs.course, cwd);
  EXPECT_EQ(dirs.program, cwd);
}

TEST_F(ShellTest, SupervisorWorkFilesAreDeleted) {
  const std::filesystem::path dir = session.dirs.student;
  sys::StudentHeader supervisor;
  supervisor.givenName = std::string(sys::kSupervisorName);
  supervisor.familyName = "SUPERVISOR";
  auto header = course::EncodeStudentHeader(supervisor);
  // All three files hold the same supervisor header, so the survival of SMITH1.FGR shows that the
  // header alone does not mark a file for deletion. Letter case in the file name does not matter.
  // Each stream is a temporary that closes at the end of its statement, before the deletion.
  for (const char* name : {"SUPERV1.FGR", "superv22.fgr", "SMITH1.FGR"})
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
  deleteSupervisorFiles(session);
  EXPECT_FALSE(std::filesystem::exists(dir / "SUPERV1.FGR"));
  EXPECT_FALSE(std::filesystem::exists(dir / "superv22.fgr"));
  EXPECT_TRUE(std::filesystem::exists(dir / "SMITH1.FGR"));
  EXPECT_EQ(platform::dos::pending().dosError, 0);
}

TEST_F(ShellTest, RunShowsTheWindowsAndEndsWithAltE) {
  const std::filesystem::path students = session.dirs.student;
  backend.pushKey(key::Return);  // log on as a new person
  backend.pushText("Ann\rLEE\r");
  backend.pushKeys({key::F8, platform::charKey('x'), key::AltE});
  const std::string program = std::string(FINGERLY_BINARY_DIR) + "/program/";
  const std::string courses = std::string(FINGERLY_SOURCE_DIR) + "/data/courses/";
  int code = -1;
  try {
    runSession(session, {session.dirs.student, courses, program});
  } catch (const ProgramEnded& ended) {
    code = ended.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(students / "LEE1.FGR"));
  EXPECT_EQ(session.lastCommand, std::uint32_t(sys::command::Exit));
  EXPECT_FALSE(session.flags.running);
  EXPECT_EQ(shownRow(1), std::string(80, ' '));
  EXPECT_EQ(shownRow(2, 1, 25), "Thanks for using FINGERLY");
  EXPECT_EQ(screen.cursorShape(), platform::CursorShape::Normal);
}

TEST_F(ShellTest, FirstScreenHasTheDateAndTheThreeWindows) {
  const sys::Configuration& config = session.config;
  backend.setClock().setDate({1992, 4, 3, 5});
  backend.pushKey(key::AltE);
  backend.onScriptEnd([] { return platform::InputEvent::ofKey(key::AltE); });
  // Look at the screen when the loop first waits for a key.
  sys::Session& s = session;
  startUp();
  screen.present();
  EXPECT_EQ(shownRow(1, 1, 20), "Friday April 3, 1992");
  EXPECT_EQ(shownRow(13, 1, 1), "┌");
  EXPECT_EQ(shownRow(25, 80, 80), "┘");
  EXPECT_EQ(backend.attrAt(13, 1), config.colour(sys::colour::MainDisplay, 3));
  EXPECT_EQ(backend.attrAt(14, 2), config.colour(sys::colour::MainDisplay, 2));
  EXPECT_EQ(s.windows.top(), s.main.exercise);
  EXPECT_EQ(screen.cursorShape(), platform::CursorShape::Hidden);
  EXPECT_FALSE(screen.writingToCopy());
}

TEST_F(ShellTest, F8SwapsKeyboardAndInstructions) {
  startUp();
  CommandLoop loop(session);
  ASSERT_TRUE(session.flags.keyboardShown);
  loop.dispatch(sys::command::KeyboardOrInstructions);
  screen.present();
  EXPECT_FALSE(session.flags.keyboardShown);
  EXPECT_EQ(shownRow(2, 1, 1), "┌");
  EXPECT_NE(shownRow(2).find("Instructions"), std::string::npos);
  // Swapping the other window must not leave it in front: the exercise window is the top one in
  // both states.
  EXPECT_EQ(session.windows.top(), session.main.exercise);
  loop.dispatch(sys::command::KeyboardOrInstructions);
  screen.present();
  EXPECT_TRUE(session.flags.keyboardShown);
  EXPECT_EQ(shownRow(2).find("Instructions"), std::string::npos);
  EXPECT_EQ(session.windows.top(), session.main.exercise);
}

TEST_F(ShellTest, ReturnRepeatsTheLastCommandAndF10ForgetsIt) {
  startUp();
  CommandLoop loop(session);
  int fullScreenToggles = 0;
  // Puts a counter in place of the command's action, so the test sees each call without the real
  // effect.
  loop.setCommand(sys::command::FullScreen, [&] { ++fullScreenToggles; });
  // The first Return finds no command to repeat and counts nothing. F7 calls the counter and the
  // second Return repeats it, making 2. F10 shows the menu and sets the last command to 0, so the
  // final Return adds nothing.
  backend.pushKeys({key::Return, key::F7, key::Return, key::F10, key::Return});
  for (int i = 0; i < 5; ++i) loop.readCommand();
  EXPECT_EQ(fullScreenToggles, 2);
  EXPECT_EQ(session.lastCommand, 0u);
  EXPECT_TRUE(session.flags.menuShown);
}

TEST_F(ShellTest, CursorKeysDoNothingWhileTheKeyboardIsShown) {
  startUp();
  CommandLoop loop(session);
  int scrolls = 0;
  loop.setCommand(sys::command::ScrollDown, [&] { ++scrolls; });
  // The dispatcher itself holds the command back: even the counter put in place of the action is
  // not called while keyboardShown is set, as start-up leaves it.
  loop.dispatch(sys::command::ScrollDown);
  EXPECT_EQ(scrolls, 0);
  session.flags.keyboardShown = false;
  loop.dispatch(sys::command::ScrollDown);
  EXPECT_EQ(scrolls, 1);
}

TEST(CommandKeys, KeysAndHelpContextsFollowTheCommandTable) {
  EXPECT_EQ(commandForKey(key::F9), sys::command::Do);
  EXPECT_EQ(commandForKey(key::AltE), sys::command::Exit);
  EXPECT_EQ(commandForKey(key::AltF2), sys::command::GoTo);
  EXPECT_EQ(commandForKey(key::PgUp), sys::command::PageUp);
  // 0 stands for a key without a command. F10 is one, although the loop acts on it.
  EXPECT_EQ(commandForKey(key::F10), 0);
  EXPECT_EQ(commandForKey(key::AltF1), 0);
  EXPECT_EQ(helpContextOf(sys::command::Do), 15);
  EXPECT_EQ(helpContextOf(sys::command::RestoreDefaults), 22);
  // -1 stands for a command without a help context.
  EXPECT_EQ(helpContextOf(sys::command::Prior), -1);
}

}  // namespace
}  // namespace shell
