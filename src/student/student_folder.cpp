#include "student/student_folder.h"

#include <vector>

#include "dos/dos.h"
#include "dos/whole_file.h"
#include "system/message_window.h"

namespace course {
namespace {

namespace dos = platform::dos;

std::string WhyNotRead(dos::FileStart::Outcome outcome) {
  if (outcome == dos::FileStart::Outcome::NotRegular) return "not a regular file";
  return sys::ErrorText(dos::takeIoResult());
}

}  // namespace

int VisitStudentFolder(const std::string& folder, std::size_t maxBytes, platform::TextOut& errors,
                       const StudentFileVisit& visit) {
  std::string listed = folder.empty() ? "./" : folder;
  if (listed.back() != '/') listed += '/';
  if (!dos::isDirectory(listed)) {
    errors << "fingerly: --report: " << folder << ": not a folder\n";
    return 2;
  }
  const std::vector<dos::FoundEntry> entries = dos::findFiles(listed + "*.FGR");
  // A search that ends with no more files is no error; any other end means
  // the folder could not be listed.
  if (const int end = dos::takeDosError(); end != 0 && end != dos::code::NoMoreFiles) {
    errors << "fingerly: --report: " << folder << ": the folder cannot be read\n";
    return 1;
  }
  for (const dos::FoundEntry& entry : entries) {
    if (entry.isDirectory) continue;
    FolderStudentFile file{listed + entry.name, entry.name, {}};
    dos::FileStart start = dos::readFileStart(file.path, maxBytes);
    std::string skipped;
    if (start.outcome == dos::FileStart::Outcome::Read) {
      file.bytes = std::move(start.bytes);
      skipped = visit(file);
    } else {
      skipped = WhyNotRead(start.outcome);
    }
    if (!skipped.empty()) errors << "fingerly: " << file.path << ": " << skipped << ", skipped\n";
  }
  return 0;
}

}  // namespace course
