// The line drill on screen: the line is copied a number of times while the
// next key is lit on the keyboard, every key is judged at once and drawn in
// the right or wrong colour under the character it answers, and the results
// are shown and recorded at the end.
#pragma once

#include <optional>
#include <string_view>

#include <vector>

#include "exercise/line_results.h"
#include "journal/journal.h"
#include "keyboard/key_map.h"

namespace sys {
class Session;
}

namespace exercise {

// Runs the drill of the current line of kind LINES or PLAINLINES. Returns true
// when the run ended normally (results shown, record updated and written) and
// false when the student stopped it with ESC, or when the course has no text
// for the line; then nothing is recorded.
//
// Rows: the line on row 5, the caret on row 6, repetition k on row 6 + k. When
// the repetitions need more rows than the window has, the typed rows scroll up
// and the latest repetition is typed on the last row.
bool RunLineDrill(sys::Session& session);

// The typing of a drill: `text` (without the separator) copied `repetitions`
// times in the exercise window, the next key lit, every key judged and
// tallied by the character expected. Nothing after ESC. keepForDisplay keeps
// the typed lines for "Display".
struct TypedDrill {
  LineRun run;
  std::vector<sys::KeyFigures> keys;  // every judged keystroke, by expected character
};
std::optional<TypedDrill> TypeDrillLine(sys::Session& session, std::string_view text,
                                        int repetitions, bool keepForDisplay);

// Ends the exercise that TypeDrillLine started: the status line shows none
// running. RunLineDrill ends it after the results; a drill typed for another
// purpose ends it itself.
void EndExercise(sys::Session& session);

// The results of a normally ended drill: the results text in the exercise
// window, the current line's record, the completion rule (a completed line
// moves the course on), the continue prompt and the written progress.
// The run is added to the journal with its keys.
void FinishLineRun(sys::Session& session, const LineRun& run,
                   const std::vector<sys::KeyFigures>& keys = {});

// The journal's record of a drill: `entry` as NewJournalRun made it before the
// run was recorded, with the run's figures and keys.
sys::JournalRun JournalRunOf(sys::JournalRun entry, const LineRun& run, const LineResults& results,
                             const std::vector<sys::KeyFigures>& keys);

// "Display": the typed lines of the last run of a line exercise, entries 1 to
// the line's repetitions (at most the 20 kept), one per row, then a pause in
// the message window. The rows scroll when there are more than the window has.
void DisplayTypedLines(sys::Session& session);

}  // namespace exercise
