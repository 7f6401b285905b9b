/*
 * Draws the exercise window's frame lines and header from the session's state. The functions that
 * change the bottom line go through DrawFrameLines, which redraws the whole frame with a fresh
 * title, so a new prompt replaces the old one completely. The header is written inside the frame,
 * after the inside has been made the text window that gotoXY counts from. Both do nothing while
 * the window is absent or not displayed, whereas ExerciseInside and SelectExerciseTextWindow
 * dereference it unchecked and need it to exist.
 */
#include "exercise/exercise_window.h"

#include <algorithm>

#include "student/student_names.h"
#include "system/session.h"
#include "system/text_store.h"

namespace exercise {

namespace {

using sys::colour::MainDisplay;

bool ExerciseWindowShown(const sys::Session& session) {
  return session.main.exercise && session.main.exercise->displayed();
}

// Redraws the frame with the title line and the full-screen mark, then writes
// the bottom text (if any) at the frame's third column.
void DrawFrameLines(sys::Session& session, std::string_view bottom) {
  if (!ExerciseWindowShown(session)) return;
  platform::Window& window = *session.main.exercise;
  window.setHeader(CurrentTitleLine(session));
  session.windows.drawFrame(window);
  const platform::Rect& r = window.rect();
  platform::Attr select = session.config.colour(MainDisplay, sys::colour::Select);
  if (!bottom.empty()) session.screen.writeString(r.y2, r.x1 + 2, bottom, select);
  // Starts six columns left of the right edge: with x2 at 80, in column 74.
  if (session.flags.fullScreenMode)
    session.screen.writeString(r.y1, r.x2 - 6, session.config.prompt(sys::Prompt::FullMark),
                               select);
}

}  // namespace

// The lookup keeps a reference to the session and must not outlive it.
PromptLookup PromptsOf(const sys::Session& session) {
  return [&session](sys::Prompt entry) { return session.config.prompt(entry); };
}

std::string CurrentTitleLine(const sys::Session& session) {
  const sys::CurrentView& v = session.course.view;
  return TitleLine(session.course.name, v.lesson, v.exercise, v.line, PromptsOf(session));
}

void ShowStatusLine(sys::Session& session) {
  // The menu takes precedence: with the menu shown during a running exercise, the menu prompt
  // appears.
  StatusSituation situation = session.flags.menuShown   ? StatusSituation::Menu
                              : session.exercise.active ? StatusSituation::Exercise
                                                        : StatusSituation::Idle;
  DrawFrameLines(session, session.config.prompt(StatusPrompt(situation)));
}

void ShowExerciseStatus(sys::Session& session) {
  DrawFrameLines(session, session.config.prompt(sys::Prompt::StatusStopExercise));
}

void ShowContinuePrompt(sys::Session& session) {
  DrawFrameLines(session, session.config.prompt(sys::Prompt::StatusContinue));
  // The delay comes before the flush, so keys still arriving from fast typing are dropped too and
  // cannot answer the prompt.
  session.screen.delay(200);
  session.screen.flushKeys();
  session.ReadKeyWithHelp();
  ShowExerciseStatus(session);
}

void ShowStripViewerStatus(sys::Session& session) {
  DrawFrameLines(session, {});
  if (!ExerciseWindowShown(session)) return;
  const platform::Rect& r = session.main.exercise->rect();
  const platform::Attr select = session.config.colour(MainDisplay, sys::colour::Select);
  const std::string& status = session.config.prompt(sys::Prompt::StatusStopExercise);
  // Right-aligned: with x2 at 80 and 20 characters it starts in column 59 and ends in column 78. A
  // text too long for that starts at the left margin instead.
  const int column = std::max(r.x1 + 2, r.x2 - 2 - int(status.size()) + 1);
  session.screen.writeString(r.y2, column, status, select);
  // Written last, so where the two texts overlap the paging keys stay readable.
  session.screen.writeString(r.y2, r.x1 + 2, session.config.prompt(sys::Prompt::PgDnPgUpUpDownHint),
                             select);
}

void ShowTitleOnly(sys::Session& session) { DrawFrameLines(session, {}); }

platform::Rect ExerciseInside(const sys::Session& session) {
  return session.main.exercise->inside();
}

void SelectExerciseTextWindow(const sys::Session& session) {
  session.screen.setWindow(ExerciseInside(session));
  session.screen.setTextAttr(session.config.colour(MainDisplay, sys::colour::Window));
}

// A stored but empty line comes back as an empty string, not as nullopt, so a caller that needs
// something to type has to test for both.
std::optional<std::string> CurrentLineText(const sys::Session& session) {
  const sys::ExerciseLine* line = session.course.current();
  if (!line) return std::nullopt;
  std::string text;
  if (!sys::GetStoredLine(session, sys::kCourseTextSlot, line->textLine, text)) return std::nullopt;
  return text;
}

sys::ExerciseKind CurrentKind(const sys::Session& session) {
  const sys::ExerciseLine* line = session.course.current();
  return line ? line->kind : sys::KindLines;
}

void ShowExerciseHeader(const sys::Session& session) {
  if (!ExerciseWindowShown(session)) return;
  platform::Screen& screen = session.screen;
  const PromptLookup prompt = PromptsOf(session);
  const sys::CurrentView& v = session.course.view;
  const sys::ExerciseKind kind = CurrentKind(session);
  SelectExerciseTextWindow(session);
  screen.clearWindow();

  // An empty text leaves its row blank instead of pulling the next one up, so every row keeps its
  // fixed place.
  auto writeRow = [&](int row, const std::string& text) {
    if (text.empty()) return;
    screen.gotoXY(1, row);
    screen.write(text);
  };
  writeRow(1, PassageModeRow(kind, session.config.settings().returnNeeded, prompt));
  writeRow(
      2, AttemptsRow(course::ShownGivenName(session.student.header.givenName), v.attempts, prompt));
  writeRow(3, RequirementRow(kind, v.repetitions, v.requiredAccuracy, v.requiredWpm, prompt));
  // Only the "not found" message depends on this cursor position; the line itself is written by
  // screen coordinates, where row 5 is y1 + 4.
  screen.gotoXY(1, 5);
  if (std::optional<std::string> text = CurrentLineText(session)) {
    // Written straight into the row, cut at the window's edge: row 6 below it
    // belongs to the caret.
    const platform::Rect inside = ExerciseInside(session);
    text->resize(std::min<std::size_t>(text->size(), std::size_t(inside.width())));
    screen.writeString(inside.y1 + 4, inside.x1, *text, screen.textAttr());
  } else {
    screen.writeLine(prompt(sys::Prompt::LineNotFound));
  }
}

void ShowStatusAndHeader(sys::Session& session) {
  ShowStatusLine(session);
  ShowExerciseHeader(session);
}

}  // namespace exercise
