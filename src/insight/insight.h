// Practice insight, from the run journal beside the student file
// (journal/journal.h):
//
//   key_analysis.h     keystrokes per character, error rates, weakest and
//                      slowest keys, the heat of every key of the picture
//   journal_tables.h   the student's journal read for the screens
//   weak_keys.h        "Weak Keys": the heat map on the on-screen keyboard
//   progress_chart.h   "Progress Chart": speed and accuracy of the last runs
//   practice.h         "Practise Weak Keys": a drill line made from them
//   key_report.h       `fingerly --report --keys STUDENTS/`
#pragma once

#include "insight/adaptive_practice.h"
#include "insight/journal_tables.h"
#include "insight/key_analysis.h"
#include "insight/practice.h"
#include "insight/progress_chart.h"
#include "insight/weak_keys.h"
