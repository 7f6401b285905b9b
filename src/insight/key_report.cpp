/*
 * Prints one line of weakest keys per student file of a folder, going on after files it cannot
 * read. For each student the header gives the name, and the journal beside the file is summed into
 * a fresh KeyTable that KeyReportLine turns into text. Problems go to the error stream and into
 * the exit status.
 */
#include "insight/key_report.h"

#include "dos/dos.h"
#include "journal/journal.h"
#include "student/class_report.h"
#include "student/statistics.h"
#include "student/student_codec.h"
#include "system/exit_status.h"
#include "system/message_window.h"

namespace insight {
namespace {

namespace dos = platform::dos;

}  // namespace

std::string KeyReportLine(const std::string& name, const KeyTable& table, bool utf8) {
  std::string line = course::ReportText(name, utf8);
  // A student without mistakes gets the name alone.
  const std::vector<RankedKey> weakest = WeakestKeys(table, 5);
  for (std::size_t k = 0; k < weakest.size(); ++k) {
    line += k == 0 ? "  " : " ";
    line += course::ReportText(KeyName(weakest[k].ch), utf8) + ":" +
            std::to_string(WholePercent(weakest[k].figures.errorPercent())) + "%";
  }
  return line;
}

int RunKeyReport(const KeyReportOptions& options, platform::TextOut& out,
                 platform::TextOut& errors) {
  const std::optional<course::ReportFolder> folder =
      course::ListReportFolder(options.folder, errors);
  if (!folder) return sys::kExitRefused;
  // Set to refused by any failure and not set back, so one bad file shows in the status even when
  // later ones are read.
  int status = sys::kExitDone;
  for (const std::string& name : folder->files) {
    const std::string path = folder->path + name;
    // The files the class report leaves out are left out here too: the
    // names of a damaged file are not to be trusted.
    std::string why;
    const std::optional<course::StudentFileContents> contents =
        course::ReadStudentFileForReport(path, why);
    if (!contents) {
      errors << "fingerly: " << path << ": " << why << ", skipped\n";
      status = sys::kExitRefused;
      continue;
    }
    const sys::StudentHeader& header = contents->header;

    KeyTable table;
    const std::string journalPath = folder->path + sys::JournalNameFor(name);
    sys::JournalReader reader([&](const sys::JournalRun& run) { table.add(run); });
    const sys::JournalFileState state = sys::ReadJournalFile(journalPath, reader);
    // Doesn't skip the student: the line is still printed from whatever runs reached the table.
    if (state == sys::JournalFileState::Unreadable) {
      errors << "fingerly: " << journalPath << ": " << sys::ErrorText(dos::takeIoResult()) << "\n";
      status = sys::kExitRefused;
    }
    // Must follow the reading of the whole file, and the table is printed only after it.
    const sys::JournalReadSummary summary = reader.finish();
    if (summary.damaged > 0) {
      errors << "fingerly: " << journalPath << ": " << summary.damaged
             << (summary.damaged == 1 ? " damaged line" : " damaged lines")
             << " passed over, the first at line " << summary.firstDamagedLine << "\n";
      status = sys::kExitRefused;
    }
    out << KeyReportLine(course::StudentFullName(header), table, options.utf8) << "\n";
  }
  return status;
}

}  // namespace insight
