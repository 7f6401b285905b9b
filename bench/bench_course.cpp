// Analysing a course text of 65520 bytes and building its lesson index.
// Goal: under 1 ms for both together.
#include <chrono>
#include <cstdio>
#include <string>

#include "course/analysis.h"
#include "course/navigation.h"
#include "system/text_store.h"

namespace {

// A course of drill lessons filling the store's limit exactly: the exercise
// lines stay within the 1985-line limit, text past them pads the file.
std::string BigCourse() {
  // The body is built before its header because .NUMBER must state how many drill lines were
  // written.
  std::string body;
  int units = 0;
  // Both limits are tested before a whole lesson is added, so the body may pass 60000 bytes. With
  // these texts the byte limit ends the loop first: 55 lessons give 60986 bytes and 1650 drill
  // lines.
  for (int lesson = 1; units + 6 <= 1985 && body.size() < 60000; ++lesson) {
    body += ".LESSON Lesson " + std::to_string(lesson) + " \\\r\n=70 20 90 2\r\n";
    for (int exercise = 1; exercise <= 5 && units + 6 <= 1985; ++exercise) {
      body += ".EXER Exercise " + std::to_string(exercise) + "\r\n..\r\n.INSTR\r\n";
      body += "Eyes on the screen.\r\n";
      body += ".LINES\r\n";
      for (int line = 0; line < 6; ++line, ++units) body += "asdf jkl; fdsa a sad lad\r\n";
    }
  }
  std::string course = ".NUMBER " + std::to_string(units) + "\r\n" + body + "\r\n";
  while (course.size() < sys::kMaxTextFileSize) {
    std::string pad = "Text that no exercise reads, filling the course to its limit.\r\n";
    // The last pad is cut to the bytes still free, so the course ends exactly on the limit. The
    // loop condition keeps the subtraction from wrapping below zero.
    course += pad.substr(0, sys::kMaxTextFileSize - course.size());
  }
  return course;
}

// Returns the mean over all runs, slow ones included; runs must not be zero.
template <class F>
double MicrosecondsPerRun(int runs, F&& f) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f();
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / runs;
}

}  // namespace

int main() {
  const std::string bytes = BigCourse();
  sys::StoredText text = sys::MakeStoredText(bytes);
  // Checked once outside the timing, since a rejected course would give figures for a failure
  // instead of a full analysis.
  course::AnalysisResult result = course::AnalyseCourseText(text, 0);
  if (!result.ok) {
    std::fprintf(stderr, "bench course fails its analysis\n");
    return 1;
  }
  const int runs = 2000;
  // Every timed call adds to this sum and the exit status depends on it, so the optimiser cannot
  // drop the work.
  std::size_t sink = 0;
  double store = MicrosecondsPerRun(runs, [&] { sink += sys::MakeStoredText(bytes).lineCount(); });
  double analysis =
      MicrosecondsPerRun(runs, [&] { sink += course::AnalyseCourseText(text, 0).lines.size(); });
  double index =
      MicrosecondsPerRun(runs, [&] { sink += course::BuildLessonIndex(text).entries.size(); });
  std::printf("course of %zu bytes, %d file lines, %zu exercise lines, %zu index entries\n",
              bytes.size(), int(text.lineCount()), result.lines.size(),
              course::BuildLessonIndex(text).entries.size());
  std::printf("store the text:      %8.1f us\n", store);
  std::printf("analyse the course:  %8.1f us\n", analysis);
  std::printf("build lesson index:  %8.1f us\n", index);
  std::printf("analysis + index:    %8.1f us (goal < 1000 us)\n", analysis + index);
  return sink == 0 ? 1 : 0;
}
