// The texts of the exercise window: its title line, the prompt of its bottom
// frame line, and the rows of the exercise header. Plain functions; the
// exercise window draws them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exercise/line_results.h"

namespace exercise {

// "<course>: Lesson #L, Exercise #E, Line #N".
std::string TitleLine(std::string_view courseName, int lesson, int exercise, int line,
                      const PromptLookup& prompt);

enum class StatusSituation { Menu, Exercise, Idle };
// The prompt of the bottom frame line after a command.
sys::Prompt StatusPrompt(StatusSituation situation);

// Row 1 of the header, for passages only (empty for drills).
std::string PassageModeRow(sys::ExerciseKind kind, bool returnNeeded, const PromptLookup& prompt);
// Row 2: "<given name>, You have had N go(es) at this exercise"; the name
// loses its leading and trailing blanks and control characters.
std::string AttemptsRow(std::string_view givenName, int attempts, const PromptLookup& prompt);
// Row 3: what the drill asks for (empty for passages).
std::string RequirementRow(sys::ExerciseKind kind, int repetitions, int requiredAccuracy,
                           int requiredWpm, const PromptLookup& prompt);

}  // namespace exercise
