// The real program on a monochrome terminal (NO_COLOR): the keyboard picture
// is even, and the open item of the menu bar stands out from the bar.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"

namespace {

using testsupport::ModelCell;
using testsupport::PtySession;
using testsupport::TerminalModel;

// The program on a terminal that asks for no colours.
std::unique_ptr<PtySession> StartMonochrome(const testsupport::RunFolder& folder) {
  PtySession::Options options = testsupport::ProgramIn(folder);
  options.env["NO_COLOR"] = "1";
  return testsupport::StartProgram(options);
}

// The column where text starts on row (1-based); 0 when it is not there.
int ColumnOf(const TerminalModel& m, int row, const std::string& text) {
  for (int col = 1; col <= m.cols(); ++col) {
    std::string here;
    for (std::size_t i = 0; i < text.size() && col + int(i) <= m.cols(); ++i)
      here += char(m.cell(row, col + int(i)).ch);
    if (here == text) return col;
  }
  return 0;
}

TEST(Monochrome, KeyLabelsArePaddedAsEveryKeyIsAndTheFramesAreNotReversed) {
  testsupport::RunFolder folder;
  auto s = StartMonochrome(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  const TerminalModel& m = s->screen();
  const int q = ColumnOf(m, 5, " q ");
  ASSERT_GT(q, 0) << m.rowText(5);
  const ModelCell keyPadding = m.cell(5, q);
  struct Label {
    int row;
    const char* text;
  };
  for (auto label : {Label{5, "Tab"}, Label{7, "Lock"}, Label{9, "Shift"}, Label{11, "Ctrl"},
                     Label{11, "Alt"}}) {
    SCOPED_TRACE(label.text);
    const int col = ColumnOf(m, label.row, label.text);
    ASSERT_GT(col, 1) << m.rowText(label.row);
    EXPECT_TRUE(testsupport::SameLook(m.cell(label.row, col - 1), keyPadding));
    EXPECT_TRUE(testsupport::SameLook(m.cell(label.row, col + int(std::string(label.text).size())),
                                      keyPadding));
  }
  for (int col : {1, 40, 80}) EXPECT_FALSE(m.cell(2, col).pen.reverse) << col;
}

TEST(Monochrome, TheOpenItemOfTheMenuBarStandsOut) {
  testsupport::RunFolder folder;
  auto s = StartMonochrome(folder);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::ReachMainScreen(*s));
  s->send(testsupport::key::F10);  // the menu
  ASSERT_TRUE(testsupport::Shows(*s, "F i n g e r l y   M e n u"));
  s->send(std::string(testsupport::key::Right) + "\r");  // Move, opened
  ASSERT_TRUE(testsupport::Shows(*s, "Prior (F3)"));
  const TerminalModel& m = s->screen();
  const int move = ColumnOf(m, 3, "Move");
  ASSERT_GT(move, 0) << m.rowText(3);
  const int utilities = ColumnOf(m, 3, "Utilities");
  ASSERT_GT(utilities, 0) << m.rowText(3);
  EXPECT_NE(m.cell(3, move + 1).pen, m.cell(3, utilities + 1).pen) << m.screenText();
}

}  // namespace
