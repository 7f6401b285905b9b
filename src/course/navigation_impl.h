// The template part of navigation.h.
#pragma once

namespace course {

// Narrows the choice in three questions, where each answer sets the range of the next. The upper
// limit of a question is the number on the last matching line, so the positions must stand in
// ascending order. The current line is written only after all three answers have led to a
// position; leaving at any question keeps the old one.
template <class Reader>
bool ChooseByNumbers(sys::CourseState& course, std::span<const LinePosition> positions,
                     const GoToPrompts& prompts, Reader&& read) {
  // Taking the smaller count keeps the index found valid for both the course and the table.
  const int count = std::min<int>(course.lineCount, int(positions.size()));
  if (count < 1) return false;
  const int lessons = positions[count - 1].lesson;
  if (lessons < 1) return false;
  auto lesson = read(NumberRequest{1, RangePrompt(prompts.lesson, lessons), 1, lessons,
                                   std::clamp<int>(course.view.lesson, 1, lessons)});
  if (!lesson) return false;

  auto lastOfLesson = FindLine(positions, *lesson, 0, 0, count);
  if (!lastOfLesson || lastOfLesson->exercise < 1) return false;
  const int exercises = lastOfLesson->exercise;
  auto exercise = read(NumberRequest{2, RangePrompt(prompts.exercise, exercises), 1, exercises,
                                     std::clamp<int>(course.view.exercise, 1, exercises)});
  if (!exercise) return false;

  auto lastOfExercise = FindLine(positions, *lesson, *exercise, 0, lastOfLesson->index);
  if (!lastOfExercise || lastOfExercise->line < 1) return false;
  const int linesInExercise = lastOfExercise->line;
  auto line = read(NumberRequest{3, RangePrompt(prompts.line, linesInExercise), 1, linesInExercise,
                                 std::clamp<int>(course.view.line, 1, linesInExercise)});
  if (!line) return false;

  auto found = FindLine(positions, *lesson, *exercise, *line, lastOfExercise->index);
  if (!found) return false;
  course.currentLine = std::uint16_t(found->index);
  return true;
}

}  // namespace course
