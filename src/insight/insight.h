// Practice insight, from the run journal beside the student file
// (journal/journal.h):
//
//   key_analysis.h     keystrokes per character, error rates, weakest and
//                      slowest keys, the heat of every key of the picture
//   journal_tables.h   the student's journal read for the screens
//   weak_keys.h        "Weak Keys": the heat map on the on-screen keyboard
//   progress_chart.h   "Progress Chart": speed and accuracy of the last runs
//   practice.h         "Practise Weak Keys": a drill line made from them
//   key_schedule.h     the keys in play of "Adaptive Practice", brought in one
//                      at a time in the layout's course order
//   word_list.h        the word lists of the languages, with their letter pairs
//   adaptive_line.h    a line of words of the keys in play, the focus key most
//   adaptive_practice.h  "Adaptive Practice": endless lines written for the
//                      student, each kept in the journal
//   key_report.h       `fingerly --report --keys STUDENTS/`
#pragma once

#include "insight/adaptive_line.h"
#include "insight/adaptive_practice.h"
#include "insight/journal_tables.h"
#include "insight/key_analysis.h"
#include "insight/key_schedule.h"
#include "insight/practice.h"
#include "insight/progress_chart.h"
#include "insight/weak_keys.h"
#include "insight/word_list.h"
