// Lessons into course parts: a series past a course's limits is split at
// lesson boundaries, a lesson past them by itself at exercise boundaries,
// and every part passes the course analysis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/analysis.h"
#include "course_import/course_draft.h"
#include "system/text_store.h"

namespace {

using course_import::CourseLimits;
using course_import::DraftExercise;
using course_import::DraftLesson;

// Each line is 40 characters, so 42 bytes in the course text once its CR LF is counted: Drill(8)
// brings 336 bytes of drill lines before its heading and instruction are added. The size sums of
// the tests below rest on that width. A caller passes `letter` where neighbouring drills should
// differ.
DraftExercise Drill(int lines, char letter = 'a') {
  DraftExercise ex;
  ex.heading = "Drill";
  ex.instructions = {"Type each line."};
  for (int k = 0; k < lines; ++k) ex.lines.push_back(std::string(40, letter));
  return ex;
}

// Every exercise of a series is alike, so the totals follow from the arguments: Series(5, 5, 6)
// has 5 x 5 x 6 = 150 exercise lines and, with one index entry for each lesson and each exercise,
// 5 + 25 = 30 entries. Titles count from 1, as firstLesson and lastLesson do.
std::vector<DraftLesson> Series(int lessons, int exercisesEach, int linesEach) {
  std::vector<DraftLesson> series;
  for (int l = 0; l < lessons; ++l) {
    DraftLesson lesson{"Lesson " + std::to_string(l + 1), {}};
    for (int e = 0; e < exercisesEach; ++e) lesson.exercises.push_back(Drill(linesEach));
    series.push_back(lesson);
  }
  return series;
}

// Reads the count off the last analysed line, which carries the number of the last lesson. This
// works for a later part too because lesson numbers start again at 1 in each part's text. The text
// must hold at least one exercise line, or back() has nothing to return.
int LessonsIn(const std::string& text) {
  return int(course::AnalyseCourseText(sys::MakeStoredText(text), 0).lines.back().lesson);
}

TEST(CourseParts, ASeriesWithinTheLimitsIsOneCourse) {
  const auto outcome = course_import::SplitIntoParts(Series(3, 2, 3), {});
  ASSERT_EQ(outcome.parts.size(), 1u);
  EXPECT_EQ(outcome.parts[0].firstLesson, 1);
  EXPECT_EQ(outcome.parts[0].lastLesson, 3);
  EXPECT_EQ(course_import::CheckCourseText(outcome.parts[0].text), std::nullopt);
}

TEST(CourseParts, EachLimitSplitsAtLessonBoundariesIntoPartsThatAnalyse) {
  // The limits stand in the order bytes, exercise lines, index entries. The second and third cases
  // lower just one of them, so it is plain which one forces the split.
  struct Case {
    const char* what;
    std::vector<DraftLesson> series;
    CourseLimits limits;
    std::size_t parts;
  };
  // Room for 100 lines takes three lessons of 30 but not four, and 20 entries take three lessons
  // of 6 but not four, so both give two parts. In the bytes case the drill lines alone come to 20
  // x 10 x 8 x 42 = 67,200 bytes.
  const Case cases[] = {
      // 20 lessons of 10 drills of 8 lines of 40 characters: about 75 KB.
      {"bytes", Series(20, 10, 8), {}, 2},
      {"exercise lines", Series(5, 5, 6), {65520, 100, 255}, 2},  // 150 lines
      {"index entries", Series(5, 5, 1), {65520, 1985, 20}, 2},  // 30 entries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outcome = course_import::SplitIntoParts(c.series, {}, c.limits);
    ASSERT_TRUE(outcome.failure.empty()) << outcome.failure;
    ASSERT_EQ(outcome.parts.size(), c.parts);
    // Carries the lesson number the next part must begin with, so that a gap, an overlap or a
    // lesson divided between two parts fails at the part where it happens.
    int next = 1;
    for (const auto& part : outcome.parts) {
      EXPECT_EQ(part.firstLesson, next) << "parts follow one another";
      EXPECT_EQ(part.lessons.size(), std::size_t(part.lastLesson - part.firstLesson + 1))
          << "whole lessons";
      EXPECT_EQ(course_import::CheckCourseText(part.text), std::nullopt);
      // Compares the lessons the analysis finds in the text with the lessons the part claims to
      // hold, so the two cannot drift apart.
      EXPECT_EQ(LessonsIn(part.text), int(part.lessons.size()));
      next = part.lastLesson + 1;
    }
    // One past the last lesson, 21 for the series of 20: without this, lessons dropped from the
    // end would go unnoticed.
    EXPECT_EQ(next, int(c.series.size()) + 1);
  }
}

TEST(CourseParts, ALessonLargerThanACourseIsSplitAtItsExercises) {
  // One lesson of 400 drills: more index entries than a course has.
  std::vector<DraftLesson> series = Series(1, 2, 2);
  // Has to be the second lesson, since the loop below fills series[1].
  series.push_back({"The long one", {}});
  for (int e = 0; e < 400; ++e) series[1].exercises.push_back(Drill(1, char('a' + e % 26)));
  series.push_back(Series(1, 1, 1)[0]);
  const auto outcome = course_import::SplitIntoParts(series, {});
  ASSERT_TRUE(outcome.failure.empty());
  ASSERT_EQ(outcome.parts.size(), 3u);
  EXPECT_EQ(outcome.parts[0].lessons.size(), 1u) << "the lesson before stays alone";
  EXPECT_EQ(outcome.parts[1].lessons[0].title, "The long one");
  EXPECT_EQ(outcome.parts[2].lessons[0].title, "The long one (continued)");
  EXPECT_EQ(outcome.parts[1].firstLesson, 2);
  EXPECT_EQ(outcome.parts[2].firstLesson, 2);
  // Both pieces keep the number 2 of the lesson they come from, and the short third lesson fits
  // behind the second piece, so the last part runs from 2 to 3.
  EXPECT_EQ(outcome.parts[2].lastLesson, 3) << "the next lesson follows the last piece";
  std::size_t exercises = 0;
  for (const auto& part : outcome.parts) {
    EXPECT_EQ(course_import::CheckCourseText(part.text), std::nullopt);
    // The prefix matches the title with and without "(continued)", so the sum takes in both
    // pieces.
    for (const auto& lesson : part.lessons)
      if (lesson.title.starts_with("The long one")) exercises += lesson.exercises.size();
  }
  EXPECT_EQ(exercises, 400u) << "no exercise is lost";
}

// The exercise has 30 x 42 = 1,260 bytes of lines against a limit of 500. An exercise is the
// smallest unit of a split, so the outcome is a failure text and no parts at all.
TEST(CourseParts, AnExerciseLargerThanACourseIsRefused) {
  const auto outcome = course_import::SplitIntoParts(Series(1, 1, 30), {}, {500, 1985, 255});
  EXPECT_TRUE(outcome.parts.empty());
  EXPECT_EQ(outcome.failure,
            "an exercise of lesson 1 (\"Lesson 1\") is larger than a course can hold");
}

TEST(CourseParts, ThePartCheckNamesWhatTheTutorWouldRefuse) {
  // The text announces 2 in .NUMBER but holds a single exercise line.
  EXPECT_NE(course_import::CheckCourseText(".NUMBER 2\r\n.LESSON x\r\n.EXER\r\n.LINES\r\na\r\n"),
            std::nullopt);
  EXPECT_EQ(*course_import::CheckCourseText(".NUMBER 1\r\n.LESSON x\r\n.EXER\r\n.LINES\r\n" +
                                            std::string(300, 'a') + "\r\n"),
            "line 5 is longer than 254 characters");
  // A passage of more words than the analysis judges.
  std::string passage;  // 5000 words
  // Twenty words a line for 250 lines. The lines stay short, so the number of words is the fault
  // found, not the length of a line.
  for (int line = 0; line < 250; ++line) passage += "a b c d e f g h i j k l m n o p q r s t\r\n";
  const auto fault = course_import::CheckCourseText(
      ".NUMBER 1\r\n.LESSON x\r\n.EXER\r\n.CONTINUOUS\r\n" + passage);
  ASSERT_TRUE(fault);
  EXPECT_EQ(*fault, "Passage at line 5 has 5000 words: over 4680 a run cannot be judged");
}

TEST(LineShaping, WordsAreKeptWholeAndOnlyAWordLongerThanALineIsCut) {
  using course_import::WrapLine;
  EXPECT_EQ(WrapLine("short", 10), (std::vector<std::string>{"short"}));
  // The width counts inclusively: "one two" takes 7 of 9, while "three four" would need 10 and is
  // broken.
  EXPECT_EQ(WrapLine("one two three four", 9),
            (std::vector<std::string>{"one two", "three", "four"}));
  EXPECT_EQ(WrapLine("abcdefghijkl mn", 5), (std::vector<std::string>{"abcde", "fghij", "kl mn"}));
  EXPECT_EQ(WrapLine("   indented words here", 12),
            (std::vector<std::string>{"   indented", "words here"}));
  EXPECT_EQ(WrapLine(std::string(12, ' ') + "abc def", 10), (std::vector<std::string>{"abc def"}))
      << "an indent as wide as a line makes no line of blanks";
  // Passed by reference and added to by each call, so it stands at 2 after the two lines that
  // begin with a dot. The blank put before them keeps them from reading as commands; ".abcd efgh"
  // fills the width of 10 exactly, so that blank pushes "efgh" to a line of its own.
  int offDot = 0;
  EXPECT_EQ(course_import::CourseLines(".dot", 10, offDot), (std::vector<std::string>{" .dot"}));
  EXPECT_EQ(course_import::CourseLines(".abcd efgh", 10, offDot),
            (std::vector<std::string>{" .abcd", "efgh"}))
      << "a line given a blank still fits";
  EXPECT_EQ(offDot, 2);
  EXPECT_EQ(course_import::HeadingText("  a = b \\"), "a - b");
  EXPECT_EQ(course_import::HeadingText(std::string(50, 'x') + " " + std::string(20, 'y')),
            std::string(50, 'x'));
}

}  // namespace
