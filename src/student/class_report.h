// The class report for a teacher, without a terminal: every student file of
// a folder read (never locked, so a running tutor is not kept out) and one
// row per student and course. A damaged or unreadable file is reported and
// skipped; the rest still prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/text_out.h"
#include "student/student_codec.h"

namespace course {

struct ClassReportRow {
  std::string student;  // "Given Family", as the log-on list shows it (code page 437)
  std::string course;
  int linesAttempted = 0;
  int linesCompleted = 0;
  std::string lastDate;  // the latest LastDate of the course's lines, trimmed; "" if none
  std::string lastDateIso;  // the same as 2027-01-04 (ISO 8601); as it stands if unreadable
  // Over the attempted lines: the mean of each line's average speed and of
  // its average mistakes, as the statistics show them, rounded down.
  int averageWpm = 0;
  int averageMistakes = 0;
};

// Short month names in the order of the year, as student files spell them.
using MonthNames = std::vector<std::string>;

// The rows of one student file's courses, in file order.
std::vector<ClassReportRow> ClassReportRows(const StudentFileContents& contents,
                                            const MonthNames& months);

// Orders two ShortDates (" 3-Apr-92"): -1, 0 or 1. Two-digit years from 80
// are 19xx, the rest 20xx; a date that cannot be read comes before any other.
int CompareShortDates(std::string_view a, std::string_view b, const MonthNames& months);

struct ClassReportOptions {
  std::string folder;  // the student folder
  bool csv = false;  // comma-separated, with a header row
  bool utf8 = false;  // names written as UTF-8 instead of code page 437
};

// A student file as the reports read it (only read, never locked): its
// contents, or nothing with why it is left out (it cannot be read, or it is
// damaged, so that its names and figures cannot be trusted).
std::optional<StudentFileContents> ReadStudentFileForReport(const std::string& path,
                                                            std::string& why);

// The student files (*.FGR) a report reads: the folder, with its slash, and
// the names of its student files in the order of the listing. A folder that
// is missing, is no folder, cannot be listed or holds no student file is said
// on `errors` ("fingerly: --report: FOLDER: ...") and gives nothing: a
// mistyped path must not look like an empty class.
struct ReportFolder {
  std::string path;
  std::vector<std::string> files;
};
std::optional<ReportFolder> ListReportFolder(const std::string& folder, platform::TextOut& errors);

// Prints the report; messages about files go to `errors`. Returns the exit
// status: sys::kExitDone; kExitRefused when the folder gives no student files
// (ListReportFolder) or a file was left out (the report of the others is
// still printed).
int RunClassReport(const ClassReportOptions& options, platform::TextOut& out,
                   platform::TextOut& errors);

// A code page 437 text of a student file as a report writes it: as UTF-8
// when utf8 is set, else as its own bytes, with the control codes (which the
// tutor never puts in a name, a course or a date) written as '?', so that a
// file written by hand cannot send controls to the terminal.
std::string ReportText(std::string_view cp437, bool utf8);

// The text and CSV forms of a list of rows (names converted by utf8).
std::string FormatClassReport(const std::vector<ClassReportRow>& rows, bool utf8);
std::string FormatClassReportCsv(const std::vector<ClassReportRow>& rows, bool utf8);

}  // namespace course
