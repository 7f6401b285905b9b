// The supervisor's steps in an end-to-end run: registering under the reserved
// name and opening the Configure menu, translating the log-on list's
// "New Person", and "Save to Fingerly". As in student_run.h, each step says
// whether it got where it was going, with the screen when it did not:
//
//   ASSERT_TRUE(testsupport::RegisterSupervisorAtConfigure(*s));
//   ASSERT_TRUE(testsupport::TranslateNewPerson(*s, "Newcomer"));
//   testsupport::SaveToFingerly(*s);
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace testsupport {

inline void SendTimes(PtySession& s, const char* key, int n) {
  for (int i = 0; i < n; ++i) s.send(key);
}

// F10 and the Configure menu; the caller then chooses items by their hot keys.
[[nodiscard]] inline ::testing::AssertionResult OpenConfigureMenu(PtySession& s,
                                                                  int waitMs = kScreenWaitMs) {
  s.send(key::F10);
  if (auto menu = Shows(s, "Configure", waitMs); !menu) return menu;
  s.send("c");
  return Shows(s, "Save to Fingerly", waitMs);
}

// The supervisor registers (the reserved given name, the family name) from the
// log-on list whose new-person entry reads newPerson, and opens the Configure
// menu once the main windows stand.
[[nodiscard]] inline ::testing::AssertionResult RegisterSupervisorAtConfigure(
    PtySession& s, const std::string& newPerson = kNewPerson, int waitMs = kScreenWaitMs) {
  NewStudent supervisor = Supervisor("TEACHER");
  supervisor.newPerson = newPerson;
  if (auto registered = RegisterStudent(s, supervisor, waitMs); !registered) return registered;
  if (!s.waitUntil([](const TerminalModel& m) { return m.rowText(13).starts_with("┌"); }, waitMs))
    return ::testing::AssertionFailure() << "no main windows within " << waitMs << " ms:\n"
                                         << s.screen().screenText();
  return OpenConfigureMenu(s, waitMs);
}

// After a dialog of the Configure menu: it is gone and the kept menu is back.
[[nodiscard]] inline ::testing::AssertionResult BackAtConfigureMenu(PtySession& s,
                                                                    std::string_view dialogText,
                                                                    int waitMs = kScreenWaitMs) {
  if (s.waitUntil(
          [&](const TerminalModel& m) {
            return !m.contains(dialogText) && m.contains("Save to Fingerly");
          },
          waitMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the menu not back without \"" << dialogText << "\" within " << waitMs << " ms:\n"
         << s.screen().screenText();
}

// Translate Prompts at the open Configure menu: "New Person" (entry 8)
// becomes the text (of 10 characters or fewer).
[[nodiscard]] inline ::testing::AssertionResult TranslateNewPerson(PtySession& s,
                                                                   const std::string& text,
                                                                   int waitMs = kScreenWaitMs) {
  s.send("p");
  if (auto open = Shows(s, "ESC leaves translate", waitMs); !open) return open;
  SendTimes(s, key::Down, 7);
  s.send("\r");
  if (auto editing = Shows(s, "ESC leaves edit", waitMs); !editing) return editing;
  SendTimes(s, key::Del, 10);
  s.send(text + "\r");
  if (auto shown = Shows(s, text, waitMs); !shown) return shown;
  if (auto back = Shows(s, "ESC leaves translate", waitMs); !back) return back;
  s.send(key::Esc);
  return BackAtConfigureMenu(s, "ESC leaves translate", waitMs);
}

// "Save to Fingerly" at the open Configure menu, and the time it takes.
inline void SaveToFingerly(PtySession& s) {
  s.send("f");
  s.pump(500);
}

}  // namespace testsupport
