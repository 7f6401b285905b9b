// The instructions window: the current exercise's instruction lines page by
// page in a framed window, the paging hints and the F9 prompt on its bottom
// frame line.
#include "course/course.h"
#include "system/session.h"

namespace course {

namespace {

using sys::colour::Instruction;

// The frame rectangle includes the border; rows and width count only the cells inside it.
struct TextArea {
  platform::Rect frame;
  int rows = 0;
  int width = 0;
};

// A frame from row 3 to row 12 leaves 8 text rows. A window too small for any text gives 0, not a
// negative count.
TextArea areaOf(const platform::Window& target) {
  const platform::Rect& r = target.rect();
  return {r, std::max(r.y2 - r.y1 - 1, 0), std::max(r.x2 - r.x1 - 1, 0)};
}

platform::Attr textAttr(const sys::Session& session) {
  return session.config.colour(Instruction, sys::colour::Window);
}

platform::Attr selectAttr(const sys::Session& session) {
  return session.config.colour(Instruction, sys::colour::Select);
}

void writeRow(const sys::Session& session, const TextArea& area, int row, int fileLine) {
  std::string text = fileLine ? CourseLineText(session, fileLine) : std::string();
  text.resize(std::size_t(area.width), ' ');
  session.screen.writeString(area.frame.y1 + row, area.frame.x1 + 1, text, textAttr(session));
}

void writeRows(const sys::Session& session, const TextArea& area, const InstructionPages& pages) {
  for (int r = 1; r <= area.rows; ++r) writeRow(session, area, r, pages.lineInRow(r));
}

// Each hint has two wordings, and the menu flag picks between them. An empty string means that
// there is nothing to page to.
std::string hintText(const sys::Session& session, InstructionHint hint) {
  const bool menu = session.flags.menuShown;
  const auto& config = session.config;
  switch (hint) {
    case InstructionHint::MoreAboveAndBelow:
      return config.prompt(menu ? sys::Prompt::PgDnPgUpHint : sys::Prompt::PgDnPgUpUpDownHint);
    case InstructionHint::MoreAbove:
      return config.prompt(menu ? sys::Prompt::PgUpHint : sys::Prompt::PgUpUpHint);
    case InstructionHint::MoreBelow:
      return config.prompt(menu ? sys::Prompt::PgDnHint : sys::Prompt::PgDnDownHint);
    case InstructionHint::None: break;
  }
  return {};
}

// Writes "Press F9 to Do Exercise " when the last line is visible and keeps
// the loop flag in step.
void showEndPrompt(sys::Session& session, const TextArea& area, const InstructionPages& pages) {
  // Set before the early return, so that paging back up from the end clears the flag again.
  session.course.instructionsWindow.atEnd = pages.atEnd();
  if (!pages.atEnd()) return;
  const std::string& prompt = session.config.prompt(sys::Prompt::PressF9ToDoExercise);
  // Right-aligned on the frame: with x2 at 78 and a prompt of 24 characters it starts at column 52
  // and ends at 75. A window too narrow for it shows no prompt, but the flag is set all the same.
  int col = area.frame.x2 - int(prompt.size()) - 2;
  if (col >= area.frame.x1 + 1)
    session.screen.writeString(area.frame.y2, col, prompt, selectAttr(session));
}

// Redrawing the frame first wipes the previous hint and prompt from the bottom line. The end
// prompt is written last, so it wins where it meets a long hint.
void showHints(sys::Session& session, platform::Window& target, const InstructionPages& pages) {
  InstructionsTitle(session, target);
  TextArea area = areaOf(target);
  std::string hint = hintText(session, pages.hint());
  if (!hint.empty()) {
    hint.resize(
        std::min<std::size_t>(hint.size(), std::size_t(std::max(area.frame.width() - 3, 0))));
    session.screen.writeString(area.frame.y2, area.frame.x1 + 2, hint, selectAttr(session));
  }
  showEndPrompt(session, area, pages);
}

void placeInstructionsWindow(sys::Session& session) {
  const auto& flags = session.flags;
  auto& atTop = session.course.instructionsWindow.atTop;
  const auto& main = session.main;
  if (!main.instructions) return;
  bool moved = false;
  if (flags.menuShown && atTop) {
    moved =
        sys::rows::moveTo(session.windows, *main.instructions, sys::rows::InstructionsBelowMenu);
    atTop = false;
  } else if (!flags.menuShown && !atTop) {
    moved = sys::rows::moveTo(session.windows, *main.instructions, sys::rows::Instructions);
    atTop = true;
  }
  if (!moved) return;
  if (flags.keyboardShown && main.keyboard) session.windows.bringToTop(*main.keyboard);
  if (main.exercise) session.windows.bringToTop(*main.exercise);
}

// Runs a paging move on the stored position; hints follow in any case when
// the exercise has instructions.
template <class Move>
void page(sys::Session& session, platform::Window& target, Move move) {
  TextArea area = areaOf(target);
  InstructionPages pages = InstructionPages::resume(session.course.instructions, area.rows);
  // The area's own row count is tested because InstructionPages raises its count to at least 1 and
  // would hide a window without text rows.
  if (pages.empty() || area.rows < 1) {
    InstructionsTitle(session, target);
    return;
  }
  move(pages, area);
  // Stored even when the move was refused, since resuming may have recomputed the last shown line
  // for a new window height.
  session.course.instructions = pages.position();
  showHints(session, target, pages);
}

platform::Rect textRect(const TextArea& area) {
  return {area.frame.x1 + 1, area.frame.y1 + 1, area.frame.x2 - 1, area.frame.y2 - 1};
}

}  // namespace

// Draws the whole frame, so anything written on the border has to be written again after this
// call.
void InstructionsTitle(sys::Session& session, platform::Window& target) {
  if (!session.flags.showInstructionsFirst) {
    session.windows.drawFrame(target);
    return;
  }
  const auto& config = session.config;
  const auto& view = session.course.view;
  std::string header = config.prompt(sys::Prompt::InstructionsFor) + session.course.name +
                       config.prompt(sys::Prompt::LessonNumberLabel) + std::to_string(view.lesson) +
                       config.prompt(sys::Prompt::ExerciseNumberLabel) +
                       std::to_string(view.exercise) + config.prompt(sys::Prompt::LineNumberLabel) +
                       std::to_string(view.line);
  // The composed header is only lent to the window for this one drawing. The target may be the
  // exercise window, which must get its own header back.
  std::string own = target.spec().header;
  target.setHeader(std::move(header));
  session.windows.drawFrame(target);
  target.setHeader(std::move(own));
  if (session.flags.fullScreenMode) {
    // Written after drawFrame, which would otherwise cover the mark on the top border.
    const platform::Rect& r = target.rect();
    session.screen.writeString(r.y1, r.x2 - 6, config.prompt(sys::Prompt::FullMark),
                               selectAttr(session));
  }
}

void DrawInstructions(sys::Session& session, platform::Window& target) {
  // Comes before areaOf, because the move can change the rectangle that the text area is taken
  // from.
  placeInstructionsWindow(session);
  // With the keyboard shown there is nothing to draw unless the instructions come first; the
  // stored position and the end flag stay as they were.
  if (!session.flags.showInstructionsFirst && session.flags.keyboardShown) return;
  TextArea area = areaOf(target);
  InstructionPages pages(InstructionRangeOf(session.course.lines, session.course.currentLine),
                         area.rows);
  // Starts at the top of the range and stores that position, which the paging commands then
  // resume.
  session.course.instructions = pages.position();
  InstructionsTitle(session, target);
  if (pages.empty()) {
    // The rows keep no text of the exercise shown before.
    writeRows(session, area, pages);
    // Nothing to read: nothing holds the student back from the exercise.
    session.course.instructionsWindow.atEnd = true;
    return;
  }
  writeRows(session, area, pages);
  // The first page can only have more below.
  showHints(session, target, pages);
}

// The rows already on the screen are scrolled down by one, so only the new top line has to be
// fetched and written.
void InstructionsLineUp(sys::Session& session, platform::Window& target) {
  page(session, target, [&](InstructionPages& pages, const TextArea& area) {
    if (!pages.lineUp()) return;
    session.screen.scrollDown(textRect(area), 1, textAttr(session));
    writeRow(session, area, 1, pages.lineInRow(1));
  });
}

// Rewrites every row, as a page step generally leaves just one old line in view, and that in
// another row.
void InstructionsPageUp(sys::Session& session, platform::Window& target) {
  page(session, target, [&](InstructionPages& pages, const TextArea& area) {
    if (pages.pageUp()) writeRows(session, area, pages);
  });
}

// Mirrors InstructionsLineUp: after the scroll only the bottom row is new, and pages has already
// moved, so lineInRow gives the incoming line.
void InstructionsLineDown(sys::Session& session, platform::Window& target) {
  page(session, target, [&](InstructionPages& pages, const TextArea& area) {
    if (!pages.lineDown()) return;
    session.screen.scrollUp(textRect(area), 1, textAttr(session));
    writeRow(session, area, area.rows, pages.lineInRow(area.rows));
  });
}

void InstructionsPageDown(sys::Session& session, platform::Window& target) {
  page(session, target, [&](InstructionPages& pages, const TextArea& area) {
    if (pages.pageDown()) writeRows(session, area, pages);
  });
}

// Gives the flag left by the last drawing or paging; nothing is recomputed here.
bool InstructionsAtEnd(const sys::Session& session) {
  return session.course.instructionsWindow.atEnd;
}

bool RunCourseCommand(sys::Session& session, int id) {
  using namespace sys::command;
  if (id >= Prior && id <= LessonIndex) {
    switch (id) {
      case Prior: PriorLine(session); break;
      case Next: NextLine(session); break;
      case First: FirstLine(session); break;
      case Last: LastLine(session); break;
      case GoTo: ChangeExercise(session); break;
      case LessonIndex: ChooseFromLessonIndex(session); break;
    }
    // Runs whichever command was chosen, so the current view follows CurrentLine after each of the
    // six.
    SelectCurrentLine(session);
    return true;
  }
  // Both range tests rely on the ids being consecutive: 61 to 64 run from ScrollDown to PageUp.
  if (id < ScrollDown || id > PageUp) return false;
  platform::Window* target = session.main.instructions;
  // The command still counts as handled when the window is absent or not displayed, so the caller
  // does not take it for an unknown id.
  if (!target || !target->displayed()) return true;
  switch (id) {
    case ScrollDown: InstructionsLineDown(session, *target); break;
    case PageDown: InstructionsPageDown(session, *target); break;
    case ScrollUp: InstructionsLineUp(session, *target); break;
    case PageUp: InstructionsPageUp(session, *target); break;
  }
  return true;
}

}  // namespace course
