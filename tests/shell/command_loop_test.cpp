// The command loop on a started program with a logged-on student and a small
// course: Do with the instructions first, the moves with their refresh,
// RETURN repeating the last command, and a kept menu coming back with its
// submenu open.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "keyboard/key_map.h"
#include "shell/command_loop.h"
#include "shell/main_menu.h"
#include "shell/start_up.h"
#include "student/log_on.h"
#include "support/headless_session.h"
#include "system/session.h"
#include "terminal/headless.h"
#include "widgets/menu.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using platform::charKey;

// Fourteen lines of instructions before "abc" and "de"; a second exercise
// without instructions. No requirements: every run completes its line.
std::string CourseText() {
  std::string text = ".NUMBER 3\r\n.LESSON One =79 0 0 1\r\n.EXER First\r\n.INSTR\r\n";
  for (int i = 1; i <= 14; ++i) text += "Instruction " + std::to_string(i) + "\r\n";
  text += ".LINES\r\nabc\r\nde\r\n.EXER Second\r\n.LINES\r\nfg\r\n";
  return text;
}

// Keys handed out one at a time; before each, a look at the screen may run.
struct Step {
  platform::KeyWord key;
  std::function<void()> look = {};
};

class CommandLoopTest : public testsupport::SessionTest {
 protected:
  CommandLoopTest() {
    writeCourse("KEYS.CRS", CourseText());
    backend.pushKey(key::Return);  // a new person
    backend.pushText("Ann\rLEE\r");
    StartUp(
        session,
        {session.dirs.student, session.dirs.course, std::string(FINGERLY_BINARY_DIR) + "/program/"},
        course::LogOn);
  }

  void script(std::vector<Step> steps) {
    auto all = std::make_shared<std::vector<Step>>(std::move(steps));
    auto next = std::make_shared<std::size_t>(0);
    backend.onScriptEnd([this, all, next] {
      if (*next >= all->size()) {
        ADD_FAILURE() << "the script ran out of keys";
        return platform::InputEvent::ofKey(key::AltE);
      }
      const Step& step = (*all)[(*next)++];
      if (step.look) {
        screen.present();
        step.look();
      }
      backend.setClock().advance(20);
      return platform::InputEvent::ofKey(step.key);
    });
  }
  static std::vector<Step> typed(std::string_view text) {
    std::vector<Step> steps;
    for (unsigned char ch : text) steps.push_back({charKey(ch)});
    return steps;
  }
  static std::vector<Step> join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  std::string row(int r) {
    screen.present();
    return backend.rowText(r);
  }
  // Row r of the exercise window's inside (at rows 13 to 25), right blanks cut.
  std::string insideRow(int r) {
    screen.present();
    std::string text = backend.rowText(13 + r, 2, 79);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  bool shows(int r, std::string_view text) { return row(r).find(text) != std::string::npos; }
  const sys::StudentRecord& record(int line) { return session.student.record(line); }
};

TEST_F(CommandLoopTest, StartUpShowsTheStatusLineAndTheHeader) {
  EXPECT_TRUE(shows(13, "KEYS: Lesson #1, Exercise #1, Line #1"));
  EXPECT_TRUE(shows(25, "Press F1 for HELP, F9 to DO exercise, F10 for MENU, Alt-E to EXIT "));
  EXPECT_EQ(insideRow(2), "Ann, You have had 0 goes at this exercise");
  EXPECT_EQ(insideRow(3), "Do this line 1 times");
  EXPECT_EQ(insideRow(5), "abc");
}

TEST_F(CommandLoopTest, DoShowsTheInstructionsFirstUntilTheStudentPagesToTheEnd) {
  CommandLoop loop(session);
  script(join({
      {{key::Esc,
        [&] {
          // The keyboard is shown, so the instructions fill the exercise window.
          EXPECT_TRUE(shows(13, "Instructions for KEYS: Lesson #1, Exercise #1, Line #1"));
          EXPECT_EQ(insideRow(1), "Instruction 1");
          EXPECT_EQ(insideRow(11), "Instruction 11");
          EXPECT_FALSE(shows(25, "Press F9 to Do Exercise"));
        }},
       {key::F9},
       {charKey('a')},
       {key::AltE},  // none of these leaves or scrolls
       {key::PgDn,
        [&] {
          EXPECT_EQ(insideRow(1), "Instruction 1");
          EXPECT_EQ(session.lastCommand, std::uint32_t(sys::command::Do));
        }},
       {key::Up,
        [&] {
          EXPECT_EQ(insideRow(1), "Instruction 11");  // pages overlap by one line
          EXPECT_EQ(insideRow(4), "Instruction 14");
          EXPECT_EQ(insideRow(5), "");
          EXPECT_TRUE(shows(25, "Press F9 to Do Exercise "));
        }},
       {key::Down, [&] { EXPECT_EQ(insideRow(1), "Instruction 10"); }}},  // at the end: starts
      typed("ab"),
      {{charKey('c'),
        [&] {
          EXPECT_TRUE(shows(13, "KEYS: Lesson #1, Exercise #1, Line #1"));
          EXPECT_EQ(insideRow(5), "abc");
          EXPECT_EQ(insideRow(7), "ab");
          EXPECT_TRUE(shows(25, "Press F1 for HELP, ESC to STOP exercise "));
        }},
       {charKey('z'), [&] { EXPECT_EQ(insideRow(1), "You have had 1 go at this line"); }}},
  }));
  loop.dispatch(sys::command::Do);

  EXPECT_EQ(session.helpContext, 15);
  EXPECT_EQ(record(1).attempts, 1);
  EXPECT_TRUE(record(1).completed);
  EXPECT_EQ(session.course.currentLine, 2);
  // The run moved the course on: the flag goes to the line current now.
  EXPECT_FALSE(record(1).instructionsSeen);
  EXPECT_TRUE(record(2).instructionsSeen);
  EXPECT_TRUE(shows(13, "Line #2"));
  EXPECT_EQ(insideRow(5), "de");
  EXPECT_TRUE(shows(25, "F9 to DO exercise"));
}

TEST_F(CommandLoopTest, ReturnRepeatsDoAndSeenInstructionsAreNotShownAgain) {
  sys::BasicDefaults settings = session.config.settings();
  settings.instructionsOnce = true;
  session.config.setSettings(settings);
  CommandLoop loop(session);
  script(join(
      {{{key::Return}},  // nothing issued yet: RETURN does nothing
       {{key::F9}},
       {{key::PgDn}, {key::PgDn}},  // the instructions of line 1, to the end
       typed("abc"),
       {{charKey('z')}},
       {{key::Return, [&] { EXPECT_EQ(session.course.currentLine, 2); }}},  // Do again, on line 2
       typed("d"),
       {{charKey('e'),
         [&] { EXPECT_EQ(insideRow(5), "de") << "the drill, not the instructions"; }}},
       {{charKey('z')}}}));
  for (int i = 0; i < 3; ++i) loop.readCommand();
  EXPECT_EQ(record(1).attempts, 1);
  EXPECT_EQ(record(2).attempts, 1);
  EXPECT_EQ(session.course.currentLine, 3);
  EXPECT_TRUE(record(3).instructionsSeen);
}

TEST_F(CommandLoopTest, EscDuringTheDrillRecordsNothing) {
  CommandLoop loop(session);
  script(join({{{key::PgDn}, {key::PgDn}}, typed("ab"), {{key::Esc}}}));
  loop.dispatch(sys::command::Do);
  EXPECT_EQ(record(1).attempts, 0);
  EXPECT_FALSE(record(1).instructionsSeen);
  EXPECT_EQ(session.course.currentLine, 1);
  EXPECT_EQ(insideRow(5), "abc");
  EXPECT_TRUE(shows(25, "F9 to DO exercise"));
  EXPECT_FALSE(session.exercise.active);
}

TEST_F(CommandLoopTest, MovesRefreshTheHeaderAndTheInstructions) {
  CommandLoop loop(session);
  loop.dispatch(sys::command::KeyboardOrInstructions);  // the instructions window in view
  EXPECT_TRUE(shows(3, "Instruction 1"));
  struct Case {
    int id;
    int line;
    const char* text;
    bool instructions;
  } cases[] = {
      {sys::command::Prior, 1, "abc", true},  // nothing before line 1: only the refresh
      {sys::command::Next, 2, "de", true},   {sys::command::Last, 3, "fg", false},
      {sys::command::Next, 3, "fg", false},  {sys::command::First, 1, "abc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    loop.dispatch(c.id);
    EXPECT_EQ(session.course.currentLine, c.line);
    EXPECT_EQ(session.course.view.line, c.line == 3 ? 1 : c.line);
    EXPECT_TRUE(shows(13, "Line #" + std::to_string(c.line == 3 ? 1 : c.line)));
    EXPECT_EQ(insideRow(5), c.text);
    EXPECT_EQ(shows(3, "Instruction 1"), c.instructions);
  }
  // With the instructions shown the cursor keys page them.
  loop.dispatch(sys::command::PageDown);
  EXPECT_TRUE(shows(3, "Instruction 9"));
  loop.dispatch(sys::command::ScrollUp);
  EXPECT_TRUE(shows(3, "Instruction 8"));
}

// The stored error classification of a passage run belongs to its line: a
// command that changes the line discards it, a move that goes nowhere keeps it.
TEST_F(CommandLoopTest, ChangingTheLineDiscardsTheStoredClassification) {
  CommandLoop loop(session);
  struct Case {
    int from;
    int id;
    bool kept;
  } cases[] = {
      {1, sys::command::Prior, true},  {3, sys::command::Next, true},
      {2, sys::command::Prior, false}, {2, sys::command::Next, false},
      {2, sys::command::First, false}, {2, sys::command::Last, false},
      {1, sys::command::First, false}, {3, sys::command::Last, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " from line " << c.from);
    session.course.currentLine = std::uint16_t(c.from);
    session.passage.stored = true;
    session.passage.counts.total = 4;
    session.passage.strips.resize(2);
    loop.dispatch(c.id);
    EXPECT_EQ(session.passage.stored, c.kept);
    EXPECT_EQ(session.passage.strips.size(), c.kept ? 2u : 0u);
    EXPECT_EQ(session.passage.counts.total, c.kept ? 4 : 0);
  }
}

TEST_F(CommandLoopTest, KeptMenuComesBackWithItsSubmenuOpen) {
  CommandLoop loop(session);
  std::unique_ptr<platform::Menu> menu = BuildMainMenu(session, false);
  menu->setSelectKeys(MainMenuSelectKeys());
  loop.setMenu([&] {
    platform::MenuChoice c = menu->run();
    return CommandLoop::MenuChoice{c.id, c.key};
  });
  loop.setMenuEraser([&](bool reset) { menu->erase(reset); });
  loop.setMenuPathKeeper([&] { return menu->savePath(); },
                         [&](const platform::MenuPath& path) {
                           menu->restorePath(path);
                           menu->display();
                         });
  backend.pushKeys({key::F10, charKey('M'), charKey('N')});
  loop.readCommand();  // F10: the menu is wanted
  EXPECT_TRUE(shows(25, " Select Function or Press ESC or F10 to leave menu "));
  loop.readCommand();  // Move, Next
  EXPECT_EQ(session.course.currentLine, 2);
  EXPECT_TRUE(menu->displayed()) << "drawn again right after the command";
  EXPECT_TRUE(shows(6, "Next (F4)"));
  EXPECT_TRUE(shows(13, "Line #2"));
  EXPECT_TRUE(shows(25, " Select Function or Press ESC or F10 to leave menu "));

  // F9 in the menu closes it; the status line says so.
  script(join({{{key::PgDn}, {key::PgDn}}, typed("d"), {{key::Esc}}}));
  backend.pushKey(key::F9);
  loop.readCommand();
  EXPECT_FALSE(session.flags.menuShown);
  EXPECT_FALSE(menu->displayed());
  EXPECT_TRUE(shows(25, "F9 to DO exercise"));
}

}  // namespace
}  // namespace shell
