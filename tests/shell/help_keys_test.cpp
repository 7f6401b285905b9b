// Every key the shipped help (data/program/FINGERLY.TXT) names does what the
// help says, read from the program's own key tables:
//   - on the main screen, a key is bound to a command, works with the menu
//     open too, and where the help puts it beside a command's name
//     ("Display (Alt-F9)") or beside a cross-reference ("F6  Statistics")
//     it issues the command whose help topic that is;
//   - in the editor's and the help window's topics, each row of a key table
//     ("Home ^Q S / End ^Q D   start / end of the line") is bound to the
//     commands its words name, and every other key named there is bound.
// A key the help names that no rule checks fails the test, so that a new
// key in the help gets a check here.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_keys.h"
#include "help/help_viewer.h"
#include "shell/command_loop.h"
#include "shell/main_menu.h"
#include "system/command_ids.h"
#include "system/help_contexts.h"
#include "terminal/keys.h"

namespace {

namespace key = platform::key;
using editor::EditorCommand;
using platform::KeyWord;

// One line of a topic: cross-references written as {topic}text, highlight
// codes left out.
struct Topic {
  int number = 0;
  std::vector<std::string> lines;
};

std::vector<Topic> ShippedTopics() {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/program/FINGERLY.TXT",
                   std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  std::vector<Topic> topics;
  std::size_t at = 0;
  while (at < source.size()) {
    std::size_t end = source.find('\n', at);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("!TOPIC ")) {
      topics.push_back({std::stoi(line.substr(7)), {}});
      continue;
    }
    if (topics.empty() || line.starts_with(";") || line.starts_with("!")) continue;
    std::string text;
    bool inReference = false;
    for (char c : line) {
      if (c == '\x04') text += '{';
      else if (c == '\x05') {
        if (!inReference) text += '}';
        inReference = !inReference;
      } else if (c == '\x01' || c == '\x02' || c == '\x03') {
        continue;
      } else {
        text += c;
      }
    }
    topics.back().lines.push_back(text);
  }
  return topics;
}

// A key by the name the help gives it: its key words in the order typed
// (two for ^Q S), or nothing for a name that is no key.
std::optional<std::vector<KeyWord>> KeysOfName(const std::string& name) {
  static const std::map<std::string, KeyWord> kNamed = {
      {"Left", key::Left},
      {"Right", key::Right},
      {"Up", key::Up},
      {"Down", key::Down},
      {"Home", key::Home},
      {"End", key::End},
      {"PgUp", key::PgUp},
      {"PgDn", key::PgDn},
      {"Enter", key::Return},
      {"Esc", key::Esc},
      {"Tab", key::Tab},
      {"Backspace", key::Backspace},
      {"Del", key::Del},
      {"Ins", key::Ins},
      {"Ctrl-Left", key::CtrlLeft},
      {"Ctrl-Right", key::CtrlRight},
      {"Ctrl-Home", key::CtrlHome},
      {"Ctrl-End", key::CtrlEnd},
      {"Ctrl-PgUp", key::CtrlPgUp},
      {"Ctrl-PgDn", key::CtrlPgDn},
      {"Ctrl-Break", key::CtrlBreak},
  };
  static const KeyWord kAltLetters[] = {
      key::AltA, key::AltB, key::AltC, key::AltD, key::AltE, key::AltF, key::AltG,
      key::AltH, key::AltI, key::AltJ, key::AltK, key::AltL, key::AltM, key::AltN,
      key::AltO, key::AltP, key::AltQ, key::AltR, key::AltS, key::AltT, key::AltU,
      key::AltV, key::AltW, key::AltX, key::AltY, key::AltZ};
  std::smatch m;
  if (auto found = kNamed.find(name); found != kNamed.end())
    return std::vector<KeyWord>{found->second};
  if (std::regex_match(name, m, std::regex("(Alt-|Ctrl-|Shift-)?F([0-9]{1,2})"))) {
    const int n = std::stoi(m[2]);
    if (n < 1 || n > 10) return std::nullopt;
    if (m[1] == "Alt-") return std::vector<KeyWord>{key::altFunction(n)};
    if (m[1] == "Ctrl-") return std::vector<KeyWord>{key::ctrlFunction(n)};
    if (m[1] == "Shift-") return std::vector<KeyWord>{key::shiftFunction(n)};
    return std::vector<KeyWord>{key::function(n)};
  }
  if (std::regex_match(name, m, std::regex("Alt-([A-Z])")))
    return std::vector<KeyWord>{kAltLetters[m[1].str()[0] - 'A']};
  if (std::regex_match(name, m, std::regex("(?:Ctrl-|\\^)([A-Z])(?: ([A-Z]))?"))) {
    std::vector<KeyWord> keys{platform::charKey(std::uint8_t(m[1].str()[0] - '@'))};
    if (m[2].matched) keys.push_back(platform::charKey(std::uint8_t(m[2].str()[0])));
    return keys;
  }
  return std::nullopt;
}

// The key names inside running text: function keys, Alt-, Ctrl- and Shift-
// keys and the editor's ^X forms.
const std::regex kKeyInText(
    "(?:Alt|Ctrl|Shift)-(?:F[0-9]{1,2}|PgUp|PgDn|Home|End|Left|Right|Up|Down|Break|Enter|[A-Z])"
    "(?![A-Za-z0-9])|\\bF[0-9]{1,2}\\b|\\^[A-Z](?: [A-Z](?![A-Za-z]))?");

struct NamedKey {
  std::string name;
  std::size_t at;  // in the line
};
std::vector<NamedKey> KeysInLine(const std::string& line) {
  std::vector<NamedKey> keys;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), kKeyInText);
       it != std::sregex_iterator(); ++it)
    keys.push_back({it->str(), std::size_t(it->position())});
  return keys;
}

// A row of a key table: the keys at its start, in groups parted by " / " or
// ", ", and the words after them.
struct KeyRow {
  std::vector<std::vector<std::string>> groups;
  std::string words;
};
std::optional<KeyRow> KeyRowOf(const std::string& line) {
  if (!line.starts_with("  ")) return std::nullopt;
  static const std::regex kToken(
      "\\s*(\\^[A-Z](?: [A-Z](?![A-Za-z]))?|[A-Za-z][A-Za-z0-9]*(?:-[A-Za-z0-9]+)?)(,|\\s+/)?");
  KeyRow row;
  row.groups.emplace_back();
  std::size_t at = 0;
  std::smatch m;
  while (std::regex_search(line.cbegin() + long(at), line.cend(), m, kToken,
                           std::regex_constants::match_continuous)) {
    if (!KeysOfName(m[1])) break;
    row.groups.back().push_back(m[1]);
    at += std::size_t(m.length(0));
    if (m[2].matched) row.groups.emplace_back();
  }
  if (row.groups.front().empty() || row.groups.back().empty()) return std::nullopt;
  row.words = line.substr(at);
  row.words.erase(0, row.words.find_first_not_of(' '));
  row.words.erase(row.words.find_last_not_of(' ') + 1);
  if (row.words.empty()) return std::nullopt;
  return row;
}

// What the words of the editor's key tables say, a command for each group.
const std::map<std::string, std::vector<EditorCommand>> kEditorWords = {
    {"character left / right", {EditorCommand::CharacterLeft, EditorCommand::CharacterRight}},
    {"line up / down", {EditorCommand::LineUp, EditorCommand::LineDown}},
    {"word left / right", {EditorCommand::WordLeft, EditorCommand::WordRight}},
    {"start / end of the line", {EditorCommand::LineStart, EditorCommand::LineEnd}},
    {"page up / down", {EditorCommand::PageUp, EditorCommand::PageDown}},
    {"start of the text", {EditorCommand::TextStart}},
    {"end of the text", {EditorCommand::TextEnd}},
    {"new line (in Insert mode)", {EditorCommand::NewLine}},
    {"delete left of the cursor", {EditorCommand::DeleteLeft}},
    {"delete at the cursor", {EditorCommand::DeleteAtCursor}},
    {"delete the word to the right", {EditorCommand::DeleteWordRight}},
    {"delete the line", {EditorCommand::DeleteLine}},
    {"delete to the end of the line", {EditorCommand::DeleteToLineEnd}},
    {"delete to the start of the line", {EditorCommand::DeleteToLineStart}},
    {"Insert or Replace mode", {EditorCommand::SwitchInsertMode}},
    {"word wrap on or off", {EditorCommand::SwitchWrapMode}},
    {"reformat the paragraph", {EditorCommand::ReformatParagraph}},
    {"set the right margin (2 to 76)", {EditorCommand::SetRightMargin}},
    {"restart the speed count", {EditorCommand::RestartSpeedCount}},
    {"start the speed count again", {EditorCommand::RestartSpeedCount}},
    {"read a file", {EditorCommand::ReadFile}},
    {"read a file (students: files ending in .STU)", {EditorCommand::ReadFile}},
    {"save the text", {EditorCommand::SaveFile}},
    {"write under a new name", {EditorCommand::WriteUnderName}},
    {"write the text under a new name", {EditorCommand::WriteUnderName}},
    {"leave, offering to save", {EditorCommand::Leave}},
    {"leave; you are asked whether to save changes", {EditorCommand::Leave}},
    {"leave, discarding changes", {EditorCommand::Abandon}},
    {"leave without saving", {EditorCommand::Abandon}},
};

// What the words of the help window's key table say.
const std::map<std::string, std::vector<help::BrowseAction>> kViewerWords = {
    {"next or previous page", {help::BrowseAction::NextPage, help::BrowseAction::PreviousPage}},
    {"first or last page", {help::BrowseAction::FirstPage, help::BrowseAction::LastPage}},
    {"next or previous cross-reference",
     {help::BrowseAction::NextRef, help::BrowseAction::PreviousRef}},
    {"cross-reference on a later or earlier line",
     {help::BrowseAction::RefBelow, help::BrowseAction::RefAbove}},
    {"open the selected cross-reference", {help::BrowseAction::OpenRef}},
    {"the list of all topics", {help::BrowseAction::Index}},
    {"back to the topic you saw before", {help::BrowseAction::Back}},
    {"leave help", {help::BrowseAction::Leave}},
};

// Keys a topic names that are not the program's to bind, or that another
// test holds.
struct Exception {
  int topic;
  std::string key;
  const char* why;
};
const Exception kExceptions[] = {
    {17, "Ctrl-D", "the shell's own end of input, which ends the shell"},
    {33, "Ctrl-Q", "spells out ^Q, the first key of ^Q S"},
    {39, "Alt-E", "the log-on's way out: LogOn.AltEEndsTheProgramFromTheListAndFromTheDialog"},
    {40, "Ctrl-A", "a code typed into the help source"},
    {40, "Ctrl-B", "a code typed into the help source"},
    {40, "Ctrl-C", "a code typed into the help source"},
    {40, "Ctrl-D", "a code typed into the help source"},
    {40, "Ctrl-E", "a code typed into the help source"},
};
bool IsException(int topic, const std::string& name) {
  for (const Exception& e : kExceptions)
    if (e.topic == topic && e.key == name) return true;
  return false;
}

enum class Place { MainScreen, Editor, HelpWindow };
Place PlaceOf(int topic) {
  switch (topic) {
    case 1:
    case 3: return Place::HelpWindow;
    case sys::help_context::Editor:
    case 33: return Place::Editor;  // every key of the editor
    default: return Place::MainScreen;
  }
}

EditorCommand EditorCommandOf(const std::vector<KeyWord>& keys) {
  std::size_t next = 1;
  return editor::CommandOfKey(keys.front(),
                              [&] { return next < keys.size() ? keys[next++] : KeyWord(0xFFFF); })
      .command;
}

class HelpKeys : public ::testing::Test {
 protected:
  // Where the help puts a key beside a command's topic: that key issues the
  // command whose help topic it is.
  void expectIssuesCommandOfTopic(const std::string& name, int topic, const char* where) {
    const int id = shell::CommandForKey(KeysOfName(name)->front());
    EXPECT_NE(id, 0) << name << " " << where << ": no command is bound to it";
    if (id != 0) {
      EXPECT_EQ(shell::HelpContextOf(id), topic)
          << name << " " << where << ": it issues command " << id;
    }
  }

  void expectBoundOnTheMainScreen(const std::string& name) {
    const KeyWord k = KeysOfName(name)->front();
    if (k == key::F10) return;  // the menu itself
    const int id = shell::CommandForKey(k);
    ASSERT_NE(id, 0) << name << " is no key of the main screen";
    if (id >= sys::command::ScrollDown && id <= sys::command::PageUp) return;
    const auto menuKeys = shell::MainMenuSelectKeys();
    EXPECT_NE(std::find(menuKeys.begin(), menuKeys.end(), k), menuKeys.end())
        << name << " does nothing while the menu is open";
  }

  // A key table's row, checked against the words that say what it does;
  // false when the row is no row of such a table.
  bool checkRow(Place place, const KeyRow& row) {
    if (place == Place::Editor) {
      auto said = kEditorWords.find(row.words);
      if (said == kEditorWords.end()) return false;
      EXPECT_EQ(said->second.size(), row.groups.size()) << row.words;
      for (std::size_t g = 0; g < row.groups.size() && g < said->second.size(); ++g)
        for (const std::string& name : row.groups[g])
          EXPECT_EQ(int(EditorCommandOf(*KeysOfName(name))), int(said->second[g]))
              << name << ": " << row.words;
      return true;
    }
    auto said = kViewerWords.find(row.words);
    if (said == kViewerWords.end()) return false;
    EXPECT_EQ(said->second.size(), row.groups.size()) << row.words;
    for (std::size_t g = 0; g < row.groups.size() && g < said->second.size(); ++g)
      for (const std::string& name : row.groups[g])
        EXPECT_EQ(int(help::BrowseActionOf(KeysOfName(name)->front())), int(said->second[g]))
            << name << ": " << row.words;
    return true;
  }

  void checkLine(const Topic& topic, const std::string& line);

  std::set<std::string> checkedRows;
};

void HelpKeys::checkLine(const Topic& topic, const std::string& line) {
  const Place place = PlaceOf(topic.number);
  std::set<std::string> inRow;
  if (place != Place::MainScreen)
    if (auto row = KeyRowOf(line)) {
      // A row whose words are not in the tables above: say here what it does.
      EXPECT_TRUE(checkRow(place, *row)) << "a key row this test cannot read: " << line;
      checkedRows.insert(row->words);
      for (const auto& group : row->groups) inRow.insert(group.begin(), group.end());
    }
  const std::vector<NamedKey> keys = KeysInLine(line);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& name = keys[i].name;
    SCOPED_TRACE("topic " + std::to_string(topic.number) + ": " + line);
    if (IsException(topic.number, name) || inRow.count(name)) continue;
    ASSERT_TRUE(KeysOfName(name)) << name << " is no key";
    const std::string after = line.substr(keys[i].at + name.size());
    if (keys[i].at > 0 && line[keys[i].at - 1] == '(' &&
        (after.starts_with(",") || after.starts_with(")"))) {
      // "Statistics (F6)": the command of the topic named there.
      expectIssuesCommandOfTopic(name, topic.number, "beside the topic's command");
      continue;
    }
    if (place == Place::Editor) {
      EXPECT_NE(int(EditorCommandOf(*KeysOfName(name))), int(EditorCommand::None))
          << name << " does nothing in the editor";
      continue;
    }
    if (place == Place::HelpWindow) {
      EXPECT_NE(int(help::BrowseActionOf(KeysOfName(name)->front())), int(help::BrowseAction::None))
          << name << " does nothing in the help window";
      continue;
    }
    expectBoundOnTheMainScreen(name);
    // "F6  Statistics": the cross-reference after the key, before the next key.
    const std::size_t until = i + 1 < keys.size() ? keys[i + 1].at : line.size();
    static const std::regex kReference("\\{([0-9]+)\\}");
    std::smatch m;
    const std::string between = line.substr(keys[i].at, until - keys[i].at);
    if (std::regex_search(between, m, kReference))
      expectIssuesCommandOfTopic(name, std::stoi(m[1]), "beside a cross-reference");
  }
}

TEST_F(HelpKeys, EveryKeyTheHelpNamesDoesWhatTheHelpSays) {
  const std::vector<Topic> topics = ShippedTopics();
  ASSERT_GT(topics.size(), 30u) << "data/program/FINGERLY.TXT was not read";
  for (const Topic& topic : topics)
    for (const std::string& line : topic.lines) checkLine(topic, line);
  // The tables were read as tables: every row their words know was met.
  for (const auto& [words, commands] : kEditorWords)
    EXPECT_TRUE(checkedRows.count(words)) << "no key row of the editor says \"" << words << "\"";
  for (const auto& [words, actions] : kViewerWords)
    EXPECT_TRUE(checkedRows.count(words)) << "no key row of the help says \"" << words << "\"";
}

// The rules themselves, on lines the help once held or might hold.
TEST_F(HelpKeys, AKeyTheProgramDoesNotBindOrBindsOtherwiseIsFound) {
  struct Case {
    int topic;
    const char* line;
  };
  const Case cases[] = {
      {17, "Operating System (Alt-F10, Utilities menu) opens a command"},
      {38, "  F6      {13}Display the last run"},
      {38, "  Alt-F7  type in the full-screen window"},
      {33, "  Home ^Q S / End ^Q D         end / start of the line"},
      {3, "  PgDn, PgUp    first or last page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      const Topic topic{c.topic, {c.line}};
      checkLine(topic, c.line);
    }
    EXPECT_GT(failures.size(), 0) << "passed: " << c.line;
  }
}

}  // namespace
