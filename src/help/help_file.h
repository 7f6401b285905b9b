// The compiled help file FINGERLY.HLP: a 28-byte header, three tables with one
// entry per topic number (names, file index, sorted topic map) and the
// compressed text of every topic. All numbers are little-endian.
//
// Topic text is a string of codes ended by 0: 1-3 toggle a highlight, 4 lo hi
// 5 ... 5 is a cross-reference to topic lo + 256 hi with its visible text
// between the two 5s (so a 0 right after a 4 is a number, not the end), 12 is a page break, 13 a
// line end, anything else a character. It is stored as half-bytes, two to a byte, lower half first:
// a half-byte 0-14 stands for that entry of the character table, 15 is followed by the lower and
// then the upper half of a literal code.
//
// HelpFile reads such a file through a ByteSource and trusts nothing in it:
// the header and every count and offset are checked before use, so that a
// damaged or hostile file is refused at open or, for one topic, gives no text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dos/dos.h"

namespace help {

inline constexpr std::size_t kHeaderSize = 28;
inline constexpr std::array<std::uint8_t, 4> kSignature{'T', 'P', 'H', '2'};
inline constexpr std::uint8_t kDefaultWidth = 40;
// Each table must fit one 65520-byte block: with 6 bytes per file index entry
// topic numbers go up to 10920.
inline constexpr std::uint32_t kMaxTableBytes = 65520;
inline constexpr std::uint16_t kMaxTopicNumber = kMaxTableBytes / 6;
inline constexpr std::uint32_t kNoTopicStart = 0xFFFFFFFF;
inline constexpr std::uint16_t kNoTopicLength = 0xFFFF;
// Room beyond the largest expanded topic that the header's biggestTopic carries.
inline constexpr std::uint16_t kTopicMargin = 64;
inline constexpr int kCharTableSize = 16;
inline constexpr int kCodedChars = 15;  // entries 0-14 have a half-byte of their own
inline constexpr std::uint8_t kEscapeHalf = 15;

// Codes of the expanded topic text.
namespace code {
inline constexpr std::uint8_t End = 0, CrossRef = 4, CrossRefText = 5, PageBreak = 12, LineEnd = 13;
}

struct HelpHeader {
  std::array<std::uint8_t, 4> signature = kSignature;
  std::uint16_t highestTopic = 0;
  std::uint16_t biggestTopic = 0;
  std::uint16_t namedTopics = 0;
  std::uint8_t nameSize = 0;
  std::uint8_t width = kDefaultWidth;
  std::array<std::uint8_t, kCharTableSize> charTable{};

  std::array<std::uint8_t, kHeaderSize> encode() const;
  static HelpHeader decode(std::span<const std::uint8_t, kHeaderSize> bytes);

  // Where the tables and the text start, in 32 bits as the file has them.
  std::uint32_t nameTableOffset() const { return kHeaderSize; }
  std::uint32_t fileIndexOffset() const {
    return kHeaderSize + std::uint32_t(nameSize) * highestTopic;
  }
  std::uint32_t sortedMapOffset() const {
    return kHeaderSize + (std::uint32_t(nameSize) + 6) * highestTopic;
  }
  std::uint32_t textOffset() const {
    return kHeaderSize + (std::uint32_t(nameSize) + 8) * highestTopic;
  }
};

// One entry of the file index.
struct FileIndexEntry {
  std::uint32_t start = kNoTopicStart;
  std::uint16_t length = kNoTopicLength;
  bool exists() const { return start != kNoTopicStart; }
};

// Expands compressed topic bytes into `out` until the input is used up or
// `out` is full; returns the number of codes written. An escape cut short by
// the end of the input yields nothing.
std::size_t ExpandTopic(std::span<const std::uint8_t> compressed,
                        std::span<const std::uint8_t, kCharTableSize> charTable,
                        std::span<std::uint8_t> out);

// The most compressed bytes a topic of expandedCodes codes can take: three
// half-bytes for each code, every one escaped.
std::size_t MaxCompressedLength(std::size_t expandedCodes);

// Random access to the bytes of a help file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() = 0;
  // Reads exactly out.size() bytes at offset; false when they are not there.
  virtual bool readAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// A help file held in memory (tests, the fuzz target).
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t size() override { return bytes_.size(); }
  bool readAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::vector<std::uint8_t> bytes_;
};

// A help file on disk, kept open while it is in use.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(platform::dos::File file) : file_(std::move(file)) {}
  std::uint64_t size() override;
  bool readAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  platform::dos::File file_;
  std::int64_t size_ = -1;
};

// The result codes of opening a help file, as the error texts name them.
namespace open_result {
inline constexpr int Ok = 0;
inline constexpr int NotFound = 2;  // "File not found" (or the open's own code)
inline constexpr int ReadFailed = 100;  // "Disk read error": shorter than its header or tables
inline constexpr int InvalidFormat = 11;  // "Invalid Format": counts that cannot be right
inline constexpr int WrongSignature = 106;  // "Invalid numeric format", as the viewer has it
inline constexpr int NoMemory = 203;  // "Heap overflow error"
}  // namespace open_result

// One entry of the help index: a topic and its name.
struct IndexEntry {
  std::uint16_t topic = 0;
  std::string name;
};

class HelpFile {
 public:
  // Checks the header and the table sizes against the file; 0 and an open
  // file, or one of open_result's codes and nothing.
  static int open(std::unique_ptr<ByteSource> source, std::unique_ptr<HelpFile>& out);
  // Opens a file on disk; a failed open gives the code it left.
  static int open(const std::string& path, std::unique_ptr<HelpFile>& out);

  const HelpHeader& header() const { return header_; }

  // The expanded text of a topic up to (not including) its end mark, or
  // nothing when the topic does not exist or its entry or text is damaged:
  // a start or length past the end of the file, a length more than a topic
  // of the buffer's size can take, or a text without an end mark within the
  // buffer.
  bool readTopic(std::uint16_t topic, std::vector<std::uint8_t>& text);
  // The topic's name from the name table (empty when it has none).
  std::string topicName(std::uint16_t topic);
  // The help index: the first header_.namedTopics entries of the sorted map, with
  // their names; entries naming no topic number of the file are left out.
  std::vector<IndexEntry> readIndex();

 private:
  HelpFile(std::unique_ptr<ByteSource> source, const HelpHeader& header)
      : source_(std::move(source)), header_(header) {}
  bool readEntry(std::uint16_t topic, FileIndexEntry& entry);

  std::unique_ptr<ByteSource> source_;
  HelpHeader header_;
  std::unique_ptr<std::uint8_t[]>
      topicBuffer_;  // header_.biggestTopic bytes, for the whole time open
  std::vector<std::uint8_t> compressed_;
};

}  // namespace help
