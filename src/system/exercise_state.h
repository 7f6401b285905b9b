// The exercise engine's run as the session keeps it (session.exercise):
// whether an exercise is being typed, what was typed in the last line drill,
// and the passage being typed. Only the exercise engine writes it (a drill
// typed elsewhere ends with exercise::EndExercise); start-up empties it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace sys {

// Repetitions of a drill line whose typing is kept for "Display".
inline constexpr int kTypedLineCount = 20;

struct ExerciseState {
  bool active = false;
  std::array<std::string, kTypedLineCount> typedLines;  // one entry per repetition
  // While a passage is typed: the text typed so far, for keeping when the
  // program is ended under it.
  std::function<std::optional<std::string>()> textInHand;
};

}  // namespace sys
