// The shared headless session with a course of passage exercises loaded, a
// student with records for it and the exercise window on screen, for the
// passage runner, strip viewer and classification tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "course/analysis.h"
#include "course/course.h"
#include "support/headless_session.h"
#include "system/text_store.h"

namespace testsupport {

// Line 1: a continuous passage of three lines; line 2: a proof-reading
// passage of five lines whose faulty copy holds five mistakes, one a line.
inline const char* kPassageCourse =
    ".NUMBER 2\r\n"
    ".LESSON Passages =79 0 0 1\r\n"
    ".EXER Typing\r\n"
    ".CONTINUOUS\r\n"
    "The cat sat on the mat.\r\n"
    "A dog ran in the park.\r\n"
    "Birds sing every morning.\r\n"
    ".EXER Proof\r\n"
    ".PROOF\r\n"
    "The cat sat on the mat.\r\n"
    "A dog ran in the park.\r\n"
    "Birds sing every morning.\r\n"
    "Fish swim in the pond.\r\n"
    "Cows eat green grass.\r\n"
    ".WRONG\r\n"
    "The cat sta on the mat.\r\n"
    "A dog ran the in park.\r\n"
    "Birds sing every  morning.\r\n"
    "Fish swim in pond.\r\n"
    "Cows eat green big grass.\r\n";

class PassageFixture : public SessionTest {
 protected:
  PassageFixture() { load(kPassageCourse); }

  void load(const std::string& courseText) {
    platform::WindowSpec spec;
    spec.rect = {1, 13, 80, 25};
    spec.windowAttr = session.config.colour(sys::colour::MainDisplay, sys::colour::Window);
    spec.frameAttr = session.config.colour(sys::colour::MainDisplay, sys::colour::Border);
    spec.headerAttr = session.config.colour(sys::colour::MainDisplay, sys::colour::Title);
    if (!session.main.exercise) {
      session.main.exercise = session.windows.create(spec);
      session.windows.display(*session.main.exercise);
    }
    session.textStore.slots[0] = sys::MakeStoredText(courseText);
    const course::AnalysisResult analysis =
        course::AnalyseCourseText(*session.textStore.slots[0], 0);
    ASSERT_TRUE(analysis.ok);
    sys::CourseState& c = session.course;
    c.name = "PASSAGES";
    c.textOpen = true;
    c.lines = analysis.lines;
    c.lineCount = std::int16_t(analysis.lines.size());
    c.currentLine = 1;

    session.student.header.givenName = " Ann ";
    session.student.courses.clear();
    sys::CourseEntry entry;
    entry.name = c.name;
    entry.lineCount = c.lineCount;
    for (const sys::ExerciseLine& line : c.lines) {
      sys::StudentRecord record;
      record.lesson = line.lesson;
      record.exercise = line.exercise;
      record.lineInExercise = line.lineInExercise;
      entry.records.push_back(record);
    }
    session.student.courses.push_back(entry);
    session.student.currentSlot = 1;
    course::SelectCurrentLine(session);
  }

  void setReturnNeeded(bool on) {
    sys::BasicDefaults s = session.config.settings();
    s.returnNeeded = on;
    session.config.setSettings(s);
  }

  // Text of a row of the exercise window's inside (1-based), right blanks cut.
  std::string insideRow(int r) const {
    std::string text = row(13 + r, 2, 79);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The same from a snapshot taken when a key was read.
  static std::string snapshotRow(const std::string& snapshot, int r) {
    std::size_t at = 0;
    for (int k = 1; k < r; ++k) at = snapshot.find('\n', at) + 1;
    return snapshot.substr(at, snapshot.find('\n', at) - at);
  }
  const sys::StudentRecord& record(int line) const { return session.student.record(line); }
};

}  // namespace testsupport
