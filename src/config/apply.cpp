/*
 * Recolours and redraws windows that are already on the screen when the settings change. Each
 * window is raised in turn, its cells in the old window colour and its frame take the new colours,
 * and the order of raising decides what ends up in front. The session's keyboardShown flag tells
 * whether the instructions must be put back over the keyboard.
 */
#include "config/apply.h"

#include "course/course.h"
#include "keyboard/keyboard.h"
#include "student/student_file.h"
#include "system/session.h"

namespace config {
namespace {

using namespace sys::colour;

// Cells of the window's rectangle shown in `from` take `to`.
void recolour(platform::Screen& screen, const platform::Rect& rect, platform::Attr from,
              platform::Attr to) {
  if (from == to) return;
  for (int row = rect.y1; row <= rect.y2; ++row)
    for (int col = rect.x1; col <= rect.x2; ++col) {
      platform::Cell cell = screen.cell(row, col);
      // A cell with any other attribute keeps it, so text in a different colour inside the window
      // is not flattened.
      if (cell.attr == from) screen.setAttr(row, col, 1, to);
    }
}

// Brings the window up, gives it the item's colours and repaints what it shows.
void repaint(sys::Session& session, platform::Window* window, int item) {
  if (!window || !window->displayed()) return;
  const sys::Configuration& config = session.config;
  session.windows.bringToTop(*window);
  // Copied before setAttrs replaces the colours, since recolour finds its cells by the old
  // attribute.
  const platform::WindowSpec old = window->spec();
  window->setAttrs(config.colour(item, Window), config.colour(item, Border),
                   config.colour(item, Title));
  recolour(session.screen, window->inside(), old.windowAttr, window->spec().windowAttr);
  session.windows.drawFrame(*window);
}

}  // namespace

void ApplyColours(sys::Session& session) {
  platform::Screen& screen = session.screen;
  const sys::MainWindows& main = session.main;
  const bool composing = screen.writingToCopy();
  // A caller already drawing to the copy stays in charge: its copy is not overwritten here, nor
  // shown at the end.
  if (!composing) {
    screen.copyDisplayToCopy();
    screen.writeToCopy(true);
  }
  repaint(session, main.instructions, Instruction);
  repaint(session, main.keyboard, KeyBoard);
  if (main.keyboard && main.keyboard->displayed()) keyboard::Keys(session).DrawAllKeys();
  // The keyboard was just raised, so visible instructions go back over it before the exercise
  // window is raised above both.
  if (!session.flags.keyboardShown && main.instructions && main.instructions->displayed()) {
    session.windows.bringToTop(*main.instructions);
    course::DrawInstructions(session, *main.instructions);
  }
  repaint(session, main.exercise, MainDisplay);
  screen.setTextAttr(session.config.colour(MainDisplay, Window));
  if (!composing) {
    screen.writeToCopy(false);
    screen.copyCopyToDisplay();
  }
}

void WithKeyboardInFront(sys::Session& session, const std::function<void()>& work) {
  const sys::MainWindows& main = session.main;
  // Read before work runs, so a flag changed by work does not alter what is put back.
  const bool instructionsVisible = !session.flags.keyboardShown;
  if (instructionsVisible && main.keyboard && main.exercise) {
    session.windows.bringToTop(*main.keyboard);
    session.windows.bringToTop(*main.exercise);
  }
  work();
  if (instructionsVisible && main.instructions && main.exercise) {
    session.windows.bringToTop(*main.instructions);
    session.windows.bringToTop(*main.exercise);
    course::DrawInstructions(session, *main.instructions);
  }
}

void RestoreDefaults(sys::Session& session) {
  session.config.restoreDefaultSettings();
  course::StoreStudentSettings(session);
  ApplyColours(session);
}

}  // namespace config
