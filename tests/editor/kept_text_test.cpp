#include "editor/kept_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/run_editor.h"
#include "support/files.h"
#include "support/headless_session.h"
#include "system/session.h"

namespace {

namespace key = platform::key;
using testsupport::ReadText;
using testsupport::WriteText;

class KeptTextTest : public testsupport::SessionTest {
 protected:
  KeptTextTest() { session.student.fileName = "LEE1.FGR"; }
  std::string keptFile() const { return session.dirs.student + "LEE1.FGK"; }
  bool kept() const { return std::filesystem::exists(keptFile()); }
};

// What an end of the program keeps: the newest unsaved text there is, and
// nothing when everything typed is saved.
TEST_F(KeptTextTest, AnEndKeepsTheUnsavedTextAndNothingElse) {
  struct Case {
    const char* what;
    bool editorOpen;
    std::optional<std::string> inEditor;  // the running editor's changed text
    std::optional<std::string> inPassage;  // a passage being typed
    std::optional<std::string> wordProcessor;  // left unsaved in an earlier run
    bool readOnly;
    std::optional<std::string> keeps;
  };
  const Case cases[] = {
      {"nothing unsaved", false, {}, {}, {}, false, {}},
      {"the word processor's unsaved text", false, {}, {}, "Dear Ann", false, "Dear Ann"},
      {"the running editor's text is newer", true, "Dear Bob", {}, "Dear Ann", false, "Dear Bob"},
      {"a proof-reading editor over its passage", true, "fixed", "typed", {}, false, "fixed"},
      {"a passage being typed", false, {}, "The cat\r\nsat", {}, false, "The cat\r\nsat"},
      {"an empty text is nothing to keep", false, {}, "", {}, false, {}},
      {"a student whose file cannot be written", false, {}, {}, "Dear Ann", true, {}},
      {"an editor with nothing changed hides no older text",
       true,
       {},
       {},
       "Dear Ann",
       false,
       "Dear Ann"},
      {"a passage with nothing typed yet hides no older text",
       false,
       {},
       "",
       "Dear Ann",
       false,
       "Dear Ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(keptFile());
    session.editor.textInHand = nullptr;
    session.exercise.textInHand = nullptr;
    if (c.editorOpen) session.editor.textInHand = [&c] { return c.inEditor; };
    if (c.inPassage) session.exercise.textInHand = [&c] { return c.inPassage; };
    session.editor.modified = c.wordProcessor.has_value();
    session.editor.unsavedText = c.wordProcessor.value_or("");
    session.student.readOnly = c.readOnly;
    editor::KeepUnsavedText(session);
    ASSERT_EQ(kept(), c.keeps.has_value());
    if (c.keeps) {
      EXPECT_EQ(ReadText(keptFile()), *c.keeps);
    }
  }
  session.editor.textInHand = nullptr;
  session.exercise.textInHand = nullptr;
}

TEST_F(KeptTextTest, TheKeptTextIsReadBackByteForByteWithinTheWordProcessorsSize) {
  EXPECT_FALSE(editor::ReadKeptText(session)) << "none kept";
  const std::string text = "Caf\x82 \x01\r\n\r\n  end  ";
  WriteText(keptFile(), text);
  EXPECT_EQ(editor::ReadKeptText(session), text);
  WriteText(keptFile(), std::string("up to here\0not this", 19));
  EXPECT_EQ(editor::ReadKeptText(session), "up to here");
  WriteText(keptFile(), std::string(70000, 'a'));
  EXPECT_EQ(editor::ReadKeptText(session)->size(), editor::kStandingBufferSize - 1);
  editor::ForgetKeptText(session);
  EXPECT_FALSE(kept());
  session.student.fileName.clear();
  EXPECT_EQ(editor::KeptTextPath(session), "") << "no student, no file";
}

// Restored, the text is the word processor's unsaved text: it opens with it,
// and Esc asks where to save it.
TEST_F(KeptTextTest, ARestoredTextOpensInTheWordProcessorMarkedAsChanged) {
  editor::RestoreKeptText(session, "Dear Ann,\r\nhello");
  type({key::Esc, key::Esc});
  editor::RunEditorCommand(session);
  EXPECT_TRUE(anySnapshotHas("Dear Ann,"));
  EXPECT_TRUE(anySnapshotHas("NONAME.STU"));
  EXPECT_TRUE(anySnapshotHas("Enter or Change FileName"));
  EXPECT_TRUE(session.editor.modified) << "the name box was cancelled: still unsaved";
  EXPECT_EQ(session.editor.unsavedText, "Dear Ann,\r\nhello");
  EXPECT_FALSE(session.editor.textInHand) << "nothing in hand once the editor is closed";
}

// While the word processor runs, the text it shows is the one to keep: the
// unsaved text it started with is not kept again once it was deleted there.
TEST_F(KeptTextTest, TheRunningWordProcessorsTextReplacesTheOneItStartedWith) {
  editor::RestoreKeptText(session, "Dear Ann");
  std::vector<std::optional<std::string>> keeps;
  beforeEachKey([this, &keeps] { keeps.push_back(editor::TextToKeep(session)); });
  type({platform::charKey(std::uint8_t('Y' - '@')), key::Esc, key::Esc});
  editor::RunEditorCommand(session);
  ASSERT_EQ(keeps.size(), 3u);
  EXPECT_EQ(keeps[0], "Dear Ann") << "as it opened";
  EXPECT_EQ(keeps[1], std::nullopt) << "the line deleted: nothing left to keep";
  EXPECT_EQ(editor::TextToKeep(session), std::nullopt) << "and after it closed";
}

}  // namespace
