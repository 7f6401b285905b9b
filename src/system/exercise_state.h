// The exercise engine's run as the session keeps it (session.exercise):
// whether an exercise is being typed, and what was typed in the last line
// drill. Only the exercise engine writes it (a drill typed elsewhere ends
// with exercise::EndExercise); start-up empties it.
#pragma once

#include <array>
#include <string>

namespace sys {

// Repetitions of a drill line whose typing is kept for "Display".
inline constexpr int kTypedLineCount = 20;

struct ExerciseState {
  bool active = false;
  std::array<std::string, kTypedLineCount> typedLines;  // one entry per repetition
};

}  // namespace sys
