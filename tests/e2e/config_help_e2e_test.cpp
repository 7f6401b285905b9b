// The configuration dialogs in the real program: the supervisor opens each
// from the Configure menu, F1 inside it shows that dialog's help topic over
// it, ESC leaves the help with the dialog still there, and the dialog then
// ends as usual.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "system/supervisor_name.h"

namespace {

using testsupport::PtySession;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = 8000;
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kEsc = "\x1b";
constexpr const char* kAltE = "\x1b" "e";

// Lets a lone ESC be told from the start of a key's sequence.
void Pause(PtySession& s, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) s.pump(20);
}

// The help window stands from row 2 with the topic's name in its top frame.
bool HelpShows(const TerminalModel& m, const std::string& title) {
  return m.rowText(2).find(" " + title + " ") != std::string::npos &&
         m.contains("ESC leaves Help, F1 for Index");
}

void RegisterSupervisor(PtySession& s) {
  ASSERT_TRUE(s.waitForText("New Person", kWaitMs)) << s.screen().screenText();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("Enter your Name Details", kWaitMs)) << s.screen().screenText();
  std::string given(sys::kSupervisorName);
  std::transform(given.begin() + 1, given.end(), given.begin() + 1, ::tolower);
  s.send(given + "\r");
  ASSERT_TRUE(s.waitForText("F9 to DO exercise", kWaitMs)) << s.screen().screenText();
}

struct Dialog {
  const char* hotKey;      // in the Configure menu
  const char* shows;       // a text of the dialog
  const char* topic;       // the name of its help topic
  const char* leave;       // the key that ends it
};

TEST(ConfigurationDialogs, F1InEachShowsItsOwnHelpAndTheDialogGoesOn) {
  const Dialog dialogs[] = {
      {"b", "Change Basic Defaults", "Basic Defaults", kEsc},
      {"c", "Colour Configuration Table", "Colour Settings", kEsc},
      {"m", "Enter unshifted key value then press RETURN.", "Modify Keys", "\r"},
      {"d", "Keyboard should show all keys with their shifted values", "Display Shifted Keys",
       "x"},
      {"t", "Hold down or Switch ON/OFF the Special Keys", "Test Special Keys", kEsc},
      {"p", "ESC leaves translate", "Translate Prompts", kEsc},
  };
  RunFolder folder;
  PtySession::Options options;
  options.program = FINGERLY_EXECUTABLE;
  options.cwd = folder.path();
  std::string error;
  auto s = PtySession::start(options, &error);
  ASSERT_TRUE(s) << error;
  RegisterSupervisor(*s);

  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.topic);
    if (!s->screen().contains("Save to Fingerly")) {
      s->send(kF10);
      ASSERT_TRUE(s->waitForText("Configure", kWaitMs)) << s->screen().screenText();
      s->send("c");
      ASSERT_TRUE(s->waitForText("Save to Fingerly", kWaitMs)) << s->screen().screenText();
    }
    s->send(dialog.hotKey);
    ASSERT_TRUE(s->waitForText(dialog.shows, kWaitMs)) << s->screen().screenText();
    Pause(*s, 200);
    s->send(kF1);
    ASSERT_TRUE(s->waitUntil([&](const TerminalModel& m) { return HelpShows(m, dialog.topic); },
                             kWaitMs))
        << s->screen().screenText();
    s->send(kEsc);
    ASSERT_TRUE(s->waitUntil(
        [&](const TerminalModel& m) {
          return !m.contains("ESC leaves Help") && m.contains(dialog.shows);
        },
        kWaitMs))
        << s->screen().screenText();
    Pause(*s, 300);
    s->send(dialog.leave);
    ASSERT_TRUE(s->waitUntil([&](const TerminalModel& m) { return !m.contains(dialog.shows); },
                             kWaitMs))
        << s->screen().screenText();
    Pause(*s, 300);
  }
  if (s->screen().contains("Save to Fingerly")) {
    s->send(kEsc);
    Pause(*s, 300);
  }
  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

}  // namespace
