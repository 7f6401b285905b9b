// The help source that ships with the program (data/program/FINGERLY.TXT),
// compiled as the build compiles it: no messages, a named topic with text for
// every help context the program opens with F1, every cross-reference leading
// to a topic of the file, and every topic fitting the window of rows 2 to 24.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "help/help_viewer.h"
#include "help_support.h"
#include "system/help_contexts.h"

namespace {

using help_test::HelpFolder;
namespace ctx = sys::help_context;

constexpr int kLinesPerPage = 21;  // rows 2 to 24 inside the frame

class ShippedHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/program/FINGERLY.TXT",
                     std::ios::binary);
    ASSERT_TRUE(in) << "data/program/FINGERLY.TXT is missing";
    folder.writeRaw(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(folder.compileWritten());
    file = folder.open();
    ASSERT_TRUE(file);
  }

  // The topics of the file: every number with text.
  std::set<std::uint16_t> topics() {
    std::set<std::uint16_t> found;
    std::vector<std::uint8_t> text;
    for (std::uint32_t n = 1; n <= file->header().highestTopic; ++n)
      if (file->readTopic(std::uint16_t(n), text)) found.insert(std::uint16_t(n));
    return found;
  }

  HelpFolder folder;
  std::unique_ptr<help::HelpFile> file;
};

TEST_F(ShippedHelp, CompilesWithoutAMessage) {
  for (const auto& m : folder.output.messages)
    ADD_FAILURE() << "line " << m.line << ": " << m.text << "\n  " << m.sourceLine;
}

TEST_F(ShippedHelp, EveryHelpContextHasANamedTopicWithTextInTheIndex) {
  std::set<std::uint16_t> indexed;
  for (const auto& entry : file->readIndex()) indexed.insert(entry.topic);
  for (std::uint16_t topic : ctx::kAll) {
    SCOPED_TRACE("help context " + std::to_string(topic));
    std::vector<std::uint8_t> text;
    ASSERT_TRUE(file->readTopic(topic, text)) << "no topic " << topic;
    // Words for a student, not a heading alone.
    EXPECT_GT(text.size(), 200u) << "topic " << topic << " is too short to help";
    EXPECT_FALSE(file->topicName(topic).empty());
    EXPECT_TRUE(indexed.count(topic)) << "topic " << topic << " is not listed";
  }
}

TEST_F(ShippedHelp, CrossReferencesLeadToTopicsAndEveryTopicFitsTheWindow) {
  const std::set<std::uint16_t> existing = topics();
  const int columns = file->header().width - 4;
  for (std::uint16_t topic : existing) {
    SCOPED_TRACE("topic " + std::to_string(topic) + " " + file->topicName(topic));
    std::vector<std::uint8_t> text;
    ASSERT_TRUE(file->readTopic(topic, text));
    const help::TopicLayout layout = help::LayOutTopic(text, kLinesPerPage, help::ViewerColours{});
    // The viewer stops at its page limit: a topic that reaches it may have lost text.
    EXPECT_LT(layout.pages.size(), std::size_t(help::kMaxPages));
    EXPECT_LE(layout.refs.size(), help::kMaxSelectableRefs);
    for (const auto& ref : layout.refs) {
      EXPECT_TRUE(existing.count(ref.target))
          << "a cross-reference to missing topic " << ref.target;
      EXPECT_EQ(ref.pieces.size(), 1u) << "the reference to " << ref.target << " is split";
    }
    for (const auto& page : layout.pages)
      for (const auto& line : page) EXPECT_LE(int(line.size()), columns);
  }
}

// An indented line (a list item, a row of a table) that is too long for the
// window goes on at the left edge, and the list loses its shape there.
TEST_F(ShippedHelp, NoIndentedLineRunsOnAtTheLeftEdge) {
  auto text = [](const std::vector<platform::Cell>& line) {
    std::string s;
    for (const auto& cell : line) s += char(cell.ch);
    return s;
  };
  for (std::uint16_t topic : topics()) {
    std::vector<std::uint8_t> source;
    ASSERT_TRUE(file->readTopic(topic, source));
    const help::TopicLayout layout =
        help::LayOutTopic(source, kLinesPerPage, help::ViewerColours{});
    for (const auto& page : layout.pages) {
      std::string previous;  // a page starts afresh
      for (const auto& cells : page) {
        const std::string line = text(cells);
        const bool indented = !previous.empty() && previous[0] == ' ' &&
                              previous.find_first_not_of(' ') != std::string::npos;
        if (indented && !line.empty() && line[0] != ' ')
          ADD_FAILURE() << "topic " << topic << " " << file->topicName(topic) << ":\n  " << previous
                        << "\n  " << line;
        previous = line;
      }
    }
  }
}

TEST_F(ShippedHelp, EveryTopicCanBeReachedFromTheContents) {
  const std::set<std::uint16_t> existing = topics();
  std::set<std::uint16_t> reached{1};
  std::vector<std::uint16_t> toVisit{1};
  while (!toVisit.empty()) {
    const std::uint16_t topic = toVisit.back();
    toVisit.pop_back();
    std::vector<std::uint8_t> text;
    if (!file->readTopic(topic, text)) continue;
    for (const auto& ref : help::LayOutTopic(text, kLinesPerPage, help::ViewerColours{}).refs)
      if (reached.insert(ref.target).second) toVisit.push_back(ref.target);
  }
  for (std::uint16_t topic : existing)
    EXPECT_TRUE(reached.count(topic)) << "topic " << topic << " " << file->topicName(topic)
                                      << " is reached by no cross-reference";
}

}  // namespace
