// The exercise window's frame lines and header: the title line with the
// course and position on the top frame line, the "FULL " mark, the prompt of
// the situation on the bottom frame line, and the header rows with the line to
// copy. Everything is drawn in the session's exercise window.
#pragma once

#include <optional>
#include <string>

#include "exercise/exercise_texts.h"
#include "system/course_model.h"
#include "terminal/cells.h"

namespace sys {
class Session;
}

namespace exercise {

// The prompt texts as the session's prompt table has them now.
PromptLookup PromptsOf(const sys::Session& session);

// The title line of the current course and line.
std::string CurrentTitleLine(const sys::Session& session);

// Bottom frame line after a command: menu, running exercise or idle prompt.
void ShowStatusLine(sys::Session& session);
// Bottom frame line while a drill or passage is typed.
void ShowExerciseStatus(sys::Session& session);
// The continue prompt after results: waits a moment, drops waiting keys, reads
// one key (F1 opens help) and then shows the exercise status again.
void ShowContinuePrompt(sys::Session& session);
// The strip viewer's frame lines: the paging keys at the left of the bottom
// line, the exercise status at its right.
void ShowStripViewerStatus(sys::Session& session);
// Only the frame and the title line (before instructions are shown).
void ShowTitleOnly(sys::Session& session);

// The header: passage mode row, attempts row, requirement row and the line to
// copy on row 5 (or "Line not found").
void ShowExerciseHeader(const sys::Session& session);
// The status line followed by the header, as after every command.
void ShowStatusAndHeader(sys::Session& session);

// The course text of the current exercise line, when the course has it.
std::optional<std::string> CurrentLineText(const sys::Session& session);
// The kind of the current exercise line (Lines when there is none).
sys::ExerciseKind CurrentKind(const sys::Session& session);

// The inside of the exercise window, the text window for its writes.
platform::Rect ExerciseInside(const sys::Session& session);
// Makes the inside the text window, in the "Window" colour of the exercise item.
void SelectExerciseTextWindow(const sys::Session& session);

}  // namespace exercise
