/*
 * Opening a help file decodes its fixed header, checks the counts against one another and against
 * the file's size, and allocates one expansion buffer that serves every later topic read. A topic
 * number is then turned into an index entry, the entry into compressed bytes, and those into codes
 * that are cut at the end mark. Names and the sorted index come from the other two tables, whose
 * offsets follow from the same header. Reads go through a ByteSource that delivers the whole
 * requested range or fails, so memory and disk files take the same path.
 */
#include "help/help_file.h"

#include <algorithm>

#include "system/byte_codec.h"
#include "system/memory.h"

namespace help {

// Fields are written in file order, 4 + 2 + 2 + 2 + 1 + 1 + 16 = 28 bytes; decode must read them
// in the same order.
std::array<std::uint8_t, kHeaderSize> HelpHeader::encode() const {
  std::array<std::uint8_t, kHeaderSize> bytes{};
  sys::ByteWriter w(bytes);
  w.bytes(signature);
  w.u16(highestTopic);
  w.u16(biggestTopic);
  w.u16(namedTopics);
  w.u8(nameSize);
  w.u8(width);
  w.bytes(charTable);
  return bytes;
}

// Only unpacks the bytes; the signature and counts are judged by HelpFile::open.
HelpHeader HelpHeader::decode(std::span<const std::uint8_t, kHeaderSize> bytes) {
  HelpHeader h;
  sys::ByteReader r(bytes);
  r.bytes(h.signature);
  h.highestTopic = r.u16();
  h.biggestTopic = r.u16();
  h.namedTopics = r.u16();
  h.nameSize = r.u8();
  h.width = r.u8();
  r.bytes(h.charTable);
  return h;
}

std::size_t ExpandTopic(std::span<const std::uint8_t> compressed,
                        std::span<const std::uint8_t, kCharTableSize> charTable,
                        std::span<std::uint8_t> out) {
  std::size_t written = 0;
  // This state lives outside the byte loop because an escape can straddle bytes: 1F 34 gives
  // halves 15, 1, 4, 3, which become the literal 41 hex and then charTable[3].
  int escapeHalves = 0;  // halves of a literal still to come
  std::uint8_t literal = 0;
  for (std::uint8_t byte : compressed) {
    for (std::uint8_t half : {std::uint8_t(byte & 0x0F), std::uint8_t(byte >> 4)}) {
      if (written == out.size()) return written;
      if (escapeHalves == 2) {
        literal = half;
        escapeHalves = 1;
      } else if (escapeHalves == 1) {
        out[written++] = std::uint8_t(literal | (half << 4));
        escapeHalves = 0;
      } else if (half == kEscapeHalf) {
        escapeHalves = 2;
      } else {
        out[written++] = charTable[half];
      }
    }
  }
  return written;
}

bool MemorySource::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  // Subtracting only after the offset is known to be in range avoids the wraparound that offset +
  // out.size() could have.
  if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
  std::copy_n(bytes_.begin() + std::ptrdiff_t(offset), out.size(), out.begin());
  return true;
}

std::uint64_t FileSource::size() {
  // A negative size_ means not yet known; a failed query stays negative, reports 0 and is tried
  // again on the next call.
  if (size_ < 0) size_ = file_.size();
  return size_ < 0 ? 0 : std::uint64_t(size_);
}

bool FileSource::readAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (offset > size() || out.size() > size() - offset) return false;
  return file_.seek(std::int64_t(offset)) && file_.readExact(out.data(), out.size());
}

int HelpFile::open(const std::string& path, std::unique_ptr<HelpFile>& out) {
  out.reset();
  platform::dos::File file;
  if (!file.open(path, platform::dos::Access::Read)) {
    int code = platform::dos::takeIoResult();
    return code != 0 ? code : open_result::NotFound;
  }
  return open(std::make_unique<FileSource>(std::move(file)), out);
}

int HelpFile::open(std::unique_ptr<ByteSource> source, std::unique_ptr<HelpFile>& out) {
  out.reset();
  std::array<std::uint8_t, kHeaderSize> bytes{};
  if (!source->readAt(0, bytes)) return open_result::ReadFailed;
  HelpHeader header = HelpHeader::decode(bytes);
  if (header.signature != kSignature) return open_result::WrongSignature;
  const std::uint32_t topics = header.highestTopic;
  // The later table reads rely on these limits: readIndex takes namedTopics numbers from a map of
  // highestTopic entries and computes nameSize - 1, which would wrap for 0.
  if (topics > kMaxTopicNumber || std::uint32_t(header.nameSize) * topics > kMaxTableBytes ||
      header.namedTopics > topics || (topics > 0 && header.nameSize == 0))
    return open_result::InvalidFormat;
  // With 100 topics and a name size of 21 the text starts at 28 + 29 * 100 = 2928, so a shorter
  // file lacks part of its tables.
  if (source->size() < header.textOffset()) return open_result::ReadFailed;
  std::unique_ptr<std::uint8_t[]> buffer;
  // A biggestTopic of 0 still allocates one byte, but readTopic then has capacity 0 and refuses
  // every entry.
  if (!sys::TryGetMemory(std::max<std::size_t>(header.biggestTopic, 1), buffer))
    return open_result::NoMemory;
  out.reset(new HelpFile(std::move(source), header));
  out->topicBuffer_ = std::move(buffer);
  return open_result::Ok;
}

bool HelpFile::readEntry(std::uint16_t topic, FileIndexEntry& entry) {
  if (topic == 0 || topic > header_.highestTopic) return false;
  std::array<std::uint8_t, 6> bytes{};
  // Topics count from 1 while the table starts at entry 0, so topic 3 is found 12 bytes into the
  // file index.
  if (!source_->readAt(header_.fileIndexOffset() + std::uint32_t(topic - 1) * 6, bytes))
    return false;
  sys::ByteReader r(bytes);
  entry.start = std::uint32_t(r.i32());
  entry.length = r.u16();
  return entry.exists();
}

// Rounds up to whole bytes: 5 codes need at most 15 half-bytes, hence 8 bytes.
std::size_t MaxCompressedLength(std::size_t expandedCodes) { return (3 * expandedCodes + 1) / 2; }

bool HelpFile::readTopic(std::uint16_t topic, std::vector<std::uint8_t>& text) {
  text.clear();
  FileIndexEntry entry;
  if (!readEntry(topic, entry)) return false;
  const std::size_t capacity = header_.biggestTopic;
  // The compressed bytes are read apart from the topic buffer, so a topic of
  // mostly escaped characters may take more bytes than the buffer holds: up
  // to three half-bytes for each of its codes.
  if (entry.length == 0 || entry.length > MaxCompressedLength(capacity)) return false;
  compressed_.resize(entry.length);
  if (!source_->readAt(entry.start, compressed_)) return false;
  std::span<std::uint8_t> buffer(topicBuffer_.get(), capacity);
  std::size_t expanded = ExpandTopic(compressed_, header_.charTable, buffer);
  // The end mark: a 0 that is not one of the two number bytes of a
  // cross-reference (a topic number below 256 has a high byte of 0).
  for (std::size_t i = 0; i < expanded; i += buffer[i] == code::CrossRef ? 3 : 1) {
    // The first end mark wins, so whatever was expanded after it, such as a filler half-byte, is
    // dropped.
    if (buffer[i] != code::End) continue;
    text.assign(buffer.begin(), buffer.begin() + std::ptrdiff_t(i));
    return true;
  }
  return false;
}

std::string HelpFile::topicName(std::uint16_t topic) {
  if (topic == 0 || topic > header_.highestTopic || header_.nameSize == 0) return {};
  std::vector<std::uint8_t> record(header_.nameSize);
  if (!source_->readAt(header_.nameTableOffset() + std::uint32_t(topic - 1) * header_.nameSize,
                       record))
    return {};
  // The record's first byte is the name's length, capped by the room behind it: in a 21-byte
  // record a length of 200 yields 20 characters.
  std::size_t length = std::min<std::size_t>(record[0], record.size() - 1);
  return std::string(record.begin() + 1, record.begin() + 1 + std::ptrdiff_t(length));
}

std::vector<IndexEntry> HelpFile::readIndex() {
  std::vector<IndexEntry> index;
  const std::uint32_t topics = header_.highestTopic;
  std::vector<std::uint8_t> names(std::size_t(header_.nameSize) * topics);
  std::vector<std::uint8_t> map(std::size_t(2) * topics);
  if (!source_->readAt(header_.nameTableOffset(), names) ||
      !source_->readAt(header_.sortedMapOffset(), map))
    return index;
  sys::ByteReader r(map);
  for (std::uint32_t i = 0; i < header_.namedTopics; ++i) {
    std::uint16_t topic = r.u16();
    // The map's order is kept, and a skipped entry makes the result shorter than namedTopics.
    if (topic == 0 || topic > topics) continue;
    const std::uint8_t* record = names.data() + std::size_t(topic - 1) * header_.nameSize;
    std::size_t length = std::min<std::size_t>(record[0], header_.nameSize - 1u);
    index.push_back(IndexEntry{topic, std::string(record + 1, record + 1 + length)});
  }
  return index;
}

}  // namespace help
