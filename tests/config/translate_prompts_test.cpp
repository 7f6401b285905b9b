// Translate Prompts: the paging over all entries, editing within capacity,
// ESC leaving an entry byte for byte, and texts following a translation.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/translate_prompts.h"
#include "config_fixture.h"
#include "system/configuration_block.h"

namespace config {
namespace {

namespace key = platform::key;
using testsupport::ConfigRun;
constexpr int kRows = 19;  // window rows 6 to 24
constexpr int kEntries = sys::kPromptCount;

TEST(PromptPage, PagingKeys) {
  struct Case {
    const char* what;
    std::vector<platform::KeyWord> keys;
    int top;  // entry on the top row afterwards
    int current;  // current row afterwards
  };
  const Case cases[] = {
      {"opens on the first entries", {}, 1, 1},
      {"Home then Up keeps the first entry on top", {key::Home, key::Up}, 1, 1},
      {"End then Down keeps End on the bottom", {key::End, key::Down}, kEntries - kRows + 1, kRows},
      {"Down moves the current row", {key::Down, key::Down}, 1, 3},
      {"Down on the bottom row scrolls one entry", std::vector<platform::KeyWord>(kRows, key::Down),
       2, kRows},
      {"Up on the top row scrolls back", {key::PgDn, key::Up}, kRows - 1, 1},
      {"PgDn starts with the bottom row's entry", {key::PgDn}, kRows, 1},
      {"PgDn twice", {key::PgDn, key::PgDn}, 2 * kRows - 1, 1},
      {"PgUp ends with the entry above the top",
       {key::PgDn, key::PgDn, key::PgUp},
       kRows - 1,
       kRows},
      {"PgUp on the first page fills from the first entry", {key::PgUp}, 1, kRows},
      {"PgDn near the end never leaves empty rows", {key::End, key::PgDn}, kEntries - kRows + 1, 1},
      {"End then Home", {key::End, key::Home}, 1, 1},
      {"Other keys do nothing", {platform::charKey('x'), key::Left}, 1, 1},
  };
  for (const auto& c : cases) {
    PromptPage page(kRows, kEntries);
    for (platform::KeyWord k : c.keys) page.press(k);
    EXPECT_EQ(page.entryAt(1), c.top) << c.what;
    EXPECT_EQ(page.currentRow(), c.current) << c.what;
    EXPECT_EQ(page.entryAt(kRows) - page.entryAt(1), kRows - 1) << c.what;
    EXPECT_LE(page.entryAt(kRows), kEntries) << c.what;
  }
}

std::vector<std::uint8_t> PromptEntryBytes(const sys::Configuration& config, int number) {
  auto bytes = config.bytes();
  auto at = bytes.begin() + std::ptrdiff_t(config.promptOffset(number));
  return {at, at + 1 + config.promptCapacity(number)};
}

TEST(TranslatePrompts, TheWindowShowsEntriesAndFollowsHomeAndEnd) {
  ConfigRun run;
  run.type({key::End, key::Down, key::Home, key::Up, key::Esc});
  TranslatePrompts(run.session);
  ASSERT_EQ(run.snapshots.size(), 5u);
  EXPECT_NE(run.shownRow(0, 5).find("Translate Prompts"), std::string::npos);
  EXPECT_EQ(run.shownRow(0, 6).substr(1, 43), " Press F1 for Help,  Alt-E to Exit         ");
  EXPECT_EQ(run.shownRow(0, 7).substr(1, 25), "Press Any Key to Continue");
  EXPECT_EQ(run.shownRow(0, 25).substr(4, 40), "ESC leaves translate, RETURN to edit \x18\x19 ");
  EXPECT_EQ(run.attrAt(6, 2), run.attrAt(6, 79));
  // After End and after End, Down: "End" on the bottom row, current.
  for (std::size_t wait : {1u, 2u}) {
    EXPECT_EQ(run.shownRow(wait, 24).substr(1, 4), "End ") << wait;
    EXPECT_EQ(run.shownRow(wait, 23).substr(1, 12), "Exit the Pro") << wait;
  }
  // After Home and after Home, Up: the first entry on the top row.
  for (std::size_t wait : {3u, 4u}) EXPECT_EQ(run.shownRow(wait, 6).substr(1, 6), " Press") << wait;
  // The window is gone.
  EXPECT_EQ(run.row(6).find("Press F1 for Help"), std::string::npos);
}

TEST(TranslatePrompts, AnEditIsKeptWithinTheEntrysCapacity) {
  ConfigRun run;
  // Entry 2, "Press Any Key to Continue" (capacity 25): the cursor starts at
  // the field's start; "Hit" replaces "Press" and the rest is typed to the
  // end, where the field stops taking characters.
  run.type({key::Down, key::Return});
  run.typeTimes(key::Del, 5);
  run.type("Hit");
  run.type({key::End});
  run.type(" now, please, at once");
  run.type({key::Return, key::Esc});
  TranslatePrompts(run.session);
  const std::string text = run.session.config.prompt(2);
  EXPECT_EQ(text.substr(0, 23), "Hit Any Key to Continue");
  EXPECT_LE(text.size(), 25u);
  EXPECT_EQ(run.session.config.prompt(sys::Prompt::PressAnyKeyToContinue), text);
  // While editing, the edit help stands on the bottom line.
  EXPECT_TRUE(run.anySnapshotHas("ESC leaves edit with no change, RETURN accepts changes"));
  // Afterwards the translate help is back.
  EXPECT_EQ(run.shownRow(run.snapshots.size() - 1, 25).substr(4, 21), "ESC leaves translate,");
}

TEST(TranslatePrompts, TrailingBlanksStayAndEscLeavesTheEntryByteForByte) {
  struct Case {
    const char* what;
    std::vector<platform::KeyWord> keys;
  };
  const Case cases[] = {
      {"RETURN without a change keeps trailing blanks", {key::Return, key::Return, key::Esc}},
      {"ESC after typing",
       {key::Return, platform::charKey('Z'), key::Del, key::Del, key::Esc, key::Esc}},
      {"ESC at once", {key::Return, key::Esc, key::Esc}},
  };
  for (const auto& c : cases) {
    ConfigRun run;
    const auto before = PromptEntryBytes(run.session.config, 1);
    const auto wholeBefore = std::vector<std::uint8_t>(run.session.config.bytes().begin(),
                                                       run.session.config.bytes().end());
    run.keys.insert(run.keys.end(), c.keys.begin(), c.keys.end());
    TranslatePrompts(run.session);
    EXPECT_EQ(PromptEntryBytes(run.session.config, 1), before) << c.what;
    EXPECT_TRUE(
        std::equal(wholeBefore.begin(), wholeBefore.end(), run.session.config.bytes().begin()))
        << c.what;
    EXPECT_EQ(run.session.config.prompt(1), " Press F1 for Help,  Alt-E to Exit         ")
        << c.what;
  }
}

TEST(TranslatePrompts, TheLastEntriesAreEditableToo) {
  ConfigRun run;
  run.type({key::End, key::Return, key::Del, key::Del, key::Del});
  run.type("Fin");
  run.type({key::Return, key::Up, key::Return, key::Del, key::Del, key::Del, key::Del});
  run.type("Quit");
  run.type({key::Return, key::Esc});
  TranslatePrompts(run.session);
  EXPECT_EQ(run.session.config.prompt(sys::kPromptCount), "Fin");
  EXPECT_EQ(run.session.config.prompt(sys::kPromptCount - 1), "Quit the Program");
  // The table's end marker is still in place after the last entry.
  auto bytes = run.session.config.bytes();
  const std::size_t end = sys::block::kKeyboardLayoutOffset;
  EXPECT_EQ(bytes[end - 1], 0xFF);
  EXPECT_EQ(bytes[end - 2], 0xFF);
  EXPECT_EQ(bytes[end - 3], 0xFF);
}

}  // namespace
}  // namespace config
