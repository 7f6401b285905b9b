// Courses made from outside text, without a terminal: GNU Typist's lesson
// files converted (fingerly --import-typ) and any plain text made into
// passages (fingerly --make-course). The course file format is the target;
// every part written passes the course analysis first.
//
//   text_mapping.h    outside text read as Unicode and written in code page 437
//   typist_script.h   GNU Typist's script files read and converted into lessons
//   plain_text.h      paragraphs into passages and lessons
//   course_draft.h    lessons as course text, in parts within the course limits
//   course_files.h    the courses' names, and all parts written or none
#pragma once

#include <string>

#include "course_import/course_draft.h"
#include "dos/text_out.h"

namespace course_import {

// A file larger than this is refused unread.
inline constexpr std::size_t kMaxInputBytes = 8 * 1024 * 1024;

struct CourseMakingOptions {
  std::string input;  // the lesson file or the text
  std::string folder;  // where the courses go; empty: the current folder
  std::string name;  // the courses' base name; empty: made from the input's name
  Requirements requirements;
  bool replace = false;  // courses of the same names are replaced
  bool utf8 = false;  // characters in the report as UTF-8 (else named by code only)
};

// The two modes print what they made on `out` and what went wrong on
// `errors`, each error naming its file. The exit status: 0 done, 1 the input
// refused or unreadable, 2 the courses not written.
int RunImportTypist(const CourseMakingOptions& options, platform::TextOut& out,
                    platform::TextOut& errors);
int RunMakeCourse(const CourseMakingOptions& options, platform::TextOut& out,
                  platform::TextOut& errors);

}  // namespace course_import
