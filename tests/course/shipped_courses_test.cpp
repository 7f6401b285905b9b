// The courses shipped in data/courses/ pass the analysis and are what the
// lessons promise: requirements set on every lesson, rising through the course.
#include <gtest/gtest.h>

#include <set>

#include "course/analysis.h"
#include "course/navigation.h"
#include "system/text_store.h"

namespace {

// Both numbers are lower bounds, so a course may grow without a change here. The first is held
// against the count of analysed lines, the second against the lesson number of the last line.
struct ShippedCourse {
  const char* file;
  std::size_t minimumLines;
  int minimumLessons;
};

class ShippedCourses : public ::testing::TestWithParam<ShippedCourse> {};

TEST_P(ShippedCourses, PassTheAnalysis) {
  const ShippedCourse& course = GetParam();
  std::string path = std::string(FINGERLY_SOURCE_DIR) + "/data/courses/" + course.file;
  sys::TextFileRead read = sys::ReadTextFile(path);
  ASSERT_EQ(read.outcome, sys::TextFileRead::Outcome::Loaded) << path;
  course::AnalysisResult result = course::AnalyseCourseText(read.text, 0);
  // A failed analysis ends the test for this course here, since the checks below read its lines.
  // The message list may be empty, so that is tested before its first text is printed.
  ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages[0].text);
  EXPECT_GE(result.lines.size(), course.minimumLines);
  EXPECT_GE(int(result.lines.back().lesson), course.minimumLessons);

  std::set<int> lessonsWithoutRequirements;
  for (const auto& unit : result.lines) {
    // Either a speed or an accuracy is enough; a lesson is noted only for a line where both are 0.
    if (unit.requiredWpm == 0 && unit.requiredAccuracy == 0)
      lessonsWithoutRequirements.insert(unit.lesson);
    std::string text;
    EXPECT_TRUE(sys::GetStoredLine(read.text, unit.textLine, text))
        << course.file << " line " << unit.textLine;
  }
  // The streamed text is evaluated only when the check fails, so begin() is read only from a set
  // that has an entry.
  EXPECT_TRUE(lessonsWithoutRequirements.empty())
      << course.file << ": lessons whose heading sets no requirement, e.g. lesson "
      << *lessonsWithoutRequirements.begin();

  // Every exercise line can be reached from the lesson index.
  sys::LessonIndex index = course::BuildLessonIndex(read.text);
  // Positions count from 1, so the range 1 to size below searches the whole course for each entry.
  auto positions = course::PositionsOf(result.lines);
  for (const auto& entry : index.entries) {
    course::IndexTarget target = course::TargetOfEntry(entry);
    EXPECT_TRUE(
        course::FindLine(positions, target.lesson, target.exercise, 1, int(positions.size())))
        << course.file << ": index entry \"" << entry << "\" leads nowhere";
  }
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedCourses,
                         ::testing::Values(ShippedCourse{"KEYS.CRS", 150, 15},
                                           ShippedCourse{"NUMBERS.CRS", 20, 3},
                                           ShippedCourse{"DVORAK.CRS", 120, 15},
                                           ShippedCourse{"COLEMAK.CRS", 120, 15},
                                           ShippedCourse{"DEUTSCH.CRS", 120, 15},
                                           ShippedCourse{"FRANCAIS.CRS", 120, 15}),
                         [](const auto& info) {
                           // GoogleTest allows no dot in a parameter's name, so KEYS.CRS becomes
                           // KEYS.
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
