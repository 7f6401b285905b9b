/*
 * Runs Configuration over a byte image of the settings block and checks both views of it: what the
 * accessors return and which raw bytes they touch. A change goes in through a setter and is then
 * looked up at its offset in the array, or read back through a getter. Prompts and settings reach
 * the bytes straight from their setters, while colours are changed in a working table that
 * storeWorkingColours may write back. startUp chooses that table for a colour or a monochrome
 * screen and takes copies of some texts, so tests of those call it first.
 */
#include "system/configuration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "terminal/screen.h"

namespace sys {
namespace {

// A Configuration over a private copy of the block, so that tests that change
// it leave the program's block alone.
class ConfigurationCopy : public ::testing::Test {
 protected:
  // The members are built before this body runs, so config is attached to a zeroed array that is
  // filled only here. That works because config looks at the array and does not copy it; the tests
  // depend on the same fact when they inspect bytes after a setter.
  ConfigurationCopy() {
    auto live = block::ProgramBlock();
    std::copy(live.begin(), live.end(), bytes.begin());
  }
  std::array<std::uint8_t, block::kSize> bytes{};
  Configuration config{block::Bytes(bytes)};
};

TEST_F(ConfigurationCopy, PromptsAreFoundByTheirNames) {
  // Prompt numbers start at 1, and End is the number of the last entry, not one past it. Two names
  // may stand for equal texts and still be separate entries with different capacities, so a
  // translation that fits one need not fit the other.
  EXPECT_EQ(config.prompt(Prompt::InvalidParameters), "Invalid Parameters");
  EXPECT_EQ(config.prompt(Prompt::LeaveOrSelect), "ESCAPE to leave OR \x18\x19 RETURN to select");
  EXPECT_EQ(PromptNumber(Prompt::PressF1ForHelpAltEToExit), 1);
  EXPECT_EQ(PromptNumber(Prompt::InvalidParameters), 126);
  EXPECT_EQ(PromptNumber(Prompt::End), kPromptCount);
  // "Translate Prompts" ships twice: the window title (30) and the menu label (20).
  EXPECT_EQ(config.promptCapacity(PromptNumber(Prompt::TranslatePromptsTitle)), 30);
  EXPECT_EQ(config.promptCapacity(PromptNumber(Prompt::MenuTranslatePrompts)), 20);
  EXPECT_EQ(config.prompt(Prompt::TranslatePromptsTitle),
            config.prompt(Prompt::MenuTranslatePrompts));
}

TEST_F(ConfigurationCopy, EveryNamedEntryReadsItsShippedText) {
  // The numbers run from 1 to kPromptCount inclusive, while the shipped table is indexed from 0,
  // hence the number - 1.
  for (int number = 1; number <= kPromptCount; ++number)
    EXPECT_EQ(config.prompt(PromptAt(number)), shipped::kPrompts[std::size_t(number - 1)].text)
        << number;
}

TEST_F(ConfigurationCopy, TranslatedPromptIsReadFromTheBlock) {
  ASSERT_TRUE(config.setPrompt(126, "Falsche Parameter"));
  EXPECT_EQ(config.prompt(Prompt::InvalidParameters), "Falsche Parameter");
  // promptOffset gives the position of the length byte. Around it an entry is laid out as
  // separator 0xFF, length, then a text field of the full capacity. For entry 126 the new text has
  // 17 characters in a field of 20, so the next separator is at + 1 + 20 whatever the current
  // length is.
  std::size_t at = config.promptOffset(126);
  EXPECT_EQ(bytes[at], 17);
  EXPECT_EQ(bytes[at - 1], 0xFF);
  EXPECT_EQ(bytes[at + 1 + 20], 0xFF) << "the next separator stays";
}

TEST_F(ConfigurationCopy, PromptsNeverOutgrowTheirEntries) {
  std::string tooLong(21, 'x');
  EXPECT_FALSE(config.setPrompt(126, tooLong));
  // Two characters would fit easily, but 0xFF is the separator between entries, so a text
  // containing it is refused. Both refusals must leave the old text as it was.
  EXPECT_FALSE(config.setPrompt(126, "a\xFF"));
  EXPECT_EQ(config.prompt(126), "Invalid Parameters");
  EXPECT_TRUE(config.setPrompt(126, std::string(20, 'y')));
  // Entry 126 is now filled to its last byte, so a write one byte too long would show in its
  // neighbour.
  EXPECT_EQ(config.prompt(127), "Insufficient Memory to Load Editor");
}

TEST_F(ConfigurationCopy, SettingsAreReadAndWrittenInTheBlock) {
  BasicDefaults s = config.settings();
  EXPECT_EQ(s.versionText, "3.21");
  EXPECT_TRUE(s.lineBeep && s.beepAvailable && s.highlightNext && s.seeKeyboard);
  EXPECT_FALSE(s.returnNeeded || s.fullScreen || s.seeMenu || s.useMouse);
  EXPECT_EQ(s.beepFrequency, 440);
  EXPECT_EQ(s.keyboardLayoutFile, "IBMPCRN.KEY");
  EXPECT_EQ(s.defaultCourseFile, "KEYS.CRS");

  s.beepFrequency = 1000;
  s.seeMenu = true;
  s.defaultCourseFile = "A_VERY_LONG_NAME.CRS";
  config.setSettings(s);
  // The settings group follows the colour table inside the image. It opens with the version text,
  // a length byte and 4 characters, so group + 5 is the first byte after it and seeMenu lies 5
  // further on. The frequency is stored low byte first: 1000 is 0x03E8, giving 0xE8 at 15 and 0x03
  // at 16.
  std::size_t group = block::kSettingsImageOffset + kColourTableSize;
  EXPECT_EQ(bytes[group + 15], 0xE8);
  EXPECT_EQ(bytes[group + 16], 0x03);
  EXPECT_EQ(bytes[group + 5 + 5], 1);
  // The file name field holds 12 characters. A longer name is cut without an error, so the 20
  // characters given come back as the first 12.
  EXPECT_EQ(config.settings().defaultCourseFile, "A_VERY_LONG_");
}

TEST(Configuration, EachWorksOnItsOwnCopyOfTheProgramsBlock) {
  auto live = block::ProgramBlock();
  // live is a view of the program's block and would change along with it, so the comparison at the
  // end needs a real copy taken first.
  const std::vector<std::uint8_t> before(live.begin(), live.end());
  Configuration changed;
  ASSERT_TRUE(changed.setPrompt(PromptNumber(Prompt::InvalidParameters), "Falsche Parameter"));
  BasicDefaults settings = changed.settings();
  settings.seeMenu = true;
  settings.beepFrequency = 1000;
  changed.setSettings(settings);
  changed.setColour(colour::Menu, colour::Title, 0x11);
  // Storing the colours gives the third kind of change, after prompt and settings, its chance to
  // reach the bytes before the program's block is compared.
  changed.storeWorkingColours();

  Configuration fresh;
  EXPECT_EQ(fresh.prompt(Prompt::InvalidParameters), "Invalid Parameters");
  EXPECT_FALSE(fresh.settings().seeMenu);
  EXPECT_EQ(fresh.settings().beepFrequency, 440);
  EXPECT_NE(fresh.colour(colour::Menu, colour::Title), 0x11);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), live.begin())) << "the program's block";
  EXPECT_TRUE(std::equal(fresh.bytes().begin(), fresh.bytes().end(), live.begin()));
}

TEST(SettingsImage, EncodingRoundTripsTheShippedImageByteForByte) {
  auto live = block::ProgramBlock();
  std::span<const std::uint8_t, kSettingsImageSize> image(live.data() + block::kSettingsImageOffset,
                                                          kSettingsImageSize);
  // Comparing bytes is stricter than comparing decoded values: whatever lies in a text field
  // behind the current length has to survive the round trip too.
  auto again = EncodeSettingsImage(DecodeSettingsImage(image));
  EXPECT_TRUE(std::equal(again.begin(), again.end(), image.begin()));
}

TEST(SettingsImage, DamagedLengthBytesAreReadWithinTheirCapacity) {
  std::array<std::uint8_t, kSettingsGroupSize> group{};
  // The length byte claims 200, but the field has room for 4, so decoding must stop there and not
  // run on into the flags behind it.
  group[0] = 200;  // a version text "longer" than its 4 characters
  group[1] = '9';
  BasicDefaults values;
  DecodeSettingsGroup(group, values);
  EXPECT_EQ(values.versionText.size(), 4u);
}

TEST(SettingsImage, StoredBeepDurationIsHeldToTheLongestTheDialogTakes) {
  struct Case {
    std::uint16_t stored, read;
  };
  // The limit is applied on reading: 1000 passes, 1001 becomes 1000. The last case sets both bytes
  // to 0xFF and must be read as unsigned 65535, which is cut to 1000; read as signed it would be
  // -1 and slip under the limit.
  for (Case c : {Case{50, 50}, Case{1000, 1000}, Case{1001, 1000}, Case{65535, 1000}}) {
    std::array<std::uint8_t, kSettingsGroupSize> group{};
    group[17] = std::uint8_t(c.stored & 0xFF);
    group[18] = std::uint8_t(c.stored >> 8);
    BasicDefaults values;
    DecodeSettingsGroup(group, values);
    EXPECT_EQ(values.beepDuration, c.read) << c.stored;
  }
}

TEST_F(ConfigurationCopy, DefaultImageDiffersOnlyInTheProseWindowMarks) {
  auto current = config.settingsImage();
  auto defaults = Configuration::defaultSettingsImage();
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < kSettingsImageSize; ++i)
    if (current[i] != defaults[i]) differing.push_back(i);
  // With no differences at all the loop below would check nothing and pass.
  ASSERT_FALSE(differing.empty());
  for (std::size_t i : differing) {
    // Names take 7 bytes each, so 5 * 7 skips the first five names of the fifth item. The
    // permitted range runs from its sixth name to the end of that item's record.
    EXPECT_GE(i, 4 * kColourItemSize + 5 * 7) << i;
    EXPECT_LT(i, 5 * kColourItemSize) << i;
  }
  ColourTable table = DecodeColourTable(defaults.first<kColourTableSize>());
  EXPECT_EQ(table[4].names[5], "Unused");
  EXPECT_EQ(table[4].attrs[7], 0x17);
}

TEST_F(ConfigurationCopy, RestoreDefaultsKeepsTheFileNames) {
  BasicDefaults s = config.settings();
  s.beepFrequency = 19;
  s.lineBeep = false;
  s.keyboardLayoutFile = "GERMAN.KEY";
  config.setSettings(s);
  config.setColour(colour::ProseSource, 6, 0x4F);
  config.storeWorkingColours();
  // The restored colours are visible in the working table at once, without another startUp. The
  // file name set above is left alone, although it belongs to the same settings group as the
  // values that are reset.
  config.restoreDefaultSettings();
  BasicDefaults restored = config.settings();
  EXPECT_EQ(restored.beepFrequency, 440);
  EXPECT_TRUE(restored.lineBeep);
  EXPECT_EQ(restored.keyboardLayoutFile, "GERMAN.KEY");
  EXPECT_EQ(config.workingColours()[4].names[5], "Unused");
  EXPECT_EQ(config.colour(colour::ProseSource, 6), 0x17);
}

TEST_F(ConfigurationCopy, WorkingColoursFollowTheScreen) {
  config.startUp(true);
  EXPECT_EQ(config.colour(colour::ErrorMessage, colour::Title), 0x5E);
  EXPECT_EQ(config.workingColours()[1].names[4], "HomeKy");

  config.startUp(false);
  EXPECT_EQ(config.workingColours()[1].names[4], "Hilite");
  const auto& mono = Configuration::monochromeTable();
  // Items and slots count from 1, the table's arrays from 0. The table's attributes are not
  // returned as they stand: colour() gives them after Screen::monochrome has mapped them.
  for (int item = 1; item <= 15; ++item)
    for (int slot = 1; slot <= 8; ++slot)
      EXPECT_EQ(
          config.colour(item, slot),
          platform::Screen::monochrome(mono[std::size_t(item - 1)].attrs[std::size_t(slot - 1)]));
  // A monochrome screen never writes its table into the block.
  config.setColour(1, 1, 0x70);
  config.storeWorkingColours();
  // Offset 56 follows the first item's names, 8 of 7 bytes, and holds its slot 1 attribute. It
  // keeps its old value although 0x70 was set and stored just before.
  EXPECT_EQ(config.settingsImage()[56], 0x2F);
}

// Without colours the drill must still show which key is lit or marked and
// which typed characters were wrong, and the menu which item is current.
TEST_F(ConfigurationCopy, MonochromeKeepsTheDistinctionsTheScreensNeed) {
  config.startUp(false);
  struct Pair {
    int item, a, b;
    const char* what;
  };
  const Pair pairs[] = {
      {colour::KeyBoard, colour::Window, colour::Select, "key at rest / lit key"},
      {colour::KeyBoard, colour::Window, 6, "key at rest / marked key"},
      {colour::KeyBoard, colour::Select, 6, "lit key / marked key"},
      {colour::KeyBoard, colour::Window, 5, "key at rest / home-row key"},
      {colour::MainDisplay, colour::Window, 5, "right / wrong character"},
      {colour::Menu, colour::Window, 6, "menu item / current item"},
      {colour::GoToLesson, colour::Window, 4, "window / number field"},
  };
  // The comparison uses what colour() returns, after the monochrome mapping, because two different
  // table entries could still be mapped to the same attribute and look alike on the screen.
  for (const auto& p : pairs)
    EXPECT_NE(config.colour(p.item, p.a), config.colour(p.item, p.b)) << p.what;
}

TEST_F(ConfigurationCopy, StartUpCopiesDefaultsLinesAndItemNames) {
  config.startUp(true);
  EXPECT_EQ(config.defaultsLine(1), "Line beep ................................ YES ");
  EXPECT_EQ(config.defaultsLine(14), "Default initial course file ..... KEYS.CRS     ");
  EXPECT_EQ(config.colourItemName(5), "Prose Source Window   ");
  EXPECT_EQ(config.colourItemName(15), "Editor");
  // Translations made during the run show from the next start.
  config.setPrompt(189, "Texteditor");
  // The names were copied by startUp, so a prompt changed later does not alter them.
  EXPECT_EQ(config.colourItemName(15), "Editor");
}

TEST_F(ConfigurationCopy, ShiftTableAndSetsAreViewsOfTheBlock) {
  // The table holds two bytes for each character code, at 2 * code and the one after. For '!',
  // code 33, these are offsets 66 and 67, holding '1' and '!'.
  EXPECT_EQ(config.shiftTable()[2 * '!'], '1');
  EXPECT_EQ(config.shiftTable()[2 * '!' + 1], '!');
  config.setShiftPair('!', '!', '!');
  EXPECT_EQ(bytes[block::kShiftTableOffset + 2 * '!'], '!');
  // A shift set is a bitmap with one bit per character code: 'H' is 72, so its bit is bit 0 of
  // byte 9.
  EXPECT_TRUE(config.shiftSet(0)['H' / 8] & (1 << ('H' % 8)));
}

}  // namespace
}  // namespace sys
