#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keyboard/key_map.h"
#include "shell/command_loop.h"
#include "support/headless_session.h"
#include "system/session.h"
#include "terminal/headless.h"
#include "terminal/key_decoder.h"

namespace {

namespace key = platform::key;

class MainMenuTest : public testsupport::SessionTest {
 protected:
  // The labels shown in the open submenu whose frame starts at this column:
  // every row below the bar down to the submenu's bottom frame line.
  std::vector<std::string> submenuLabels(int left) {
    std::vector<std::string> labels;
    for (int row = 5; row <= 25; ++row) {
      std::string text = backend.rowText(row, left + 2, left + 22);
      if (text.find("\u2500") != std::string::npos) break;  // the bottom frame line
      text.erase(text.find_last_not_of(" \u2502") + 1);
      labels.push_back(text);
    }
    return labels;
  }
};

int PromptNumber(const sys::Configuration& config, std::string_view text) {
  for (int n = 1; n <= sys::kPromptCount; ++n)
    if (config.prompt(n) == text) return n;
  return 0;
}

TEST_F(MainMenuTest, StudentSeesThreeConfigureItemsSupervisorNine) {
  struct Case {
    bool supervisor;
    std::vector<std::string> labels;
    int lastId;
  } cases[] = {
      {false,
       {"Basic Defaults", "Restore Defaults", "Colour Settings"},
       sys::command::ColourSettings},
      {true,
       {"Basic Defaults", "Restore Defaults", "Colour Settings", "Modify Keys",
        "Display Shifted Keys", "Test Special Keys", "Translate Prompts", "Make Help File",
        "Save to Fingerly"},
       sys::command::SaveToFingerly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supervisor ? "supervisor" : "student");
    auto menu = shell::BuildMainMenu(session, c.supervisor);
    ASSERT_TRUE(menu->finished());
    backend.pushKeys({platform::charKey('C'), key::End, key::Return});
    platform::MenuChoice choice = menu->run();
    EXPECT_EQ(choice.key, key::Return);
    EXPECT_EQ(choice.id, c.lastId);
    EXPECT_EQ(submenuLabels(37), c.labels);
    menu->erase(true);
  }
}

// The practice insight items follow Statistics in the Utilities submenu, for
// students and the supervisor alike; the items after them move down.
TEST_F(MainMenuTest, TheInsightItemsFollowStatisticsInUtilities) {
  const std::vector<std::string> labels = {
      "Display",  "Type Fullscreen", "Keybd or Instns",   "New Course", "Statistics", "Weak Keys",
      "Progress", "Practise",        "Adaptive Practice", "Editor",     "Operating"};
  for (bool supervisor : {false, true}) {
    SCOPED_TRACE(supervisor ? "supervisor" : "student");
    auto menu = shell::BuildMainMenu(session, supervisor);
    backend.pushKeys({platform::charKey('U'), key::End, key::Return});
    EXPECT_EQ(menu->run().id, sys::command::OperatingSystem);
    const std::vector<std::string> shown = submenuLabels(23);
    const std::vector<std::string>& wanted = labels;
    ASSERT_EQ(shown.size(), wanted.size()) << testing::PrintToString(shown);
    for (std::size_t k = 0; k < wanted.size(); ++k)
      EXPECT_TRUE(shown[k].starts_with(wanted[k])) << shown[k] << " / " << wanted[k];
    menu->erase(true);
    struct HotKey {
      char letter;
      int id;
    } hotKeys[] = {{'S', sys::command::Statistics},       {'W', sys::command::WeakKeys},
                   {'G', sys::command::ProgressChart},    {'A', sys::command::PractiseWeakKeys},
                   {'P', sys::command::AdaptivePractice}, {'E', sys::command::Editor},
                   {'O', sys::command::OperatingSystem}};
    for (const HotKey& h : hotKeys) {
      backend.pushKeys({platform::charKey('U'), platform::charKey(h.letter)});
      EXPECT_EQ(menu->run().id, h.id) << h.letter;
      menu->erase(true);
    }
  }
}

TEST_F(MainMenuTest, HotKeysChooseTheirItems) {
  struct Case {
    bool supervisor;
    std::vector<platform::KeyWord> keys;
    int id;
  } cases[] = {
      {false, {platform::charKey('M'), platform::charKey('I')}, sys::command::LessonIndex},
      {false, {platform::charKey('m'), platform::charKey('i')}, sys::command::LessonIndex},
      {true, {platform::charKey('C'), platform::charKey('F')}, sys::command::SaveToFingerly},
      {true,
       {platform::charKey('U'), platform::charKey('K')},
       sys::command::KeyboardOrInstructions},
      {false, {platform::charKey('E')}, sys::command::Exit},
      {false, {platform::charKey('D')}, sys::command::Do},
  };
  for (const Case& c : cases) {
    auto menu = shell::BuildMainMenu(session, c.supervisor);
    for (platform::KeyWord k : c.keys) backend.pushKey(k);
    platform::MenuChoice choice = menu->run();
    EXPECT_EQ(choice.key, key::Return);
    EXPECT_EQ(choice.id, c.id);
    menu->erase(true);
  }
}

TEST_F(MainMenuTest, BarShowsItsHeaderLabelsAndHelpLine) {
  auto menu = shell::BuildMainMenu(session, false);
  menu->display();
  screen.present();
  std::string bar = backend.rowText(3);
  for (const char* label :
       {"Do (F9)", "Move", "Utilities", "Configure", "Help (F1)", "Exit (Alt-E)"})
    EXPECT_NE(bar.find(label), std::string::npos) << label;
  // Position 2 from the frame at column 1: the label starts at column 3.
  EXPECT_EQ(backend.shown()[platform::cellIndex(3, 3)].ch, 'D');
  EXPECT_EQ(backend.shown()[platform::cellIndex(3, 15)].ch, 'M');
  EXPECT_NE(backend.rowText(2).find(" F i n g e r l y   M e n u "), std::string::npos);
  EXPECT_EQ(backend.rowText(1).rfind("Start the Exercise", 0), 0u);
}

TEST_F(MainMenuTest, KeepsCopiesOfItsTexts) {
  sys::Configuration& config = session.config;
  const int configure = PromptNumber(config, "Configure");
  ASSERT_NE(configure, 0);
  auto menu = shell::BuildMainMenu(session, false);
  ASSERT_TRUE(config.setPrompt(configure, "Setup"));
  menu->display();
  screen.present();
  std::string bar = backend.rowText(3);
  EXPECT_NE(bar.find("Configure"), std::string::npos);
  EXPECT_EQ(bar.find("Setup"), std::string::npos);

  auto rebuilt = shell::BuildMainMenu(session, false);  // a new menu takes the new text
  ASSERT_TRUE(config.setPrompt(configure, "Configure"));
  menu->erase();
  rebuilt->display();
  screen.present();
  EXPECT_NE(backend.rowText(3).find("Setup"), std::string::npos);
}

TEST_F(MainMenuTest, LabelsAreTheMenusOwnEntriesEvenWhereAnotherShipsTheSameText) {
  // "Translate Prompts" ships twice: as the translation window's title (137)
  // and as the supervisor's menu label (213); only the label entry renames it.
  sys::Configuration& config = session.config;
  ASSERT_TRUE(config.setPrompt(213, "Prompts"));
  auto menu = shell::BuildMainMenu(session, true);
  backend.pushKeys({platform::charKey('C'), key::End, key::Return});
  EXPECT_EQ(menu->run().id, sys::command::SaveToFingerly);
  std::vector<std::string> labels = submenuLabels(37);
  ASSERT_EQ(labels.size(), 9u);
  EXPECT_EQ(labels[6], "Prompts");
  EXPECT_EQ(config.prompt(sys::Prompt::TranslatePromptsTitle),
            "Translate Prompts");  // the title is untouched
}

// Every command on Alt and a letter reaches the program in the form xterm
// sends it once asked (ESC and the letter, as rxvt-unicode and st always
// send it), with Shift or Caps Lock too, in either dialect of the decoder.
TEST(MainMenuKeys, EveryAltLetterCommandDecodesFromEscAndItsLetter) {
  const std::vector<platform::KeyWord> commands = shell::MainMenuSelectKeys();
  std::string letters;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const platform::KeyWord alt = platform::altLetter(letter);
    if (std::find(commands.begin(), commands.end(), alt) == commands.end()) continue;
    letters += letter;
    for (auto dialect : {platform::TerminalDialect::Standard, platform::TerminalDialect::Rxvt})
      for (char typed : {letter, char(letter - 'a' + 'A')}) {
        platform::KeyDecoder decoder(dialect);
        EXPECT_EQ(decoder.feed(std::string{'\x1b', typed}),
                  std::vector{platform::DecodedEvent::ofKey(alt)})
            << "ESC " << typed;
      }
  }
  // Alt-E, Alt-K, Alt-P and Alt-W at least.
  EXPECT_GE(letters.size(), 4u) << letters;
  EXPECT_NE(letters.find('e'), std::string::npos) << letters;
}

TEST_F(MainMenuTest, SelectKeysEndTheMenuWherever) {
  auto menu = shell::BuildMainMenu(session, false);
  menu->setSelectKeys(shell::MainMenuSelectKeys());
  backend.pushKeys({platform::charKey('M'), key::Down, key::AltF9});
  platform::MenuChoice choice = menu->run();
  EXPECT_EQ(choice.key, key::AltF9);
}

}  // namespace

namespace {

class MenuInLoopTest : public MainMenuTest {
 protected:
  std::unique_ptr<platform::Menu> menu = shell::BuildMainMenu(session, false);
  shell::CommandLoop loop{session};
  std::vector<int> ran;

  MenuInLoopTest() {
    menu->setSelectKeys(shell::MainMenuSelectKeys());
    loop.setMenu([this] {
      platform::MenuChoice c = menu->run();
      return shell::CommandLoop::MenuChoice{c.id, c.key};
    });
    loop.setMenuEraser([this](bool reset) { menu->erase(reset); });
    for (int id : {sys::command::Do, sys::command::Next, sys::command::LessonIndex})
      loop.setCommand(id, [this, id] { ran.push_back(id); });
    session.flags.menuShown = true;
  }
};

TEST_F(MenuInLoopTest, KeptAndClosedMenus) {
  // Next from the Move submenu: the menu is kept and comes back with Move open.
  backend.pushKeys({platform::charKey('M'), platform::charKey('N')});
  loop.readCommand();
  EXPECT_EQ(ran, std::vector<int>{sys::command::Next});
  EXPECT_TRUE(session.flags.menuShown);
  EXPECT_FALSE(menu->displayed()) << "off the screen while the command runs";
  backend.pushKeys({platform::charKey('I')});  // Move is still open: I chooses Lesson Index
  loop.readCommand();
  EXPECT_EQ(ran.back(), sys::command::LessonIndex);

  // F9 ends the menu and Do closes it; RETURN in key mode repeats Do.
  backend.pushKeys({key::F9});
  loop.readCommand();
  EXPECT_EQ(ran.back(), sys::command::Do);
  EXPECT_FALSE(session.flags.menuShown);
  EXPECT_FALSE(menu->displayed());
  backend.pushKeys({key::Return});
  loop.readCommand();
  EXPECT_EQ(ran, (std::vector<int>{sys::command::Next, sys::command::LessonIndex, sys::command::Do,
                                   sys::command::Do}));

  // F10 shows the menu; ESC hides it and RETURN then does nothing.
  backend.pushKeys({key::F10});
  loop.readCommand();
  EXPECT_TRUE(session.flags.menuShown);
  backend.pushKeys({key::Esc});
  loop.readCommand();
  EXPECT_FALSE(session.flags.menuShown);
  EXPECT_FALSE(menu->displayed());
  backend.pushKeys({key::Return});
  loop.readCommand();
  EXPECT_EQ(ran.size(), 4u);
}

}  // namespace
