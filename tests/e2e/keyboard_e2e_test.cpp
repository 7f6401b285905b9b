// The real program in a pseudo-terminal: the keyboard window shows the layout
// of the program folder, in its colours; without a layout the run ends after
// the message, with the terminal restored.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"
#include "terminal/renderer.h"

namespace {

using testsupport::PtySession;
using testsupport::TerminalModel;

namespace key = testsupport::key;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// The program on a terminal of 256 colours, one that speaks the kitty
// keyboard protocol or not.
std::unique_ptr<PtySession> startIn(const std::string& folder, bool kittyTerminal = false) {
  PtySession::Options options = testsupport::ProgramIn(folder);
  options.answerKittyQuery = kittyTerminal;
  options.env["COLORTERM"] = std::nullopt;  // the 256-colour mode of xterm-256color
  return testsupport::StartProgram(options);
}

std::vector<std::string> pictureRows(const std::string& layout = "IBMPCRN") {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/keyboard/" + layout + ".txt");
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

testsupport::ModelColour pc256(int pcColour) {
  return {testsupport::ModelColour::Kind::Indexed, platform::nearest256(pcColour)};
}

// The pen of a cell must be the attribute's colours in the 256-colour mode.
void ExpectColours(const TerminalModel& m, int row, int col, int attr) {
  const testsupport::ModelPen& pen = m.cell(row, col).pen;
  EXPECT_EQ(pen.fg, pc256(attr & 0x0F)) << row << "," << col;
  EXPECT_EQ(pen.bg, pc256((attr >> 4) & 0x07)) << row << "," << col;
}

TEST(KeyboardEndToEnd, KeyboardWindowShowsTheLayoutInItsColours) {
  const std::vector<std::string> picture = pictureRows();
  ASSERT_EQ(picture.size(), 12u);
  testsupport::RunFolder folder;
  auto s = startIn(folder.path());
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) {
        return m.rowText(13).starts_with("┌") && m.rowText(7) == picture[6];
      },
      kWaitMs))
      << s->screen().screenText();
  const TerminalModel& m = s->screen();
  for (int row = 2; row <= 12; ++row) EXPECT_EQ(m.rowText(row), picture[row - 1]) << row;
  // Frame, ordinary key, home-row key and space bar in the shipped colours.
  ExpectColours(m, 5, 1, 0x1F);  // frame
  ExpectColours(m, 5, 9, 0x1E);  // "q"
  ExpectColours(m, 7, 10, 0x7B);  // "a"
  ExpectColours(m, 11, 20, 0x17);  // space bar
  ExpectColours(m, 7, 3, 0x1E);  // the Caps Lock key, off
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

bool HasColours(const TerminalModel& m, int row, int col, int attr) {
  const testsupport::ModelPen& pen = m.cell(row, col).pen;
  return pen.fg == pc256(attr & 0x0F) && pen.bg == pc256((attr >> 4) & 0x07);
}

// In a drill on a terminal that speaks the kitty keyboard protocol, the
// reports of the Shift and lock keys reach the picture: with Caps Lock on the
// letter keys show capitals, the Caps Lock key is lit, and the next letter
// lights the Shift key that now makes it small; Caps Lock off puts all back.
TEST(KeyboardEndToEnd, KittyReportsOfShiftAndCapsLockReachThePicture) {
  constexpr int kLit = 0x4E, kOrdinary = 0x1E;
  constexpr int kShiftRow = 9, kRightShiftCol = 52, kCapsRow = 7, kCapsCol = 3, kQRow = 5,
                kQCol = 9;
  testsupport::RunFolder folder;
  auto s = startIn(folder.path(), true);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(s->waitForBytes("\x1b[>31u", kWaitMs)) << "the protocol is switched on";
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  ASSERT_TRUE(testsupport::StartExercise(*s, key::F9));  // the instructions first
  EXPECT_EQ(s->screen().cell(kQRow, kQCol).ch, U'q');

  // Caps Lock pressed and let go, left Shift held, then f: a small f.
  s->send("\x1b[57358;65u\x1b[57358;65:3u\x1b[57441;66u\x1b[102;66u");
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) {
        return m.cell(kQRow, kQCol).ch == U'Q' && HasColours(m, kCapsRow, kCapsCol, kLit) &&
               HasColours(m, kShiftRow, kRightShiftCol, kLit) && m.rowText(20).starts_with("│f ");
      },
      kWaitMs))
      << s->screen().screenText();
  EXPECT_TRUE(HasColours(s->screen(), kShiftRow, 3, kOrdinary))
      << "the left Shift is not the one to use";

  // Shift let go, Caps Lock off again, and a plain f.
  s->send("\x1b[57441;65:3u\x1b[57358u\x1b[57358;1:3u\x1b[102u");
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) {
        return m.cell(kQRow, kQCol).ch == U'q' && HasColours(m, kCapsRow, kCapsCol, kOrdinary) &&
               HasColours(m, kShiftRow, kRightShiftCol, kOrdinary) &&
               m.rowText(20).starts_with("│ff ");
      },
      kWaitMs))
      << s->screen().screenText();
  EXPECT_FALSE(s->screen().contains("Mistakes")) << "still typing";
  s->send("\x1b[27u");  // ESC, as the protocol reports it, stops the drill
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

// --layout=de: the German keycaps, and a drill of German letters lights the
// keys a German typist strikes: Z where a US keyboard has Y, Y where it has
// Z, and AltGr with Q for "@".
TEST(KeyboardEndToEnd, TheGermanLayoutLightsTheGermanKeys) {
  constexpr int kLit = 0x4E;
  constexpr int kTopRow = 5, kUsYCol = 29, kQCol = 9, kBottomRow = 9, kUsZCol = 12;
  constexpr int kAltGrRow = 11, kAltGrCol = 46;
  const std::vector<std::string> picture = pictureRows("GERMAN");
  ASSERT_EQ(picture.size(), 12u);
  testsupport::RunFolder folder({"IBMPCRN.KEY", "GERMAN.KEY", "GERMAN.CHR", "FINGERLY.HLP"});
  // The drill line in code page 437: "zy äöü ß @".
  testsupport::WriteText(folder.path() + "/KEYS.CRS",
                         ".NUMBER 1\r\n.LESSON Deutsch =79 0 0 1\r\n.EXER Umlaute\r\n.LINES\r\n"
                         "zy \x84\x94\x81 \xE1 @\r\n");
  PtySession::Options options = testsupport::ProgramIn(folder.path());
  options.env["COLORTERM"] = std::nullopt;
  options.args = {"--layout=de"};
  auto s = testsupport::StartProgram(options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(testsupport::StartExercise(*s, key::F9, testsupport::Instructions::MaybeShown));
  for (int row = 2; row <= 12; ++row) EXPECT_EQ(s->screen().rowText(row), picture[row - 1]) << row;
  EXPECT_EQ(s->screen().cell(kTopRow, kUsYCol).ch, U'z');
  EXPECT_EQ(s->screen().cell(kBottomRow, kUsZCol).ch, U'y');
  EXPECT_TRUE(s->screen().contains("AltGr"));
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) { return HasColours(m, kTopRow, kUsYCol, kLit); }, kWaitMs))
      << "z is lit where a US keyboard has Y\n"
      << s->screen().screenText();
  s->send("z");
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) { return HasColours(m, kBottomRow, kUsZCol, kLit); }, kWaitMs))
      << "y is lit where a US keyboard has Z\n"
      << s->screen().screenText();
  // Typed as UTF-8, at a typist's pace.
  testsupport::TypeAtTypistsPace(
      *s, {"y", " ", "\xC3\xA4", "\xC3\xB6", "\xC3\xBC", " ", "\xC3\x9F", " "}, 60);
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) {
        return HasColours(m, kAltGrRow, kAltGrCol, kLit) && HasColours(m, kTopRow, kQCol, kLit) &&
               m.cell(kTopRow, kQCol).ch == U'@';
      },
      kWaitMs))
      << "AltGr and Q (showing @) are lit for @\n"
      << s->screen().screenText();
  EXPECT_FALSE(HasColours(s->screen(), kBottomRow, kUsZCol, kLit));
  s->send("\x1b");
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

// A name --layout does not know is misuse: exit code 2 and the names, on
// standard error, without a terminal.
TEST(KeyboardEndToEnd, AnUnknownLayoutNameIsRefused) {
  const std::string command =
      std::string("'") + FINGERLY_EXECUTABLE + "' --layout=klingon 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(output.find("--layout needs one of us, uk, de, fr, es, dvorak, colemak"),
            std::string::npos)
      << output;
}

TEST(KeyboardEndToEnd, MissingLayoutEndsTheRunAfterTheMessage) {
  testsupport::RunFolder folder({"KEYS.CRS", "FINGERLY.HLP"});  // no layout
  auto s = startIn(folder.path());
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(s->waitForText("File not found", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("IBMPCRN.KEY")) << s->screen().screenText();
  s->send("\r");
  EXPECT_TRUE(testsupport::EndsWithCode(*s, 0));
  EXPECT_TRUE(testsupport::TerminalGivenBack(*s));
}

}  // namespace
