// Where the three windows that live for the whole run stand on the 80 by 25
// screen. They span all 80 columns; only their rows change. Move them by
// name:
//
//   sys::rows::moveTo(session.windows, *session.main.exercise, sys::rows::ExerciseFull);
//
// The keyboard and the instructions share rows 2 to 12; the one on top of the
// window stack is the visible one. The exercise window is always above both.
#pragma once

#include "terminal/cells.h"
#include "widgets/windows.h"

namespace sys {

// The three windows themselves, created by start-up (the shell's group); the
// window stack moves and raises them.
struct MainWindows {
  platform::Window* keyboard = nullptr;
  platform::Window* instructions = nullptr;
  platform::Window* exercise = nullptr;
};

namespace rows {

struct RowSpan {
  int top, bottom;
};

inline constexpr RowSpan Keyboard{1, 12};
inline constexpr RowSpan Instructions{2, 12};
inline constexpr RowSpan InstructionsBelowMenu{5, 12};  // while the menu bar takes rows 2 to 4
inline constexpr RowSpan Exercise{13, 25};
inline constexpr RowSpan ExerciseFull{2, 25};  // an exercise typed full screen

// The whole-width rectangle of a span.
constexpr platform::Rect fullWidth(RowSpan span) {
  return {1, span.top, platform::kScreenCols, span.bottom};
}

inline bool moveTo(platform::WindowStack& windows, platform::Window& window, RowSpan span) {
  return windows.moveTo(window, span.top, span.bottom);
}

}  // namespace rows
}  // namespace sys
