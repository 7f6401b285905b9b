// The student files of a whole folder, as the reports for a teacher read them
// without a terminal: listed, each read from its start without a lock (so a
// running tutor is not kept out), and a file that cannot be read named on the
// error stream and passed over while the rest are still read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "dos/text_out.h"

namespace course {

struct FolderStudentFile {
  std::string path;  // the folder followed by the file name
  std::string name;  // the file name alone, "SMITH1.FGR"
  std::string bytes;  // the file's first bytes, at most as many as were asked for
};

// What a report makes of one file: "" when it took the file, else why it
// passed the file over (reported as "fingerly: PATH: WHY, skipped").
using StudentFileVisit = std::function<std::string(const FolderStudentFile&)>;

// Hands every student file (*.FGR) of `folder` to visit, in the order of the
// listing, with up to maxBytes of its start. Returns the report's exit status:
// 0; 2 when `folder` is no folder; 1 when it cannot be listed (an empty report
// would then say there are no students), and then no file is visited.
int VisitStudentFolder(const std::string& folder, std::size_t maxBytes, platform::TextOut& errors,
                       const StudentFileVisit& visit);

}  // namespace course
