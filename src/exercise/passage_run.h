// Passage exercises: a continuous passage typed freely under a window that
// shows the source text with the line being typed lit, or a faulty copy of a
// passage corrected in the editor. Either way the finished text is compared
// word by word with the source, the differences are shown and classified, and
// the run is recorded.
#pragma once

#include <string>
#include <vector>

#include "exercise/passage_results.h"
#include "system/course_model.h"

namespace sys {
class Session;
}

namespace exercise {

// The texts of a passage line: the course lines from its text line up to the
// next line that begins with "." and, for proof reading, the faulty copy in
// the lines after that one up to the next "." line. Lines end with CR LF; the
// last line's end is not part of the text.
struct PassageTexts {
  std::vector<std::string> sourceLines;
  std::string source;
  std::string faulty;
};
PassageTexts LoadPassageTexts(const sys::Session& session, const sys::ExerciseLine& line);

// Runs the current line of kind CONTINUOUS or PROOF. False only when the
// window the run needs could not be made (nothing is recorded then).
bool RunPassageExercise(sys::Session& session);

// After the analysis: the line's record and the completion rule (a completed
// line moves the course on), written to the student file; then the strips
// (when the analysis was not refused) and the results and classification
// screen.
void FinishPassageRun(sys::Session& session, const PassageRun& run);

// Forgets the stored classification of the last passage run: the commands
// that move the current line away from the line it was typed on call this.
void DiscardPassageResult(sys::Session& session);

// The results and classification screen of the stored classification, then
// the continue prompt.
void ShowClassification(sys::Session& session);

// "Display" for a passage line: when a classification of the last run is
// stored, the offer to print it, the strips and the classification screen
// (exercise_report.h).
void DisplayPassageResult(sys::Session& session);

}  // namespace exercise
