/*
 * Checks the byte layout of a student file and what the parser still gets out of a damaged one.
 * Images are built in memory: the encoded header comes first, then each course block is appended
 * with its own starting offset stored inside it. Layout tests compare encoded bytes at fixed
 * offsets, so a shifted field fails even when encoding and decoding still agree with each other.
 * Damage tests change a few bytes or the length of a good image, then compare the damage reported
 * and the courses still read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "student/student_codec.h"

namespace course {
namespace {

sys::CourseEntry MakeEntry(const std::string& name, int lines, std::int32_t position) {
  sys::CourseEntry e;
  e.name = name;
  e.lineCount = std::int16_t(lines);
  e.savedLine = 1;
  e.filePosition = position;
  for (int i = 0; i < lines; ++i) {
    sys::StudentRecord r;
    r.lesson = std::uint8_t(1 + i / 4);
    r.exercise = std::uint8_t(1 + i % 2);
    r.lineInExercise = std::uint8_t(1 + i % 4);
    e.records.push_back(r);
  }
  return e;
}

// A file image of the given courses; the header names `current`.
std::vector<std::uint8_t> MakeImage(const std::vector<std::pair<std::string, int>>& courses,
                                    const std::string& current) {
  sys::StudentHeader h;
  h.startDate = " 3-Apr-92";
  h.familyName = "SMITH";
  h.givenName = "John";
  h.currentCourse = current;
  h.courseCount = std::uint8_t(courses.size());
  auto head = EncodeStudentHeader(h);
  std::vector<std::uint8_t> image(head.begin(), head.end());
  for (auto& [name, lines] : courses) {
    // The size is taken before the block is appended, so it is the block's own offset: 1061 for
    // the first course, 1214 for one that follows a four-line course (1061 + 21 + 4 * 33).
    auto block = EncodeCourseBlock(MakeEntry(name, lines, std::int32_t(image.size())));
    image.insert(image.end(), block.begin(), block.end());
  }
  return image;
}

TEST(StudentCodec, RecordFieldsAtTheirOffsets) {
  sys::StudentRecord r;
  r.instructionsSeen = true;
  r.lesson = 3;
  r.exercise = 2;
  r.lineInExercise = 7;
  r.attempts = 0x1234;
  r.lastDate = "25-Dec-91";
  r.lastSeconds = 0x01020304;
  r.fastestWpm = 55;
  r.lastWpm = 44;
  r.lastMistakes = -2;
  r.totalSeconds = 100000;
  r.totalCharacters = 32767;
  r.totalMistakes = 9;
  r.completed = true;
  auto b = EncodeStudentRecord(r);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 3);
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[3], 7);
  EXPECT_EQ(b[4], 0x34);
  EXPECT_EQ(b[5], 0x12);
  // Strings carry a length byte before their characters: 9 at offset 6, the text from offset 7.
  EXPECT_EQ(b[6], 9);
  EXPECT_EQ(std::memcmp(&b[7], "25-Dec-91", 9), 0);
  EXPECT_EQ(b[16], 0x04);
  EXPECT_EQ(b[19], 0x01);
  EXPECT_EQ(b[20], 55);
  EXPECT_EQ(b[21], 44);
  // -2 is 0xFFFE in 16 bits, stored low byte first.
  EXPECT_EQ(b[22], 0xFE);
  EXPECT_EQ(b[23], 0xFF);
  // 100000 is 0x0186A0 and needs a third byte, so a total cut to 16 bits would fail here.
  EXPECT_EQ(b[24] | b[25] << 8 | b[26] << 16, 100000);
  EXPECT_EQ(b[28] | b[29] << 8, 32767);
  EXPECT_EQ(b[30], 9);
  EXPECT_EQ(b[32], 1);
  EXPECT_EQ(DecodeStudentRecord(b), r);
}

TEST(StudentCodec, HeaderAndEntryRoundTrip) {
  sys::StudentHeader h;
  h.startDate = " 3-Apr-92";
  h.familyName = "O'NEIL";
  h.givenName = "Mary-Ann";
  h.currentCourse = "KEYS";
  h.courseCount = 2;
  h.settings[0] = 0x1F;
  // The last settings byte: 82 + 978 = 1060, which makes the header 1061 bytes long.
  h.settings[978] = 0x01;
  auto b = EncodeStudentHeader(h);
  EXPECT_EQ(b[10], 6);
  EXPECT_EQ(b[41], 8);
  EXPECT_EQ(b[72], 4);
  EXPECT_EQ(b[81], 2);
  EXPECT_EQ(b[82], 0x1F);
  EXPECT_EQ(b[1060], 0x01);
  auto d = DecodeStudentHeader(b);
  EXPECT_EQ(d.familyName, "O'NEIL");
  EXPECT_EQ(d.givenName, "Mary-Ann");
  EXPECT_EQ(d.settings, h.settings);

  auto e = EncodeCourseEntry(MakeEntry("KEYS", 3, 1061));
  EXPECT_EQ(e[9], 3);
  EXPECT_EQ(e[11], 1);
  EXPECT_EQ(e[13] | e[14] << 8, 1061);
}

TEST(StudentCodec, OverlongStringLengthsAreCut) {
  HeaderBytes b{};
  b[10] = 200;  // family name claims 200 characters
  auto h = DecodeStudentHeader(b);
  // 30 is the room between the length byte at 10 and the next string at 41; a longer read would
  // run into the given name.
  EXPECT_EQ(h.familyName.size(), 30u);
}

TEST(StudentCodec, ThreeCoursesOpenWithTheNamedOne) {
  auto parsed = ParseStudentFile(MakeImage({{"KEYS", 4}, {"WORDS", 6}, {"PROSE", 2}}, "WORDS"));
  EXPECT_EQ(parsed.damage, StudentFileDamage::None);
  ASSERT_EQ(parsed.courses.size(), 3u);
  EXPECT_EQ(parsed.currentSlot, 2);
  EXPECT_EQ(parsed.courses[1].records.size(), 6u);
  EXPECT_EQ(parsed.courses[2].filePosition, 1061 + 21 + 4 * 33 + 21 + 6 * 33);
}

TEST(StudentCodec, DamagedFilesKeepWhatWasRead) {
  auto good = MakeImage({{"KEYS", 4}, {"WORDS", 6}, {"PROSE", 2}}, "WORDS");
  const std::size_t second = 1061 + 21 + 4 * 33;
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> harm;
    StudentFileDamage damage;
    std::size_t coursesRead;
  };
  std::vector<Case> cases{
      {"header cut", [](auto& f) { f.resize(1000); }, StudentFileDamage::ShortHeader, 0},
      // The entries are read whatever the header counts.
      {"count 0", [](auto& f) { f[81] = 0; }, StudentFileDamage::BadCourseCount, 3},
      {"count 200", [](auto& f) { f[81] = 200; }, StudentFileDamage::BadCourseCount, 3},
      {"cut in second entry", [&](auto& f) { f.resize(second + 30); },
       StudentFileDamage::ShortEntry, 1},
      {"cut in second head", [&](auto& f) { f.resize(second + 5); }, StudentFileDamage::ShortEntry,
       1},
      {"huge line count",
       [&](auto& f) {
         // Low byte first, this makes 0x7FFF, or 32767 lines.
         f[second + 9] = 0xFF;
         f[second + 10] = 0x7F;
       },
       StudentFileDamage::BadLineCount, 2},
      // Past an entry that cannot be read, the next is found by its position.
      {"negative line count", [&](auto& f) { f[second + 10] = 0x80; },
       StudentFileDamage::BadLineCount, 2},
      {"line count past the end", [&](auto& f) { f[second + 9] = 200; },
       StudentFileDamage::ShortEntry, 2},
      {"position points at header",
       [&](auto& f) {
         // The stored position 1214 is 0x04BE, so clearing its two low bytes leaves 0.
         f[second + 13] = 0;
         f[second + 14] = 0;
       },
       StudentFileDamage::BadFilePosition, 2},
      {"header names unknown course", [](auto& f) { f[73] = 'Z'; },
       StudentFileDamage::NoCurrentCourse, 3},
  };
  for (auto& c : cases) {
    auto image = good;
    c.harm(image);
    auto parsed = ParseStudentFile(image);
    EXPECT_EQ(parsed.damage, c.damage) << c.what;
    EXPECT_EQ(parsed.courses.size(), c.coursesRead) << c.what;
    // The parsed header counts the courses read, not what the file's byte says: a stored 200 comes
    // back as 3.
    EXPECT_EQ(parsed.header.courseCount, c.coursesRead) << c.what;
    if (c.coursesRead > 0) {
      // Some course must be current whenever one was read. If WORDS itself is lost, the header has
      // to name the course in the chosen slot instead.
      EXPECT_GE(parsed.currentSlot, 1) << c.what;
      EXPECT_EQ(parsed.header.currentCourse, parsed.courses[parsed.currentSlot - 1].name);
    }
    EXPECT_FALSE(DamageText(parsed.damage).empty() && c.damage != StudentFileDamage::None);
  }
}

TEST(StudentCodec, SavedLineOutsideTheCourseBecomesOne) {
  auto image = MakeImage({{"KEYS", 4}}, "KEYS");
  image[1061 + 11] = 9;
  EXPECT_EQ(ParseStudentFile(image).courses[0].savedLine, 1);
}

}  // namespace
}  // namespace course
