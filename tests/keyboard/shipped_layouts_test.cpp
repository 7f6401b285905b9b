// The shipped layouts: each image the build makes is the one kept in the
// tree, and on each the key lit for every character of its characters file
// is the key the file puts it on, with the Shift of the other hand or AltGr.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "keyboard/keyboard.h"
#include "keyboard/layout_keys.h"
#include "support/files.h"
#include "support/headless_session.h"
#include "terminal/key_decoder.h"
#include "terminal/keys.h"

namespace keyboard {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLayoutStems{"IBMPCRN", "UK",     "GERMAN", "FRENCH",
                                            "SPANISH", "DVORAK", "COLEMAK"};
const std::vector<std::string> kOwnCharacters{"UK",      "GERMAN", "FRENCH",
                                              "SPANISH", "DVORAK", "COLEMAK"};

std::string SourceOf(const std::string& name) {
  return std::string(FINGERLY_SOURCE_DIR) + "/data/keyboard/" + name;
}
std::string BuiltOf(const std::string& name) {
  return std::string(FINGERLY_BINARY_DIR) + "/program/" + name;
}
std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedLayouts, EachBuiltImageIsTheOneKeptInTheTree) {
  for (const std::string& name : kLayoutStems) {
    const auto built = testsupport::ReadBytes(BuiltOf(name + ".KEY"));
    EXPECT_EQ(built.size(), kLayoutBytes) << name;
    EXPECT_EQ(built, testsupport::ReadBytes(SourceOf(name + ".KEY"))) << name;
  }
  for (const std::string& name : kOwnCharacters)
    EXPECT_EQ(TextOf(BuiltOf(name + ".CHR")), TextOf(SourceOf(name + ".CHR"))) << name;
}

TEST(ShippedLayouts, EachNameLeadsToItsFile) {
  struct Case {
    std::string_view name, file;
  };
  for (const Case& c :
       {Case{"us", "IBMPCRN.KEY"}, Case{"uk", "UK.KEY"}, Case{"DE", "GERMAN.KEY"},
        Case{"fr", "FRENCH.KEY"}, Case{"es", "SPANISH.KEY"}, Case{"Dvorak", "DVORAK.KEY"},
        Case{"colemak", "COLEMAK.KEY"}, Case{"german", ""}, Case{"", ""}, Case{"d", ""}})
    EXPECT_EQ(LayoutFileOfName(c.name), c.file) << c.name;
  // Every name's file is shipped.
  for (const LayoutName& layout : kShippedLayouts)
    EXPECT_TRUE(fs::exists(BuiltOf(std::string(layout.file)))) << layout.file;
}

// One character of a characters file and where the file puts it.
struct Expected {
  std::uint8_t ch;
  int row, column;  // of the key character in the picture
  std::uint8_t modifier;
};

// Reads the characters file on its own terms: each row's words but "|",
// each word's characters by level, matched with the picture's key cells in
// order. A character on an earlier level of any key is typed there.
std::vector<Expected> ExpectedOf(const std::string& name) {
  const std::vector<std::uint8_t> image = testsupport::ReadBytes(SourceOf(name + ".KEY"));
  const std::vector<std::string> rowNames{"digits", "top", "home", "bottom"};
  std::vector<Expected> byLevel[3];
  std::istringstream lines(TextOf(SourceOf(name + ".CHR")));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    const auto found = std::find(rowNames.begin(), rowNames.end(), first);
    if (found == rowNames.end()) continue;
    const int row = 3 + 2 * int(found - rowNames.begin());
    std::vector<int> columns;
    const auto at = [&](int col) { return image[std::size_t(2 * ((row - 1) * 80 + col - 1))]; };
    for (int col = 2; col <= 60; ++col) {
      const std::uint8_t c = at(col);
      if (c >= 'A' && c <= 'Z') {  // a special key's name
        while (col <= 60 && std::isalpha(at(col))) ++col;
      } else if (c != ' ' && c != 0 && !(c >= 179 && c <= 219)) {
        columns.push_back(col);
      }
    }
    std::size_t key = 0;
    bool rightHand = false;
    for (std::string word; words >> word;) {
      if (word == "|") {
        rightHand = true;
        continue;
      }
      if (key >= columns.size()) {
        ADD_FAILURE() << name << " row " << row << " has more keys in the file than the picture";
        break;
      }
      for (std::size_t at = 0, level = 0; at < word.size() && level < 3; ++level) {
        const auto lead = static_cast<unsigned char>(word[at]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string one = word.substr(at, n);
        at += n;
        const std::string cp437 = platform::utf8ToCp437(one);
        if (cp437 == "?" && one != "?") continue;  // not in code page 437: never lit
        const std::uint8_t c = std::uint8_t(cp437[0]);
        const std::uint8_t modifier = level == 0   ? 0
                                      : level == 1 ? (rightHand ? KeyShiftLeft : KeyShiftRight)
                                                   : KeyAltGr;
        byLevel[level].push_back({c, row, columns[key], modifier});
      }
      ++key;
    }
    EXPECT_EQ(key, columns.size()) << name << " row " << row;
  }
  std::vector<Expected> all;
  std::bitset<256> seen;
  for (const auto& level : byLevel)
    for (const Expected& e : level)
      if (!seen[e.ch]) {
        seen[e.ch] = true;
        all.push_back(e);
      }
  return all;
}

class ShippedLayoutTest : public testsupport::SessionTest {
 protected:
  void load(const std::string& name) {
    for (const auto& entry : fs::directory_iterator(std::string(FINGERLY_BINARY_DIR) + "/program"))
      fs::copy_file(entry.path(), session.dirs.program + entry.path().filename().string(),
                    fs::copy_options::overwrite_existing);
    session.keyboard.layoutFileForRun = name + ".KEY";
    LoadKeyboard(session);
  }
  platform::Attr litColour() const { return KeyColoursOf(session.config).lit; }
};

TEST_F(ShippedLayoutTest, EveryCharacterLightsItsOwnKeyAndModifier) {
  for (const std::string& name : kOwnCharacters) {
    load(name);
    ASSERT_TRUE(session.keyboard.layoutShiftSets) << name << ": its characters were not used";
    const std::vector<Expected> expected = ExpectedOf(name);
    EXPECT_GT(expected.size(), 90u) << name;
    for (const Expected& e : expected) {
      const std::string what = name + " \"" + platform::cp437ToUtf8(e.ch) + "\"";
      const sys::CharStrokes strokes = StrokesOf(session, e.ch);
      EXPECT_EQ(strokes.dead.key, 0) << what;
      const KeyRecord& key = session.keyboard.keyMap[strokes.key.key];
      EXPECT_EQ(key.row, e.row) << what;
      EXPECT_EQ(key.column, e.column - 1) << what;
      EXPECT_EQ(strokes.key.modifier, e.modifier) << what;

      // On screen: the key lit showing the character, the modifier lit too.
      Keys(session).LightKeys(std::string(1, char(e.ch)));
      EXPECT_EQ(screen.readText(e.row, e.column, 1), std::string(1, char(e.ch))) << what;
      EXPECT_EQ(screen.cell(e.row, e.column).attr, litColour()) << what;
      if (e.modifier != 0) {
        const KeyRecord& m = session.keyboard.keyMap[e.modifier];
        ASSERT_TRUE(m.hasKey()) << what;
        EXPECT_EQ(screen.cell(m.row, m.column).attr, litColour()) << what;
      }
      Keys(session).RestoreKeys(std::string(1, char(e.ch)));
      EXPECT_NE(screen.cell(e.row, e.column).attr, litColour()) << what;
      for (std::uint8_t m : {KeyShiftLeft, KeyShiftRight, KeyAltGr})
        if (session.keyboard.keyMap[m].hasKey()) {
          EXPECT_NE(
              screen.cell(session.keyboard.keyMap[m].row, session.keyboard.keyMap[m].column).attr,
              litColour())
              << what;
        }
    }
  }
}

// What a terminal sends for each character of each layout (UTF-8) reaches a
// drill as the code page 437 character its course holds.
TEST(ShippedLayouts, EveryLayoutsCharactersArriveAsTheCourseHoldsThem) {
  for (const std::string& name : kOwnCharacters) {
    const std::vector<Expected> expected = ExpectedOf(name);
    for (const Expected& e : expected) {
      platform::KeyDecoder decoder;
      const auto events = decoder.feed(platform::cp437ToUtf8(e.ch));
      ASSERT_EQ(events.size(), 1u) << name << " " << int(e.ch);
      EXPECT_EQ(platform::keyChar(events[0].input.key), e.ch)
          << name << " \"" << platform::cp437ToUtf8(e.ch) << "\"";
      EXPECT_FALSE(platform::isExtended(events[0].input.key)) << name << " " << int(e.ch);
    }
  }
}

TEST_F(ShippedLayoutTest, TheUsLayoutTypesAsTheShiftTableSays) {
  load("IBMPCRN");
  EXPECT_FALSE(session.keyboard.layoutShiftSets);
  const std::string pairs = "`~1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?";
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    const auto u = std::uint8_t(pairs[i]), s = std::uint8_t(pairs[i + 1]);
    const sys::CharStrokes plain = StrokesOf(session, u), shifted = StrokesOf(session, s);
    EXPECT_EQ(plain.key.key, u);
    EXPECT_EQ(plain.key.modifier, 0) << pairs[i];
    EXPECT_EQ(session.keyboard.keyMap[s].column, session.keyboard.keyMap[u].column) << pairs[i];
    EXPECT_NE(shifted.key.modifier, 0) << pairs[i + 1];
  }
  EXPECT_EQ(StrokesOf(session, 'H').key.modifier, KeyShiftLeft);
  EXPECT_EQ(StrokesOf(session, 'A').key.modifier, KeyShiftRight);
}

TEST_F(ShippedLayoutTest, DeadKeysLightTheAccentThenTheLetter) {
  struct Case {
    std::string layout;
    std::string composed, accent, letter;  // UTF-8
    std::uint8_t modifier;  // held with the dead key
  };
  for (const Case& c :
       {Case{"FRENCH", "â", "^", "a", 0}, Case{"FRENCH", "ë", "^", "e", KeyShiftLeft},
        Case{"SPANISH", "á", "'", "a", 0}, Case{"SPANISH", "ü", "'", "u", KeyShiftLeft},
        Case{"GERMAN", "é", "'", "e", 0}}) {
    load(c.layout);
    const auto ch = std::uint8_t(platform::utf8ToCp437(c.composed)[0]);
    const sys::CharStrokes strokes = StrokesOf(session, ch);
    const KeyRecord& dead = session.keyboard.keyMap[strokes.dead.key];
    const KeyRecord& letter = session.keyboard.keyMap[strokes.key.key];
    ASSERT_TRUE(dead.hasKey()) << c.composed;
    EXPECT_EQ(screen.readText(dead.row, dead.column + 1, 1), platform::utf8ToCp437(c.accent))
        << c.composed;
    EXPECT_EQ(strokes.dead.modifier, c.modifier) << c.composed;
    EXPECT_EQ(letter.label, " " + platform::utf8ToCp437(c.letter) + " ") << c.composed;
    Keys(session).LightKeys(std::string(1, char(ch)));
    EXPECT_EQ(screen.cell(dead.row, dead.column + 1).attr, litColour()) << c.composed;
    EXPECT_EQ(screen.cell(letter.row, letter.column + 1).attr, litColour()) << c.composed;
    Keys(session).RestoreKeys(std::string(1, char(ch)));
    EXPECT_NE(screen.cell(dead.row, dead.column + 1).attr, litColour()) << c.composed;
    EXPECT_NE(screen.cell(letter.row, letter.column + 1).attr, litColour()) << c.composed;
  }
}

// Caps Lock shows the capitals of the national letters as of a to z, and
// back; a shifted sign stays as it was.
TEST_F(ShippedLayoutTest, CapsLockShowsTheCapitalsOfTheNationalLetters) {
  load("GERMAN");
  const KeyRecord& ae = session.keyboard.keyMap[0x84];
  const KeyRecord& two = session.keyboard.keyMap['2'];
  ASSERT_TRUE(ae.hasKey());
  backend.setShiftFlags(platform::shift::CapsLock);
  Keys(session).LightKeys("f");
  EXPECT_EQ(screen.readText(ae.row, ae.column, 3), " \x8E ");  // Ä
  EXPECT_EQ(screen.readText(5, 8, 3), " Q ");
  EXPECT_EQ(screen.readText(two.row, two.column, 3), " 2 ");
  backend.setShiftFlags(0);
  Keys(session).LightKeys("f");
  EXPECT_EQ(screen.readText(ae.row, ae.column, 3), " \x84 ");  // ä
  EXPECT_EQ(screen.readText(5, 8, 3), " q ");
}

// A screen that drew over the keys (weak keys, adaptive practice) puts them
// back as the layout lit them at rest: on a monochrome screen, its own home row.
TEST_F(ShippedLayoutTest, KeysRedrawnAtRestAreLitAsTheLayoutLitThem) {
  session.config.startUp(false);
  for (const std::string& name : {std::string("IBMPCRN"), std::string("DVORAK")}) {
    load(name);
    std::vector<platform::Attr> loaded;
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < 80; ++col) loaded.push_back(screen.cell(row, col).attr);
    RedrawKeys(session);
    std::size_t at = 0;
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < 80; ++col, ++at)
        ASSERT_EQ(screen.cell(row, col).attr, loaded[at])
            << name << " row " << row << " col " << col;
  }
}

TEST_F(ShippedLayoutTest, AMissingOrDamagedLayoutShowsTheUsKeyboard) {
  load("GERMAN");
  EXPECT_EQ(screen.readText(5, 28, 3), " z ");
  // A file that is cut short, one whose rows do not fit the picture, and no
  // layout file at all: each is said, with its name, over the US keyboard.
  struct Case {
    std::string file, text, said;
    bool removed = false;
  };
  for (const Case& c :
       {Case{"GERMAN.CHR", "digits 1! | 2@\n", "no top row"},
        Case{"GERMAN.CHR", TextOf(SourceOf("DVORAK.CHR")), "picture row 5"},
        Case{"GERMAN.CHR", "digits \xFF\xFE | 2@\n", "line 1"}, Case{"GERMAN.KEY", "", "0 bytes"},
        Case{"GERMAN.KEY", "", "File not found", true}}) {
    load("GERMAN");
    if (c.removed) fs::remove(session.dirs.program + c.file);
    else testsupport::WriteText(session.dirs.program + c.file, c.text);
    std::string shown;
    beforeEachKey([&] {
      for (int row = 1; row <= platform::kScreenRows; ++row) shown += backend.rowText(row) + "\n";
    });
    type({platform::key::Return});  // the message window waits for a key
    LoadKeyboard(session);
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.file), std::string::npos) << shown;
    EXPECT_FALSE(session.keyboard.layoutShiftSets) << c.said;
    EXPECT_EQ(screen.readText(5, 28, 3), " y ") << c.said;  // the US picture
    EXPECT_EQ(StrokesOf(session, '@').key.modifier, KeyShiftRight) << c.said;
  }
}

}  // namespace
}  // namespace keyboard
