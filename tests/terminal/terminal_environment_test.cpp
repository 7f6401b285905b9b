/*
 * Checks how the terminal layer judges a terminal from the strings it is handed: colour mode, key
 * dialect, and whether erases and character shifts can be used. These functions take the values as
 * arguments, so the tests never touch the process's own environment, and a null pointer means the
 * variable is unset. One test instead opens paths and checks the error text for two ways of
 * failing.
 */
#include <gtest/gtest.h>

#include "terminal/terminal.h"

using platform::ColourMode;
using platform::colourModeFromEnvironment;

// The order of the rules matters: a non-empty NO_COLOR beats COLORTERM, and COLORTERM beats TERM.
// So "24bit" lifts a plain xterm to TrueColour, which on its TERM alone would get Ansi16.
TEST(TerminalEnvironment, ColourModeFollowsNoColorColortermAndTerm) {
  struct Case {
    const char* noColor;
    const char* colorTerm;
    const char* term;
    ColourMode mode;
  };
  const Case cases[] = {
      {"1", "truecolor", "xterm-256color", ColourMode::Monochrome},
      {"", "truecolor", "xterm-256color", ColourMode::TrueColour},  // empty NO_COLOR does not count
      {nullptr, "24bit", "xterm", ColourMode::TrueColour},
      {nullptr, nullptr, "xterm-256color", ColourMode::Colour256},
      {nullptr, nullptr, "screen-256color", ColourMode::Colour256},
      {nullptr, nullptr, "xterm", ColourMode::Ansi16},
      {nullptr, nullptr, "linux", ColourMode::Ansi16},
      {nullptr, nullptr, "rxvt-unicode", ColourMode::Ansi16},
      {nullptr, nullptr, "vt100", ColourMode::Monochrome},
      {nullptr, nullptr, "dumb", ColourMode::Monochrome},
      {nullptr, nullptr, nullptr, ColourMode::Monochrome},
  };
  // The message names TERM only. xterm-256color stands in three rows, which are told apart by the
  // expected mode.
  for (const Case& c : cases)
    EXPECT_EQ(colourModeFromEnvironment(c.noColor, c.colorTerm, c.term), c.mode)
        << (c.term ? c.term : "(no TERM)");
}

// The name still counts as rxvt with suffixes behind it, and an unset TERM falls back to Standard.
TEST(TerminalEnvironment, RxvtHasItsOwnFunctionKeys) {
  EXPECT_EQ(platform::dialectOfTerm("rxvt-unicode-256color"), platform::TerminalDialect::Rxvt);
  EXPECT_EQ(platform::dialectOfTerm("xterm"), platform::TerminalDialect::Standard);
  EXPECT_EQ(platform::dialectOfTerm(nullptr), platform::TerminalDialect::Standard);
}

TEST(TerminalEnvironment, NoTerminalIsAClearError) {
  platform::TerminalOptions options;
  // /dev/null can be opened, so this reaches the terminal check; the second path already fails at
  // the open.
  options.ttyPath = "/dev/null";
  std::string error;
  EXPECT_EQ(platform::openTerminal(options, &error), nullptr);
  EXPECT_EQ(error, "/dev/null is not a terminal");
  options.ttyPath = "/nonexistent/tty";
  EXPECT_EQ(platform::openTerminal(options, &error), nullptr);
  // Only the fixed part of the text is compared, so a reason may follow the path.
  EXPECT_NE(error.find("cannot open /nonexistent/tty"), std::string::npos);
}

// For the screen names TMUX decides: a value means tmux and true, while null or an empty string
// means false. The other names are run without TMUX.
TEST(TerminalEnvironment, ErasesAreTrustedOnlyWhereTheyKeepTheBackground) {
  struct Case {
    const char* term;
    const char* tmux;
    bool erases;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, true},
      {"xterm", nullptr, true},
      {"xterm-kitty", nullptr, true},
      {"vte-256color", nullptr, true},
      {"foot", nullptr, true},
      {"tmux-256color", nullptr, true},
      {"linux", nullptr, true},
      {"screen-256color", "/tmp/tmux-1000/default,123,0", true},  // tmux under its default TERM
      {"screen-256color", nullptr, false},  // GNU screen erases in the default colour
      {"screen", "", false},
      {"vt100", nullptr, false},
      {"dumb", nullptr, false},
      {"rxvt-unicode", nullptr, false},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::eraseKeepsBackground(c.term, c.tmux), c.erases)
        << (c.term ? c.term : "(no TERM)");
}

// This is a separate question from erasing: "screen" and "rxvt-unicode" take shifts here, yet the
// test above denies them erases when TMUX is unset. Neither answer can be derived from the other.
TEST(TerminalEnvironment, CharacterShiftsAreUsedOnlyWhereTheTerminalIsKnownToTakeThem) {
  struct Case {
    const char* term;
    bool shifts;
  };
  const Case cases[] = {
      {"xterm-256color", true},
      {"xterm-kitty", true},
      {"vte-256color", true},
      {"foot", true},
      {"tmux-256color", true},
      {"screen", true},
      {"rxvt-unicode", true},
      {"linux", true},
      {"vt100", false},
      {"dumb", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::shiftsCharacters(c.term), c.shifts) << (c.term ? c.term : "(no TERM)");
}
