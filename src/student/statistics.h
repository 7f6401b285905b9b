// The figures of the statistics: one row per attempted exercise line with
// the last run and the averages over all runs, and the opening of the printed
// error report of a passage. The stored totals are only read.
#pragma once

#include <string>
#include <string_view>

#include "system/student_model.h"

namespace sys {
class Session;
}

namespace course {

// Average characters (totalCharacters div attempts) times 12 div average
// seconds (totalSeconds div attempts); 0 when the average seconds are 0 or
// the line was never attempted. The averages never contradict the row's
// other figures: over one run they are that run's (a passage's speed counts
// the typed text, its totals the source), and a speed is capped at 255 as
// the stored speeds are.
int AverageSpeed(const sys::StudentRecord& record);
// totalMistakes div attempts; 0 for a line never attempted.
int AverageMistakes(const sys::StudentRecord& record);

// True when the record belongs in the listing: attempted, and with todayOnly
// last run on `today` (a short date, " 3-Apr-92").
bool ListedInStatistics(const sys::StudentRecord& record, bool todayOnly, std::string_view today);

// The 75-character row: lesson, exercise and line (5 each), attempts (6),
// the last date (9, between blanks), last WPM, last mistakes, fastest WPM,
// average speed and average mistakes (7 each), and `completedMark`
// right-aligned in 8 when the line is completed. Numbers are right-aligned.
std::string StatisticsRow(const sys::StudentRecord& record, std::string_view completedMark);

// "Given Family" with the names trimmed, as the reports and the log-on list
// write them.
std::string StudentFullName(const sys::StudentHeader& header);

// Command 11's printing: asks whether to print and, when the printer opens
// and takes a test line, prints the first page header of the current line's
// report and the student's name. True when the report is being printed.
bool StartExerciseReport(sys::Session& session);

}  // namespace course
