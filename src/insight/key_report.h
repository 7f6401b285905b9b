// `fingerly --report --keys STUDENTS/`: for a teacher, without a terminal,
// one line per student of the folder: the name as the log-on list shows it,
// two blanks, then up to five weakest keys over all the student's journal,
// worst first, each as the character, a colon and its error rate in whole
// percent ("Ada Lovelace  j:40% f:3%"; the blank is written "space").
// Files are only read. A student file or journal that cannot be read, and
// damaged journal lines, are reported on the error stream with the file name.
#pragma once

#include <string>

#include "dos/text_out.h"
#include "insight/key_analysis.h"

namespace insight {

struct KeyReportOptions {
  std::string folder;  // the student folder
  bool utf8 = false;  // names and keys written as UTF-8 instead of code page 437
};

// One student's line (without its line end).
std::string KeyReportLine(const std::string& name, const KeyTable& table, bool utf8);

// Prints the report. Returns the exit status: sys::kExitDone;
// kExitRefused when the folder gives no student files
// (course::ListReportFolder), or a student file or journal, or a line of a
// journal, could not be read (the lines of the others are still printed).
int RunKeyReport(const KeyReportOptions& options, platform::TextOut& out,
                 platform::TextOut& errors);

}  // namespace insight
