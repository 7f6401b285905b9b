/*
 * Checks the ways to reach a line of a course: searching the table of positions, stepping, typing
 * numbers, and picking an entry of the lesson index. A small course is analysed into a
 * CourseState, and PositionsOf turns its lines into the table that the search and the number
 * dialogue use. currentLine and the table's index count from 1 through the whole course, while
 * exercise and line numbers start again within their lesson or exercise. The dialogue asks through
 * a callable, so a script can answer in place of a keyboard.
 */
#include "course/navigation.h"

#include <gtest/gtest.h>

#include <deque>

#include "course/analysis.h"
#include "course_text.h"

namespace {

using course::FindLine;
using course::LinePosition;
using testsupport::Text;

// Lesson 1: exercise 1 with 2 lines. Lesson 2: exercises of 1, 2 and 4 lines.
sys::StoredText NavigationCourse() {
  return Text({".NUMBER 9",   ".LESSON One =79 10 90 2",
               ".EXER First", ".LINES",
               "a",           "b",
               ".LESSON Two", ".EXER A",
               ".LINES",      "c",
               ".EXER B",     ".LINES",
               "d",           "e",
               ".EXER C",     ".LINES",
               "f",           "g",
               "h",           "i"});
}

sys::CourseState LoadedCourse() {
  course::AnalysisResult result = course::AnalyseCourseText(NavigationCourse(), 0);
  EXPECT_TRUE(result.ok);
  sys::CourseState state;
  state.lines = result.lines;
  // The count is kept beside the lines and has to be set with them.
  state.lineCount = std::int16_t(result.lines.size());
  return state;
}

TEST(FindLine, SearchesDownFromTheStart) {
  auto positions = course::PositionsOf(LoadedCourse().lines);
  // The last line of lesson 2 is in its third exercise.
  auto last = FindLine(positions, 2, 0, 0, 9);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->index, 9);
  EXPECT_EQ(last->exercise, 3);
  EXPECT_EQ(last->line, 4);
  // The last line of exercise 2.2 is its second.
  auto ofExercise = FindLine(positions, 2, 2, 0, 9);
  ASSERT_TRUE(ofExercise);
  EXPECT_EQ(ofExercise->index, 5);
  EXPECT_EQ(ofExercise->line, 2);
  EXPECT_EQ(FindLine(positions, 1, 1, 1, 9)->index, 1);
  EXPECT_FALSE(FindLine(positions, 3, 0, 0, 9));
  // Lesson 2 begins at index 3, so a search down from 2 can't meet it.
  EXPECT_FALSE(FindLine(positions, 2, 0, 0, 2)) << "search starts at the given index";
  EXPECT_FALSE(FindLine(positions, 1, 1, 1, 0));
  EXPECT_EQ(FindLine(positions, 2, 3, 4, 500)->index, 9) << "start beyond the table";
}

TEST(Moves, StayWithinTheCourse) {
  sys::CourseState state = LoadedCourse();
  state.currentLine = 1;
  // At either end a step leaves currentLine where it is, with no wrapping round.
  course::PriorLine(state);
  EXPECT_EQ(state.currentLine, 1);
  course::NextLine(state);
  EXPECT_EQ(state.currentLine, 2);
  course::LastLine(state);
  EXPECT_EQ(state.currentLine, 9);
  course::NextLine(state);
  EXPECT_EQ(state.currentLine, 9);
  course::PriorLine(state);
  EXPECT_EQ(state.currentLine, 8);
  course::FirstLine(state);
  EXPECT_EQ(state.currentLine, 1);

  sys::CourseState empty;
  course::LastLine(empty);
  // With no lines the last line would be number 0, yet currentLine stays at its lowest value, 1.
  EXPECT_EQ(empty.currentLine, 1);
  course::NextLine(empty);
  EXPECT_EQ(empty.currentLine, 1);
}

// A reader that answers with scripted numbers and records what was asked.
struct ScriptedReader {
  std::deque<std::optional<int>> answers;
  std::vector<course::NumberRequest> asked;
  std::optional<int> operator()(const course::NumberRequest& request) {
    // The tests read this list after the call, so ChooseByNumbers has to ask this very object and
    // not a copy.
    asked.push_back(request);
    // One answer is used up per question. A test has to script at least as many as will be asked,
    // since front() on an empty deque is undefined.
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

TEST(ChooseByNumbers, OffersTheRangesTheCourseHolds) {
  sys::CourseState state = LoadedCourse();
  state.currentLine = 2;
  state.view.lesson = 1;
  state.view.exercise = 1;
  state.view.line = 2;
  auto positions = course::PositionsOf(state.lines);
  ScriptedReader reader{{2, 3, 3}, {}};
  EXPECT_TRUE(course::ChooseByNumbers(state, positions, {}, reader));
  EXPECT_EQ(state.currentLine, 8);
  ASSERT_EQ(reader.asked.size(), 3u);
  EXPECT_EQ(reader.asked[0].prompt, "Enter the Lesson Number (1 to 2) ");
  EXPECT_EQ(reader.asked[0].high, 2);
  EXPECT_EQ(reader.asked[0].initial, 1);
  // The upper limit follows the answers already given: lesson 2 has three exercises, and exercise
  // 3 of it has four lines. The current lesson 1 would have allowed only one exercise.
  EXPECT_EQ(reader.asked[1].prompt, "Enter the Exercise Number (1 to 3) ");
  EXPECT_EQ(reader.asked[1].row, 2);
  EXPECT_EQ(reader.asked[2].prompt, "Enter the Line Number (1 to 4) ");
  EXPECT_EQ(reader.asked[2].initial, 2);
}

TEST(ChooseByNumbers, EscapeAtAnyStepChangesNothing) {
  for (std::size_t escapeAt = 0; escapeAt < 3; ++escapeAt) {
    sys::CourseState state = LoadedCourse();
    state.currentLine = 3;
    std::deque<std::optional<int>> answers = {2, 2, 1};
    answers[escapeAt] = std::nullopt;
    ScriptedReader reader{answers, {}};
    EXPECT_FALSE(course::ChooseByNumbers(state, course::PositionsOf(state.lines), {}, reader));
    EXPECT_EQ(state.currentLine, 3);
    // No further question follows the one that was escaped.
    EXPECT_EQ(reader.asked.size(), escapeAt + 1);
  }
}

TEST(ChooseByNumbers, EmptyCourseAsksNothing) {
  sys::CourseState state;
  ScriptedReader reader;
  EXPECT_FALSE(course::ChooseByNumbers(state, {}, {}, reader));
  EXPECT_TRUE(reader.asked.empty());
}

TEST(LessonIndex, EntriesArePaddedAndCutAtTheEqualsSign) {
  sys::LessonIndex index = course::BuildLessonIndex(NavigationCourse());
  // Lesson text starts after six columns and exercise text after eight. The heading "One =79 10 90
  // 2" ends before the equals sign and keeps the blank in front of it.
  const std::vector<std::string> expected = {"1.0   One ", "1.1     First", "2.0   Two",
                                             "2.1     A",  "2.2     B",     "2.3     C"};
  EXPECT_EQ(index.entries, expected);
  // "1.1     First" is the longest entry: 8 columns and 5 letters.
  EXPECT_EQ(index.longest, 13);
}

TEST(LessonIndex, ListsHeadingsWithoutLinesAndStopsAt255) {
  std::string bytes =
      testsupport::Lines({".NUMBER 0", ".LESSON Empty lesson", ".EXER  No lines  "});
  // With the lesson and the first exercise this makes 302 headings, well over the 255 that are
  // kept.
  for (int i = 0; i < 300; ++i) bytes += ".EXER\r\n";
  sys::LessonIndex index = course::BuildLessonIndex(sys::MakeStoredText(bytes));
  ASSERT_EQ(index.entries.size(), 255u);
  EXPECT_EQ(index.entries[0], "1.0   Empty lesson");
  EXPECT_EQ(index.entries[1], "1.1     No lines");
  // Entry 0 is the lesson, so entry 254 is exercise 254. Its number is still padded to eight
  // columns although no text follows.
  EXPECT_EQ(index.entries[254], "1.254   ");
}

TEST(LessonIndex, LongHeadingIsCutTo80ButCountsInFull) {
  std::string heading(100, 'h');
  sys::LessonIndex index = course::BuildLessonIndex(Text({".LESSON " + heading}));
  ASSERT_EQ(index.entries.size(), 1u);
  EXPECT_EQ(index.entries[0].size(), 80u);
  // Six columns of number and 100 letters make 106, though the stored entry has only 80.
  EXPECT_EQ(index.longest, 106);
}

TEST(LessonIndex, TargetsOfEntries) {
  struct Case {
    const char* entry;
    int lesson, exercise;
  };
  // An entry numbered .0 is a lesson heading and leads to its first exercise. Without readable
  // numbers the lesson becomes 0 and the exercise 1.
  for (Case c : {Case{"3.0   Lesson", 3, 1}, Case{"3.2     Exercise", 3, 2}, Case{"12.14", 12, 14},
                 Case{"x.y", 0, 1}}) {
    course::IndexTarget target = course::TargetOfEntry(c.entry);
    EXPECT_EQ(target.lesson, c.lesson) << c.entry;
    EXPECT_EQ(target.exercise, c.exercise) << c.entry;
  }
}

}  // namespace
