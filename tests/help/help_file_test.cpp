// The help file reader: the half-byte code, and what it refuses of a damaged
// or hostile file (the whole file at open, or one topic).
#include <gtest/gtest.h>

#include <functional>

#include "help/help_file.h"
#include "help_support.h"

namespace {

using help::HelpFile;
using help_test::HelpFolder;
using help_test::PutU16;
using help_test::PutU32;
using help_test::U16At;
using help_test::U32At;
namespace open_result = help::open_result;

// Each byte is read low half first. 0x01 gives codes 1 and 0, so 'e' and a space; the low half of
// 0xF2 is 2, so 't', and its high half F is the escape. The two halves of the next byte, 0x00,
// then spell out a literal zero, which makes four characters from three bytes.
TEST(HelpFileCoding, ExpandsTheCodingExample) {
  std::array<std::uint8_t, 16> table{' ', 'e', 't'};
  std::array<std::uint8_t, 3> bytes{0x01, 0xF2, 0x00};
  std::array<std::uint8_t, 8> out{};
  ASSERT_EQ(help::ExpandTopic(bytes, table, out), 4u);
  // The explicit length 4 keeps the zero byte in the expected string; without it the literal would
  // end after 't'.
  EXPECT_EQ(std::string(out.begin(), out.begin() + 4), std::string("e t\0", 4));
}

// Two ways for expansion to end early. Four characters are offered to a three-byte buffer, and the
// result is the count written, not the count available. In the second input the escape has only
// one of its two halves left, so it adds nothing and the count stays at 2.
TEST(HelpFileCoding, StopsAtTheBufferAndDropsACutEscape) {
  std::array<std::uint8_t, 16> table{'a', 'b'};
  std::array<std::uint8_t, 2> twoBytes{0x10, 0x10};  // a b a b
  std::array<std::uint8_t, 3> small{};
  EXPECT_EQ(help::ExpandTopic(twoBytes, table, small), 3u);
  std::array<std::uint8_t, 2> cut{0x10, 0x0F};  // a b, an escape, a lower half - no upper
  std::array<std::uint8_t, 8> out{};
  EXPECT_EQ(help::ExpandTopic(cut, table, out), 2u);
}

// Pins the 28-byte layout: 16-bit fields are stored low byte first from offset 4, the name size
// and width are single bytes at 10 and 11, and the character table fills 12 to 27. Byte 27 is
// therefore the last table entry, 100 + 15 = 115.
TEST(HelpFileHeader, EncodesAndDecodesEveryField) {
  help::HelpHeader h;
  h.highestTopic = 0x1234;
  h.biggestTopic = 0xBEEF;
  h.namedTopics = 0x0102;
  h.nameSize = 81;
  h.width = 66;
  for (int i = 0; i < 16; ++i) h.charTable[std::size_t(i)] = std::uint8_t(100 + i);
  auto bytes = h.encode();
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TPH2");
  EXPECT_EQ(bytes[4], 0x34);
  EXPECT_EQ(bytes[5], 0x12);
  EXPECT_EQ(bytes[6], 0xEF);
  EXPECT_EQ(bytes[10], 81);
  EXPECT_EQ(bytes[11], 66);
  EXPECT_EQ(bytes[27], 115);
  help::HelpHeader back = help::HelpHeader::decode(bytes);
  // Encoding the decoded header again compares all the encoded fields at once, including the ones
  // not checked byte by byte above.
  EXPECT_EQ(back.encode(), bytes);
}

// A compiled file of three topics to damage.
class DamagedHelpFile : public ::testing::Test {
 public:
  DamagedHelpFile() {
    EXPECT_TRUE(folder.compile({"!TOPIC 1 One", "first topic", "!TOPIC 2 Two", "second topic",
                                "!TOPIC 3 Three", "third topic"}));
    bytes = folder.hlpBytes();
    // Decoded once from the good bytes and not refreshed when a test damages them, so the offsets
    // it yields keep pointing at the tables as they were compiled.
    header = help::HelpHeader::decode(std::span<const std::uint8_t, 28>(bytes.data(), 28));
  }
  // The open call receives a copy of the bytes, so the fixture's own stay available for further
  // changes.
  int openResult() {
    std::unique_ptr<HelpFile> file;
    return HelpFolder::openBytes(bytes, file);
  }
  // Reopens the file on each call so that the latest damage is seen. Two markers tell a file
  // refused as a whole from one that opens but does not yield the topic.
  std::string topic(std::uint16_t n) {
    std::unique_ptr<HelpFile> file;
    if (HelpFolder::openBytes(bytes, file) != 0) return "<refused>";
    std::vector<std::uint8_t> text;
    if (!file->readTopic(n, text)) return "<none>";
    return std::string(text.begin(), text.end());
  }
  // Position of a topic's six-byte index entry: a 32-bit start, then a 16-bit length at +4.
  // Numbers begin at 1, so topic 2 lies 6 bytes into the index; 0 would wrap round.
  std::size_t entry(std::uint16_t n) const { return header.fileIndexOffset() + (n - 1u) * 6; }

  HelpFolder folder;
  std::vector<std::uint8_t> bytes;
  help::HelpHeader header;
};

TEST_F(DamagedHelpFile, WholeFileRefusals) {
  EXPECT_EQ(openResult(), open_result::Ok);
  // The damage that breaks a rule of the header expects InvalidFormat, and a file too short for
  // what its header promises expects ReadFailed. Both 10921 and 10000 topics need far more index
  // than this small file holds, so their different results show that the limit on topic numbers is
  // applied before the size.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&, const help::HelpHeader&)> damage;
    int result;
  } cases[] = {
      {"signature byte 0", [](auto& b, auto&) { b[0] = 'X'; }, open_result::WrongSignature},
      {"signature byte 1", [](auto& b, auto&) { b[1] = 'p'; }, open_result::WrongSignature},
      {"signature byte 2", [](auto& b, auto&) { b[2] = 0; }, open_result::WrongSignature},
      {"signature byte 3", [](auto& b, auto&) { b[3] = '1'; }, open_result::WrongSignature},
      {"a 20-byte file", [](auto& b, auto&) { b.resize(20); }, open_result::ReadFailed},
      {"an empty file", [](auto& b, auto&) { b.clear(); }, open_result::ReadFailed},
      {"tables cut short", [](auto& b, auto& h) { b.resize(h.textOffset() - 1); },
       open_result::ReadFailed},
      {"topic numbers beyond the index's limit", [](auto& b, auto&) { PutU16(b, 4, 10921); },
       open_result::InvalidFormat},
      {"more named topics than topics", [](auto& b, auto&) { PutU16(b, 8, 4); },
       open_result::InvalidFormat},
      {"topics without name records", [](auto& b, auto&) { b[10] = 0; },
       open_result::InvalidFormat},
      {"tables larger than the file", [](auto& b, auto&) { PutU16(b, 4, 10000); },
       open_result::ReadFailed},
  };
  // Cases are applied to the same member, so each has to start from this untouched copy or the
  // damage would add up.
  const std::vector<std::uint8_t> good = bytes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bytes = good;
    c.damage(bytes, header);
    EXPECT_EQ(openResult(), c.result);
  }
}

TEST_F(DamagedHelpFile, OneTopicRefusedTheOthersRead) {
  ASSERT_EQ(topic(2), "second topic ");
  struct Case {
    const char* what;
    std::function<void(DamagedHelpFile&)> damage;
  } cases[] = {
      {"length beyond the file",
       [](DamagedHelpFile& t) { PutU16(t.bytes, t.entry(2) + 4, 0x3000); }},
      {"length more than a topic of the buffer's size can take",
       [](DamagedHelpFile& t) {
         // Room at the end of the file, so that only the length refuses it.
         const std::size_t longest = help::MaxCompressedLength(t.header.biggestTopic);
         // Topic 2 starts inside the old file, so with longest + 10 bytes added even a length of
         // longest + 1 ends before the new end.
         t.bytes.resize(t.bytes.size() + longest + 10, 0);
         PutU16(t.bytes, t.entry(2) + 4, std::uint16_t(longest + 1));
       }},
      {"start past the end", [](DamagedHelpFile& t) { PutU32(t.bytes, t.entry(2), 0x7FFFFFF0); }},
      {"start just past the end",
       [](DamagedHelpFile& t) { PutU32(t.bytes, t.entry(2), std::uint32_t(t.bytes.size())); }},
      {"zero length", [](DamagedHelpFile& t) { PutU16(t.bytes, t.entry(2) + 4, 0); }},
      {"no end mark in the text",
       [](DamagedHelpFile& t) {
         std::uint32_t start = U32At(t.bytes, t.entry(2));
         std::uint16_t length = U16At(t.bytes, t.entry(2) + 4);
         // Every half-byte the code of one and the same common character.
         std::uint8_t common = 0;
         while (t.header.charTable[common] == 0) ++common;
         // Only topic 2's own bytes are overwritten, which keeps its neighbours readable. The
         // chosen code goes into both halves, as code 3 would give 0x33, and since its table entry
         // is not zero, no zero character can come out of the expansion.
         for (std::uint32_t i = start; i < start + length; ++i)
           t.bytes[i] = std::uint8_t(common | (common << 4));
       }},
      {"a number no topic uses",
       [](DamagedHelpFile& t) { PutU32(t.bytes, t.entry(2), 0xFFFFFFFF); }},
  };
  const std::vector<std::uint8_t> good = bytes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bytes = good;
    c.damage(*this);
    // The file must still open: a refusal of the whole would give the other marker here and also
    // fail the checks on topics 1 and 3.
    EXPECT_EQ(topic(2), "<none>");
    EXPECT_EQ(topic(1), "first topic ");
    EXPECT_EQ(topic(3), "third topic ");
  }
  bytes = good;
  // Numbers just outside 1 to 3 must be turned down on an undamaged file too.
  EXPECT_EQ(topic(0), "<none>");
  EXPECT_EQ(topic(4), "<none>");
}

TEST_F(DamagedHelpFile, IndexEntriesNamingNoTopicAreLeftOut) {
  // The sorted map holds 16-bit topic numbers. The first two slots now hold 0 and 999, which no
  // topic here has, and the third stays valid.
  PutU16(bytes, header.sortedMapOffset(), 0);
  PutU16(bytes, header.sortedMapOffset() + 2, 999);
  std::unique_ptr<HelpFile> file;
  ASSERT_EQ(HelpFolder::openBytes(bytes, file), 0);
  auto index = file->readIndex();
  // Has to be an ASSERT, since the next line reads element 0.
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].name, "Two") << "Three, One, Two sorted; the first two spoilt";
}

TEST_F(DamagedHelpFile, NameLengthsBeyondTheirRecordAreCut) {
  bytes[header.nameTableOffset()] = 200;  // topic 1's name "claims" 200 characters
  std::unique_ptr<HelpFile> file;
  ASSERT_EQ(HelpFolder::openBytes(bytes, file), 0);
  // A name record is one length byte followed by the characters, so at most nameSize - 1 of them
  // fit; a record of 81 bytes holds 80.
  EXPECT_EQ(file->topicName(1).size(), header.nameSize - 1u);
  for (const auto& e : file->readIndex()) EXPECT_LE(e.name.size(), header.nameSize - 1u);
}

TEST(HelpFileOnDisk, MissingAndPresent) {
  HelpFolder folder;
  std::unique_ptr<HelpFile> file;
  // Must come before the compile, which creates the file at this path.
  EXPECT_EQ(HelpFile::open(folder.hlpPath(), file), open_result::NotFound);
  EXPECT_FALSE(file);
  ASSERT_TRUE(folder.compile({"!TOPIC 1 One", "text"}));
  ASSERT_EQ(HelpFile::open(folder.hlpPath(), file), open_result::Ok);
  std::vector<std::uint8_t> text;
  ASSERT_TRUE(file->readTopic(1, text));
  EXPECT_EQ(std::string(text.begin(), text.end()), "text ");
  // No DOS error may be left pending at the end, even though the first open failed.
  EXPECT_EQ(platform::dos::pending().ioResult, 0);
}

}  // namespace
