/*
 * Checks the options of the two course-making modes and runs the chosen one with plain text
 * output. `RunCourseMaking` rejects wrong combinations first, then wrong values, filling the
 * options as it goes, so a usage error returns before the importer or course maker has started.
 */
#include "shell/course_making.h"

#include <optional>

#include "course/analysis.h"
#include "course_import/course_files.h"
#include "course_import/course_import.h"
#include "dos/printer.h"
#include "dos/text_out.h"

namespace shell {

namespace {

// A value of --wpm, --accuracy or --reps: a whole number within low..high.
bool ReadValue(const std::optional<std::string>& given, int low, int high, int& value) {
  // An option not given succeeds and leaves `value` alone, so the default in the requirements
  // stands; a rejected one leaves it alone too.
  if (!given) return true;
  const std::optional<int> number = course::ReadWholeNumber(*given);
  if (!number || *number < low || *number > high) return false;
  value = *number;
  return true;
}

std::string RangeMisuse(const char* option, int low, int high) {
  return std::string(option) + " takes a whole number from " + std::to_string(low) + " to " +
         std::to_string(high);
}

}  // namespace

bool WantsCourseMaking(const CommandLine& line) {
  // The optionals are tested for presence, not content, so `--to` with an empty value still counts
  // as given.
  return !line.importTyp.empty() || !line.makeCourse.empty() || line.to || line.name || line.wpm ||
         line.accuracy || line.reps || line.force;
}

int RunCourseMaking(const CommandLine& line) {
  const bool importing = !line.importTyp.empty();
  // Neither mode was named, so the caller came here because of an option that belongs to one.
  if (!importing && line.makeCourse.empty())
    return UsageError(
        "--to, --name, --wpm, --accuracy, --reps and --force go with --import-typ or "
        "--make-course");
  if (importing && !line.makeCourse.empty())
    return UsageError("--import-typ and --make-course do not go together");
  if (line.report || line.csv || line.keys || line.compare || line.help || line.version ||
      !line.compileHelp.empty() || line.printerGiven)
    return UsageError("--import-typ and --make-course go with no other mode");
  if (!line.directories.empty())
    return UsageError(std::string(importing ? "--import-typ" : "--make-course") +
                      " takes one file; the folder for the courses is given with --to");
  if (!importing && line.reps) return UsageError("--reps goes with --import-typ");
  course_import::CourseMakingOptions options;
  options.input = importing ? line.importTyp : line.makeCourse;
  options.folder = line.to.value_or("");
  // Without this an empty folder would look the same as no `--to`, since `value_or` gives an empty
  // string for that.
  if (line.to && line.to->empty()) return UsageError("--to needs a folder");
  if (line.name) {
    if (!course_import::IsCourseBaseName(*line.name))
      return UsageError("--name takes 1 to 6 letters or digits");
    options.name = *line.name;
  }
  course_import::Requirements& r = options.requirements;
  // Both ends are allowed: 0 and 100 pass, 101 is refused. Repetitions start at 1 instead.
  if (!ReadValue(line.wpm, 0, 100, r.wpm)) return UsageError(RangeMisuse("--wpm", 0, 100));
  if (!ReadValue(line.accuracy, 0, 100, r.accuracy))
    return UsageError(RangeMisuse("--accuracy", 0, 100));
  if (!ReadValue(line.reps, 1, 100, r.repetitions))
    return UsageError(RangeMisuse("--reps", 1, 100));
  options.replace = line.force;
  options.utf8 = platform::localeIsUtf8();

  // What was printed before an error comes out before it.
  platform::TextOut out(stdout), errors(stderr, &out);
  const int status = importing ? course_import::RunImportTypist(options, out, errors)
                               : course_import::RunMakeCourse(options, out, errors);
  // A failed write overrides the mode's own status, so a result that was not fully printed does
  // not count as one.
  return StatusAfterOutput(status, out.failed());
}

}  // namespace shell
