#include "exercise/exercise_texts.h"

namespace exercise {

std::string TitleLine(std::string_view courseName, int lesson, int exercise, int line,
                      const PromptLookup& prompt) {
  return std::string(courseName) + prompt(": Lesson #") + std::to_string(lesson) +
         prompt(", Exercise #") + std::to_string(exercise) + prompt(", Line #") +
         std::to_string(line);
}

std::string_view StatusPrompt(StatusSituation situation) {
  switch (situation) {
    case StatusSituation::Menu:
      return " Select Function or Press ESC or F10 to leave menu ";
    case StatusSituation::Exercise:
      return "Press F1 for HELP, ESC to STOP exercise, F10 for MENU, Alt-E to EXIT ";
    case StatusSituation::Idle:
      break;
  }
  return "Press F1 for HELP, F9 to DO exercise, F10 for MENU, Alt-E to EXIT ";
}

std::string PassageModeRow(UnitKind kind, bool returnNeeded, const PromptLookup& prompt) {
  if (kind != UnitKind::Continuous && kind != UnitKind::Proof) return {};
  return prompt(returnNeeded ? "You must use the RETURN key                  "
                             : "WORD PROCESSING Mode - RETURN key is optional");
}

namespace {
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}
}  // namespace

std::string AttemptsRow(std::string_view givenName, int attempts, const PromptLookup& prompt) {
  return std::string(Trimmed(givenName)) + ", " + prompt("You have had ") +
         std::to_string(attempts) + prompt(attempts == 1 ? " go" : " goes") +
         prompt(" at this exercise");
}

std::string RequirementRow(UnitKind kind, int repetitions, int requiredAccuracy, int requiredWpm,
                           const PromptLookup& prompt) {
  if (kind != UnitKind::Lines && kind != UnitKind::PlainLines) return {};
  std::string row = prompt("Do this line ") + std::to_string(repetitions) + prompt(" times ");
  if (kind == UnitKind::PlainLines) return row;
  if (requiredAccuracy > 0) row += prompt("with ") + std::to_string(requiredAccuracy) + prompt("% accuracy");
  if (requiredWpm > 0)
    row += prompt(requiredAccuracy > 0 ? " and " : "with ") + std::to_string(requiredWpm) + prompt(" WPM");
  return row;
}

}  // namespace exercise
