// Modify Keys, Display Shifted Keys and Test Special Keys on the shipped
// layout: the shift table, key map and working shift sets after a change,
// the refusals, and the keys lit by the special-key test.
#include <gtest/gtest.h>

#include "config/apply.h"
#include "config/key_labels.h"
#include "config_fixture.h"

namespace config {
namespace {

namespace key = platform::key;
namespace kc = keyboard::keyclass;
using testsupport::ConfigRun;

// The shift table holds two bytes for a code, the unshifted character at 2 * code and the shifted
// one after it. For '1' (49) this reads entries 98 and 99.
std::pair<int, int> pairOf(const sys::Configuration& config, std::uint8_t code) {
  return {config.shiftTable()[2 * code], config.shiftTable()[2 * code + 1]};
}

// Rows 14 to 24 of the live screen, columns 2 to 79, joined by line ends. A message is found only
// when it stands whole within one row, so an expected string must not span two.
std::string exerciseText(const ConfigRun& run) {
  std::string text;
  for (int r = 14; r <= 24; ++r) text += run.row(r, 2, 79) + "\n";
  return text;
}

// Gives the 1 key a new shifted character: 43 is the decimal ASCII code of '+'. Both characters of
// the key must then carry the pair (1, +), while '!', which the key had before, goes back to the
// pair (!, !) and loses its key.
TEST(ModifyKeys, OneThenFortyThreeGivesTheOneKeyAPlus) {
  ConfigRun run;
  sys::Configuration& config = run.session.config;
  // A copy, since ModifyKeys changes the map: the old position is compared with that of '+'
  // further down.
  const keyboard::KeyRecord one = run.keyboard.keyMap['1'];
  ASSERT_TRUE(one.hasKey());
  ASSERT_TRUE(run.keyboard.rightShiftSet.test('!'));
  run.type("1\r43\r");
  ModifyKeys(run.session);
  EXPECT_EQ(pairOf(config, '1'), std::make_pair(int('1'), int('+')));
  EXPECT_EQ(pairOf(config, '+'), std::make_pair(int('1'), int('+')));
  EXPECT_EQ(pairOf(config, '!'), std::make_pair(int('!'), int('!')));
  const keyboard::KeyMap& map = run.keyboard.keyMap;
  EXPECT_FALSE(map['!'].hasKey());
  EXPECT_EQ(map['1'].shiftedLabel, " + ");
  EXPECT_EQ(map['+'].column, one.column);
  EXPECT_EQ(map['+'].row, one.row);
  EXPECT_EQ(map['+'].label, " 1 ");
  EXPECT_EQ(map['+'].shiftedLabel, " + ");
  EXPECT_EQ(map['+'].keyClass, kc::Ordinary);
  // The working shift sets must follow the map. '!' was in the right-hand set beforehand, so '+'
  // has to take its place there.
  EXPECT_FALSE(run.keyboard.rightShiftSet.test('!'));
  EXPECT_TRUE(run.keyboard.rightShiftSet.test('+'));
  // What a drill asks of the keyboard follows: "+" is typed as "!" was.
  EXPECT_EQ(keyboard::StrokesOf(run.session, '+').key.key, '+');
  EXPECT_EQ(keyboard::StrokesOf(run.session, '+').key.modifier, keyboard::KeyShiftRight);
  EXPECT_EQ(keyboard::StrokesOf(run.session, '!').key.key, 0);
  // The questions were asked in the exercise window; the key was lit while
  // the second was asked and is at rest afterwards.
  EXPECT_NE(run.shownRow(0, 15).find("Enter unshifted key value then press RETURN."),
            std::string::npos);
  // Screens are numbered by wait and kept before the key is read. Wait 0 precedes the 1, wait 1
  // its RETURN and wait 2 the 4 of 43, so here the 1 is already echoed and the second question is
  // up.
  EXPECT_NE(run.shownRow(2, 16).find("RETURN alone exits function. 1"), std::string::npos);
  EXPECT_NE(run.shownRow(2, 19).find("Else enter ASCII code for shifted key then RETURN"),
            std::string::npos)
      << run.snapshots.at(2);
  const keyboard::KeyColours colours = keyboard::KeyColoursOf(config);
  // Read from the live screen after the return, unlike the kept screens above. The label is three
  // characters wide and starts at the key's column, so column + 1 is its middle character.
  EXPECT_EQ(run.attrAt(one.row, one.column + 1), colours.ordinary);
  EXPECT_EQ(run.screen.cursorShape(), platform::CursorShape::Hidden);
}

TEST(ModifyKeys, TheKeyIsLitWhileTheCodeIsAsked) {
  ConfigRun run;
  const keyboard::KeyRecord one = run.keyboard.keyMap['1'];
  // Three keys make waits 0 to 2: the 1, its RETURN, and the RETURN that leaves the code
  // unanswered and ends the function.
  run.type("1\r\r");
  ModifyKeys(run.session);
  // At the wait for the code's first key the "1" key is drawn lit.
  ASSERT_GE(run.snapshots.size(), 3u);
  // The row text is indexed from 0 but screen columns count from 1, so index one.column is screen
  // column one.column + 1, the middle of the label.
  EXPECT_EQ(run.shownRow(2, one.row).substr(std::size_t(one.column), 1), "1");
}

TEST(ModifyKeys, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::string typed;
    const char* message;  // a line the exercise window shows afterwards, or "" for none
  };
  // 299 is 256 + 43, so cut down to one byte it would pass for '+' and be accepted. 97 is 'a',
  // which already has an unshifted place of its own. 196 is a line-drawing code given in digits,
  // where the first case types such a character (0xB3) directly.
  const Case cases[] = {
      {"a line-drawing character", "\xB3\r", "Cannot configure line drawing characters or"},
      {"a character with no key", "\xE1\r", "Character not on Keyboard. Modify screen display"},
      {"RETURN alone at the first question", "\r", ""},
      {"RETURN alone at the second question", "1\r\r", ""},
      {"a code that is no number", "1\rplus\r", ""},
      {"a code beyond one byte", "1\r299\r", ""},
      {"a key's unshifted character", "1\r97\r", "Shifted key is already on keyboard unshifted."},
      {"a line-drawing character as the shifted one", "1\r196\r", "with screen painting program."},
  };
  for (const auto& c : cases) {
    ConfigRun run;
    const auto before = std::vector<std::uint8_t>(run.session.config.shiftTable().begin(),
                                                  run.session.config.shiftTable().end());
    // A copy from before the call; a reference would follow a change and compare the map with
    // itself.
    const keyboard::KeyMap mapBefore = run.keyboard.keyMap;
    run.type(c.typed);
    ModifyKeys(run.session);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), run.session.config.shiftTable().begin()))
        << c.what;
    // The whole map is compared, not just the typed character, because an accepted change reaches
    // further: in the first test the entries of '1', '+' and '!' are all affected.
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(run.keyboard.keyMap[code].column, mapBefore[code].column) << c.what << " " << code;
      EXPECT_EQ(run.keyboard.keyMap[code].shiftedLabel, mapBefore[code].shiftedLabel) << c.what;
    }
    if (*c.message) {
      EXPECT_NE(exerciseText(run).find(c.message), std::string::npos) << c.what;
    }
  }
}

TEST(DisplayShiftedKeys, ShowsTheShiftedLabelsUntilAKeyIsPressed) {
  ConfigRun run;
  const keyboard::KeyRecord one = run.keyboard.keyMap['1'];
  const keyboard::KeyRecord a = run.keyboard.keyMap['a'];
  run.type({platform::charKey('x')});
  DisplayShiftedKeys(run.session);
  // Exactly one wait shows that the x ended the display and that nothing more was asked.
  ASSERT_EQ(run.snapshots.size(), 1u);
  EXPECT_EQ(run.shownRow(0, one.row).substr(std::size_t(one.column), 1), "!");
  EXPECT_EQ(run.shownRow(0, a.row).substr(std::size_t(a.column), 1), "A");
  EXPECT_NE(run.shownRow(0, 15).find("Keyboard should show all keys with their shifted values"),
            std::string::npos);
  EXPECT_NE(run.shownRow(0, 25).find("Press F1 for HELP, Any Other Key to CONTINUE"),
            std::string::npos);
  // From here on the live screen is read: the unshifted labels and the exercise prompt on row 25
  // must be back.
  EXPECT_EQ(run.row(one.row, one.column + 1, one.column + 1), "1");
  EXPECT_EQ(run.row(a.row, a.column + 1, a.column + 1), "a");
  EXPECT_NE(run.row(25).find("Press F1 for HELP, ESC to STOP exercise"), std::string::npos);
}

// Calls the drawing step directly with given flags and a last key, so no waits are involved. The
// Shift, Ctrl, Alt and Caps Lock keys are lit from the flags; Tab, Enter and Backspace are lit
// from the code of the last key (9, 13, 8). The final case combines both sources.
TEST(TestSpecialKeys, EachFlagLightsItsKeysOnly) {
  struct Case {
    const char* what;
    std::uint8_t flags, lastKey;
    std::vector<std::uint8_t> lit;
  };
  const Case cases[] = {
      {"nothing held", 0, 0, {}},
      {"left Shift", platform::shift::LeftShift, 0, {keyboard::KeyShiftLeft}},
      {"right Shift", platform::shift::RightShift, 0, {keyboard::KeyShiftRight}},
      {"Ctrl", platform::shift::Ctrl, 0, {keyboard::KeyCtrlLeft, keyboard::KeyCtrlRight}},
      {"Alt", platform::shift::Alt, 0, {keyboard::KeyAlt}},
      {"Caps Lock", 0x40, 0, {keyboard::KeyCapsLock}},
      {"Tab pressed last", 0, 9, {keyboard::KeyTab}},
      {"Enter pressed last", 0, 13, {keyboard::KeyEnter}},
      {"Backspace and left Shift",
       platform::shift::LeftShift,
       8,
       {keyboard::KeyBackspace, keyboard::KeyShiftLeft}},
  };
  // Codes a case does not name are watched too, which is how a key lit by mistake shows up. Esc is
  // lit in none of the cases.
  const std::uint8_t watched[] = {keyboard::KeyShiftLeft, keyboard::KeyShiftRight,
                                  keyboard::KeyCtrlLeft,  keyboard::KeyCtrlRight,
                                  keyboard::KeyAlt,       keyboard::KeyCapsLock,
                                  keyboard::KeyTab,       keyboard::KeyEnter,
                                  keyboard::KeyBackspace, keyboard::KeyEsc};
  for (const auto& c : cases) {
    ConfigRun run;
    keyboard::KeyPainter painter = keyboard::Keys(run.session);
    DrawSpecialKeys(painter, run.keyboard, c.flags, c.lastKey);
    const keyboard::KeyColours colours = keyboard::KeyColoursOf(run.session.config);
    for (std::uint8_t code : watched) {
      const keyboard::KeyRecord& r = run.keyboard.keyMap[code];
      // A layout need not have a key for a code, and an absent key has no screen position to look
      // at.
      if (!r.hasKey()) continue;
      bool lit = std::find(c.lit.begin(), c.lit.end(), code) != c.lit.end();
      EXPECT_EQ(run.attrAt(r.row, r.column), lit ? colours.lit : colours.forClass(r.keyClass))
          << c.what << " code " << int(code);
    }
    // Caps Lock (0x40) also switches the letter labels to capitals. Left Shift does not: the a
    // stays small in the cases that hold it.
    const keyboard::KeyRecord& a = run.keyboard.keyMap['a'];
    EXPECT_EQ(run.row(a.row, a.column + 1, a.column + 1), (c.flags & 0x40) ? "A" : "a") << c.what;
  }
}

TEST(TestSpecialKeys, RunsUntilEscAndPutsTheFourKeysAtRest) {
  ConfigRun run;
  // The flag stays set for the whole run, so left Shift is still held when Esc ends it. Hence Tab
  // is expected at rest afterwards but left Shift still lit.
  run.backend.setShiftFlags(platform::shift::LeftShift);
  run.backend.pushKeys({key::Tab, key::Esc});
  TestSpecialKeys(run.session);
  const keyboard::KeyColours colours = keyboard::KeyColoursOf(run.session.config);
  const keyboard::KeyRecord& tab = run.keyboard.keyMap[keyboard::KeyTab];
  const keyboard::KeyRecord& shift = run.keyboard.keyMap[keyboard::KeyShiftLeft];
  EXPECT_EQ(run.attrAt(tab.row, tab.column), colours.forClass(tab.keyClass));
  EXPECT_EQ(run.attrAt(shift.row, shift.column), colours.lit);
  EXPECT_NE(exerciseText(run).find("Hold down or Switch ON/OFF the Special Keys"),
            std::string::npos);
  EXPECT_NE(run.row(25).find("Press F1 for HELP, ESC to STOP exercise"), std::string::npos);
}

TEST(WithKeyboardInFront, BringsTheKeyboardUpAndTheInstructionsBack) {
  struct Case {
    bool keyboardShown;
  };
  for (Case c : {Case{true}, Case{false}}) {
    ConfigRun run;
    sys::Session& s = run.session;
    s.flags.keyboardShown = c.keyboardShown;
    // The fixture leaves the keyboard second from the top, under the exercise window. Raising the
    // instructions and then the exercise window gives the order keyboard, instructions, exercise.
    if (!c.keyboardShown) {
      s.windows.bringToTop(*s.main.instructions);
      s.windows.bringToTop(*s.main.exercise);
    }
    std::vector<platform::Window*> during;
    WithKeyboardInFront(s, [&] { during = s.windows.shown(); });
    ASSERT_EQ(during.size(), 3u);
    // The list runs from bottom to top: index 2 is the front window and index 1 the one just
    // beneath it.
    EXPECT_EQ(during[1], s.main.keyboard) << c.keyboardShown;
    EXPECT_EQ(during[2], s.main.exercise) << c.keyboardShown;
    const auto& after = s.windows.shown();
    EXPECT_EQ(after[1], c.keyboardShown ? s.main.keyboard : s.main.instructions);
    EXPECT_EQ(after[2], s.main.exercise);
  }
}

}  // namespace
}  // namespace config

namespace config {
namespace {

// On each shipped layout that brings its characters, Display Shifted Keys
// shows a key's own shifted character and the special-key test lights its
// special keys, AltGr with either Alt (the shift flags cannot tell them apart).
TEST(TestSpecialKeys, WorkOnEveryShippedLayout) {
  struct Case {
    std::string layout, name;
    std::uint8_t key, shifted;
  };
  // The characters are CP437 codes: 0x9C is the pound sign, 0xA4 and 0xA5 the small and capital n
  // with tilde. The French layout has its digits on Shift, so there '&' is the unshifted character
  // and '1' the shifted one.
  for (const Case& c :
       {Case{"UK", "uk", '3', 0x9C}, Case{"GERMAN", "de", '2', '"'}, Case{"FRENCH", "fr", '&', '1'},
        Case{"SPANISH", "es", 0xA4, 0xA5}, Case{"DVORAK", "dvorak", '\'', '"'},
        Case{"COLEMAK", "colemak", 'o', 'O'}}) {
    ConfigRun run;
    // The layout's files must lie in the program folder before it is chosen; the fixture brings
    // only IBMPCRN.KEY.
    for (const char* ext : {".KEY", ".CHR"})
      std::filesystem::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/" + c.layout + ext,
                                 run.root + c.layout + ext);
    ASSERT_TRUE(keyboard::ChooseLayoutForRun(run.session, c.name));
    EXPECT_EQ(keyboard::ShownLayoutFile(run.session), std::string(c.layout) + ".KEY");
    // Loaded a second time, because the fixture's constructor has already loaded the keyboard it
    // started with.
    keyboard::LoadKeyboard(run.session);
    ASSERT_TRUE(run.keyboard.layoutShiftSets) << c.layout;

    const keyboard::KeyRecord r = run.keyboard.keyMap[c.key];
    ASSERT_TRUE(r.hasKey()) << c.layout;
    run.type({platform::charKey('x')});
    DisplayShiftedKeys(run.session);
    ASSERT_FALSE(run.snapshots.empty()) << c.layout;
    // The cast matters above 127: where char is signed, 0x9C would read as -100 and not equal 156.
    EXPECT_EQ(std::uint8_t(run.shownRow(run.snapshots.size() - 1, r.row)[std::size_t(r.column)]),
              c.shifted)
        << c.layout;
    EXPECT_EQ(std::uint8_t(run.row(r.row, r.column + 1, r.column + 1)[0]), c.key) << c.layout;

    keyboard::KeyPainter painter = keyboard::Keys(run.session);
    DrawSpecialKeys(painter, run.keyboard, platform::shift::Alt | platform::shift::LeftShift, 9);
    const keyboard::KeyColours colours = keyboard::KeyColoursOf(run.session.config);
    // DVORAK and COLEMAK have no AltGr key, the other four do, so the loop below passes over that
    // code on those two.
    const bool iso = c.layout != "DVORAK" && c.layout != "COLEMAK";
    EXPECT_EQ(run.keyboard.keyMap[keyboard::KeyAltGr].hasKey(), iso) << c.layout;
    for (std::uint8_t code : {keyboard::KeyAlt, keyboard::KeyAltGr, keyboard::KeyShiftLeft,
                              keyboard::KeyTab, keyboard::KeyShiftRight}) {
      const keyboard::KeyRecord& k = run.keyboard.keyMap[code];
      if (!k.hasKey()) continue;
      // Alt, left Shift and Tab (9) were given, so right Shift is the one watched key expected at
      // rest.
      const bool lit = code != keyboard::KeyShiftRight;
      EXPECT_EQ(run.attrAt(k.row, k.column), lit ? colours.lit : colours.ordinary)
          << c.layout << " code " << int(code);
    }
  }
}

}  // namespace
}  // namespace config
