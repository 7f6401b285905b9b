#include "editor/run_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_files.h"
#include "support/headless_session.h"
#include "system/session.h"

namespace {

namespace key = platform::key;
using testsupport::ReadBytes;
using testsupport::WriteText;

platform::KeyWord ctrl(char letter) { return platform::charKey(std::uint8_t(letter - '@')); }

// The save-first cases below count on a missing file reading as an empty string.
std::string FileText(const std::string& path) {
  auto bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Points the request at the test's folder once. A run changes the session and, through
// request.text, the test's own string, so a test that calls run() twice sees what the first run
// left behind.
class RunEditorTest : public testsupport::SessionTest {
 protected:
  RunEditorTest() : texts(folder.folder("texts")) { request.folder = texts; }

  editor::EditorOutcome run() { return editor::RunEditor(session, request); }
  std::string in(const std::string& name) const { return texts + name; }
  // The names in the editor's folder.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(texts))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Fills the screen with a pattern, so that its return can be checked cell for cell.
  void paintScreen() {
    // Neighbouring cells differ in character and attribute, so a screen put back one row or column
    // off does not compare equal.
    for (int r = 1; r <= platform::kScreenRows; ++r)
      for (int c = 1; c <= platform::kScreenCols; ++c)
        screen.putCell(r, c, {std::uint8_t('A' + (r + c) % 26), platform::Attr(r * 3 + c)});
  }
  // The screen as it stood when the next typed key was taken, cell for cell.
  std::vector<platform::CellGrid> grids;
  void keepGrids() {
    beforeEachKey([this] { grids.push_back(screen.display()); });
  }

  std::string texts;  // the editor's folder
  editor::EditorRequest request;
};

TEST_F(RunEditorTest, EscWithoutAChangeLeavesAtOnceAndPutsTheScreenBack) {
  paintScreen();
  const platform::CellGrid before = screen.display();
  screen.setCursorShape(platform::CursorShape::Hidden);
  type({key::Right, key::Esc});
  auto outcome = run();
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.abandoned);
  EXPECT_EQ(screen.display(), before);
  EXPECT_EQ(screen.cursorShape(), platform::CursorShape::Hidden);
  EXPECT_EQ(snapshots.size(), 2u) << "no question was asked";
  EXPECT_TRUE(files().empty());
}

// Snapshot and grid n show the screen before key n, counted from 0. Index 5 is thus the screen
// after "ab", Ins, ^Q and W, and the last but one is the screen before the first Esc, when the
// margin has moved and no name box covers the window.
TEST_F(RunEditorTest, TheWindowItsStatusRowRulerAndMarks) {
  keepGrids();
  type("ab");
  type({key::Ins, ctrl('Q'), platform::charKey('W'), ctrl('O'), platform::charKey('R')});
  type("40\r");
  type({ctrl('Y'), key::Esc, key::Esc});  // still changed: Esc in the name box too
  run();
  // Text rows 5 to 24 in columns 2 to 79; the frame around rows 1 to 25.
  const std::string& first = snapshots.front();
  EXPECT_EQ(first.substr(0, 80).find(" Edit "), 37u);
  auto row = [](const std::string& screen, int r) {
    // A row takes 81 characters in the snapshot, 80 cells and a line break, so row 2 starts at 81.
    return screen.substr(std::size_t(r - 1) * 81, 80);
  };
  EXPECT_EQ(row(first, 2), "\xB3      Line 1     Col 1   Insert  Wrap   WPM 0   NONAME.STU" +
                               std::string(20, ' ') + "\xB3");
  // The labels end on their own column, with the 0 of 10 in column 10. The window has 78 text
  // columns, and cutting there drops the "80" from the end of the string.
  EXPECT_EQ(row(first, 3).substr(1, 78),
            std::string(
                "1       10        20        30        40        50        60        70        80")
                .substr(0, 78));
  const auto& grid = grids.front();
  auto at = [&](const platform::CellGrid& g, int r, int c) {
    return g[std::size_t(platform::cellIndex(r, c))];
  };
  // Text column n lies in screen column n + 1 because of the frame, so margin 76 is marked at 77
  // and margin 40 at 41.
  EXPECT_EQ(at(grid, 4, 2).ch, 16) << "left margin at column 1";
  EXPECT_EQ(at(grid, 4, 77).ch, 17) << "right margin at column 76";
  EXPECT_EQ(at(grid, 4, 77).attr, session.config.colour(sys::colour::Editor, sys::colour::Title));
  EXPECT_EQ(at(grid, 4, 6).ch, 0xD8);
  EXPECT_EQ(at(grid, 4, 3).ch, 0xD1);
  EXPECT_EQ(at(grid, 2, 13).attr,
            session.config.colour(sys::colour::Editor, sys::colour::editor_slot::Ruler));

  // After "ab", Ins and ^Q W: line 1, column 3, Replace, NoWrap.
  EXPECT_EQ(row(snapshots[5], 2).substr(1, 50),
            "      Line 1     Col 3   Replace NoWrap WPM 0   NO");
  // The margin moved to 40: its mark there, the tick under the old one back.
  const auto& moved = grids[grids.size() - 2];
  EXPECT_EQ(at(moved, 4, 41).ch, 17);
  EXPECT_EQ(at(moved, 4, 77).ch, 0xD1);
  EXPECT_EQ(session.editor.rightMargin, 40) << "kept for the next run";
}

TEST_F(RunEditorTest, ControlCharactersShowByTheirLetterOnlyInADifferentColour) {
  // The literal is split after \x01 because the b that follows is a hex digit and would join the
  // escape.
  std::string text =
      "a\x01"
      "b\r\nc";
  request.text = &text;
  type({key::Esc});
  keepGrids();
  run();
  auto at = [&](int c) { return grids[0][std::size_t(platform::cellIndex(5, c))]; };
  EXPECT_EQ(
      std::string({char(at(2).ch), char(at(3).ch), char(at(4).ch), char(at(5).ch), char(at(6).ch)}),
      "a b  ")
      << "CtrlCh and Window colours are the same as shipped";

  grids.clear();
  session.config.setColour(sys::colour::Editor, sys::colour::editor_slot::ControlCharacter, 0x1C);
  type({key::Esc});
  run();
  // A control code shows as the letter 0x40 above it: 0x01 as A, CR (0x0D) as M, LF (0x0A) as J.
  // The line end thus fills two cells.
  EXPECT_EQ(
      std::string({char(at(2).ch), char(at(3).ch), char(at(4).ch), char(at(5).ch), char(at(6).ch)}),
      "aAbMJ");
  EXPECT_EQ(at(3).attr, 0x1C);
  EXPECT_EQ(at(5).attr, 0x1C);
  EXPECT_EQ(at(4).attr, session.config.colour(sys::colour::Editor, sys::colour::Window));
}

// Unlike setRightMargin() on the state, which moves 77 to 76, the box refuses 1 and 77 and asks
// again. No second ^O R is typed; if the box closed after the message, "77" would end up in the
// text.
TEST_F(RunEditorTest, RightMarginAcceptsTwoToSeventySix) {
  type({ctrl('O'), platform::charKey('r')});
  type("1\r");
  type({key::Esc});  // past "Invalid number"
  type("77\r");
  type({key::Esc});
  type("2\r");
  type({key::Esc});
  run();
  EXPECT_TRUE(anySnapshotHas("Enter Right Margin"));
  EXPECT_TRUE(anySnapshotHas("Invalid number"));
  EXPECT_EQ(session.editor.rightMargin, 2);
}

TEST_F(RunEditorTest, EscAfterAChangeAsksForANameAndSavesWithLineEnds) {
  type("Dear Sir\rYes");
  type({key::Esc});
  type("\r");
  run();
  EXPECT_TRUE(anySnapshotHas("Enter or Change FileName"));
  EXPECT_EQ(files(), std::vector<std::string>{"NONAME.STU"});
  EXPECT_EQ(FileText(in("NONAME.STU")), "Dear Sir\r\nYes");
}

TEST_F(RunEditorTest, EscInTheNameBoxLeavesWithoutWriting) {
  type("x");
  type({key::Esc, key::Esc});
  auto outcome = run();
  EXPECT_FALSE(outcome.abandoned);
  EXPECT_TRUE(anySnapshotHas("Enter or Change FileName"));
  EXPECT_TRUE(files().empty());
}

// A change left unsaved (Esc in the name box, or Ctrl-Break) is not carried
// into the next run: its new text is unchanged, so Esc asks nothing and no
// empty text is offered for saving over a file.
TEST_F(RunEditorTest, AChangeLeftUnsavedIsNotCarriedIntoTheNextRun) {
  for (std::vector<platform::KeyWord> leaving : {std::vector<platform::KeyWord>{key::Esc, key::Esc},
                                                 std::vector<platform::KeyWord>{key::CtrlBreak}}) {
    type("x");
    typed.insert(typed.end(), leaving.begin(), leaving.end());
    run();
    snapshots.clear();
    type({key::Esc});
    run();
    EXPECT_EQ(snapshots.size(), 1u) << "no question was asked";
    EXPECT_FALSE(anySnapshotHas("Enter or Change FileName"));
    EXPECT_TRUE(files().empty());
  }
}

// The word processor of the main menu keeps its Modified flag from one run to
// the next, and the text it speaks of: Esc then asks again, and nothing typed
// is lost. Once saved, the next run starts afresh.
TEST_F(RunEditorTest, TheWordProcessorKeepsAnUnsavedTextWithItsModifiedFlag) {
  type("Dear Sir");
  type({key::Esc, key::Esc});  // the name box cancelled
  editor::RunEditorCommand(session);
  snapshots.clear();
  type({key::Esc, key::Esc});
  editor::RunEditorCommand(session);
  EXPECT_TRUE(anySnapshotHas("Dear Sir")) << "the text is back";
  EXPECT_TRUE(anySnapshotHas("Enter or Change FileName")) << "Esc asks";
  EXPECT_TRUE(session.editor.modified);

  request.keepsUnsaved = true;
  type({key::End});
  type(" Madam");
  type({key::Esc});
  type("\r");
  run();
  EXPECT_EQ(FileText(in("NONAME.STU")), "Dear Sir Madam");
  EXPECT_FALSE(session.editor.modified);
  snapshots.clear();
  type({key::Esc});
  run();
  EXPECT_EQ(snapshots.size(), 1u) << "saved: no question";
  EXPECT_FALSE(anySnapshotHas("Dear Sir"));
}

// A course saved from the editor is checked for passages no run could be
// judged on, and the notice names the first; other files are not checked.
TEST_F(RunEditorTest, SavingACourseWarnsOfAPassageTooLongToJudge) {
  std::string passage;
  for (int w = 0; w < 4700; ++w) passage += std::string(w % 20 == 0 ? "\r\n" : " ") + "ab";
  const std::string course =
      ".NUMBER 1\r\n.LESSON Long =79 0 0 1\r\n.EXER\r\n.CONTINUOUS" + passage;
  for (const char* name : {"LONG.CRS", "LONG.TXT"}) {
    SCOPED_TRACE(name);
    WriteText(in(name), course);
    session.supervisorMode = true;
    snapshots.clear();
    type({key::F3});
    type("\r");  // the mask as it stands, *.*
    type({key::Down});  // past ".."
    type("\r");
    type({key::CtrlPgDn});  // to the end of the text
    type(" ab");
    type({key::F2});
    type("y");
    if (std::string(name).ends_with(".CRS")) type("x");  // the notice
    type({key::Esc});
    run();
    EXPECT_EQ(FileText(in(name)), course + " ab");
    EXPECT_EQ(anySnapshotHas("Passage at line 5 has 4701 words: over 4680 a run cannot be judged"),
              std::string(name).ends_with(".CRS"));
    std::filesystem::remove(in(name));
  }
  EXPECT_TRUE(editor::IsCourseFileName("keys.crs"));
  EXPECT_FALSE(editor::IsCourseFileName("CRS"));
}

TEST_F(RunEditorTest, AStudentSavesLetterTxtAsLetterStu) {
  WriteText(in("LETTER.TXT"), "Old letter");
  session.supervisorMode = true;  // only the supervisor reads other extensions
  type({key::F3});
  type("\r");  // the mask as it stands, *.*
  type({key::Down});  // past ".."
  type("\r");
  type({key::Home});
  type("New ");
  type({key::Esc});
  type("\r");
  // The supervisor's rights are needed to pick LETTER.TXT but the save must follow the student's
  // rule, so the mode is switched off just before the Esc is taken. The extension then becomes
  // .STU and the .TXT file is not written.
  beforeEachKey([this] {
    if (!typed.empty() && typed.front() == key::Esc) session.supervisorMode = false;
  });
  run();
  EXPECT_EQ(files(), (std::vector<std::string>{"LETTER.STU", "LETTER.TXT"}));
  EXPECT_EQ(FileText(in("LETTER.STU")), "New Old letter");
  EXPECT_EQ(FileText(in("LETTER.TXT")), "Old letter");
  // The student edited the stem alone, in the narrow box.
  EXPECT_TRUE(anySnapshotHas("LETTER  "));
}

TEST_F(RunEditorTest, AStudentReadsOnlyStuFilesAndNamesStayInTheFolder) {
  WriteText(in("A.STU"), "from a");
  WriteText(in("B.TXT"), "from b");
  session.editor.fileMask = "*.TXT";
  std::vector<std::string> pickRows;
  beforeEachKey([&] {
    if (pickRows.empty() && screenText().find("A.STU") != std::string::npos)
      pickRows.push_back(screenText());
  });
  type({key::F3, key::Down});
  type("\r");
  type("x");
  type({ctrl('K'), platform::charKey('W')});
  for (int i = 0; i < 8; ++i) type({key::Backspace});
  type("UP/x\r");
  type({key::Esc});
  run();
  ASSERT_EQ(pickRows.size(), 1u);
  EXPECT_EQ(pickRows[0].find("B.TXT"), std::string::npos);
  EXPECT_EQ(session.editor.fileMask, "*.STU");
  EXPECT_EQ(files(), (std::vector<std::string>{"A.STU", "B.TXT", "UPx.STU"}));
  EXPECT_TRUE(std::filesystem::exists(in("UPx.STU"))) << "the separators are not kept";
  EXPECT_EQ(FileText(in("UPx.STU")), "xfrom a");
}

// A student's name that would begin with a dot (the folder above, a hidden
// file) is refused with a message; nothing is written and the text stays
// changed, so that Esc asks for a name again.
TEST_F(RunEditorTest, AStudentsNameBeginningWithADotIsRefused) {
  for (const char* refused : {"../x", "..", ".x", "/.x"}) {
    SCOPED_TRACE(refused);
    snapshots.clear();
    type("text");
    type({key::Esc});
    for (int i = 0; i < 8; ++i) type({key::Backspace});
    type(std::string(refused) + "\r");
    type({key::Esc});  // the message
    type({key::Esc, key::Esc});  // the name box again, left with Esc
    run();
    EXPECT_TRUE(anySnapshotHas("A file name may not begin with a dot"));
    EXPECT_TRUE(anySnapshotHas(std::string("File ") + refused));
    EXPECT_TRUE(files().empty());
  }
}

TEST_F(RunEditorTest, AfterARefusedNameTheNextNameSavesTheText) {
  type("kept");
  type({key::Esc});
  for (int i = 0; i < 8; ++i) type({key::Backspace});
  type("..\r");
  type({key::Esc});  // the message
  type({key::Esc});  // the name box again
  for (int i = 0; i < 8; ++i) type({key::Backspace});
  type("GOOD\r");
  run();
  EXPECT_TRUE(anySnapshotHas("A file name may not begin with a dot"));
  EXPECT_EQ(files(), std::vector<std::string>{"GOOD.STU"});
  EXPECT_EQ(FileText(in("GOOD.STU")), "kept");
}

TEST_F(RunEditorTest, ReadingKeepsWhatTheBufferHoldsAndStopsAtAByteZero) {
  struct Case {
    std::string file;
    // A size of n holds n - 1 characters, so 65520 keeps 65519 of the 70000 and 4 keeps "sho". The
    // case with the zero passes its length, 7, because a plain literal would end at the zero.
    std::size_t bufferSize;
    std::string expected;
  } cases[] = {
      {std::string(70000, 'k'), 65520, std::string(65519, 'k')},
      {std::string("abc\0def", 7), 65520, "abc"},
      {"short", 4, "sho"},
  };
  for (const Case& c : cases) {
    WriteText(in("BIG.STU"), c.file);
    std::string text = "before";
    request.text = &text;
    request.bufferSize = c.bufferSize;
    type({key::F3, key::Down});
    type("\r");
    type({key::Esc});  // nothing changed since the read: leaves at once
    run();
    EXPECT_EQ(text, c.expected) << c.file.size();
  }
}

TEST_F(RunEditorTest, ProofReadingIgnoresTheFileKeysAndEscLeavesAtOnce) {
  std::string passage = "Helo world \r\n ";
  request.proofMode = true;
  request.title = " Proof Reading ";
  request.text = &passage;
  // If a file key opened a box, it would swallow the keys behind it. Since none does, three Rights
  // put the cursor after "Hel" and the typed l makes "Hello". The CR LF goes with the trailing
  // blanks.
  type({key::F2, key::F3, ctrl('K'), platform::charKey('R'), ctrl('K'), platform::charKey('S'),
        ctrl('K'), platform::charKey('W'), key::Right, key::Right, key::Right});
  type("l");
  type({key::Esc});
  auto outcome = run();
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.abandoned);
  EXPECT_EQ(passage, "Hello world") << "trailing blanks go";
  EXPECT_TRUE(anySnapshotHas(" Proof Reading "));
  for (const char* box : {"Update File", "FileName", "File Mask", ".."})
    EXPECT_FALSE(anySnapshotHas(box)) << box;
  EXPECT_TRUE(files().empty());
}

TEST_F(RunEditorTest, CtrlBreakDropsTheChanges) {
  std::string passage = "as handed over  ";
  request.text = &passage;
  type("zzz");
  type({key::CtrlBreak});
  auto outcome = run();
  EXPECT_TRUE(outcome.abandoned);
  EXPECT_EQ(passage, "as handed over");
  EXPECT_TRUE(files().empty());
}

// The supervisor may save under any path: a long one keeps its end, the file's
// own name, on the status row and in the save question, inside the frame.
TEST_F(RunEditorTest, ALongPathKeepsItsEndOnTheStatusRowAndInTheQuestion) {
  session.supervisorMode = true;
  std::string deep = folder.path();
  for (int k = 0; k < 3; ++k)
    deep = folder.folder(deep.substr(folder.path().size()) + "a-folder-with-a-long-name");
  deep = folder.folder(deep.substr(folder.path().size()) + "deep");
  const std::string target = deep + "LETTER.TXT";
  type("keep me");
  type({ctrl('K'), platform::charKey('W')});
  for (int i = 0; i < 10; ++i) type({key::Backspace});  // NONAME.STU
  type(target + "\r");
  type("!");
  type({ctrl('K'), platform::charKey('S')});  // the question, answered no
  type("n");
  type({key::Esc, key::Esc});  // leave, the name box left with Esc
  run();
  EXPECT_EQ(FileText(target), "keep me");
  bool onStatusRow = false, inQuestion = false;
  for (const std::string& shown : snapshots) {
    const std::string statusRow = shown.substr(81, 80);
    if (statusRow.find("WPM 0   .../deep/LETTER.TXT") != std::string::npos) {
      onStatusRow = true;
      EXPECT_EQ(statusRow.back(), '\xB3') << statusRow;
    }
    if (shown.find("Do you want to save .../deep/LETTER.TXT") != std::string::npos)
      inQuestion = true;
  }
  EXPECT_TRUE(onStatusRow);
  EXPECT_TRUE(inQuestion);
}

TEST_F(RunEditorTest, AFailedSaveIsReportedWithTheNameAndTheTextStays) {
  WriteText(in("PLAIN"), "a file, not a folder");
  session.supervisorMode = true;
  // PLAIN is a file, so no path below it can be created, not even by root; permissions play no
  // part.
  const std::string target = in("PLAIN/LETTER.STU");
  type("keep me");
  type({key::Esc});
  for (int i = 0; i < 10; ++i) type({key::Backspace});
  type(target + "\r");
  type({key::Esc});  // the message
  type({key::Esc, key::Esc});  // still changed: the name box again, left with Esc
  run();
  EXPECT_TRUE(anySnapshotHas("File " + target));
  EXPECT_EQ(FileText(in("PLAIN")), "a file, not a folder");
  // After the failure the editor stayed open with the text.
  bool shownAfter = false;
  // A snapshot shows the screen before a key, so the one after the message shows the editor once
  // the message is closed.
  for (std::size_t i = 0; i + 1 < snapshots.size(); ++i)
    if (snapshots[i].find("File " + target) != std::string::npos &&
        snapshots[i + 1].find("keep me") != std::string::npos)
      shownAfter = true;
  EXPECT_TRUE(shownAfter);
}

// The tests may run as root, whom a folder's permissions do not stop: the
// editor runs in a child that gives root's rights up first.
TEST_F(RunEditorTest, ASaveIntoAReadOnlyFolderIsReportedAndTheOldFileStays) {
  WriteText(in("LETTER.STU"), "old letter");
  // The child may run as another user, who needs to pass through both folders to reach the file;
  // 0555 on the inner one then bars creating files in it.
  for (const std::string& path : {folder.path(), texts}) ::chmod(path.c_str(), 0755);
  ::chmod(in("LETTER.STU").c_str(), 0644);
  ::chmod(texts.c_str(), 0555);
  type({key::F3, key::Down});
  type("\r");
  type("new ");
  type({key::F2});
  type("y");
  type({key::Esc});  // the message
  type({key::Esc, key::Esc});  // still changed: the name box, left with Esc
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid() the process no longer has the right to change
    // it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    try {
      // An exception must not leave the child, or it would carry on with the remaining tests
      // beside the parent. _exit() skips the destructors and exit handlers, which belong to the
      // parent. The child's screens exist just in its own memory, so the result travels as an exit
      // code.
      run();
    } catch (...) {
      ::_exit(11);
    }
    ::_exit(anySnapshotHas("File LETTER.STU") ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(texts.c_str(), 0755);
  // The write permission is back before this assertion, since a failing ASSERT returns at once and
  // would leave the folder read-only.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: rights not given up, 11: keys ran out, 1: not reported";
  EXPECT_EQ(FileText(in("LETTER.STU")), "old letter");
  EXPECT_EQ(files(), std::vector<std::string>{"LETTER.STU"});
}

TEST_F(RunEditorTest, SavingReplacesTheFileAndKeepsItsMode) {
  // The old text is longer than the new one, so a rewrite in place that did not shorten the file
  // would show.
  WriteText(in("NOTE.STU"), "old text that is longer");
  ::chmod(in("NOTE.STU").c_str(), 0640);
  type({key::F3, key::Down});
  type("\r");
  type({ctrl('Y')});
  type("new");
  type({key::F2});
  type("\r");  // yes
  type({key::Esc});
  run();
  EXPECT_TRUE(anySnapshotHas("File Updated. Do you want to save NOTE.STU"));
  EXPECT_EQ(FileText(in("NOTE.STU")), "new");
  EXPECT_EQ(files(), std::vector<std::string>{"NOTE.STU"}) << "no temporary file is left";
  struct stat info {};
  ::stat(in("NOTE.STU").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(RunEditorTest, ReadingAFileOffersToSaveTheTextFirst) {
  WriteText(in("A.STU"), "file a");
  struct Case {
    const char* what;
    // The question comes after a file is picked. In the Esc case the first Esc gives up the read,
    // the second opens the name box, and the Esc typed after the answer leaves that box.
    std::vector<platform::KeyWord> answer;
    std::string handedBack, noname;
  } cases[] = {
      {"yes: saved, then the file is read", {platform::charKey('y')}, "file a", "typed"},
      {"no: the file is read, nothing saved", {platform::charKey('n')}, "file a", ""},
      {"Esc: the read is given up (then Esc leaves, Esc in the name box)",
       {key::Esc, key::Esc},
       "typed",
       ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(in("NONAME.STU"));
    std::string text;
    request.text = &text;
    type("typed");
    type({key::F3, key::Down});
    type("\r");
    typed.insert(typed.end(), c.answer.begin(), c.answer.end());
    type({key::Esc});
    run();
    EXPECT_EQ(text, c.handedBack) << c.what;
    EXPECT_EQ(FileText(in("NONAME.STU")), c.noname) << c.what;
    typed.clear();
  }
}

TEST_F(RunEditorTest, TheStatusRowShowsTheLiveSpeed) {
  // 50 characters, the first at 09:00:00 and the 50th a minute later.
  backend.setClock().setTime({9, 0, 0, 0});
  // The clock advances in hundredths of a second: 48 steps of 122 make 5856, and the last one is
  // 6000 - 5856 = 144, a minute in total. These keys go in through the backend, and the first
  // snapshot belongs to the first Esc, after all 50.
  for (int i = 1; i <= 50; ++i) {
    if (i > 1) backend.pushAdvance(i == 50 ? 6000 - 48 * 122 : 122);
    backend.pushKey(platform::charKey('x'));
  }
  type({key::Esc, key::Esc});
  run();
  ASSERT_FALSE(snapshots.empty());
  EXPECT_EQ(snapshots[0].substr(81, 50), "\xB3      Line 1     Col 51  Insert  Wrap   WPM 10  N");
}

TEST_F(RunEditorTest, AChosenFileThatCannotBeReadIsReportedAndTheTextStays) {
  WriteText(in("GONE.STU"), "soon gone");
  std::filesystem::create_symlink(in("GONE.STU"), in("LINK.STU"));
  struct Case {
    std::string name;
    // The list begins with "..", so one Down reaches GONE.STU and two reach LINK.STU.
    int downs;
    std::string message;
  } cases[] = {{"GONE.STU", 1, "File not found"}, {"LINK.STU", 2, "Not a regular file"}};
  for (const Case& c : cases) {
    std::string text = "kept";
    request.text = &text;
    type({key::F3});
    for (int i = 0; i < c.downs; ++i) type({key::Down});
    type("\r");
    type({key::Esc});  // the message
    type({key::Esc});
    // The file goes between the list and the choice.
    beforeEachKey([this] {
      // Waiting for Enter to be next lets the list be built with the file in it; removing it
      // earlier would take it from the list.
      if (!typed.empty() && typed.front() == key::Return) std::filesystem::remove(in("GONE.STU"));
    });
    snapshots.clear();
    run();
    EXPECT_EQ(text, "kept") << c.name;
    EXPECT_TRUE(anySnapshotHas("File " + c.name)) << c.name;
    EXPECT_TRUE(anySnapshotHas(c.message)) << c.name << "\n" << snapshots.back();
    WriteText(in("GONE.STU"), "back");
  }
}

TEST_F(RunEditorTest, TheSupervisorsMaskIsKeptAndAFolderThatCannotBeListedIsANotice) {
  session.supervisorMode = true;
  type({key::F3, key::Backspace, key::Backspace, key::Backspace});
  type("nowhere/*.TXT\r");
  type({key::Esc});  // the notice
  type({key::F3});
  type({key::Esc});  // the mask box, left: the command is given up
  type({key::Esc});
  run();
  EXPECT_TRUE(anySnapshotHas("Enter File Mask"));
  EXPECT_TRUE(anySnapshotHas("Path not found"));
  EXPECT_EQ(session.editor.fileMask, "nowhere/*.TXT");
  EXPECT_EQ(platform::dos::pending().dosError, 0);
}

TEST_F(RunEditorTest, AnswerNoKeepsTheChangeMarked) {
  type("abc");
  type({key::F2});
  type("n");
  type({key::Esc});  // still changed: asks for the name
  type({key::Esc});
  run();
  EXPECT_TRUE(anySnapshotHas("File Updated. Do you want to save NONAME.STU"));
  EXPECT_TRUE(anySnapshotHas("Enter or Change FileName"));
  EXPECT_TRUE(files().empty());
}

TEST_F(RunEditorTest, CharactersFromTheTerminalAreKeptAsCodePage437) {
  type(
      {platform::KeyWord(0x0082), platform::KeyWord(0x0081)});  // é ü as the key decoder gives them
  type({key::Esc});
  type("\r");
  run();
  EXPECT_EQ(FileText(in("NONAME.STU")), "\x82\x81");
}

TEST_F(RunEditorTest, F1ShowsTheHelpOfTheCurrentContext) {
  struct Recorder : sys::HelpService {
    std::vector<int>* topics;
    bool showTopic(std::uint16_t topic) override {
      topics->push_back(topic);
      return true;
    }
  };
  std::vector<int> topics;
  auto help = std::make_unique<Recorder>();
  // Set before the move, after which help is null and session.help owns the recorder.
  help->topics = &topics;
  session.help = std::move(help);
  session.helpContext = 24;
  type({key::F1, key::Esc});
  run();
  EXPECT_EQ(topics, std::vector<int>{24});
}

TEST_F(RunEditorTest, TheMainMenusCommandShowsTheCursorOnlyWhileEditing) {
  screen.setCursorShape(platform::CursorShape::Hidden);
  std::vector<platform::CursorShape> shapes;
  beforeEachKey([&] { shapes.push_back(screen.cursorShape()); });
  type({key::Ins, key::Esc});
  editor::RunEditorCommand(session);
  // The first shape belongs to insert mode, the second to replace mode after Ins.
  EXPECT_EQ(shapes, (std::vector<platform::CursorShape>{platform::CursorShape::Fat,
                                                        platform::CursorShape::Normal}));
  EXPECT_EQ(screen.cursorShape(), platform::CursorShape::Hidden);
  EXPECT_TRUE(anySnapshotHas(" Edit "));
}

TEST_F(RunEditorTest, WithTheMouseOnALeftClickPutsTheCursorInTheText) {
  auto settings = session.config.settings();
  settings.useMouse = true;
  session.config.setSettings(settings);
  backend.setMousePresent(true);
  screen.setMouseEnabled(true);
  std::string text = "first line\r\nsecond line\r\nthird";
  request.text = &text;
  // Text begins at screen row 5, column 2, so row 6 is its second line and column 2 + 7 its
  // eighth, behind the seven characters of "second ".
  backend.pushClick(6, 2 + 7);  // row 2 of the text, column 8: "second |line"
  backend.pushKey(platform::charKey('X'));
  backend.pushClick(9, 30);  // below the text: the last line, at its end
  backend.pushKey(platform::charKey('Z'));
  backend.pushClick(2, 30);  // on the status row: nothing
  backend.pushClick(5, 10, 3);  // the right button leaves as Esc does
  type({key::Esc});  // the name box
  run();
  EXPECT_EQ(text, "first line\r\nsecond Xline\r\nthirdZ");
  EXPECT_TRUE(anySnapshotHas("Enter or Change FileName"));
}

// 15000 bytes are kept free and the rest goes to the buffer, held between 5000 and 65520. 40000
// gives 25000, 17000 would give 2000 and gets 5000, 80519 gives 65519, and 80534 would give 65534
// and gets 65520. At 15000 nothing is left, so there is no size, while one byte more gives 5000.
TEST(EditorBufferSize, TheMainMenusMemoryRule) {
  struct Case {
    std::uint64_t free;
    std::optional<std::size_t> size;
  } cases[] = {
      {40000, 25000}, {17000, 5000},  {15000, std::nullopt}, {15001, 5000}, {100000, 65520},
      {80519, 65519}, {80520, 65520}, {80534, 65520},  // more than the largest block stays the
                                                       // largest block
  };
  for (const Case& c : cases) EXPECT_EQ(editor::EditorBufferSizeFor(c.free), c.size) << c.free;
}

}  // namespace
