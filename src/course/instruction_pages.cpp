/*
 * Works out which file lines of an exercise's instructions fill the window's text rows.
 * InstructionRangeOf finds the range, and InstructionPages moves a top line through it, keeping
 * shown_ at top_ + rows_ - 1. A saved position can be resumed with another row count, since shown_
 * is then computed anew.
 */
#include "course/instruction_pages.h"

#include <algorithm>

namespace course {

InstructionRange InstructionRangeOf(std::span<const sys::ExerciseLine> lines, int currentLine) {
  if (currentLine < 1 || currentLine > int(lines.size())) return {};
  const sys::ExerciseLine& unit = lines[currentLine - 1];
  if (unit.instructionsLine == 0) return {};
  // The exercise's first unit: the ones before it in the same exercise share
  // its exercise line.
  int firstOfExercise = currentLine;
  while (firstOfExercise > 1 && lines[firstOfExercise - 2].exerLine == unit.exerLine &&
         lines[firstOfExercise - 2].lineInExercise < lines[firstOfExercise - 1].lineInExercise)
    --firstOfExercise;
  const sys::ExerciseLine& start = lines[firstOfExercise - 1];
  InstructionRange range{unit.instructionsLine, start.textLine - start.lineInExercise - 1};
  return range;
}

InstructionPages::InstructionPages(InstructionRange range, int rows)
    : range_(range), rows_(std::max(rows, 1)), top_(range.first), shown_(range.first + rows_ - 1) {}

InstructionPages InstructionPages::resume(const sys::InstructionPosition& position, int rows) {
  InstructionPages pages({position.first, position.last}, rows);
  pages.top_ = position.top;
  pages.shown_ = position.top + pages.rows_ - 1;
  return pages;
}

InstructionHint InstructionPages::hint() const {
  if (moreAbove() && moreBelow()) return InstructionHint::MoreAboveAndBelow;
  if (moreAbove()) return InstructionHint::MoreAbove;
  if (moreBelow()) return InstructionHint::MoreBelow;
  return InstructionHint::None;
}

int InstructionPages::lineInRow(int r) const {
  int line = top_ + r - 1;
  return r >= 1 && r <= rows_ && line >= range_.first && line <= range_.last ? line : 0;
}

bool InstructionPages::lineUp() {
  if (!moreAbove()) return false;
  --top_;
  --shown_;
  return true;
}

bool InstructionPages::lineDown() {
  if (!moreBelow()) return false;
  ++top_;
  ++shown_;
  return true;
}

bool InstructionPages::pageUp() {
  if (!moreAbove()) return false;
  // With 5 rows, first 10 and top 12, the step of 4 gives 8, which is held at 10.
  top_ = std::max(top_ - std::max(rows_ - 1, 1), range_.first);
  shown_ = top_ + rows_ - 1;
  return true;
}

bool InstructionPages::pageDown() {
  if (!moreBelow()) return false;
  // Not held at the end: 5 rows, top 10 and last 17 give top 14 and shown 18, so the last row
  // stays blank.
  top_ += std::max(rows_ - 1, 1);
  shown_ = top_ + rows_ - 1;
  return true;
}

}  // namespace course
