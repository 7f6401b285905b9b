// The real program in a pseudo-terminal: the word processor opened from the
// main screen, a paragraph typed until it wraps twice, saved under a name on
// leaving, and read back with F3 in a second run of the editor.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"
#include "terminal/renderer.h"

namespace {

namespace key = testsupport::key;
using testsupport::ModelColour;
using testsupport::ModelPen;
using testsupport::PtySession;
using testsupport::ReadText;
using testsupport::RowHas;
using testsupport::RunFolder;
using testsupport::TerminalModel;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

constexpr const char* kParagraph =
    "The quick brown fox jumps over the lazy dog while the farmer watches from "
    "the gate and wonders whether the dog will ever wake up before the evening "
    "milking begins in the barn.";

// The paragraph as the editor wraps it at the right margin of 76.
std::vector<std::string> WrappedParagraph() {
  return {"The quick brown fox jumps over the lazy dog while the farmer watches from",
          "the gate and wonders whether the dog will ever wake up before the evening",
          "milking begins in the barn."};
}

// Waits until the whole screen is as it was.
[[nodiscard]] ::testing::AssertionResult ShowsAgain(PtySession& s, const std::string& screen) {
  if (s.waitUntil([&](const TerminalModel& m) { return m.screenText() == screen; }, kWaitMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen is not as it was:\n"
                                       << s.screen().screenText();
}

void OpenEditor(PtySession& s) {
  s.send(key::AltF5);
  ASSERT_TRUE(s.waitUntil(
      [](const TerminalModel& m) { return RowHas(m, 1, " Edit ") && RowHas(m, 2, "Line"); },
      kWaitMs))
      << s.screen().screenText();
}

TEST(EditorEndToEnd, TypedParagraphWrapsIsSavedWithLineEndsAndReadsBack) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  const std::string mainScreen = s->screen().screenText();

  OpenEditor(*s);
  EXPECT_TRUE(RowHas(s->screen(), 2, "NONAME.STU"));
  EXPECT_TRUE(RowHas(s->screen(), 3, "1       10        20"));
  s->send(kParagraph);
  const auto lines = WrappedParagraph();
  ASSERT_TRUE(s->waitUntil([&](const TerminalModel& m) { return RowHas(m, 7, lines[2]); }, kWaitMs))
      << s->screen().screenText();
  EXPECT_TRUE(RowHas(s->screen(), 5, lines[0]));
  EXPECT_TRUE(RowHas(s->screen(), 6, lines[1]));
  EXPECT_TRUE(RowHas(s->screen(), 2, "Line 3"));

  s->send(key::Esc);  // Esc: the text has changed, so its name is asked for
  ASSERT_TRUE(s->waitForText("Enter or Change FileName", kWaitMs)) << s->screen().screenText();
  for (int i = 0; i < 6; ++i) s->send(key::Backspace);
  s->send("LETTER\r");
  ASSERT_TRUE(ShowsAgain(*s, mainScreen)) << "leaving puts the main screen back";

  EXPECT_EQ(ReadText(folder.path() + "/LETTER.STU"),
            lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2]);

  OpenEditor(*s);
  s->send(key::F3);
  ASSERT_TRUE(s->waitForText("LETTER.STU", kWaitMs)) << s->screen().screenText();
  s->send("\x1b[B\r");  // past ".." to the file
  ASSERT_TRUE(s->waitUntil(
      [&](const TerminalModel& m) {
        return RowHas(m, 5, lines[0]) && RowHas(m, 6, lines[1]) && RowHas(m, 7, lines[2]) &&
               RowHas(m, 2, "LETTER.STU");
      },
      kWaitMs))
      << s->screen().screenText();
  s->send("\x1b");  // nothing changed since the file was read: no question
  ASSERT_TRUE(ShowsAgain(*s, mainScreen));

  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

TEST(EditorEndToEnd, ControlKeysReachTheEditorAndCtrlBackslashLeavesWithoutSaving) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  const std::string mainScreen = s->screen().screenText();
  OpenEditor(*s);
  s->send("one two three");
  s->send("\x11s");  // ^Q S: start of the line
  s->send("X");
  s->send("\x06");  // ^F: word right
  s->send("\x14");  // ^T: delete the word
  s->send("\x13");  // ^S: character left (no flow control in the way)
  s->send("Y");
  ASSERT_TRUE(
      s->waitUntil([](const TerminalModel& m) { return RowHas(m, 5, "XoneY three"); }, kWaitMs))
      << s->screen().screenText();
  s->send("\x1c");  // Ctrl-\ is Ctrl-Break: the changes are dropped, nothing asked
  ASSERT_TRUE(ShowsAgain(*s, mainScreen));
  EXPECT_FALSE(std::ifstream(folder.path() + "/NONAME.STU").good());
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

TEST(EditorEndToEnd, LettersBeyondAsciiAreSavedInCodePage437) {
  RunFolder folder;
  auto s = testsupport::StartIn(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  OpenEditor(*s);
  s->send("Gr\u00fc\u00dfe aus dem Caf\u00e9\r");
  ASSERT_TRUE(s->waitUntil(
      [](const TerminalModel& m) { return RowHas(m, 5, "Grüße aus dem Café"); }, kWaitMs))
      << s->screen().screenText();
  s->send("\x1b");
  ASSERT_TRUE(s->waitForText("Enter or Change FileName", kWaitMs)) << s->screen().screenText();
  s->send("\r");
  ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
  EXPECT_EQ(ReadText(folder.path() + "/NONAME.STU"),
            "Gr\x81\xE1"
            "e aus dem Caf\x82\r\n");
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

// A colour mode as the terminal's environment chooses it.
struct ColourTerminal {
  const char* what;
  platform::ColourMode mode;
  std::map<std::string, std::optional<std::string>> env;
};

// Whether a cell that shows a character has the pen of a PC attribute in the mode.
::testing::AssertionResult HasPen(const TerminalModel& m, int row, int col, int attr,
                                  platform::ColourMode mode) {
  const ModelPen& pen = m.cell(row, col).pen;
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  auto rgb = [](int pc) {
    const platform::Rgb c = platform::vgaColour(pc);
    return ModelColour{ModelColour::Kind::Rgb, (c.r << 16) | (c.g << 8) | c.b};
  };
  auto indexed = [](int index) { return ModelColour{ModelColour::Kind::Indexed, index}; };
  bool right = true;
  switch (mode) {
    case platform::ColourMode::TrueColour: right = pen.fg == rgb(fg) && pen.bg == rgb(bg); break;
    case platform::ColourMode::Colour256:
      right = pen.fg == indexed(platform::nearest256(fg)) &&
              pen.bg == indexed(platform::nearest256(bg));
      break;
    case platform::ColourMode::Ansi16:
      right = pen.fg == indexed(platform::ansiOfPc(fg) + (fg & 8)) &&
              pen.bg == indexed(platform::ansiOfPc(bg)) && !pen.bold;
      break;
    case platform::ColourMode::Monochrome: right = false; break;
  }
  if (right) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "row " << row << " col " << col << " is not in the pen of attribute " << attr;
}

// Typed key by key, at a line's end and then in its middle, each character
// brings its own frame: the text, the status row's column and the frame the
// insert pushes out at the row's end must keep their colours, whichever way
// the bytes reached them (a saved place and pen brought back among them).
// (Without colour the program draws from a table of its own: not checked here.)
TEST(EditorEndToEnd, TypingKeyByKeyKeepsTextStatusAndFrameInTheirColoursInEveryColourMode) {
  constexpr int kText = 0x1E, kRuler = 0x17, kBorder = 0x17;  // the shipped Editor colours
  const ColourTerminal terminals[] = {
      {"true colour", platform::ColourMode::TrueColour, {{"COLORTERM", "truecolor"}}},
      {"256 colours", platform::ColourMode::Colour256, {{"COLORTERM", std::nullopt}}},
      {"16 colours",
       platform::ColourMode::Ansi16,
       {{"COLORTERM", std::nullopt}, {"TERM", "xterm"}}},
  };
  for (const ColourTerminal& terminal : terminals) {
    SCOPED_TRACE(terminal.what);
    RunFolder folder;
    PtySession::Options options = testsupport::ProgramIn(folder);
    for (const auto& [name, value] : terminal.env) options.env[name] = value;
    auto s = testsupport::StartProgram(options);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::ReachMainScreen(*s));
    OpenEditor(*s);
    // Each key waits for the column it leads to, so that no two share a frame.
    auto type = [&](char c, int column) {
      s->send(std::string(1, c));
      const std::string field = std::to_string(column);
      return s->waitUntil(
          [&](const TerminalModel& m) {
            for (std::size_t i = 0; i < field.size(); ++i)
              if (m.cell(2, 23 + int(i)).ch != char32_t(field[i])) return false;
            return m.cursorCol() == column + 1;
          },
          kWaitMs);
    };
    const std::string end = "typing on", middle = "key by key ";
    for (std::size_t i = 0; i < end.size(); ++i)
      ASSERT_TRUE(type(end[i], int(i) + 2)) << s->screen().screenText();
    s->send("\x11s");  // ^Q S: start of the line
    for (std::size_t i = 0; i < middle.size(); ++i)
      ASSERT_TRUE(type(middle[i], int(i) + 2)) << s->screen().screenText();
    const TerminalModel& m = s->screen();
    const std::string line = middle + end;
    ASSERT_TRUE(RowHas(m, 5, line)) << m.screenText();
    for (int col = 2; col < 2 + int(line.size()); ++col) {
      if (line[std::size_t(col - 2)] != ' ') {
        EXPECT_TRUE(HasPen(m, 5, col, kText, terminal.mode));
      }
    }
    for (int col = 2; col <= 79; ++col) {
      if (m.cell(2, col).ch != U' ') {
        EXPECT_TRUE(HasPen(m, 2, col, kRuler, terminal.mode));
      }
    }
    EXPECT_EQ(m.cell(5, 80).ch, m.cell(5, 1).ch);
    EXPECT_NE(m.cell(5, 80).ch, U' ');
    EXPECT_TRUE(HasPen(m, 5, 80, kBorder, terminal.mode));
    EXPECT_EQ(m.cursorRow(), 5);
    EXPECT_TRUE(m.unexpected().empty()) << m.unexpected().front();
    EXPECT_NE(s->received().find("\0338"), std::string::npos) << "no saved place was brought back";
    s->send("\x1c");  // Ctrl-Break: leave without saving
    ASSERT_TRUE(s->waitForText("F9 to DO exercise", kWaitMs)) << s->screen().screenText();
    ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
  }
}

}  // namespace

namespace {

// An unsaved text in the word processor outlives the terminal's end: it is
// kept beside the student file, byte for byte, and the next log-on offers it
// back once. Yes opens the word processor with it, to be saved; no forgets it.
TEST(EditorEndToEnd, AnUnsavedTextIsKeptWhenTheTerminalEndsAndOfferedBackOnce) {
  struct Ending {
    const char* what;
    int signal;  // 0: the terminal window closed
    const char* answer;
  };
  const Ending endings[] = {
      {"the terminal window closed, restored", 0, "y"},
      {"the terminal hung up, restored", SIGHUP, "y"},
      {"asked to end, declined", SIGTERM, "n"},
  };
  // As typed on a UTF-8 terminal, and as the text holds it in code page 437.
  const std::string typed = "Dear Zo\xc3\xab,\rThe caf\xc3\xa9 opens at 9.\r\r  Ann";
  const std::string kept = "Dear Zo\x89,\r\nThe caf\x82 opens at 9.\r\n\r\n  Ann";
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.what);
    RunFolder folder;
    const std::string keptFile = folder.path() + "/LEE1.FGK";
    {
      auto s = testsupport::StartIn(folder);
      ASSERT_TRUE(s);
      ASSERT_TRUE(testsupport::ReachMainScreen(*s));
      OpenEditor(*s);
      s->send(typed);
      ASSERT_TRUE(testsupport::ShowsOnRow(*s, 8, "\xe2\x94\x82  Ann"));
      if (ending.signal) s->signal(ending.signal);
      else s->hangUp();
      EXPECT_TRUE(testsupport::EndsBySignal(*s, ending.signal ? ending.signal : SIGHUP));
    }
    ASSERT_TRUE(std::filesystem::exists(keptFile));
    EXPECT_EQ(ReadText(keptFile), kept);
    {
      auto s = testsupport::StartIn(folder);
      ASSERT_TRUE(s);
      ASSERT_TRUE(testsupport::LogOnFirstListedStudent(*s));
      ASSERT_TRUE(testsupport::Shows(*s, "A text was kept when Fingerly was closed: restore it?"));
      s->send(ending.answer);
      if (ending.answer[0] == 'y') {
        ASSERT_TRUE(testsupport::ShowsOnRow(*s, 6, "The caf\xc3\xa9 opens at 9."));
        EXPECT_TRUE(RowHas(s->screen(), 1, " Edit "));
        s->send(key::Esc);  // changed: its name is asked for
        ASSERT_TRUE(testsupport::Shows(*s, "Enter or Change FileName"));
        s->send("\r");
        ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
        EXPECT_EQ(ReadText(folder.path() + "/NONAME.STU"), kept);
      } else {
        ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
        OpenEditor(*s);
        EXPECT_FALSE(s->screen().contains("Dear Zo")) << "declined: the editor starts empty";
        s->send(key::Esc);
        ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
      }
      EXPECT_FALSE(std::filesystem::exists(keptFile)) << "offered once";
      ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
    }
    // The third run asks nothing.
    auto s = testsupport::StartIn(folder);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::LogOnFirstListedStudent(*s));
    ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
    testsupport::Pause(*s, 200);
    EXPECT_FALSE(s->screen().contains("restore it?"));
    ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
  }
}

}  // namespace
