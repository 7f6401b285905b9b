// The help viewer on the headless screen: pages, highlights, cross-references,
// the index, going back, the frame hints and the mouse.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "help/help_viewer.h"
#include "help_support.h"
#include "terminal/headless.h"

namespace {

namespace key = platform::key;
using help::HelpViewer;
using help_test::HelpFolder;

// Drives a help viewer on a headless screen with a scripted user and checks what the screen shows.
// A test compiles a small help source in memory through open(), queues steps with then() and
// thenClick(), and calls viewer.show(). The viewer's waits for input end in a callback that takes
// the next step from the shared queue, so the steps must be queued before show() is called. A step
// looks at the screen first and sends its event afterwards, so a look checks the effect of the
// step before it.
const std::string A = "\x01", B = "\x02", C = "\x03", D = "\x04", E = "\x05";

// Builds a cross-reference as the source spells it: Ref(2, "first") gives byte 4, "2", byte 5,
// "first", byte 5.
std::string Ref(int topic, const std::string& text) {
  return D + std::to_string(topic) + E + text + E;
}
// Pads to two digits so that numbered lines have the same length, 7 giving "07". It holds for 0 to
// 99; a larger number keeps its own length.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A viewer on a compiled source, and a user who answers each wait with the
// next step: a look at the screen, then a key or a click.
class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() {
    // No test queues events in the backend itself, so the viewer's waits are answered here from
    // steps. The lambda captures this, which holds because backend is a member of the same
    // fixture.
    backend.onScriptEnd([this] {
      // Brings the screen up to date before the look reads it.
      screen.present();
      if (steps.empty()) {
        ADD_FAILURE() << "the viewer waited after the script ended";
        // Esc lets a viewer that waits once too often leave, so the test ends with a failure
        // instead of hanging.
        return platform::InputEvent::ofKey(key::Esc);
      }
      // The step is taken off the queue before its look runs, so the look sees only the steps
      // still to come.
      Step step = std::move(steps.front());
      steps.pop_front();
      if (step.look) step.look();
      return step.event;
    });
  }

  // The window runs from row 2 to row 24, which leaves rows 3 to 23, or 21 lines, inside the
  // frame. A failed ASSERT returns from this helper only; the calling test goes on.
  void open(const std::vector<std::string>& source, int left = 8) {
    ASSERT_TRUE(folder.compile(source)) << folder.firstMessage();
    ASSERT_EQ(viewer.open(std::make_unique<help::MemorySource>(folder.hlpBytes()), left, 2, 24, 1,
                          colours),
              0);
  }
  void then(platform::KeyWord k, std::function<void()> look = {}) {
    steps.push_back(Step{std::move(look), platform::InputEvent::ofKey(k)});
  }
  void thenClick(int row, int col, std::function<void()> look = {}) {
    steps.push_back(Step{std::move(look), platform::InputEvent::ofMouse({row, col, 1})});
  }

  // Both columns are inclusive, while readText takes a length: 9 to 72 reads 64 characters.
  std::string row(int r, int from = 1, int to = 80) const {
    return screen.readText(r, from, to - from + 1);
  }
  // The text inside the help window on a row (columns 9 to 72 for width 66).
  std::string inside(int r) const {
    platform::Rect rect = viewer.windowRect();
    std::string text = row(r, rect.x1 + 1, rect.x2 - 1);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  platform::Attr attrAt(int r, int c) const { return screen.cell(r, c).attr; }
  // The topic's name on the top frame line.
  bool titleIs(const std::string& name) const {
    // The blanks on both sides keep a name from matching as part of a longer word.
    return row(2).find(" " + name + " ") != std::string::npos;
  }

  struct Step {
    std::function<void()> look;
    platform::InputEvent event;
  };
  // Members are built in the order declared: screen needs backend, windows needs screen, and
  // viewer needs both screen and windows, so this order must stay.
  std::deque<Step> steps;
  HelpFolder folder;
  platform::HeadlessBackend backend;
  platform::Screen screen{backend};
  platform::WindowStack windows{screen};
  help::ViewerColours colours;
  HelpViewer viewer{screen, windows};
};

TEST_F(ViewerTest, ThirtyLinesAreTwoPagesOfTwentyOneAndNine) {
  std::vector<std::string> source{"!WIDTH 40", "!TOPIC 1 Thirty"};
  for (int i = 1; i <= 30; ++i) source.push_back(" Line " + TwoDigits(i));
  open(source);

  std::vector<std::uint8_t> text;
  ASSERT_TRUE(viewer.file()->readTopic(1, text));
  // Lays the topic out without the screen, with the 21 lines that fit between rows 2 and 24.
  help::TopicLayout layout = help::LayOutTopic(text, 21, colours);
  ASSERT_EQ(layout.pages.size(), 2u);
  EXPECT_EQ(layout.pages[0].size(), 21u);
  EXPECT_EQ(layout.pages[1].size(), 9u);

  then(key::PgDn, [&] {
    EXPECT_TRUE(titleIs("Thirty"));
    EXPECT_EQ(inside(3), " Line 01");
    EXPECT_EQ(inside(23), " Line 21");
    EXPECT_NE(row(24).find("PgDn"), std::string::npos);
    EXPECT_EQ(row(24).find("PgUp"), std::string::npos);
  });
  then(key::PgDn, [&] {
    EXPECT_EQ(inside(3), " Line 22");
    EXPECT_EQ(inside(11), " Line 30");
    EXPECT_EQ(inside(12), "");
    EXPECT_NE(row(24).find("PgUp"), std::string::npos);
    EXPECT_EQ(row(24).find("PgDn"), std::string::npos);
  });
  then(platform::charKey(0x12),
       [&] { EXPECT_EQ(inside(3), " Line 22") << "no page after the last"; });
  // Byte 0x12 of the step before is ^R, which turns back from page 2 to page 1. End then goes to
  // the last page, which the look of the Home step confirms.
  then(key::End, [&] { EXPECT_EQ(inside(3), " Line 01") << "^R went back a page"; });
  then(key::Home, [&] { EXPECT_EQ(inside(3), " Line 22"); });
  // ^Q only begins a command, so the viewer waits again and the "c" has to be a step of its own.
  then(platform::charKey(0x11), [&] { EXPECT_EQ(inside(3), " Line 01"); });
  then(platform::charKey('c'));  // ^Q C: the last page
  then(key::Esc, [&] { EXPECT_EQ(inside(3), " Line 22"); });
  // Taken before show() draws anything, to compare with the screen once the viewer has left.
  const platform::CellGrid before = screen.display();
  EXPECT_TRUE(viewer.show(1));
  // An empty queue proves that the viewer did not leave before the final Esc.
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(screen.display(), before) << "leaving help puts back what it covered";
  EXPECT_TRUE(windows.shown().empty());
}

TEST_F(ViewerTest, AtMostNineteenPagesAndPageBreaks) {
  std::vector<std::string> source{"!TOPIC 1 Long"};
  for (int i = 1; i <= 25; ++i) {
    source.push_back("Page " + std::to_string(i));
    source.push_back("!PAGE");
  }
  open(source);
  std::vector<std::uint8_t> text;
  ASSERT_TRUE(viewer.file()->readTopic(1, text));
  help::TopicLayout layout = help::LayOutTopic(text, 21, colours);
  // The source asks for 25 pages by its breaks; the layout stops at 19. The first page holds one
  // line because the break comes right after it.
  ASSERT_EQ(layout.pages.size(), 19u);
  EXPECT_EQ(layout.pages[0].size(), 1u);
}

TEST_F(ViewerTest, SixtyCrossReferencesOfWhichFiftyCanBeChosen) {
  std::vector<std::string> source{"!WIDTH 40", "!TOPIC 1 Many"};
  for (int i = 1; i <= 60; ++i) source.push_back(" " + Ref(100 + i, "Ref " + TwoDigits(i)));
  // Reference 50 leads to topic 150 and reference 51 to topic 151. Both exist under different
  // names, so the title tells which one Return opened.
  source.insert(source.end(), {"!TOPIC 150 Fiftieth", "the fiftieth", "!TOPIC 151 Next", "x"});
  open(source);

  std::vector<std::uint8_t> text;
  ASSERT_TRUE(viewer.file()->readTopic(1, text));
  help::TopicLayout layout = help::LayOutTopic(text, 21, colours);
  EXPECT_EQ(layout.refs.size(), 60u);
  EXPECT_EQ(layout.selectable(), 50u);
  EXPECT_EQ(layout.refs[49].target, 150);

  // The window starts at column 8 and the text at 9; with the leading blank, a reference begins at
  // column 10.
  then(key::Right, [&] {
    // The first reference is selected; the others are shown unselected.
    EXPECT_EQ(attrAt(3, 10), colours.selectedRef);
    EXPECT_EQ(attrAt(4, 10), colours.ref);
  });
  then(key::Down, [&] { EXPECT_EQ(attrAt(4, 10), colours.selectedRef); });
  // Seventy presses are more than the fifty references that can be chosen, so the selection ends
  // on the 50th only if it stops there instead of starting again from the top.
  for (int i = 0; i < 70; ++i) then(key::Right);
  then(key::Return, [&] {
    // Page 3 shows references 43 to 60; the 50th is the last that can be
    // chosen, the 51st stays in the unselected colour.
    EXPECT_EQ(inside(3), " Ref 43");
    // With 21 lines a page, page 3 starts at reference 43 on row 3, which puts the 50th on row 10
    // and the 51st on row 11.
    EXPECT_EQ(attrAt(3 + 7, 10), colours.selectedRef);
    EXPECT_EQ(attrAt(3 + 8, 10), colours.ref);
    EXPECT_EQ(inside(3 + 17), " Ref 60");
  });
  then(key::Esc, [&] { EXPECT_TRUE(titleIs("Fiftieth")); });
  EXPECT_TRUE(viewer.show(1));
}

TEST_F(ViewerTest, AMissingTopicShowsNothing) {
  open({"!TOPIC 1 One", "text", "!TOPIC 3 Three", Ref(7, "nowhere")});
  const platform::CellGrid before = screen.display();
  // Topic 2 is a gap between two topics and 99 lies beyond the last. No step is queued, so a
  // viewer that opened and waited would fail the test.
  EXPECT_FALSE(viewer.show(2));
  EXPECT_FALSE(viewer.show(99));
  EXPECT_EQ(screen.display(), before);
  EXPECT_TRUE(windows.shown().empty());
  // A cross-reference to it leaves the viewer where it was.
  then(key::Return, [&] { EXPECT_TRUE(titleIs("Three")); });
  then(key::Esc, [&] { EXPECT_TRUE(titleIs("Three")); });
  EXPECT_TRUE(viewer.show(3));
  viewer.close();
  EXPECT_FALSE(viewer.show(1)) << "no file open";
}

TEST_F(ViewerTest, AltF1GoesBackThroughTheTopicsShown) {
  open({"!TOPIC 1 First", Ref(2, "to second"), "!TOPIC 2 Second", Ref(3, "to third"),
        "!TOPIC 3 Third", "end"});
  // Return works without moving first, because the first reference is already selected when a
  // topic opens.
  then(key::Return, [&] { EXPECT_TRUE(titleIs("First")); });
  then(key::Return, [&] { EXPECT_TRUE(titleIs("Second")); });
  then(key::AltF1, [&] { EXPECT_TRUE(titleIs("Third")); });
  then(key::AltF1, [&] { EXPECT_TRUE(titleIs("Second")); });
  then(key::AltF1, [&] { EXPECT_TRUE(titleIs("First")); });
  then(key::Esc, [&] { EXPECT_TRUE(titleIs("First")) << "nothing before the first"; });
  EXPECT_TRUE(viewer.show(1));
}

TEST_F(ViewerTest, F1ShowsTheIndexInsteadOfASecondViewer) {
  open({"!TOPIC 1 Alpha", "a", "!TOPIC 2 Beta", "b", "!TOPIC 3 Gamma", "!NOINDEX", "c"});
  then(key::F1, [&] { EXPECT_TRUE(titleIs("Alpha")); });
  then(key::Down, [&] {
    EXPECT_EQ(windows.shown().size(), 2u) << "the viewer and the index, nothing more";
    EXPECT_NE(row(2).find(" Topics "), std::string::npos);
    EXPECT_NE(row(3).find(" Alpha"), std::string::npos);
    EXPECT_NE(row(4).find(" Beta"), std::string::npos);
    // Gamma would stand on row 5, after Alpha and Beta, if !NOINDEX did not keep it out.
    EXPECT_EQ(screen.readText(5, 1, 80).find("Gamma"), std::string::npos);
  });
  then(key::F1);  // F1 in the index does nothing
  // The Down before it moved the selection from Alpha to Beta, so Return opens topic 2 and closes
  // the index.
  then(key::Return);
  then(key::F1, [&] {
    EXPECT_TRUE(titleIs("Beta"));
    EXPECT_EQ(windows.shown().size(), 1u);
  });
  then(key::Esc, [&] { EXPECT_NE(row(2).find(" Topics "), std::string::npos); });
  then(key::Esc, [&] { EXPECT_TRUE(titleIs("Beta")) << "Esc in the index keeps the topic"; });
  EXPECT_TRUE(viewer.show(1));
}

TEST_F(ViewerTest, HighlightsNestAndReferencesHaveTheirColours) {
  // The marker bytes take no columns: "two" starts at offset 3, "plain" at 10, "three" at 16 and
  // "link" at 22. Closing B inside A brings A's colour back.
  open({"!TOPIC 1 Colours", A + "one" + B + "two" + B + "one" + A + " plain " + C + "three" + C +
                                " " + Ref(1, "link")});
  then(key::Esc, [&] {
    const int r = 3, c = 9;  // the first column inside the window
    EXPECT_EQ(attrAt(r, c), colours.highlight[0]);
    EXPECT_EQ(attrAt(r, c + 3), colours.highlight[1]);
    EXPECT_EQ(attrAt(r, c + 6), colours.highlight[0]);
    EXPECT_EQ(attrAt(r, c + 10), colours.window);
    EXPECT_EQ(attrAt(r, c + 16), colours.highlight[2]);
    EXPECT_EQ(attrAt(r, c + 22), colours.selectedRef) << "the only reference is selected";
    EXPECT_EQ(inside(3), "onetwoone plain three link");
  });
  EXPECT_TRUE(viewer.show(1));
}

TEST_F(ViewerTest, FrameHintsWhenTheWindowIsWideEnough) {
  open({"!WIDTH 66", "!TOPIC 1 Wide", "x"});
  then(key::Esc, [&] {
    EXPECT_NE(row(24).find(" ESC leaves Help, F1 for Index "), std::string::npos);
    // Left edge 8 and width 66 give right edge 73. The second source names no width and gets 40,
    // from 10 to 49.
    EXPECT_EQ(viewer.windowRect(), (platform::Rect{8, 2, 73, 24}));
  });
  EXPECT_TRUE(viewer.show(1));

  HelpFolder narrow;
  ASSERT_TRUE(narrow.compile({"!TOPIC 1 Narrow", "x"}));
  ASSERT_EQ(
      viewer.open(std::make_unique<help::MemorySource>(narrow.hlpBytes()), 10, 2, 24, 1, colours),
      0);
  then(key::Esc, [&] {
    EXPECT_EQ(row(24).find("ESC leaves"), std::string::npos);
    EXPECT_EQ(viewer.windowRect(), (platform::Rect{10, 2, 49, 24}));
  });
  EXPECT_TRUE(viewer.show(1));
}

TEST_F(ViewerTest, ClicksSelectAndOpenReferencesAndTurnPages) {
  std::vector<std::string> source{"!WIDTH 40", "!TOPIC 1 Clicks", " " + Ref(2, "first"),
                                  " " + Ref(3, "second")};
  for (int i = 0; i < 25; ++i) source.push_back(" filler");
  source.insert(source.end(), {"!TOPIC 2 Two", "two", "!TOPIC 3 Three", "three"});
  open(source);
  backend.setMousePresent(true);
  screen.setMouseEnabled(true);
  thenClick(4, 11, [&] { EXPECT_EQ(attrAt(3, 10), colours.selectedRef); });
  // The first click selected the second reference; the same click on a reference already selected
  // opens it.
  thenClick(4, 11, [&] {
    EXPECT_EQ(attrAt(4, 10), colours.selectedRef);
    EXPECT_EQ(attrAt(3, 10), colours.ref);
  });
  // Topic 3 has a single page, so a click on the spot of the page hint changes nothing.
  thenClick(24, 44, [&] { EXPECT_TRUE(titleIs("Three")); });  // on "PgDn"
  then(key::Esc, [&] {
    EXPECT_TRUE(titleIs("Three"));
    EXPECT_EQ(inside(3), "three");
  });
  EXPECT_TRUE(viewer.show(1));
}

TEST_F(ViewerTest, PageHintClicks) {
  std::vector<std::string> source{"!WIDTH 40", "!TOPIC 1 Pages"};
  for (int i = 1; i <= 30; ++i) source.push_back(" Line " + TwoDigits(i));
  open(source);
  backend.setMousePresent(true);
  screen.setMouseEnabled(true);
  thenClick(24, 44);  // "PgDn" at columns 43 to 46
  // Its look shows that the click before turned to page 2; this click turns back.
  thenClick(24, 10, [&] { EXPECT_EQ(inside(3), " Line 22"); });  // "PgUp" at 9 to 12
  then(key::Esc, [&] { EXPECT_EQ(inside(3), " Line 01"); });
  EXPECT_TRUE(viewer.show(1));
}

TEST_F(ViewerTest, TheIndexListsNamedTopicsInOrder) {
  // Mid comes first through !INDEX 1, although neither its number nor its name would put it there.
  open({"!TOPIC 5 Zeta", "!TOPIC 2 alpha", "!TOPIC 9 Mid", "!INDEX 1", "!TOPIC 3"});
  then(key::Down);
  then(key::Return, [&] {
    EXPECT_NE(row(3).find(" Mid"), std::string::npos);
    EXPECT_NE(row(4).find(" alpha"), std::string::npos);
    EXPECT_NE(row(5).find(" Zeta"), std::string::npos);
  });
  // Called without show(): the result is the topic chosen, here alpha with number 2, or 0 after
  // Esc.
  EXPECT_EQ(viewer.index(1, 2, 24, 1), 2);
  then(key::Esc);
  EXPECT_EQ(viewer.index(1, 2, 24, 1), 0);
}

}  // namespace
