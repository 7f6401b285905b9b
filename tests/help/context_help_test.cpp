// Help in the running tutor: the help file opened at start-up or refused with
// "Help not Available" and its reason, F1 on the current context through the
// session's key reader, never nested, the Help command's index and Make Help
// File.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "help/context_help.h"
#include "help_support.h"
#include "support/headless_session.h"
#include "system/report_printer.h"

namespace {

namespace key = platform::key;
using help::ContextHelp;

// Each test runs on a session whose program folder holds FINGERLY.TXT (the source) and
// FINGERLY.HLP (the compiled file). The base class records one entry in snapshots for each wait
// for a key, so the number of snapshots also tells how many keys were asked for.
class ContextHelpTest : public testsupport::SessionTest {
 protected:
  // Ends each line with CR LF, the last one too. Tests of Make Help File call this without
  // compiling, because the command under test has to do that itself.
  void writeSource(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    testsupport::WriteText(session.dirs.program + "FINGERLY.TXT", text);
  }
  // Compiles a source into the program folder, as the build does.
  void compileIntoProgramFolder(const std::vector<std::string>& lines) {
    writeSource(lines);
    help_test::RecordingOutput output;
    // A failed ASSERT leaves just this helper, not the test that called it. The test then goes on
    // without a help file and fails at its own checks.
    ASSERT_TRUE(help::CompileHelp(session.dirs.program + "FINGERLY.TXT", output));
  }
  // Without a usable help file StartHelp shows a notice and waits, so a key must be queued before
  // this call. The reference points at the object held by session.help and is good as long as the
  // session keeps that object.
  ContextHelp& startHelp() {
    help::StartHelp(session);
    return *dynamic_cast<ContextHelp*>(session.help.get());
  }
  bool shownHas(const std::string& text) const {
    return shownText().find(text) != std::string::npos;
  }
  bool anyShown(const std::string& text) {
    for (const auto& s : snapshots)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  // Topic 19 is the highest number, which gives 19 index entries for three named topics. Its text
  // stands last so that a test can change it through back().
  const std::vector<std::string> kTopics{
      "!WIDTH 50",      "!TOPIC 4 Main screen",  "The main screen.", "!TOPIC 15 Doing an exercise",
      "Type the line.", "!TOPIC 19 Making help", "Rebuild it."};
};

TEST_F(ContextHelpTest, AMissingOrDamagedHelpFileIsNotAvailableWithItsReason) {
  struct Case {
    const char* what;
    std::function<void(ContextHelpTest&)> prepare;
    const char* reason;
  } cases[] = {
      {"missing", [](ContextHelpTest&) {}, "File not found"},
      {"too short",
       [](ContextHelpTest& t) {
         testsupport::WriteText(t.session.dirs.program + "FINGERLY.HLP", "TPH2");
       },
       "Disk read error"},
      {"wrong signature",
       [](ContextHelpTest& t) {
         testsupport::WriteText(t.session.dirs.program + "FINGERLY.HLP", std::string(40, 'x'));
       },
       "Invalid numeric format"},
      {"a FIFO in its place",
       [](ContextHelpTest& t) {
         ::mkfifo((t.session.dirs.program + "FINGERLY.HLP").c_str(), 0600);
       },
       "Not a regular file"},
      {"a link in its place",
       [](ContextHelpTest& t) {
         ::symlink("/dev/zero", (t.session.dirs.program + "FINGERLY.HLP").c_str());
       },
       "Not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // mkfifo and symlink refuse a name that exists, so the entry of the case before must go first.
    // remove takes away the link itself, not /dev/zero, and merely returns false when there is
    // nothing to remove.
    std::filesystem::remove(session.dirs.program + "FINGERLY.HLP");
    c.prepare(*this);
    // Cleared so that back() below can only be the notice of this case.
    snapshots.clear();
    type({key::Return});
    ContextHelp& help = startHelp();
    ASSERT_FALSE(snapshots.empty());
    const std::string& shown = snapshots.back();
    EXPECT_NE(shown.find("Help not Available"), std::string::npos) << shown;
    EXPECT_NE(shown.find("FINGERLY.HLP"), std::string::npos);
    EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
    EXPECT_FALSE(help.viewer().isOpen());
    EXPECT_EQ(session.helpContext, 4);
    // Without help F1 is silently passed over.
    type({key::F1, key::Esc});
    // Esc is the second key queued: F1 neither reaches the caller nor uses up the key after it.
    EXPECT_EQ(session.ReadKeyWithHelp(), key::Esc);
  }
}

TEST_F(ContextHelpTest, F1ShowsTheTopicOfTheContextAndNeverASecondViewer) {
  compileIntoProgramFolder(kTopics);
  ContextHelp& help = startHelp();
  ASSERT_TRUE(help.viewer().isOpen());
  EXPECT_TRUE(snapshots.empty()) << "an opened help file says nothing";

  session.helpContext = 15;
  std::size_t windowsBefore = session.windows.shown().size();
  std::vector<bool> busy;  // at each wait
  beforeEachKey([&] { busy.push_back(session.helpShowing()); });
  // One key for each wait: F1 opens topic 15, the second F1 turns to the index, the first Esc goes
  // back to the topic, the second closes help, and x is what the caller gets.
  type({key::F1, key::F1, key::Esc, key::Esc, platform::charKey('x')});
  EXPECT_EQ(session.ReadKeyWithHelp(), platform::charKey('x'));
  // Waits: before F1, in the topic, in the index, in the topic, after help.
  ASSERT_EQ(snapshots.size(), 5u);
  EXPECT_NE(snapshots[1].find("Doing an exercise"), std::string::npos) << snapshots[1];
  EXPECT_NE(snapshots[2].find(" Topics "), std::string::npos) << "F1 inside help: the index";
  EXPECT_NE(snapshots[3].find("Doing an exercise"), std::string::npos);
  EXPECT_EQ(snapshots[4], snapshots[0]) << "help leaves the screen as it was";
  EXPECT_EQ(busy, (std::vector<bool>{false, true, true, true, false}));
  EXPECT_FALSE(session.helpShowing());
  EXPECT_EQ(session.windows.shown().size(), windowsBefore);
  // The help window stands at column 8 after start-up.
  EXPECT_EQ(help.viewer().windowRect().x1, 8);
}

TEST_F(ContextHelpTest, AnAnswerTypedAfterHelpIsEchoedAfterItsQuestion) {
  compileIntoProgramFolder(kTopics);
  startHelp();
  session.helpContext = 15;
  // A question in a framed window under the help window's top rows, in a
  // colour of its own, as the statistics' printer question stands.
  platform::WindowSpec spec;
  spec.rect = platform::Rect{1, 2, 80, 25};
  spec.windowAttr = 0x1E;
  platform::Window* window = session.windows.create(spec);
  ASSERT_TRUE(window && session.windows.display(*window));
  // Differs from the window's own 0x1E on purpose: if help put back the window's colour instead of
  // the current one, the checks below would show it.
  session.screen.setTextAttr(0x1F);
  type({key::F1, key::Esc, platform::charKey('n')});
  EXPECT_FALSE(sys::AskYesNo(session, "Print it (Y/N)? "));
  // The frame takes column 1 and row 2, so the question starts at column 2 of row 3. Its 16
  // characters fill columns 2 to 17 and the answer stands at 18.
  EXPECT_EQ(row(3, 2, 18), "Print it (Y/N)? n");
  EXPECT_EQ(session.screen.whereX(), 1) << "the answer ends its line";
  EXPECT_EQ(session.screen.whereY(), 2);
  EXPECT_EQ(session.screen.textAttr(), 0x1F);
  EXPECT_EQ(session.screen.cell(3, 18).attr, 0x1F);
}

TEST_F(ContextHelpTest, TheHelpCommandShowsTheIndexUntilEsc) {
  compileIntoProgramFolder(kTopics);
  startHelp();
  session.helpContext = 15;
  // Index: Doing an exercise, Main screen, Making help. Choose the second.
  type({key::Down, key::Return, key::Esc, key::Esc});
  help::RunHelpCommand(session);
  // One snapshot for each key: the index, the index after Down, topic 4 after Return, and the
  // index again after the first Esc. The second Esc ends the command.
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_NE(snapshots[0].find(" Topics "), std::string::npos);
  EXPECT_NE(snapshots[2].find("The main screen."), std::string::npos) << snapshots[2];
  EXPECT_NE(snapshots[3].find(" Topics "), std::string::npos) << "the index again";
  EXPECT_EQ(session.helpContext, 15) << "the Help command leaves the context alone";
  EXPECT_FALSE(session.helpShowing());
}

TEST_F(ContextHelpTest, MakeHelpFileCompilesAndOpensTheNewFileFurtherRight) {
  writeSource(kTopics);
  // The lambda queues the key before start-up needs it and still lets the reference be initialised
  // at once. Its return type must be spelt out, or it would return a copy.
  ContextHelp& help = [&]() -> ContextHelp& {
    type({key::Return});  // "Help not Available": nothing compiled yet
    return startHelp();
  }();
  ASSERT_FALSE(help.viewer().isOpen());
  const platform::CellGrid before = screen.display();
  type({key::Return});  // "Press any key to continue"
  help::RunMakeHelpFile(session);
  ASSERT_FALSE(snapshots.empty());
  // Refers into snapshots, so it is used up before showTopic below waits again and adds to the
  // vector.
  const std::string& summary = snapshots.back();
  EXPECT_NE(summary.find("Help Compiler."), std::string::npos) << summary;
  EXPECT_NE(summary.find("    19 entries in help index"), std::string::npos) << summary;
  EXPECT_NE(summary.find("     3 named topics"), std::string::npos);
  EXPECT_NE(summary.find("Press any key to continue"), std::string::npos);
  EXPECT_EQ(screen.display(), before) << "the screen comes back as it was";
  ASSERT_TRUE(help.viewer().isOpen());
  // Column 10 instead of the 8 of start-up, even though start-up had no file to open here.
  EXPECT_EQ(help.viewer().windowRect().x1, 10);
  session.helpContext = 19;
  type({key::Esc});
  ASSERT_TRUE(help.showTopic(19));
  EXPECT_NE(snapshots.back().find("Rebuild it."), std::string::npos);
}

TEST_F(ContextHelpTest, MakeHelpFileReplacesTheHelpFileWhateverTheCaseOfItsName) {
  compileIntoProgramFolder(kTopics);
  const std::string& program = session.dirs.program;
  // Leaves the upper-case help file alone in the folder, so that the lower-case source has to find
  // it.
  ASSERT_EQ(::unlink((program + "FINGERLY.TXT").c_str()), 0);
  std::vector<std::string> changed = kTopics;
  changed.back() = "Rebuilt anew.";
  std::string text;
  for (const auto& line : changed) text += line + "\r\n";
  testsupport::WriteText(program + "fingerly.txt", text);
  ContextHelp& help = startHelp();
  type({key::Return});  // "Press any key to continue"
  help::RunMakeHelpFile(session);
  ASSERT_TRUE(help.viewer().isOpen());
  type({key::Esc});
  ASSERT_TRUE(help.showTopic(19));
  EXPECT_NE(snapshots.back().find("Rebuilt anew."), std::string::npos) << snapshots.back();
  struct stat st {};
  // fingerly.HLP is what swapping the extension alone would give; the existing FINGERLY.HLP must
  // have been rewritten instead.
  EXPECT_NE(::stat((program + "fingerly.HLP").c_str(), &st), 0) << "no second help file";
}

TEST_F(ContextHelpTest, MakeHelpFileShowsSourceErrorsWithTheirLine) {
  compileIntoProgramFolder(kTopics);
  ContextHelp& help = startHelp();
  writeSource({"!TOPIC 4 Main", "x", "!TOPIC 4 Again"});
  type({key::Return});  // the error
  help::RunMakeHelpFile(session);
  // Start-up found a good file and did not wait, so the one snapshot is the error.
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(snapshots[0].find("ERROR: Duplicate help topic number"), std::string::npos)
      << snapshots[0];
  EXPECT_NE(snapshots[0].find("!TOPIC 4 Again"), std::string::npos) << "the source line below";
  EXPECT_EQ(snapshots[0].find("Alt-E"), std::string::npos) << "no way out of the program offered";
  ASSERT_TRUE(help.viewer().isOpen()) << "the help file compiled before is still there";
  EXPECT_EQ(help.viewer().windowRect().x1, 10);
}

}  // namespace
