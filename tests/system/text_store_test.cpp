/*
 * Checks how a text file is loaded, trimmed and split into lines numbered from 1. Bytes reach the
 * store either through a temporary file and ReadTextFile, which can refuse, or straight through
 * MakeStoredText. Lines are then read with GetStoredLine, which tells an absent line from an empty
 * one, or with StoredLineText, which gives an empty string for both.
 */
#include "system/text_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using sys::GetStoredLine;
using sys::MakeStoredText;
using sys::ReadTextFile;
using sys::StoredLineText;
using sys::TextFileRead;

// Owns one file for the length of a test: written by the constructor, removed by the destructor.
// Process number and counter together keep the names apart, within a run and between runs at the
// same time.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    path_ = std::filesystem::temp_directory_path() /
            ("fingerly_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Binary mode keeps CR LF as given, and the unnamed stream closes at the end of the statement,
    // so the bytes are in the file before a test reads it.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  static inline int counter = 0;
  std::filesystem::path path_;
};

TEST(TextStore, FileOf65520BytesLoadsAndOneByteMoreIsRefused) {
  std::string bytes(65520, 'x');
  for (std::size_t i = 100; i + 1 < bytes.size(); i += 100) bytes.replace(i, 2, "\r\n");
  TempFile exact(bytes);
  TextFileRead read = ReadTextFile(exact.path());
  ASSERT_EQ(read.outcome, TextFileRead::Outcome::Loaded);
  EXPECT_EQ(read.text.bytes.size(), 65520u);
  EXPECT_EQ(read.text.textSize + read.text.trimmedCount, 65520);
  EXPECT_EQ(StoredLineText(read.text, 2), std::string(98, 'x'));

  TempFile over(bytes + "x");
  EXPECT_EQ(ReadTextFile(over.path()).outcome, TextFileRead::Outcome::TooLarge);
}

TEST(TextStore, MissingFileAndDirectoryAreNotFound) {
  TextFileRead missing = ReadTextFile("/nonexistent/fingerly/KEYS.CRS");
  EXPECT_EQ(missing.outcome, TextFileRead::Outcome::NotFound);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(ReadTextFile(std::filesystem::temp_directory_path().string()).outcome,
            TextFileRead::Outcome::NotFound);
}

TEST(TextStore, TrailingLineEndsAndEndOfFileMarkAreTrimmed) {
  sys::StoredText text = MakeStoredText("one\r\ntwo\r\n\r\n\x1A");
  // The block of 13 bytes splits into 8 of text, from the first letter to the last, and 5 trimmed:
  // two CR LF pairs and the mark.
  EXPECT_EQ(text.trimmedCount, 5);
  EXPECT_EQ(text.textSize, 8);
  EXPECT_EQ(text.lineCount(), 2);
  EXPECT_EQ(text.bytes.size(), 13u) << "trimmed bytes stay in the block";
  EXPECT_EQ(StoredLineText(text, 1), "one");
  EXPECT_EQ(StoredLineText(text, 2), "two");
}

TEST(TextStore, FormFeedIsTrimmedButInnerEmptyLinesStay) {
  sys::StoredText text = MakeStoredText("a\r\n\r\nb\r\n\x0C");
  EXPECT_EQ(text.lineCount(), 3);
  EXPECT_EQ(StoredLineText(text, 2), "");
  EXPECT_EQ(StoredLineText(text, 3), "b");
}

TEST(TextStore, EmptyFileHasOneEmptyLine) {
  sys::StoredText text = MakeStoredText("");
  EXPECT_EQ(text.lineCount(), 1);
  std::string line = "unchanged";
  ASSERT_TRUE(GetStoredLine(text, 1, line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(GetStoredLine(text, 2, line));

  sys::StoredText onlyEnds = MakeStoredText("\r\n\r\n\x1A");
  EXPECT_EQ(onlyEnds.lineCount(), 1);
  EXPECT_EQ(onlyEnds.textSize, 0);
  EXPECT_TRUE(GetStoredLine(onlyEnds, 1, line));
  EXPECT_EQ(line, "");
}

TEST(TextStore, LinesLongerThan254CharactersReadAsAbsent) {
  struct Case {
    std::size_t length;
    bool last;  // the long line is the file's last line (no CR after it)
    bool readable;
  };
  // The limit is tried both with a CR after the line and at the end of the text, as the line's end
  // is found differently there.
  for (Case c : {Case{254, false, true}, Case{255, false, false}, Case{300, false, false},
                 Case{254, true, true}, Case{255, true, false}, Case{300, true, false}}) {
    std::string body(c.length, 'k');
    sys::StoredText text =
        MakeStoredText(c.last ? "first\r\n" + body : "first\r\n" + body + "\r\nend");
    std::string line = "unchanged";
    EXPECT_EQ(GetStoredLine(text, 2, line), c.readable) << c.length << " last=" << c.last;
    EXPECT_EQ(line, c.readable ? body : "unchanged") << "set only on success";
    EXPECT_EQ(StoredLineText(text, 2), c.readable ? body : "");
    if (!c.last) {
      // An unreadable line still counts, so the lines after it keep their numbers.
      EXPECT_EQ(StoredLineText(text, 3), "end");
    }
  }
}

TEST(TextStore, LineNumbersOutsideTheFileGiveFalse) {
  sys::StoredText text = MakeStoredText("a\r\nb\r\nc");
  std::string line = "unchanged";
  EXPECT_FALSE(GetStoredLine(text, 0, line));
  EXPECT_FALSE(GetStoredLine(text, -1, line));
  EXPECT_FALSE(GetStoredLine(text, text.lineCount() + 1, line));
  EXPECT_EQ(line, "unchanged");
  EXPECT_TRUE(GetStoredLine(text, text.lineCount(), line));
  EXPECT_EQ(line, "c");
}

TEST(TextStore, LastLineWithoutLineEndAndLoneCr) {
  sys::StoredText text = MakeStoredText("a\r\nlast");
  EXPECT_EQ(StoredLineText(text, 2), "last");
  // A CR without LF still ends the line; the start of the next one never
  // lies past the text.
  sys::StoredText lone = MakeStoredText("a\rb");
  EXPECT_EQ(lone.lineCount(), 2);
  EXPECT_EQ(StoredLineText(lone, 1), "a");
  EXPECT_EQ(StoredLineText(lone, 2), "b");
}

TEST(TextStore, OversizedBytesAreCutToTheLimit) {
  sys::StoredText text = MakeStoredText(std::string(70000, 'z'));
  // MakeStoredText cuts what is too long, where ReadTextFile refuses it with TooLarge.
  EXPECT_EQ(text.bytes.size(), sys::kMaxTextFileSize);
}

}  // namespace
