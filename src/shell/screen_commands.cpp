/*
 * Runs the current exercise line and keeps the instructions and exercise windows in step around
 * the run. DoExercise arranges the windows off screen, pages the instructions when they are due,
 * hands the line to the drill or passage runner by its kind, and afterwards puts the windows back.
 * The smaller commands change or show one thing, and most end in RedrawInstructions. They share
 * state through the session's loop flags and its current line.
 */
#include "shell/screen_commands.h"

#include "course/course.h"
#include "exercise/exercise_window.h"
#include "exercise/line_drill.h"
#include "exercise/passage_run.h"
#include "keyboard/key_map.h"
#include "student/student_file.h"
#include "system/session.h"

namespace shell {

namespace {

namespace key = platform::key;

// DoExercise and its helpers dereference these pointers unchecked, so it does nothing unless all
// three windows exist.
bool windowsReady(const sys::Session& session) {
  return session.main.exercise && session.main.instructions && session.main.keyboard;
}

// Rearrangements are drawn into the screen copy and shown in one move.
class Composing {
 public:
  // The copy starts as the present display, so cells that nobody redraws come back unchanged when
  // the copy is shown.
  explicit Composing(platform::Screen& screen) : screen_(screen) {
    screen_.copyDisplayToCopy();
    screen_.writeToCopy(true);
  }
  // Leaving the scope shows the copy on whatever path, so output cannot stay directed at it.
  ~Composing() { show(); }
  Composing(const Composing&) = delete;
  Composing& operator=(const Composing&) = delete;
  void show() {
    // After an early show() the destructor calls it again. Without this test the older copy would
    // then cover what was drawn straight to the display in between, such as paged instructions.
    if (!screen_.writingToCopy()) return;
    screen_.writeToCopy(false);
    screen_.copyCopyToDisplay();
  }

 private:
  platform::Screen& screen_;
};

// With instructionsOnce off they are due each time; with it on, only while the line's record lacks
// instructionsSeen. Having no record leaves the setting to decide. The test for a window already
// read to its end comes last because it overrides both.
bool instructionsDue(const sys::Session& session) {
  bool due = !session.config.settings().instructionsOnce;
  if (const sys::StudentRecord* record =
          course::LineRecord(session.student, session.course.currentLine))
    due = due || !record->instructionsSeen;
  // The visible instructions window has been read to its end already.
  if (session.course.instructionsWindow.atEnd && !session.flags.keyboardShown) due = false;
  return due;
}

// The instructions shown before the run, in the instructions window when it
// is the visible one and the exercise is not typed full screen, otherwise in
// the exercise window.
void showInstructionsFirst(sys::Session& session, Composing& composing) {
  sys::LoopFlags& flags = session.flags;
  platform::Window* target = session.main.exercise;
  if (!flags.fullScreenMode && !flags.keyboardShown) {
    target = session.main.instructions;
    exercise::ShowTitleOnly(session);
  }
  course::DrawInstructions(session, *target);
  // Must come before the keys are read, or the student would page through text that is still only
  // in the copy.
  composing.show();
  if (session.course.instructions.first != 0) PageInstructionsUntilStart(session, *target);
  course::InstructionsTitle(session, *target);
  flags.showInstructionsFirst = false;
}

// Runs the current line by its kind; true when it ended normally.
bool runExercise(sys::Session& session) {
  const sys::ExerciseLine* line = session.course.current();
  if (!line) return false;
  switch (line->kind) {
    case sys::KindLines:
    case sys::KindPlainLines: return exercise::RunLineDrill(session);
    case sys::KindContinuous:
      session.helpContext = sys::help_context::ContinuousPassage;
      return exercise::RunPassageExercise(session);
    case sys::KindProof:
      session.helpContext = sys::help_context::ProofPassage;
      return exercise::RunPassageExercise(session);
  }
  // Any other kind runs nothing and counts as not ended normally, so the instructions are not
  // marked as seen.
  return false;
}

}  // namespace

void PageInstructionsUntilStart(sys::Session& session, platform::Window& target) {
  for (;;) {
    const platform::KeyWord k = session.screen.readKey();
    // Taken before the key moves the text: the PgDn that brings up the last line only scrolls, and
    // the next F9, Down or PgDn starts the run. F9 before the end does nothing.
    const bool atEnd = course::InstructionsAtEnd(session);
    if (k == key::F9 || k == key::Down || k == key::PgDn) {
      if (atEnd) return;
      if (k == key::Down) course::InstructionsLineDown(session, target);
      if (k == key::PgDn) course::InstructionsPageDown(session, target);
    } else if (k == key::Up) {
      course::InstructionsLineUp(session, target);
    } else if (k == key::PgUp) {
      course::InstructionsPageUp(session, target);
    }
  }
}

void DoExercise(sys::Session& session) {
  if (!windowsReady(session)) return;
  sys::LoopFlags& flags = session.flags;
  platform::WindowStack& windows = session.windows;
  {
    // This scope closes before the status line and the run, so that both draw on the display
    // itself.
    Composing composing(session.screen);
    // The menu was closed: the instructions window goes back under the date line.
    if (!session.course.instructionsWindow.atTop)
      course::DrawInstructions(session, *session.main.instructions);
    if (flags.fullScreenMode)
      sys::rows::moveTo(windows, *session.main.exercise, sys::rows::ExerciseFull);
    flags.showInstructionsFirst = instructionsDue(session);
    if (flags.showInstructionsFirst) showInstructionsFirst(session, composing);
  }
  exercise::ShowStatusAndHeader(session);

  if (runExercise(session)) course::MarkInstructionsSeen(session);

  // Lives to the end of the function, so the window's move back and the redrawn instructions
  // appear together.
  Composing composing(session.screen);
  if (flags.fullScreenMode) sys::rows::moveTo(windows, *session.main.exercise, sys::rows::Exercise);
  RedrawInstructions(session);
}

void DisplayLastRun(sys::Session& session) {
  const sys::ExerciseLine* line = session.course.current();
  if (!line || !session.main.exercise) return;
  if (line->kind == sys::KindLines || line->kind == sys::KindPlainLines)
    exercise::DisplayTypedLines(session);
  else exercise::DisplayPassageResult(session);
}

// Only the flag changes here; the exercise window itself is moved by DoExercise, before and after
// a run.
void ToggleFullScreen(sys::Session& session) {
  session.flags.fullScreenMode = !session.flags.fullScreenMode;
  RedrawInstructions(session);
}

void RefreshCurrentLine(sys::Session& session) {
  // Selected first, so that the redraw works from the new line's values.
  course::SelectCurrentLine(session);
  RedrawInstructions(session);
}

void RedrawInstructions(sys::Session& session) {
  // Start-up goes on without an instructions window when it cannot be created, so the pointer may
  // be null here.
  if (session.main.instructions) course::DrawInstructions(session, *session.main.instructions);
}

void RedrawStatusAndHeader(sys::Session& session) { exercise::ShowStatusAndHeader(session); }

}  // namespace shell
