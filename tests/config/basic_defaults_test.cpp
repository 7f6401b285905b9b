// The Basic Defaults dialog on the headless screen: its rows, the flags, the
// number fields with their value box, the file names for the supervisor, and
// what reaches the student's file.
#include <gtest/gtest.h>

#include <fstream>

#include "config/basic_defaults.h"
#include "config_fixture.h"

namespace config {
namespace {

namespace key = platform::key;
using testsupport::ConfigRun;
using testsupport::ScriptEnded;

// The dialog's line k stands on screen row 4 + k, columns 5 to 51.
std::string LineOnScreen(const ConfigRun& run, std::size_t wait, int k) {
  return run.shownRow(wait, 4 + k).substr(4, 47);
}

TEST(BasicDefaults, TheSupervisorSeesFourteenLinesOthersTwelve) {
  struct Case {
    bool supervisor;
    int rows;
  };
  for (Case c : {Case{false, 12}, Case{true, 14}}) {
    ConfigRun run;
    run.session.supervisorMode = c.supervisor;
    run.type({key::Esc});
    BasicDefaultsDialog(run.session);
    ASSERT_EQ(run.snapshots.size(), 1u);
    const int bottom = 5 + c.rows;
    EXPECT_EQ(run.shownRow(0, 4).substr(3, 49).find("Change Basic Defaults") != std::string::npos,
              true);
    EXPECT_EQ(run.shownRow(0, bottom).substr(5, 21), "ESCAPE to leave OR \x18\x19") << c.rows;
    EXPECT_EQ(LineOnScreen(run, 0, 1), "Line beep ................................ YES ");
    EXPECT_EQ(LineOnScreen(run, 0, 12), "Beep duration ( in milliseconds ) ...... 50    ");
    if (c.supervisor)
      EXPECT_EQ(LineOnScreen(run, 0, 14), "Default initial course file ..... KEYS.CRS     ");
    else EXPECT_EQ(run.shownRow(0, 4 + 13).substr(4, 15).find("Keyboard"), std::string::npos);
    EXPECT_EQ(DefaultsRowCount(run.session), c.rows);
  }
}

TEST(BasicDefaults, AStudentCannotReachTheFileNames) {
  ConfigRun run;
  run.typeTimes(key::Down, 13);  // the list stops at line 12
  run.type({key::Return, key::Esc, key::Esc});
  BasicDefaultsDialog(run.session);
  // RETURN on line 12 opened the value box, not a directory list.
  EXPECT_TRUE(run.anySnapshotHas("Enter Value"));
  EXPECT_EQ(run.session.config.settings().keyboardLayoutFile, "IBMPCRN.KEY");
}

TEST(BasicDefaults, FlagsFlipAndTheFileHoldsWhatTheyShowAtClosing) {
  ConfigRun run;
  run.type({key::Return, key::Return});  // Line beep twice: YES again
  run.typeTimes(key::Down, 5);
  run.type({key::Return});  // See menu: YES
  run.type({key::Down, key::Down, key::Down, key::Return});  // See keyboard: NO
  run.type({key::Esc});
  BasicDefaultsDialog(run.session);
  sys::BasicDefaults now = run.session.config.settings();
  EXPECT_TRUE(now.lineBeep);
  EXPECT_TRUE(now.seeMenu);
  EXPECT_FALSE(now.seeKeyboard);
  EXPECT_EQ(run.session.config.defaultsLine(6), "See menu ................................. YES ");
  EXPECT_EQ(run.session.config.defaultsLine(9), "See keyboard (else instructions ) ........  NO ");
  // The last wait shows the changed lines, the current one in the Select colour.
  EXPECT_EQ(LineOnScreen(run, run.snapshots.size() - 1, 6), run.session.config.defaultsLine(6));
  sys::BasicDefaults stored;
  DecodeSettingsGroup(
      std::span<const std::uint8_t, sys::kSettingsGroupSize>(
          run.headerOnDisk().settings.data() + sys::kColourTableSize, sys::kSettingsGroupSize),
      stored);
  EXPECT_TRUE(stored.seeMenu);
  EXPECT_FALSE(stored.seeKeyboard);
  EXPECT_TRUE(stored.lineBeep);
}

TEST(BasicDefaults, NumberFields) {
  struct Case {
    const char* what;
    int line;
    std::vector<platform::KeyWord> edit;  // in the value box
    std::uint16_t value;  // the setting afterwards
    const char* shown;  // columns 42 to 46 of the line
  };
  auto keysOf = [](const std::string& text, std::vector<platform::KeyWord> keys) {
    for (char c : text) keys.push_back(platform::charKey(std::uint8_t(c)));
    keys.push_back(key::Return);
    return keys;
  };
  const std::vector<platform::KeyWord> clear = {key::Del, key::Del, key::Del, key::Del, key::Del};
  const Case cases[] = {
      {"1000 is stored", 11, keysOf("1000", clear), 1000, "1000 "},
      {"abc keeps 440 and shows ABC", 11, keysOf("abc", clear), 440, "ABC  "},
      {"0 is stored as 0", 11, keysOf("0", clear), 0, "0    "},
      {"beyond 16 bits is not taken", 11, keysOf("70000", clear), 440, "70000"},
      {"a duration with blanks around it", 12, keysOf(" 75", clear), 75, " 75  "},
      {"the longest beep is taken", 12, keysOf("1000", clear), 1000, "1000 "},
      {"a longer beep is not taken", 12, keysOf("1001", clear), 50, "1001 "},
      {"ESC in the box changes nothing",
       12,
       {key::Del, platform::charKey('9'), key::Esc},
       50,
       "50   "},
      // Typed straight away, a number replaces the one offered; after a move
      // the blanks that pad the field leave room to type into it.
      {"1000 typed over 440", 11, keysOf("1000", {}), 1000, "1000 "},
      {"75 typed over 50", 12, keysOf("75", {}), 75, "75   "},
      {"a digit added after End", 12, keysOf("1", {key::End}), 501, "501  "},
  };
  for (const auto& c : cases) {
    ConfigRun run;
    run.typeTimes(key::Down, c.line - 1);
    run.type({key::Return});
    run.keys.insert(run.keys.end(), c.edit.begin(), c.edit.end());
    run.type({key::Esc});
    BasicDefaultsDialog(run.session);
    sys::BasicDefaults now = run.session.config.settings();
    EXPECT_EQ(c.line == 11 ? now.beepFrequency : now.beepDuration, c.value) << c.what;
    EXPECT_EQ(run.session.config.defaultsLine(c.line).substr(41, 5), c.shown) << c.what;
    // The value box: its header, the line's label as the prompt, the number in its field.
    std::size_t boxWait = std::size_t(c.line);  // the wait after RETURN
    EXPECT_NE(run.shownRow(boxWait, 20).find("Enter Value"), std::string::npos) << c.what;
    EXPECT_EQ(run.shownRow(boxWait, 21).substr(15, 41),
              run.session.config.defaultsLine(c.line).substr(0, 41))
        << c.what;
    // The box is gone afterwards, the rows below the dialog as they were.
    EXPECT_EQ(run.shownRow(run.snapshots.size() - 1, 20).find("Enter Value"), std::string::npos);
  }
}

TEST(BasicDefaults, ATextThatDidNotReadShowsTheValueAgainAtTheNextOpening) {
  ConfigRun run;
  run.typeTimes(key::Down, 10);
  run.type({key::Return, key::Del, key::Del, key::Del});
  run.type("abc");
  run.type({key::Return, key::Esc, key::Esc});
  BasicDefaultsDialog(run.session);
  BasicDefaultsDialog(run.session);
  EXPECT_EQ(LineOnScreen(run, run.snapshots.size() - 1, 11),
            "Beep frequency ( in hertz )............. 440   ");
}

TEST(BasicDefaults, TheSupervisorChoosesTheLayoutFromTheProgramFolder) {
  ConfigRun run;
  run.session.supervisorMode = true;
  std::filesystem::copy_file(run.root + "IBMPCRN.KEY", run.root + "ALT.KEY");
  run.typeTimes(key::Down, 12);
  // The list: "..", ALT.KEY, IBMPCRN.KEY.
  run.type({key::Return, key::Down, key::Return, key::Esc});
  BasicDefaultsDialog(run.session);
  EXPECT_EQ(run.session.config.settings().keyboardLayoutFile, "ALT.KEY");
  EXPECT_EQ(run.session.config.defaultsLine(13), "Keyboard layout ................. ALT.KEY      ");
  EXPECT_EQ(platform::dos::pending().dosError, 0);
}

TEST(BasicDefaults, NoMatchingCourseLeavesTheSettingAndNoError) {
  ConfigRun run;
  run.session.supervisorMode = true;
  run.typeTimes(key::Down, 13);
  run.type({key::Return, key::Esc, key::Esc});
  BasicDefaultsDialog(run.session);
  EXPECT_EQ(run.session.config.settings().defaultCourseFile, "KEYS.CRS");
  EXPECT_FALSE(run.anySnapshotHas("Message Window"));
}

}  // namespace
}  // namespace config
