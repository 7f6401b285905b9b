// The shared headless session with a small loaded course, a student with
// records for it and the exercise window on screen, for the exercise window
// and drill tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/headless_session.h"
#include "system/text_store.h"

namespace testsupport {

// Lesson 1 asks for 20 WPM and 90 % and three repetitions.
inline const char* kCourseText =
    ".NUMBER 2\r\n"
    ".LESSON Home keys =79 20 90 3\r\n"
    ".EXER\r\n"
    ".LINES\r\n"
    "abc\r\n"
    "dd ee\r\n";

// Everything is filled in by hand and nothing is parsed from the course text, so the line table,
// the student's records and kCourseText must be changed together.
class DrillFixture : public SessionTest {
 protected:
  DrillFixture() {
    platform::WindowSpec spec;
    spec.rect = {1, 13, 80, 25};
    spec.windowAttr = session.config.colour(sys::colour::MainDisplay, sys::colour::Window);
    spec.frameAttr = session.config.colour(sys::colour::MainDisplay, sys::colour::Border);
    spec.headerAttr = session.config.colour(sys::colour::MainDisplay, sys::colour::Title);
    session.main.exercise = session.windows.create(spec);
    session.windows.display(*session.main.exercise);

    session.textStore.slots[0] = sys::MakeStoredText(kCourseText);
    sys::CourseState& c = session.course;
    c.name = "KEYS";
    c.textOpen = true;
    c.lineCount = 2;
    for (int i = 0; i < 2; ++i) {
      sys::ExerciseLine line;
      line.lesson = 1;
      line.requiredWpm = 20;
      line.requiredAccuracy = 90;
      line.repetitions = 3;
      line.exercise = 1;
      line.exerLine = 3;
      line.lineInExercise = std::uint8_t(i + 1);
      line.textLine = std::int16_t(5 + i);
      line.kind = sys::KindLines;
      c.lines.push_back(line);
    }
    c.currentLine = 1;
    // Copies from the line table, so it has to come after the loop.
    setView(1, 0);

    // The blanks around the name show whether a header trims it.
    session.student.header.givenName = " Ann ";
    sys::CourseEntry entry;
    entry.name = "KEYS";
    entry.lineCount = 2;
    // One record for each course line, with the same lesson, exercise and line in the exercise.
    for (const sys::ExerciseLine& line : c.lines) {
      sys::StudentRecord record;
      record.lesson = line.lesson;
      record.exercise = line.exercise;
      record.lineInExercise = line.lineInExercise;
      entry.records.push_back(record);
    }
    session.student.courses.push_back(entry);
    session.student.currentSlot = 1;
  }

  // The line counts from 1. The requirements are copied, so a test that changes them in the course
  // must call this again before the view shows them.
  void setView(int line, int attempts) {
    const sys::ExerciseLine& l = session.course.lines[std::size_t(line - 1)];
    session.course.view = {1,
                           1,
                           std::int16_t(line),
                           std::int16_t(attempts),
                           l.requiredWpm,
                           l.requiredAccuracy,
                           l.repetitions};
  }

  // Text of a row of the exercise window's inside (1-based), right blanks cut.
  std::string insideRow(int row) {
    screen.present();
    // The window's frame takes row 13 and columns 1 and 80, so inside row 1 is screen row 14.
    std::string text = backend.rowText(13 + row, 2, 79);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Both columns are included in the result, and blanks on the right are kept.
  std::string screenRow(int row, int from = 1, int to = 80) {
    screen.present();
    return backend.rowText(row, from, to);
  }
};

}  // namespace testsupport
