// The configuration dialogs in the real program: the supervisor opens each
// from the Configure menu, F1 inside it shows that dialog's help topic over
// it, ESC leaves the help with the dialog still there, and the dialog then
// ends as usual. A student's changed settings reach the student file when
// Basic Defaults closes, and Restore Defaults puts the shipped ones back there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

namespace key = testsupport::key;
using testsupport::PtySession;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = 8000;

// The help window stands from row 2 with the topic's name in its top frame.
bool HelpShows(const TerminalModel& m, const std::string& title) {
  return m.rowText(2).find(" " + title + " ") != std::string::npos &&
         m.contains("ESC leaves Help, F1 for Index");
}

struct Dialog {
  const char* hotKey;  // in the Configure menu
  const char* shows;  // a text of the dialog
  const char* topic;  // the name of its help topic
  const char* leave;  // the key that ends it
  // Shown once the dialog reads keys, when that is later than `shows`.
  const char* ready = nullptr;
  int settleMs = 200;  // after `ready`: Display Shifted Keys drops keys typed ahead
};

// The kept Configure menu is back once the dialog is gone.
void WaitForConfigureMenuWithout(PtySession& s, const std::string& dialogText) {
  ASSERT_TRUE(s.waitUntil(
      [&](const TerminalModel& m) {
        return !m.contains(dialogText) && m.contains("Save to Fingerly");
      },
      kWaitMs))
      << s.screen().screenText();
}

TEST(ConfigurationDialogs, F1InEachShowsItsOwnHelpAndTheDialogGoesOn) {
  const Dialog dialogs[] = {
      {"b", "Change Basic Defaults", "Basic Defaults", key::Esc},
      {"c", "Colour Configuration Table", "Colour Settings", key::Esc},
      {"m", "Enter unshifted key value then press RETURN.", "Modify Keys", "\r"},
      {"d", "Keyboard should show all keys with their shifted values", "Display Shifted Keys", "x",
       "Any Other Key to CONTINUE", 700},
      {"t", "Hold down or Switch ON/OFF the Special Keys", "Test Special Keys", key::Esc},
      {"p", "ESC leaves translate", "Translate Prompts", key::Esc},
  };
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s, testsupport::Supervisor(), kWaitMs));
  s->send(key::F10);
  ASSERT_TRUE(s->waitForText("Configure", kWaitMs)) << s->screen().screenText();
  s->send("c");
  ASSERT_TRUE(s->waitForText("Save to Fingerly", kWaitMs)) << s->screen().screenText();

  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.topic);
    s->send(dialog.hotKey);
    ASSERT_TRUE(s->waitForText(dialog.shows, kWaitMs)) << s->screen().screenText();
    if (dialog.ready) {
      ASSERT_TRUE(s->waitForText(dialog.ready, kWaitMs)) << s->screen().screenText();
    }
    testsupport::Pause(*s, dialog.settleMs);
    s->send(key::F1);
    ASSERT_TRUE(
        s->waitUntil([&](const TerminalModel& m) { return HelpShows(m, dialog.topic); }, kWaitMs))
        << s->screen().screenText();
    s->send(key::Esc);
    ASSERT_TRUE(s->waitUntil(
        [&](const TerminalModel& m) {
          return !m.contains("ESC leaves Help") && m.contains(dialog.shows);
        },
        kWaitMs))
        << s->screen().screenText();
    testsupport::Pause(*s, 300);
    s->send(dialog.leave);
    WaitForConfigureMenuWithout(*s, dialog.shows);
    testsupport::Pause(*s, 300);
  }
  s->send(key::Esc);  // closes the menu
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains("Save to Fingerly"); }, kWaitMs))
      << s->screen().screenText();
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
}

// The per-student settings group of a student file, read with this test's
// own reader: the header's settings image starts at byte 82 and its group
// follows the 960 bytes of colours: the version text (5 bytes), ten flags,
// the beep frequency and duration (16 bits, low byte first).
struct StoredGroup {
  std::vector<int> flags;
  int frequency = -1, duration = -1;
  bool operator==(const StoredGroup&) const = default;
};
constexpr std::size_t kGroupAt = 82 + 960;

std::optional<StoredGroup> ReadGroup(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".FGR") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() < kGroupAt + 19) return std::nullopt;
    StoredGroup group;
    for (std::size_t i = 5; i < 15; ++i) group.flags.push_back(bytes[kGroupAt + i]);
    group.frequency = bytes[kGroupAt + 15] | (bytes[kGroupAt + 16] << 8);
    group.duration = bytes[kGroupAt + 17] | (bytes[kGroupAt + 18] << 8);
    return group;
  }
  return std::nullopt;
}

// Waits until the student file holds the group (the program writes it when
// the command ends).
void ExpectGroupOnDisk(const std::string& folder, const StoredGroup& expected) {
  std::optional<StoredGroup> found;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (std::chrono::steady_clock::now() < until) {
    found = ReadGroup(folder);
    if (found && *found == expected) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(found) << "no student file in " << folder;
  EXPECT_EQ(found->flags, expected.flags);
  EXPECT_EQ(found->frequency, expected.frequency);
  EXPECT_EQ(found->duration, expected.duration);
}

TEST(ConfigurationDialogs, RestoreDefaultsPutsTheShippedSettingsBackInTheStudentFile) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s, {}, kWaitMs));
  const StoredGroup shipped{{1, 1, 1, 0, 0, 0, 0, 0, 1, 0}, 440, 50};
  ExpectGroupOnDisk(folder.path(), shipped);

  // Basic Defaults: "See menu" (line 6) to YES, the beep frequency (line 11) to 1000.
  s->send(key::F10);
  ASSERT_TRUE(s->waitForText("Configure", kWaitMs)) << s->screen().screenText();
  s->send("c");
  ASSERT_TRUE(s->waitForText("Restore Defaults", kWaitMs)) << s->screen().screenText();
  s->send("b");
  ASSERT_TRUE(s->waitForText("Change Basic Defaults", kWaitMs)) << s->screen().screenText();
  for (int i = 0; i < 5; ++i) s->send(key::Down);
  s->send("\r");
  for (int i = 0; i < 5; ++i) s->send(key::Down);
  s->send("\r");
  ASSERT_TRUE(s->waitForText("Enter Value", kWaitMs)) << s->screen().screenText();
  for (int i = 0; i < 5; ++i) s->send(key::Del);
  s->send("1000\r");
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains("Enter Value"); }, kWaitMs))
      << s->screen().screenText();
  testsupport::Pause(*s, 300);
  s->send(key::Esc);
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) { return !m.contains("Change Basic Defaults"); }, kWaitMs))
      << s->screen().screenText();
  ExpectGroupOnDisk(folder.path(), {{1, 1, 1, 0, 0, 1, 0, 0, 1, 0}, 1000, 50});

  // Restore Defaults from the kept Configure menu.
  ASSERT_TRUE(s->waitForText("Restore Defaults", kWaitMs)) << s->screen().screenText();
  s->send("r");
  ExpectGroupOnDisk(folder.path(), shipped);

  ASSERT_TRUE(s->waitForText("Restore Defaults", kWaitMs)) << s->screen().screenText();
  s->send(key::Esc);  // closes the kept menu
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return !m.contains("Restore Defaults"); }, kWaitMs))
      << s->screen().screenText();
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
}

}  // namespace
