// What must hold for any course text after its analysis, whatever the bytes:
// shared by the fuzz target and the replay of the fixtures it found.
#pragma once

#include <string>

#include "course/analysis.h"
#include "course/instruction_pages.h"
#include "course/navigation.h"
#include "system/text_store.h"

namespace testsupport {

// Returns the first broken rule, or an empty string.
inline std::string CheckCourseInvariants(const std::string& bytes) {
  sys::StoredText text = sys::MakeStoredText(bytes);
  if (text.lineCount() < 1) return "no line";
  // Runs from 0 to one past the last line on purpose, so that numbers outside the text are asked
  // for too; a line that is not delivered is not checked.
  for (int n = 0; n <= text.lineCount() + 1; ++n) {
    std::string line;
    if (sys::GetStoredLine(text, n, line) && line.size() > sys::kMaxStoredLineLength)
      return "stored line too long";
  }
  course::AnalysisResult result = course::AnalyseCourseText(text, 0);
  if (result.ok != result.messages.empty()) return "success and messages disagree";
  if (result.declaredLineCount < 0 || result.declaredLineCount > sys::kMaxCourseLines)
    return "declared count out of range";
  // A failed analysis may have stopped early with fewer entries, so only the upper bound holds for
  // any result; equality is demanded of an accepted one below.
  if (result.lines.size() > std::size_t(result.declaredLineCount))
    return "more lines than declared";
  if (result.ok && result.lines.size() != std::size_t(result.declaredLineCount))
    return "accepted with a wrong count";
  for (const auto& unit : result.lines) {
    if (unit.textLine < 2 || unit.textLine > text.lineCount() + 1)
      return "text line outside the file";
    // 0 means that the exercise has no instructions.
    if (unit.instructionsLine < 0 || unit.instructionsLine > text.lineCount() + 1)
      return "instructions line outside the file";
    if (unit.lineInExercise < 1) return "line in exercise not counted";
    if (unit.repetitions < 1 || unit.repetitions > 100) return "repetitions out of range";
    if (unit.columnLimit < 1 || unit.columnLimit > 79) return "column limit out of range";
  }
  auto positions = course::PositionsOf(result.lines);
  for (std::size_t i = 1; i <= result.lines.size(); ++i) {
    const auto& unit = result.lines[i - 1];
    auto found =
        course::FindLine(positions, unit.lesson, unit.exercise, unit.lineInExercise, int(i));
    // An earlier entry with the same numbers is accepted, a later one is not.
    if (!found || found->index < 1 || found->index > int(i)) return "line not found again";
    if (unit.lineInExercise == 1) {
      course::InstructionPages pages(course::InstructionRangeOf(result.lines, int(i)), 10);
      int steps = (pages.range().last - pages.range().first) / 9 + 2;
      while (steps-- > 0 && pages.pageDown()) {
      }
      if (!pages.atEnd()) return "paging does not reach the end";
    }
  }
  sys::LessonIndex index = course::BuildLessonIndex(text);
  if (index.entries.size() > course::kMaxIndexEntries) return "index too long";
  for (const auto& entry : index.entries) {
    if (entry.size() > course::kMaxIndexEntryLength) return "index entry too long";
    course::IndexTarget target = course::TargetOfEntry(entry);
    if (target.exercise < 1) return "index target without exercise";
  }
  // The empty string means that all the rules held.
  return {};
}

}  // namespace testsupport
