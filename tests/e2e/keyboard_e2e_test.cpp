// The real program in a pseudo-terminal: the keyboard window shows the layout
// of the program folder, in its colours; without a layout the run ends after
// the message, with the terminal restored.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/renderer.h"
#include "support/pty_session.h"
#include "support/student_run.h"

namespace {

using testsupport::PtySession;
using testsupport::TerminalModel;

constexpr const char* kAltE = "\x1b" "e";
constexpr int kWaitMs = 5000;

std::unique_ptr<PtySession> startIn(const std::string& folder) {
  PtySession::Options options;
  options.program = FINGERLY_EXECUTABLE;
  options.cwd = folder;
  options.env["COLORTERM"] = std::nullopt;  // the 256-colour mode of xterm-256color
  std::string error;
  auto session = PtySession::start(options, &error);
  EXPECT_TRUE(session) << error;
  return session;
}

std::vector<std::string> pictureRows() {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/keyboard/IBMPCRN.txt");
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
  testsupport::RegisterStudent(*s);
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) {
        return m.rowText(13).starts_with("┌") && m.rowText(7) == picture[6];
      },
      kWaitMs))
      << s->screen().screenText();
  const TerminalModel& m = s->screen();
  for (int row = 2; row <= 12; ++row) EXPECT_EQ(m.rowText(row), picture[row - 1]) << row;
  // Frame, ordinary key, home-row key and space bar in the shipped colours.
  ExpectColours(m, 5, 1, 0x1F);   // frame
  ExpectColours(m, 5, 9, 0x1E);   // "q"
  ExpectColours(m, 7, 10, 0x7B);  // "a"
  ExpectColours(m, 11, 20, 0x17); // space bar
  ExpectColours(m, 7, 3, 0x1E);   // the Caps Lock key, off
  s->send(kAltE);
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

TEST(KeyboardEndToEnd, MissingLayoutEndsTheRunAfterTheMessage) {
  testsupport::RunFolder folder({"KEYS.CRS"});  // no layout
  auto s = startIn(folder.path());
  ASSERT_TRUE(s);
  testsupport::RegisterStudent(*s);
  ASSERT_TRUE(s->waitForText("File not found", kWaitMs)) << s->screen().screenText();
  EXPECT_TRUE(s->screen().contains("IBMPCRN.KEY")) << s->screen().screenText();
  s->send("\r");
  auto status = s->waitExit(kWaitMs);
  ASSERT_TRUE(status) << s->screen().screenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_FALSE(s->screen().altScreen());
  termios now{};
  ASSERT_TRUE(s->termiosNow(&now));
  EXPECT_TRUE(testsupport::sameTerminalModes(now, s->termiosAtStart()));
}

}  // namespace
