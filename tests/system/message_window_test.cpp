/*
 * Drives the message window and the key readers on a headless screen. A test queues the keys
 * first, sets the window's inputs or the pending DOS codes, calls show or report, and then
 * examines the last frame presented. That frame still holds the window after the call, because
 * taking the window off restores the display without presenting it. The pending codes are global
 * state shared with the file routines, and a report clears the codes it takes over. Counts of
 * presents and of keys left show whether a window appeared at all.
 */
#include "system/message_window.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/dos.h"
#include "support/headless_session.h"
#include "system/memory.h"
#include "system/session.h"
#include "terminal/headless.h"

namespace sys {
namespace {

namespace key = platform::key;

using testsupport::ProgramEnded;

class MessageWindowTest : public testsupport::SessionTest {
 protected:
  // The characters of a shown row, columns from..to, as the screen holds them.
  std::string shownRow(int row, int from = 1, int to = 80) const {
    // Rows and columns count from 1 and both ends are included; cellIndex turns them into an index
    // into the flat grid.
    std::string text;
    for (int col = from; col <= to; ++col)
      text.push_back(char(backend.shown()[std::size_t(platform::cellIndex(row, col))].ch));
    return text;
  }
  std::uint8_t shownChar(int row, int col) const {
    return backend.shown()[std::size_t(platform::cellIndex(row, col))].ch;
  }
  static std::string trimmed(std::string text) {
    // A text of blanks only gives npos here, and npos + 1 wraps to 0, so the whole text is erased.
    // The next line then works on an empty string, which is harmless.
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
  }

  MessageWindow& messages_ = session.messages;
};

TEST_F(MessageWindowTest, NothingToReportShowsNothingAndResetsTheInputs) {
  messages_.fileName = "A.TXT";
  messages_.offersExit = false;
  int presents = backend.presents();
  // The call has nothing to show, yet it still uses up the inputs: the file name is emptied and
  // the exit offer goes back to true. A caller therefore sets them afresh before each report.
  EXPECT_EQ(messages_.report({2}), 0);
  EXPECT_TRUE(messages_.allClear);
  EXPECT_EQ(backend.presents(), presents);
  EXPECT_TRUE(messages_.fileName.empty());
  EXPECT_TRUE(messages_.offersExit);
  // What one call expected, the next does not.
  backend.pushKey(key::Esc);
  platform::dos::pending().ioResult = 2;
  EXPECT_TRUE(messages_.show());
  EXPECT_EQ(backend.keysLeft(), 0u) << "the failure is shown";
}

TEST_F(MessageWindowTest, ExpectedFailureIsSilentButNotAllClear) {
  // This key is a tripwire: a window opened by mistake would consume it and the count below would
  // drop to 0.
  backend.pushKey(key::Esc);
  platform::dos::pending().ioResult = 2;
  // The result is the expected code that was met, so a caller can tell it from 0 for none. The
  // code is cleared although no window was shown.
  EXPECT_EQ(messages_.report({18, 2}), 2);
  EXPECT_FALSE(messages_.allClear);
  EXPECT_EQ(backend.keysLeft(), 1u) << "no key may be awaited";
  EXPECT_EQ(platform::dos::pending().ioResult, 0);
}

// Each pending code is reported by the first call that meets it, once, and
// never again by a later call; an expected one never.
TEST_F(MessageWindowTest, EveryPendingCodeIsShownOnceOrExpected) {
  // io and dos are left pending as the file routines would leave them, while code is what the
  // caller passes on itself. met is the result report should give.
  struct Case {
    const char* name;
    int io, dos;
    std::int16_t code;
    int expected;  // 0: none
    int met;
    std::vector<std::string> lines;  // below the window's top frame line
  } cases[] = {
      {"a search's usual end", 0, 18, 0, 18, 18, {}},
      {"a search that failed", 0, 3, 0, 18, 0, {"Path not found"}},
      {"a code and the same pending search code", 0, 3, 3, 18, 0, {"Path not found"}},
      {"a code and the same pending I/O code", 100, 0, 100, 0, 0, {"Disk read error"}},
      {"an I/O failure and a search code", 5, 3, 0, 0, 0, {"Path not found", "File access denied"}},
      {"a name taken", 80, 0, 0, 80, 80, {}},
  };
  for (const Case& c : cases) {
    // The pending codes are global, so each case starts from a clean set.
    platform::dos::pending() = {};
    platform::dos::pending().ioResult = c.io;
    platform::dos::pending().dosError = c.dos;
    messages_.code = c.code;
    // A key is queued only where a window is due; an unexpected window would find no key and fail
    // the test.
    if (!c.lines.empty()) backend.pushKey(key::Return);
    EXPECT_EQ(messages_.report({c.expected}), c.met) << c.name;
    EXPECT_EQ(backend.keysLeft(), 0u) << c.name;
    std::vector<std::string> shown;
    // The top frame line is on row 10, so the message lines start at row 11.
    for (int row = 11; row < 11 + int(c.lines.size()); ++row)
      shown.push_back(trimmed(shownRow(row, 13, 69)));
    EXPECT_EQ(shown, c.lines) << c.name;
    if (!c.lines.empty()) {
      // The prompt must follow directly on the last line. That proves the folding of equal codes:
      // with 3 both pending and passed in, "Path not found" takes row 11 alone and the prompt is
      // on row 12.
      EXPECT_EQ(trimmed(shownRow(11 + int(c.lines.size()), 13, 69)),
                "Press Alt-E to Exit Fingerly, Any other key to continue")
          << c.name << ": one line each";
    }
    EXPECT_EQ(platform::dos::pending().ioResult, 0) << c.name;
    EXPECT_EQ(platform::dos::pending().dosError, 0) << c.name;
    int presents = backend.presents();
    // Showing again must find no code left. A present would mean the same failure was about to be
    // reported twice.
    EXPECT_TRUE(messages_.show()) << c.name;
    EXPECT_EQ(backend.presents(), presents) << c.name << ": nothing left to show";
  }
}

TEST_F(MessageWindowTest, LongMessageIsCutToFitTheScreen) {
  backend.pushKey(key::Return);
  std::string message;
  for (int i = 0; i < 100; ++i) message.push_back(char('A' + i % 26));
  messages_.text = message;
  messages_.show();
  EXPECT_EQ(shownChar(10, 1), 0xDA);
  EXPECT_EQ(shownChar(10, 80), 0xBF);
  EXPECT_EQ(shownChar(13, 1), 0xC0);
  EXPECT_EQ(shownChar(13, 80), 0xD9);
  // The frame uses columns 1 and 80, leaving 78 inside. The text is cut to 77 characters, and the
  // last column stays blank.
  EXPECT_EQ(shownRow(11, 2, 79), message.substr(0, 77) + " ");
  EXPECT_NE(shownRow(10).find("Message Window"), std::string::npos);
}

// A path longer than the window keeps its end, the file's own name, after
// "..."; the path is made here, so the test holds wherever it runs.
TEST_F(MessageWindowTest, ALongPathIsShownByItsEndInsideTheWindow) {
  std::string folder = "/";
  while (folder.size() < 200) folder += "a-folder-of-many-letters/";
  // The tail may have 64 characters after the dots. In the first case, cutting at a slash leaves
  // 51, and one more folder would add 25 and make 76, so the cut stays at that slash. In the
  // second the name alone has 94 characters, so it is cut inside and keeps its last 64: 60 letters
  // and ".TXT".
  const struct {
    std::string fileName, shown;
  } cases[] = {
      {folder + "class/students/SMITH1.FGR",
       "File .../a-folder-of-many-letters/class/students/SMITH1.FGR"},
      {"/" + std::string(90, 'N') + ".TXT", "File ..." + std::string(60, 'N') + ".TXT"},
  };
  for (const auto& c : cases) {
    backend.pushKey(key::Return);
    messages_.fileName = c.fileName;
    messages_.text = "Disk trouble";
    messages_.show();
    const std::string row = shownRow(11);
    // 0xB3 is the vertical frame line. If the frame were absent both searches would give npos, and
    // the check that left lies before right would fail.
    const std::size_t left = row.find('\xB3'), right = row.rfind('\xB3');
    ASSERT_LT(left, right) << row;
    EXPECT_EQ(trimmed(row.substr(left + 1, right - left - 1)), c.shown) << "inside the frame";
  }
}

TEST_F(MessageWindowTest, ShortMessageGetsTheMinimumWidthCentred) {
  backend.pushKey(key::Return);
  messages_.text = "Invalid Parameters";
  messages_.show();
  // Width 56: columns 12 to 70.
  EXPECT_EQ(shownChar(10, 12), 0xDA);
  EXPECT_EQ(shownChar(10, 70), 0xBF);
  EXPECT_EQ(trimmed(shownRow(11, 13, 69)), "Invalid Parameters");
  EXPECT_EQ(trimmed(shownRow(12, 13, 69)),
            "Press Alt-E to Exit Fingerly, Any other key to continue");
  // Row 11, column 13 is the first cell inside the frame and row 10, column 12 its corner, so the
  // two take the window and the border colour.
  EXPECT_EQ(backend.attrAt(11, 13), session.config.colour(colour::ErrorMessage, colour::Window));
  EXPECT_EQ(backend.attrAt(10, 12), session.config.colour(colour::ErrorMessage, colour::Border));
}

TEST_F(MessageWindowTest, SingleBlankPausesWithAnEmptyLine) {
  backend.pushKey(key::Return);
  // A single blank is still a text, so it opens a window where an empty text with nothing pending
  // would not.
  messages_.text = " ";
  EXPECT_TRUE(messages_.show());
  EXPECT_EQ(shownChar(10, 12), 0xDA);
  EXPECT_EQ(shownChar(13, 12), 0xC0);
  EXPECT_EQ(trimmed(shownRow(11, 13, 69)), "");
  EXPECT_EQ(trimmed(shownRow(12, 13, 69)),
            "Press Alt-E to Exit Fingerly, Any other key to continue");
  EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST_F(MessageWindowTest, NoticeOffersNoExitAndStaysAllClear) {
  // Alt-E is chosen on purpose: in a notice it is just another key, and if it ended the program an
  // exception would fail the test.
  backend.pushKey(key::AltE);
  messages_.text = "Saved";
  messages_.isError = false;
  EXPECT_TRUE(messages_.show());
  EXPECT_TRUE(messages_.allClear);
  EXPECT_EQ(trimmed(shownRow(12, 13, 69)), "Press Any Key To Continue");
}

TEST_F(MessageWindowTest, ErrorWithoutExitOfferShowsContinueOnly) {
  backend.pushKey(key::AltE);
  messages_.text = "Fingerly Identification String not Found";
  // Without the exit offer Alt-E only continues, as in a notice, but the message still counts as
  // an error and allClear turns false.
  messages_.offersExit = false;
  EXPECT_TRUE(messages_.show());
  EXPECT_FALSE(messages_.allClear);
  EXPECT_EQ(trimmed(shownRow(12, 13, 69)), "Press Any Key To Continue");
}

TEST_F(MessageWindowTest, AltEEndsTheProgramWhereOffered) {
  backend.pushKey(key::AltE);
  messages_.text = "Disk trouble";
  // Under test the end of the program arrives as a ProgramEnded exception, so control leaves show
  // and does not come back to the line after it.
  try {
    messages_.show();
    FAIL() << "the program should have ended";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.code, 0);
  }
}

TEST_F(MessageWindowTest, AMessageCutShortByTheEndIsNeverShownAgain) {
  for (platform::KeyWord ending : {key::AltE, platform::KeyWord(0)}) {
    if (ending != 0) backend.pushKey(ending);  // else the test's keys run out
    messages_.text = "Disk trouble";
    messages_.fileName = "A.TXT";
    platform::dos::pending().dosError = 3;
    // The two endings throw different things, so any exception is accepted. Either way the text,
    // the name and the pending code must already be used up when the exception leaves show, or the
    // next call would display them again.
    EXPECT_ANY_THROW(messages_.show());
    int presents = backend.presents();
    EXPECT_TRUE(messages_.show());
    EXPECT_EQ(backend.presents(), presents) << "nothing is left to show";
  }
}

TEST_F(MessageWindowTest, AltEWithAFaultPendingLeavesTheEndToTheFault) {
  backend.pushKey(key::AltE);
  platform::dos::pending().runtimeFault = 200;
  // With a runtime fault pending, Alt-E does not end the program from inside the window. show
  // returns false and leaves the fault number in place, so the caller can end with it.
  EXPECT_FALSE(messages_.show());
  EXPECT_EQ(trimmed(shownRow(11, 13, 69)), "Division by zero");
  EXPECT_EQ(platform::dos::pending().runtimeFault, 200);
}

TEST_F(MessageWindowTest, FailedOpenIsReportedWithItsDosText) {
  backend.pushKey(key::Return);
  std::string path = std::string(FINGERLY_BINARY_DIR) + "/no-such-folder/STUDENT.FGR";
  platform::dos::File file;
  // The failed open leaves its code in the pending ioResult; the test passes no code itself, and
  // show picks it up from there.
  ASSERT_FALSE(file.open(path, platform::dos::Access::Read));
  messages_.fileName = "STUDENT.FGR";
  // The result tells whether the program may go on, not whether something failed: here it is true
  // while allClear is false.
  EXPECT_TRUE(messages_.show());
  EXPECT_FALSE(messages_.allClear);
  EXPECT_EQ(trimmed(shownRow(11, 13, 69)), "File STUDENT.FGR");
  EXPECT_EQ(trimmed(shownRow(12, 13, 69)), "File not found");
  EXPECT_EQ(platform::dos::pending().ioResult, 0);
}

TEST_F(MessageWindowTest, LinesComeInTheirOrder) {
  backend.pushKey(key::Return);
  // One source is set for each possible line, in an order unlike that of display. On the screen
  // come file name, text, dosError, criticalError, ioResult and the caller's code, with the prompt
  // last. Critical error 2 shows the same text that ErrorText gives for 152.
  auto& pending = platform::dos::pending();
  pending.ioResult = 101;
  pending.criticalError = 2;
  pending.dosError = 18;
  messages_.text = "Everything at once";
  messages_.fileName = "X";
  messages_.code = -3;
  messages_.show();
  const char* expected[] = {"File X",
                            "Everything at once",
                            "File does not exist",
                            "Drive not Ready",
                            "Disk write error",
                            "DOS Setblock Error after EXEC call",
                            "Press Alt-E to Exit Fingerly, Any other key to continue"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(trimmed(shownRow(11 + i, 13, 69)), expected[i]);
  EXPECT_EQ(shownChar(18, 12), 0xC0);
  EXPECT_EQ(pending.dosError, 0);
  // No critical error is stored as -1, not as 0 like the other codes.
  EXPECT_EQ(pending.criticalError, -1);
}

TEST_F(MessageWindowTest, WindowIsDrawnOnTheDisplayWhileComposing) {
  backend.pushKey(key::Return);
  screen.copyDisplayToCopy();
  screen.writeToCopy(true);
  messages_.text = "While composing";
  messages_.show();
  EXPECT_TRUE(screen.writingToCopy());
  EXPECT_EQ(trimmed(shownRow(11, 13, 69)), "While composing");
  // The cell where the window's corner was shown is still blank in the off-screen copy, so the
  // window was drawn on the display alone, and writing to the copy was switched on again
  // afterwards.
  EXPECT_EQ(screen.offScreenCopy()[std::size_t(platform::cellIndex(10, 12))].ch, ' ');
}

TEST(ErrorTexts, CodesHaveTheirTexts) {
  EXPECT_EQ(ErrorText(2), "File not found");
  EXPECT_EQ(ErrorText(152), "Drive not Ready");
  EXPECT_EQ(ErrorText(203), "Heap overflow error");
  // Numbers without a text of their own, such as 7 and 205, get the general one. For commands 0 is
  // the exception: it means no error and gives an empty text.
  EXPECT_EQ(ErrorText(7), "Unspecified Error");
  EXPECT_EQ(ErrorText(205), "Unspecified Error");
  EXPECT_EQ(CommandErrorText(0), "");
  EXPECT_EQ(CommandErrorText(-1), "Insufficient Memory to Store Free List");
  EXPECT_EQ(CommandErrorText(-3), "DOS Setblock Error after EXEC call");
  EXPECT_EQ(CommandErrorText(-4), "Insufficient Memory to Run DOS command");
  EXPECT_EQ(CommandErrorText(7), "Unspecified Error");
  EXPECT_EQ(CommandErrorText(-5), "Unspecified Error");
}

class KeyReaderTest : public MessageWindowTest {};

// A help service that records the topics asked for and reads one key while
// "on the screen", as the viewer would.
class RecordingHelp final : public HelpService {
 public:
  RecordingHelp(Session& session, std::vector<int>& topics) : session_(session), topics_(topics) {}
  bool showTopic(std::uint16_t topic) override {
    topics_.push_back(topic);
    // F1 inside help does not open a second viewer.
    EXPECT_EQ(session_.ReadKeyWithHelp(), key::Esc);
    return true;
  }

 private:
  Session& session_;
  std::vector<int>& topics_;
};

TEST_F(KeyReaderTest, F1OpensHelpOnTheCurrentContext) {
  std::vector<int> topics;
  session.helpContext = 9;
  session.help = std::make_unique<RecordingHelp>(session, topics);
  // The outer read takes the first F1 and opens topic 9. The nested read passes over the second F1
  // and returns Esc. The outer read then passes over Alt-F1 and returns 'a', so one topic is
  // recorded.
  backend.pushKeys({key::F1, key::F1, key::Esc, key::AltF1, platform::charKey('a')});
  EXPECT_EQ(session.ReadKeyWithHelp(), platform::charKey('a'));
  EXPECT_EQ(topics, std::vector<int>{9});
}

TEST_F(KeyReaderTest, WithoutAHelpServiceF1IsPassedOver) {
  backend.pushKeys({key::F1, key::F1, key::Return});
  EXPECT_EQ(session.ReadKeyWithHelp(), key::Return);
}

TEST_F(KeyReaderTest, EventReaderPassesClicksAndTakesF1) {
  std::vector<int> topics;
  session.helpContext = 15;
  session.help = std::make_unique<RecordingHelp>(session, topics);
  const BasicDefaults before = session.config.settings();
  // The mouse is turned on in three places: the settings, the backend and the screen.
  BasicDefaults withMouse = before;
  withMouse.useMouse = true;
  session.config.setSettings(withMouse);
  backend.setMousePresent(true);
  screen.setMouseEnabled(true);
  backend.pushKeys({key::F1, key::Esc});
  backend.pushClick(5, 7);
  platform::InputEvent e = session.ReadEventWithHelp();
  // The settings are put back before the ASSERT, which leaves the test at once when it fails.
  session.config.setSettings(before);
  ASSERT_EQ(e.kind, platform::InputEvent::Kind::Mouse);
  EXPECT_EQ(e.mouse.row, 5);
  EXPECT_EQ(e.mouse.col, 7);
  EXPECT_EQ(topics, std::vector<int>{15});
}

TEST_F(KeyReaderTest, AltF1RedetectsTheDisplay) {
  int redetections = 0;
  session.redetectDisplay = [&] { ++redetections; };
  // Alt-F1 calls the hook and the read goes on. F1 has no help service here and is dropped, so the
  // call returns Return.
  backend.pushKeys({key::AltF1, key::F1, key::Return});
  EXPECT_EQ(session.ReadKeyWithHelp(), key::Return);
  EXPECT_EQ(redetections, 1);
}

}  // namespace
}  // namespace sys

namespace sys {
namespace {

TEST_F(MessageWindowTest, TryGetMemoryFailsSilently) {
  int presents = backend.presents();
  std::unique_ptr<std::uint8_t[]> block;
  // Half the address range cannot be granted. The failure must show only in the result and the
  // null block: no window, no pending fault. The same pointer can then be used for a request that
  // succeeds.
  EXPECT_FALSE(TryGetMemory(SIZE_MAX / 2, block));
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(backend.presents(), presents);
  EXPECT_EQ(platform::dos::pending().runtimeFault, 0);
  EXPECT_TRUE(TryGetMemory(4096, block));
  EXPECT_NE(block, nullptr);
}

}  // namespace
}  // namespace sys
