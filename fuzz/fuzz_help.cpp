// Fuzz target: a compiled help file of any content, read as the viewer reads
// it: opened, every topic read and laid out into pages, the index and the
// names read. Whatever the bytes, nothing is read outside its buffer and what
// comes back holds together.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "help/help_file.h"
#include "help/help_viewer.h"

namespace {

constexpr int kLinesPerPage = 21;
constexpr std::uint32_t kTopicsTried = 300;  // every topic of small files, a sample of big ones

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void ReadTopic(help::HelpFile& file, std::uint16_t topic) {
  std::vector<std::uint8_t> text;
  if (!file.readTopic(topic, text)) {
    Check(text.empty());
    return;
  }
  Check(text.size() < std::size_t(file.header().biggestTopic));
  help::TopicLayout layout = help::LayOutTopic(text, kLinesPerPage, help::ViewerColours{});
  Check(!layout.pages.empty() && layout.pages.size() <= std::size_t(help::kMaxPages));
  for (const auto& page : layout.pages) Check(page.size() <= std::size_t(kLinesPerPage));
  for (const auto& ref : layout.refs)
    for (const auto& piece : ref.pieces) {
      Check(piece.page >= 0 && piece.page < int(layout.pages.size()));
      const auto& page = layout.pages[std::size_t(piece.page)];
      Check(piece.line >= 0 && piece.line < int(page.size()));
      Check(piece.col >= 0 &&
            piece.col + piece.length <= int(page[std::size_t(piece.line)].size()));
    }
  Check(file.topicName(topic).size() < std::size_t(file.header().nameSize) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<help::HelpFile> file;
  auto source = std::make_unique<help::MemorySource>(std::vector<std::uint8_t>(data, data + size));
  if (help::HelpFile::open(std::move(source), file) != help::open_result::Ok) {
    Check(!file);
    return 0;
  }
  const help::HelpHeader& h = file->header();
  Check(h.highestTopic <= help::kMaxTopicNumber && h.namedTopics <= h.highestTopic);
  const std::uint32_t last = std::uint32_t(h.highestTopic) + 1;
  const std::uint32_t step = last / kTopicsTried + 1;
  for (std::uint32_t topic = 0; topic <= last; topic += step)
    ReadTopic(*file, std::uint16_t(topic));
  ReadTopic(*file, std::uint16_t(last));
  std::vector<help::IndexEntry> index = file->readIndex();
  Check(index.size() <= h.namedTopics);
  for (const auto& entry : index) {
    Check(entry.topic >= 1 && entry.topic <= h.highestTopic);
    Check(entry.name.size() < std::size_t(h.nameSize));
  }
  return 0;
}
