/*
 * Carries a line drill from its first key to the stored result. TypeDrillLine reads the keys and
 * passes each to a LineJudge, which decides what it means and calls back to have it drawn;
 * FinishLineRun then turns the figures into results, the line's record and a journal entry. The
 * session's exercise.active flag is set when typing starts and cleared by ESC or, after a full
 * run, by EndExercise. FinishLineRun works on the course's current line, so that must still be the
 * line that was typed.
 */
#include "exercise/line_drill.h"

#include <algorithm>

#include "course/course.h"
#include "exercise/exercise_window.h"
#include "exercise/line_judge.h"
#include "journal/student_journal.h"
#include "keyboard/keyboard.h"
#include "student/student_file.h"
#include "system/session.h"
#include "system/stopwatch.h"

namespace exercise {

namespace {

using sys::colour::MainDisplay;

constexpr int kLineRow = 5, kCaretRow = 6;

// Where the drill draws inside the exercise window.
class DrillRows {
 public:
  DrillRows(platform::Screen& screen, const platform::Rect& inside, platform::Attr windowAttr)
      : screen_(screen), inside_(inside), windowAttr_(windowAttr) {}

  // Columns count from 1 inside the window, hence the -1 in the screen coordinates. A line wider
  // than the window is still judged in full; its characters past the edge are just not drawn.
  void caret(int column, char ch) {
    if (!fits(column)) return;
    screen_.writeString(inside_.y1 + kCaretRow - 1, inside_.x1 + column - 1,
                        std::string_view(&ch, 1), windowAttr_);
  }
  void typed(int repetition, int column, std::uint8_t ch, platform::Attr attr) {
    const int row = rowOf(repetition);
    if (!fits(column) || row > inside_.height()) return;
    const char c = char(ch);
    screen_.writeString(inside_.y1 + row - 1, inside_.x1 + column - 1, std::string_view(&c, 1),
                        attr);
  }
  // A repetition that starts below the window scrolls the typed rows up by one.
  void startRepetition(int repetition) {
    // In a window 20 rows high, repetition 14 still fits on row 20. Repetition 15 would need row
    // 21, so rows 7 to 20 move up by one and row 20 is free again. A window without a row 7 has
    // nothing to scroll.
    const int firstTyped = kCaretRow + 1;
    if (kCaretRow + repetition <= inside_.height() || inside_.height() < firstTyped) return;
    screen_.scrollUp({inside_.x1, inside_.y1 + firstTyped - 1, inside_.x2, inside_.y2}, 1,
                     windowAttr_);
  }

 private:
  // Past the bottom, the row stays the last one, which startRepetition has cleared by scrolling.
  int rowOf(int repetition) const { return std::min(kCaretRow + repetition, inside_.height()); }
  bool fits(int column) const { return column >= 1 && column <= inside_.width(); }

  platform::Screen& screen_;
  platform::Rect inside_;
  platform::Attr windowAttr_;
};

void KeepTypedLines(sys::Session& session, const LineJudge& judge) {
  for (std::size_t i = 0; i < session.exercise.typedLines.size() && i < judge.typedLines().size();
       ++i)
    session.exercise.typedLines[i] = judge.typedLines()[i];
}

}  // namespace

// The mistakes come from the run, not from the record, whose count is capped at 16 bits.
sys::JournalRun JournalRunOf(sys::JournalRun entry, const LineRun& run, const LineResults& results,
                             const std::vector<sys::KeyFigures>& keys) {
  entry.characters = results.characters;
  entry.seconds = run.seconds;
  entry.mistakes = run.mistakes;
  entry.wpm = results.record.lastWpm;
  entry.accuracy = results.accuracy;
  entry.keys = keys;
  return entry;
}

bool RunLineDrill(sys::Session& session) {
  const std::optional<std::string> text = CurrentLineText(session);
  const sys::ExerciseLine* line = session.course.current();
  if (!text || text->empty() || !line) return false;
  // A repetition count below 1 in the course is taken as 1.
  std::optional<TypedDrill> typed =
      TypeDrillLine(session, *text, std::max<int>(line->repetitions, 1), true);
  // After ESC, TypeDrillLine has already cleared the active flag, so EndExercise is not needed
  // here.
  if (!typed) return false;
  FinishLineRun(session, typed->run, typed->keys);
  EndExercise(session);
  return true;
}

void EndExercise(sys::Session& session) { session.exercise.active = false; }

std::optional<TypedDrill> TypeDrillLine(sys::Session& session, std::string_view text,
                                        int repetitions, bool keepForDisplay) {
  platform::Screen& screen = session.screen;
  session.exercise.active = true;
  ShowExerciseStatus(session);
  if (keepForDisplay) session.exercise.typedLines = {};
  SelectExerciseTextWindow(session);
  screen.gotoXY(1, kLineRow);
  screen.flushKeys();

  // A copy, so the settings found at the start hold for the whole drill.
  const sys::BasicDefaults settings = session.config.settings();
  const bool keyboardVisible = session.flags.keyboardShown && !session.flags.fullScreenMode;
  const bool lightNext = keyboardVisible && settings.highlightNext;
  const platform::Attr right = session.config.colour(MainDisplay, sys::colour::Window);
  const platform::Attr wrong =
      session.config.colour(MainDisplay, sys::colour::main_display_slot::Hilite);
  keyboard::KeyPainter painter = keyboard::Keys(session);
  DrillRows rows(screen, ExerciseInside(session), right);

  sys::ExerciseClock clock(screen.clock());
  LineJudge judge(text, repetitions, settings.continueOnWrongKey, clock);
  sys::KeyTally tally;
  std::int32_t lastReading = 0;  // of the keystroke before, in hundredths
  std::string lit;  // keys lit or marked on the keyboard, restored after the next key
  while (judge.typing()) {
    rows.caret(judge.position(), '^');
    if (lightNext) {
      const char expected = char(judge.expected());
      painter.LightKeys(std::string_view(&expected, 1));
      lit.push_back(expected);
    }
    const platform::KeyWord key = session.ReadKeyWithHelp();
    // Restored before judging, because judging may mark a wrong key, and that mark has to stay
    // until the next key is read.
    if (keyboardVisible && !lit.empty()) {
      painter.RestoreKeys(lit);
      lit.clear();
    }
    // Read before judge(), which may move on to the next character; afterwards these values would
    // describe the wrong one.
    const int repetition = judge.repetition();
    const std::uint8_t expected = judge.expected();
    // The clock starts again with every key read while the first character is due.
    const bool startsClock = repetition == 1 && judge.position() == 1;
    // judge() calls this after it has moved on but before it times the keystroke. ESC does not
    // reach it.
    const Judgement j = judge.judge(key, [&](const Judgement& j) {
      if (j.verdict == Verdict::Right || j.verdict == Verdict::Wrong)
        rows.typed(j.repetition, j.column, j.shown, j.verdict == Verdict::Right ? right : wrong);
      if (j.markPressed && lightNext) {
        const char pressed = char(j.shown);
        painter.MarkKeys(std::string_view(&pressed, 1));
        lit.push_back(pressed);
      }
      // A wrong key that does not move on leaves the caret standing, as the same character is
      // still due.
      if (j.moved) rows.caret(j.column, ' ');
      // Must follow the drawing of the typed character: that character belongs to the old
      // repetition and has to scroll up with its row, not land on the new one.
      if (judge.repetition() != repetition) rows.startRepetition(judge.repetition());
      if (j.beep) sys::ErrorBeep(screen, settings);
    });
    if (j.verdict == Verdict::Escape) {
      if (keepForDisplay) KeepTypedLines(session, judge);
      session.exercise.active = false;
      return std::nullopt;
    }
    if (j.verdict == Verdict::Right || j.verdict == Verdict::Wrong) {
      // Each key is charged the time since the judged key before it: readings of 0, 30 and 55 give
      // 0, 30 and 25 hundredths. While the first character is due the clock has just restarted, so
      // the reading is 0. Extended keys skip this block, and their time falls to the next judged
      // key.
      const std::int32_t reading = startsClock ? 0 : clock.ElapsedHundredths();
      // A key typed at the separator with RETURN answers the blank.
      const std::uint8_t typed = j.verdict == Verdict::Right ? expected : platform::keyChar(key);
      // The difference is held at 0 or above, since a negative one would become a huge unsigned
      // time.
      tally.note(expected, typed, j.verdict == Verdict::Right,
                 std::uint32_t(std::max<std::int32_t>(reading - lastReading, 0)));
      lastReading = reading;
    }
  }
  if (keepForDisplay) KeepTypedLines(session, judge);

  // Gives surplus keys typed past the end of the line time to arrive, so that they are dropped
  // before the results.
  screen.delay(500);
  screen.flushKeys();
  return TypedDrill{LineRun{judge.lineLength(), judge.repetitions(), judge.mistakes(),
                            judge.seconds(), judge.fastestGroup()},
                    tally.keys()};
}

void DisplayTypedLines(sys::Session& session) {
  platform::Screen& screen = session.screen;
  SelectExerciseTextWindow(session);
  screen.clearWindow();
  const sys::ExerciseLine* line = session.course.current();
  // For other kinds of line the window is left cleared and no message is shown.
  if (!line || (line->kind != sys::KindLines && line->kind != sys::KindPlainLines)) return;
  const platform::Rect inside = ExerciseInside(session);
  // Counts the line's repetitions, not those actually typed: a run stopped by ESC leaves the later
  // entries empty. With 25 repetitions and 20 entries kept, 20 are shown.
  const int count = std::clamp<int>(line->repetitions, 0, int(session.exercise.typedLines.size()));
  for (int k = 1; k <= count; ++k) {
    int row = k;
    if (row > inside.height()) {
      screen.scrollUp(inside, 1, screen.textAttr());
      row = inside.height();
    }
    // Straight into the cells: a typed control character shows as its glyph.
    std::string text =
        session.exercise.typedLines[std::size_t(k - 1)].substr(0, std::size_t(inside.width()));
    screen.writeString(inside.y1 + row - 1, inside.x1, text, screen.textAttr());
  }
  session.messages.text.assign(1, ' ');
  session.messages.show();
}

void FinishLineRun(sys::Session& session, const LineRun& run,
                   const std::vector<sys::KeyFigures>& keys) {
  platform::Screen& screen = session.screen;
  SelectExerciseTextWindow(session);
  screen.clearWindow();
  sys::JournalRun entry = sys::NewJournalRun(session);  // before the course moves on

  const sys::ExerciseLine* line = session.course.current();
  const sys::CourseState& course = session.course;
  // Kept by value, because GoToLine may change the current line while the record still has to go
  // to the line typed.
  const int typedLine = course.currentLine;
  const sys::StudentRecord* record = course::LineRecord(session.student, typedLine);
  // Without a line or a record the window stays cleared, and nothing is stored or prompted.
  if (!line || !record) return;

  // Every kind other than PLAINLINES is judged by the rules for LINES.
  const LineRequirements req{
      line->kind == sys::KindPlainLines ? sys::KindPlainLines : sys::KindLines, line->requiredWpm,
      line->requiredAccuracy};
  const LineResults results =
      ComputeLineResults(*record, run, req, session.calendar.shortDate, PromptsOf(session));
  for (const std::string& row : results.text) screen.writeLine(row);
  course::StoreLineRecord(session, typedLine, results.record);

  course::GoToLine(session, LineAfterRun(typedLine, course.lineCount, results.completed));
  // On disk before the prompt waits: the run survives the terminal closing
  // there. The journal follows the student file: it never holds a run the
  // student file could not take.
  if (course::WriteCourseProgress(session))
    sys::AddToJournal(session, JournalRunOf(std::move(entry), run, results, keys));
  // Reached even when writing failed, so the results stay on screen until a key is pressed.
  ShowContinuePrompt(session);
}

}  // namespace exercise
