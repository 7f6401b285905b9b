/*
 * Builds the texts of the exercise window by joining prompts with names and numbers. The prompts
 * come in through a PromptLookup, so nothing here needs a session or draws, and an empty result
 * stands for a row that does not apply.
 */
#include "exercise/exercise_texts.h"

#include "system/trim.h"

namespace exercise {

std::string TitleLine(std::string_view courseName, int lesson, int exercise, int line,
                      const PromptLookup& prompt) {
  return std::string(courseName) + prompt(sys::Prompt::LessonNumberLabel) + std::to_string(lesson) +
         prompt(sys::Prompt::ExerciseNumberLabel) + std::to_string(exercise) +
         prompt(sys::Prompt::LineNumberLabel) + std::to_string(line);
}

sys::Prompt StatusPrompt(StatusSituation situation) {
  switch (situation) {
    case StatusSituation::Menu: return sys::Prompt::StatusMenu;
    case StatusSituation::Exercise: return sys::Prompt::StatusExercise;
    case StatusSituation::Idle: break;
  }
  // Idle ends here, and so would a value outside the enum.
  return sys::Prompt::StatusIdle;
}

std::string PassageModeRow(sys::ExerciseKind kind, bool returnNeeded, const PromptLookup& prompt) {
  if (kind != sys::KindContinuous && kind != sys::KindProof) return {};
  return prompt(returnNeeded ? sys::Prompt::MustUseReturn : sys::Prompt::WordProcessingMode);
}

std::string AttemptsRow(std::string_view givenName, int attempts, const PromptLookup& prompt) {
  // The singular prompt is for exactly 1; 0 attempts take the plural, as 2 do.
  return std::string(sys::TrimControls(givenName)) + ", " + prompt(sys::Prompt::YouHaveHad) +
         std::to_string(attempts) + prompt(attempts == 1 ? sys::Prompt::Go : sys::Prompt::Goes) +
         prompt(sys::Prompt::AtThisExercise);
}

std::string RequirementRow(sys::ExerciseKind kind, int repetitions, int requiredAccuracy,
                           int requiredWpm, const PromptLookup& prompt) {
  if (kind != sys::KindLines && kind != sys::KindPlainLines) return {};
  std::string row =
      prompt(sys::Prompt::DoThisLine) + std::to_string(repetitions) + prompt(sys::Prompt::Times);
  // Plain lines leave out accuracy and speed even when the caller passes them.
  if (kind == sys::KindPlainLines) return row;
  if (requiredAccuracy > 0)
    row += prompt(sys::Prompt::With) + std::to_string(requiredAccuracy) +
           prompt(sys::Prompt::PercentAccuracy);
  // The speed follows an accuracy with And, but takes With when it stands alone, as for accuracy 0
  // and 30 wpm.
  if (requiredWpm > 0)
    row += prompt(requiredAccuracy > 0 ? sys::Prompt::And : sys::Prompt::With) +
           std::to_string(requiredWpm) + prompt(sys::Prompt::Wpm);
  return row;
}

}  // namespace exercise
