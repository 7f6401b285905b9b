// Plain text into passages: paragraphs grouped into passages of at most a
// screen, lines flowed to the passage width with words kept whole, chapter
// headings starting lessons, lessons of at most ten passages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course_import/plain_text.h"

namespace {

using course_import::DraftLesson;
using course_import::kPassageLines;
using course_import::kPassageWidth;

// Takes the steps in the order they need: decode, split into lines, convert. The older encoding
// matters only for text that is not UTF-8. Each call has its own writer, so no tally carries over.
course_import::PlainTextConversion Convert(const std::string& text) {
  course_import::Cp437Writer writer;
  return course_import::ConvertPlainText(
      course_import::SplitLines(
          course_import::DecodeText(text, course_import::OlderEncoding::Cp437).text),
      writer);
}

// A paragraph of `lines` lines of seven words, numbered so that each is told apart.
std::string Paragraph(int number, int lines) {
  // Ends with a line end but no empty line, so a caller that wants separate paragraphs adds "\n"
  // itself. Lines count from 0.
  std::string text;
  for (int k = 0; k < lines; ++k)
    text +=
        "Paragraph " + std::to_string(number) + " line " + std::to_string(k) + " of plain words\n";
  return text;
}

TEST(PlainText, ShortParagraphsShareAPassageAsLongAsItFitsAScreen) {
  // Paragraphs of 8 lines: two fit 20 rows, the third starts the next passage.
  std::string text;
  // The five paragraphs fall into passages of 16, 16 and 8 lines, as a third in one passage would
  // make 24 rows.
  for (int p = 1; p <= 5; ++p) text += Paragraph(p, 8) + "\n";
  const auto converted = Convert(text);
  ASSERT_EQ(converted.lessons.size(), 1u);
  const auto& exercises = converted.lessons[0].exercises;
  ASSERT_EQ(exercises.size(), 3u);
  EXPECT_EQ(exercises[0].lines.size(), 16u);
  EXPECT_EQ(exercises[0].lines[8], "Paragraph 2 line 0 of plain words")
      << "a paragraph starts a new line, with no empty line between";
  EXPECT_EQ(exercises[2].lines.size(), 8u);
  EXPECT_EQ(exercises[0].kind, sys::KindContinuous);
  EXPECT_EQ(exercises[0].heading, "Paragraph 1 line 0 of plain words");
  EXPECT_EQ(converted.lessons[0].title, "Part 1: Paragraph 1 line 0 of plain words");
  EXPECT_EQ(converted.tally.paragraphs, 5);
  EXPECT_EQ(converted.tally.passages, 3);
}

TEST(PlainText, AParagraphLongerThanAScreenIsTypedInSeveralPassages) {
  // 45 lines give passages of 20, 20 and 5. The tally counts the paragraph that was cut, once, and
  // not the two cuts.
  const auto converted = Convert(Paragraph(1, 45));
  const auto& exercises = converted.lessons.at(0).exercises;
  ASSERT_EQ(exercises.size(), 3u);
  EXPECT_EQ(exercises[0].lines.size(), kPassageLines);
  EXPECT_EQ(exercises[2].lines.size(), 5u);
  EXPECT_EQ(exercises[1].lines[0], "Paragraph 1 line 20 of plain words");
  EXPECT_EQ(converted.tally.paragraphsCut, 1);
}

TEST(PlainText, WideLinesFlowAnewWithEveryWordKeptWhole) {
  std::string words;
  // Leaves a blank after the last word too, which is why the comparison below adds one to the
  // joined text.
  for (int k = 0; k < 60; ++k) words += "word" + std::to_string(k) + " ";
  const auto converted = Convert(words + "\n" + words + "\n\nshort line\n  kept as it is\n");
  const auto& lines = converted.lessons.at(0).exercises.at(0).lines;
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), kPassageWidth) << line;
    EXPECT_NE(line.back(), ' ');
    // The second paragraph shares this passage, so its first line marks where the flowed words
    // end.
    if (line == "short line") break;
    // Puts back the single blank that each line break took the place of, so a word cut in two
    // would show up as a difference.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined + " ", words + words) << "every word, whole and in order";
  EXPECT_EQ(lines.back(), "  kept as it is") << "a paragraph whose lines fit keeps them";
  EXPECT_EQ(converted.tally.paragraphsRewrapped, 1);
}

TEST(PlainText, ChapterHeadingsStartLessonsAndTenPassagesMakeALesson) {
  std::string text = "Chapter 1\n\n";
  // Each paragraph of 20 lines fills a passage by itself, so the twelve make a lesson of ten and a
  // continued one of two.
  for (int p = 1; p <= 12; ++p) text += Paragraph(p, 20) + "\n";
  text += "CHAPTER II.\n\n" + Paragraph(13, 2) + "\nPart of the story goes on.\n";
  const auto converted = Convert(text);
  ASSERT_EQ(converted.lessons.size(), 3u);
  EXPECT_EQ(converted.lessons[0].title, "Chapter 1");
  EXPECT_EQ(converted.lessons[0].exercises.size(), 10u);
  EXPECT_EQ(converted.lessons[1].title, "Chapter 1 (continued)");
  EXPECT_EQ(converted.lessons[1].exercises.size(), 2u);
  EXPECT_EQ(converted.lessons[2].title, "CHAPTER II.");
  ASSERT_EQ(converted.lessons[2].exercises.size(), 1u);
  EXPECT_EQ(converted.lessons[2].exercises[0].lines.back(), "Part of the story goes on.")
      << "a sentence that starts with \"Part\" is text";
  // Two headings were found although there are three lessons: the continued lesson is not a
  // chapter of its own.
  EXPECT_EQ(converted.tally.chapters, 2);
}

TEST(PlainText, ChapterHeadingsAreShortLinesNamingAChapterByNumber) {
  // The number may be in digits, Roman numerals or words, before or after a title, and the heading
  // word may be in German or French.
  for (const char* heading : {"Chapter 12", "CHAPTER IV.", "Part Two: The Storm", "Kapitel 3",
                              "BOOK FIRST", "Chapitre 1: Le départ"})
    EXPECT_TRUE(course_import::IsChapterHeading(heading)) << heading;
  // Each line misses one condition: no number after the word, the word not in first place, or too
  // long a line.
  for (const char* text : {"Chapter", "Part of it", "The chapter 1", "Book club news",
                           "Chapter 1 and then a line that goes on far past any heading's width"})
    EXPECT_FALSE(course_import::IsChapterHeading(text)) << text;
}

TEST(PlainText, NothingButBlankLinesMakesNoLesson) {
  // Lines of blanks or a tab count as empty, and the result is an empty list, not a lesson without
  // exercises.
  EXPECT_TRUE(Convert("\n   \n\t\n").lessons.empty());
}

}  // namespace
