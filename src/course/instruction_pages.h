// The paging position of the instruction text in its window, over plain data:
// which file lines fill the text rows and which hint the frame shows.
#pragma once

#include <span>

#include "system/course_model.h"

namespace course {

// The instruction lines of the current exercise, as file lines; first is 0
// when the exercise has none.
struct InstructionRange {
  int first = 0;
  int last = 0;
};
// The exercise's instructions run from the line after its instructions command
// up to the line before the command of its first text block. Every line of
// the exercise shows the same text, whichever block it is in.
InstructionRange InstructionRangeOf(std::span<const sys::ExerciseLine> lines, int currentLine);

enum class InstructionHint { None, MoreBelow, MoreAbove, MoreAboveAndBelow };

class InstructionPages {
 public:
  // The first page of the range in a window of `rows` text rows.
  InstructionPages(InstructionRange range, int rows);
  // The pages as they stood, in a window of `rows` text rows.
  static InstructionPages resume(const sys::InstructionPosition& position, int rows);
  sys::InstructionPosition position() const { return {range_.first, range_.last, top_, shown_}; }

  int top() const { return top_; }  // file line in the first text row
  int shown() const { return shown_; }  // file line in the last text row (may be past last)
  int rows() const { return rows_; }
  const InstructionRange& range() const { return range_; }
  bool empty() const { return range_.first == 0; }
  // The last instruction line is visible.
  bool atEnd() const { return shown_ >= range_.last; }
  bool moreAbove() const { return top_ > range_.first; }
  bool moreBelow() const { return shown_ < range_.last; }
  InstructionHint hint() const;
  // The file line in text row r (1-based), or 0 where the row stays blank.
  int lineInRow(int r) const;

  // Each returns whether the rows moved. Pages overlap by one line.
  bool lineUp();
  bool lineDown();
  bool pageUp();
  bool pageDown();

 private:
  InstructionRange range_;
  int rows_;
  int top_;
  int shown_;
};

}  // namespace course
