// The student files of a whole folder, as the reports for a teacher read them
// without a terminal: listed, each read whole without a lock (so a running
// tutor is not kept out), and a file that cannot be read or is damaged (its
// names and figures cannot be trusted) named on the error stream and passed
// over while the rest are still read.
#pragma once

#include <functional>
#include <string>

#include "dos/text_out.h"
#include "student/student_codec.h"

namespace course {

struct FolderStudentFile {
  std::string path;  // the folder followed by the file name
  std::string name;  // the file name alone, "SMITH1.FGR"
  StudentFileContents contents;  // read whole and found sound
};

// Hands every sound student file (*.FGR) of `folder` to visit, in the order
// of the listing; each one left out is reported as "fingerly: PATH: WHY,
// skipped". Returns the report's exit status: 0; 2 when `folder` is no
// folder; 1 when it cannot be listed (an empty report would then say there
// are no students), and then no file is visited.
int VisitStudentFolder(const std::string& folder, platform::TextOut& errors,
                       const std::function<void(const FolderStudentFile&)>& visit);

}  // namespace course
