// The exercise engine: judging each keystroke of a drill line (line_judge.h),
// the record and results text of a run (line_results.h), the drill on screen
// (line_drill.h), the exercise window's frame lines and header
// (exercise_window.h, exercise_texts.h), the statistics listed in it
// (statistics_screen.h), the word analysis of a passage (word_analysis.h: its
// word lists and their alignment) and the printed error report of a passage
// (exercise_report.h). The stopwatch, the beep and the speed arithmetic come
// from the system library.
#pragma once

#include "exercise/exercise_report.h"
#include "exercise/exercise_window.h"
#include "exercise/line_drill.h"
#include "exercise/line_judge.h"
#include "exercise/line_results.h"
#include "exercise/statistics_screen.h"
