// Every lesson file of the installed GNU Typist package (Debian's gtypist,
// which tools/install-deps test installs) is either converted into parts
// that each pass the course analysis and open in the tutor with every lesson
// and exercise in the lesson index, or refused for its script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "course/course.h"
#include "course_import/course_import.h"
#include "support/headless_session.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLessonFolder = "/usr/share/gtypist";
constexpr std::string_view kScriptRefusal = "which code page 437 has no form for";

std::vector<fs::path> LessonFiles() {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kLessonFolder, error))
    if (entry.path().extension() == ".typ") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Opens the course as the tutor does; a message shown (which waits for a
// key no one types) counts as a failure.
::testing::AssertionResult OpensInTheTutor(const std::string& folder, const std::string& name) {
  testsupport::HeadlessSession tutor;
  tutor.session.dirs.course = folder;
  try {
    if (!course::OpenCourseText(tutor.session, name) || !course::AnalyseCourse(tutor.session, 0))
      return ::testing::AssertionFailure() << name << " does not open";
    course::BuildLessonIndex(tutor.session);
  } catch (const testsupport::ScriptEnded&) {
    return ::testing::AssertionFailure() << name << " shows a message:\n" << tutor.screenText();
  }
  // Every lesson and exercise of a made course has lines, so each has an
  // entry in the index.
  const sys::CourseState& c = tutor.session.course;
  std::set<int> lessons, exercises;
  for (const sys::ExerciseLine& unit : c.lines) {
    lessons.insert(unit.lesson);
    exercises.insert(unit.exerLine);
  }
  if (c.lineCount < 1 || c.lessonIndex.entries.size() != lessons.size() + exercises.size())
    return ::testing::AssertionFailure() << name << ": " << c.lineCount << " lines, "
                                         << c.lessonIndex.entries.size() << " index entries";
  return ::testing::AssertionSuccess();
}

TEST(InstalledLessonFiles, EachIsConvertedIntoCoursesThatOpenOrRefusedForItsScript) {
  const std::vector<fs::path> files = LessonFiles();
  if (files.empty()) GTEST_SKIP() << "no GNU Typist lesson files in " << kLessonFolder;
  int converted = 0, refused = 0, parts = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    testsupport::TempFolder folder;
    course_import::CourseMakingOptions options;
    options.input = file.string();
    options.folder = folder.path();
    platform::TextOut out, errors;
    const int status = course_import::RunImportTypist(options, out, errors);
    if (status == 1 && errors.str().find(kScriptRefusal) != std::string::npos) {
      ++refused;
      continue;
    }
    ASSERT_EQ(status, 0) << errors.str();
    ++converted;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      names.push_back(entry.path().stem().string());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
      EXPECT_TRUE(OpensInTheTutor(folder.path(), name));
      ++parts;
    }
  }
  std::printf(
      "GNU Typist lesson files: %d converted into %d courses, %d refused for their script\n",
      converted, parts, refused);
  EXPECT_EQ(converted + refused, int(files.size()));
  EXPECT_GT(converted, 0);
}

}  // namespace
