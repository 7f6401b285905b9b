// The exercise engine: the stopwatch and beep (stopwatch.h), judging each
// keystroke of a drill line (line_judge.h), speed, accuracy and the record of a
// run (line_results.h), the drill on screen (line_drill.h) and the exercise
// window's frame lines and header (exercise_window.h, exercise_texts.h), and
// the statistics listed in it (statistics_screen.h).
#pragma once

#include "exercise/exercise_window.h"
#include "exercise/line_drill.h"
#include "exercise/line_judge.h"
#include "exercise/line_results.h"
#include "exercise/statistics_screen.h"
#include "exercise/stopwatch.h"
