// The help compiler on a help source of 1 MB (MB/s), and opening a topic of
// the compiled file as F1 does: its entry and text read from disk, expanded
// and laid out into pages (microseconds per topic).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/help_compiler.h"
#include "help/help_file.h"
#include "help/help_viewer.h"

namespace {

// A lower bound, not the exact length: 1 << 20 is 1,048,576 bytes, and the text built from it ends
// a little beyond.
constexpr std::size_t kSourceBytes = 1 << 20;

// Ordinary help prose: paragraphs, an indented list, highlights and
// cross-references to the neighbouring topics.
std::string BigSource() {
  const std::string paragraph =
      "Fingerly counts five characters as one word. Your speed in words per minute is the "
      "characters of the line, times the repetitions, times 12, divided by the seconds you "
      "took. Your accuracy is the share of those characters typed without a mistake.\r\n";
  std::string source = "; A help source for the benchmark.\r\n!WIDTH 66\r\n";
  // The size is tested only between topics, so the topic that crosses the limit is still written
  // whole. Numbers run from 1 without a gap, which the reading loop in main relies on.
  for (int topic = 1; source.size() < kSourceBytes; ++topic) {
    source += "!TOPIC " + std::to_string(topic) + " Topic number " + std::to_string(topic) + "\r\n";
    // The number after !INDEX stays within 0 to 49 and comes round again: topics 3 and 153 both
    // give 3, topic 150 gives 0.
    if (topic % 3 == 0) source += "!INDEX " + std::to_string(topic % 50) + "\r\n";
    for (int p = 0; p < 8; ++p) {
      source += paragraph;
      // A \x escape takes in every hex digit that follows it, so the text right after one must not
      // begin with 0-9 or a-f: "\x02more" works, "\x02even" would not.
      source += "A line with \x01highlighted\x01 words and \x02more of them\x02 in it.\r\n\r\n";
      source += "  \x04" + std::to_string(topic + 1) + "\x05The next topic\x05\r\n";
      // Topic 1 has none before it and refers to itself.
      source += "  \x04" + std::to_string(topic > 1 ? topic - 1 : 1) + "\x05The one before\x05\r\n";
      source += "\r\n";
    }
  }
  return source;
}

// Drops the compiler's progress output, so that drawing it does not count in the compile time.
// Messages and failures still go to stderr, apart from the figures on stdout.
class QuietOutput final : public help::CompilerOutput {
 public:
  void write(std::string_view) override {}
  void clearToEndOfLine() override {}
  void progress(std::uint32_t) override {}
  void endProgress() override {}
  void message(help::MessageKind, const std::string& text, const std::string&,
               std::uint32_t line) override {
    std::fprintf(stderr, "bench help: line %u: %s\n", unsigned(line), text.c_str());
  }
  void fileFailed(const std::string& name) override {
    std::fprintf(stderr, "bench help: %s failed\n", name.c_str());
  }
  void pause() override {}
};

// Sorts its own copy, so the caller's samples keep their order. Needs at least one sample; of an
// even number it takes the upper of the two middle ones.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "fingerly-bench-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so folder holds the real path from here on.
  if (!mkdtemp(folder.data())) return 1;
  const std::string sourcePath = folder + "/FINGERLY.TXT";
  const std::string source = BigSource();
  // The unnamed stream is closed at the end of this statement, so the whole source is written out
  // before the compiler opens it.
  std::ofstream(sourcePath, std::ios::binary) << source;

  QuietOutput output;
  std::vector<double> compileSeconds;
  for (int run = 0; run < 7; ++run) {
    auto start = std::chrono::steady_clock::now();
    if (!help::CompileHelp(sourcePath, output)) return 1;
    compileSeconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const double seconds = Median(compileSeconds);

  std::unique_ptr<help::HelpFile> file;
  if (help::HelpFile::open(help::HelpFileNameFor(sourcePath), file) != 0) return 1;
  const help::HelpHeader& h = file->header();
  std::vector<double> topicMicros;
  // Gathers something from every result, so that the optimiser cannot drop the timed work; the
  // exit code depends on it.
  std::size_t sink = 0;
  for (int round = 0; round < 5; ++round)
    for (std::uint16_t topic = 1; topic <= h.highestTopic; ++topic) {
      // The buffer's allocation and the topic's name count in the time. The clock is read again
      // before push_back runs, so the growth of topicMicros does not.
      auto start = std::chrono::steady_clock::now();
      std::vector<std::uint8_t> text;
      if (!file->readTopic(topic, text)) return 1;
      help::TopicLayout layout = help::LayOutTopic(text, 21, help::ViewerColours{});
      sink += layout.pages.size() + file->topicName(topic).size();
      topicMicros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
  // Read once only, so this figure is a single sample and not a median.
  auto start = std::chrono::steady_clock::now();
  sink += file->readIndex().size();
  double indexMicros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

  const double mb = double(source.size()) / (1 << 20);
  std::printf("help source of %zu bytes, %u topics, largest %u bytes expanded\n", source.size(),
              unsigned(h.highestTopic), unsigned(h.biggestTopic));
  std::printf("compile:     %8.1f ms   %6.2f MB/s (median of 7)\n", seconds * 1000, mb / seconds);
  std::printf("open topic:  %8.1f us   median, read + expand + lay out (worst %.1f us)\n",
              Median(topicMicros), *std::max_element(topicMicros.begin(), topicMicros.end()));
  std::printf("read index:  %8.1f us   %u named topics\n", indexMicros, unsigned(h.namedTopics));
  std::error_code ignored;
  // Adds the owner's write permission and leaves the other bits alone. Errors here and in the
  // removal are ignored: the figures are already printed.
  std::filesystem::permissions(help::HelpFileNameFor(sourcePath),
                               std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(folder, ignored);
  return sink == 0 ? 1 : 0;
}
