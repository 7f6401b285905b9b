// Restore Defaults: the built-in settings image back in memory and in the
// student's file, the file names and prompts left as they were.
#include <gtest/gtest.h>

#include "config/apply.h"
#include "config_fixture.h"
#include "student/student_file.h"

namespace config {
namespace {

using testsupport::ConfigRun;

sys::BasicDefaults GroupOf(const sys::StudentHeader& header) {
  sys::BasicDefaults values;
  sys::DecodeSettingsGroup(
      std::span<const std::uint8_t, sys::kSettingsGroupSize>(
          header.settings.data() + sys::kColourTableSize, sys::kSettingsGroupSize),
      values);
  return values;
}

// A student whose file holds changed settings, logged on (applied).
void ChangeStudentSettings(ConfigRun& run) {
  sys::Session& s = run.session;
  sys::BasicDefaults values = s.config.settings();
  values.beepFrequency = 1000;
  values.beepDuration = 7;
  values.seeMenu = true;
  values.lineBeep = false;
  values.keyboardLayoutFile = "OTHER.KEY";
  s.config.setSettings(values);
  s.config.setColour(sys::colour::ProseSource, 6, 0x4F);
  course::StoreStudentSettings(s);
  ASSERT_EQ(GroupOf(run.headerOnDisk()).beepFrequency, 1000);
  ASSERT_TRUE(GroupOf(run.headerOnDisk()).seeMenu);
}

TEST(RestoreDefaults, BringsTheShippedSettingsBackOnDisk) {
  ConfigRun run;
  ChangeStudentSettings(run);
  RestoreDefaults(run.session);
  const sys::StudentHeader header = run.headerOnDisk();
  const auto defaults = sys::Configuration::defaultSettingsImage();
  EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), header.settings.begin()));
  sys::BasicDefaults stored = GroupOf(header);
  EXPECT_EQ(stored.beepFrequency, 440);
  EXPECT_EQ(stored.beepDuration, 50);
  EXPECT_FALSE(stored.seeMenu);
  EXPECT_TRUE(stored.lineBeep);
  EXPECT_TRUE(stored.beepAvailable && stored.highlightNext && stored.seeKeyboard);
  EXPECT_FALSE(stored.returnNeeded || stored.fullScreen || stored.instructionsOnce ||
               stored.continueOnWrongKey || stored.useMouse);
  const sys::Configuration& config = run.session.config;
  EXPECT_EQ(config.settings().beepFrequency, 440);
  EXPECT_EQ(config.settings().keyboardLayoutFile, "OTHER.KEY");
  // The prose window's sub-items 6 to 8 are "Unused" with attribute 17 again.
  for (int slot = 6; slot <= 8; ++slot) {
    EXPECT_EQ(config.colour(sys::colour::ProseSource, slot), 0x17) << slot;
    EXPECT_EQ(config.workingColours()[4].names[std::size_t(slot - 1)], "Unused") << slot;
  }
}

TEST(RestoreDefaults, OnMonochromeOnlyTheGroupReachesTheFile) {
  ConfigRun run(platform::AdapterType::Monochrome);
  sys::Session& s = run.session;
  // The header's colour part is the student's own and must stay.
  s.student.header.settings[56] = 0x5A;
  course::WriteStudentHeader(s);
  ChangeStudentSettings(run);
  RestoreDefaults(s);
  const sys::StudentHeader header = run.headerOnDisk();
  EXPECT_EQ(header.settings[56], 0x5A);
  EXPECT_EQ(GroupOf(header).beepFrequency, 440);
  EXPECT_FALSE(GroupOf(header).seeMenu);
  // Drawing keeps the monochrome table.
  EXPECT_EQ(s.config.workingColours(), [] {
    sys::ColourTable t = sys::Configuration::monochromeTable();
    for (auto& item : t)
      for (auto& a : item.attrs) a = platform::Screen::monochrome(a);
    return t;
  }());
}

}  // namespace
}  // namespace config
