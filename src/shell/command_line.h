// The command line: none or exactly three directories (student files, course
// files, program files), and options starting with "--", which never count as
// directories.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

struct CommandLine {
  std::vector<std::string> directories;  // as given, in order
  bool help = false;
  bool version = false;
  std::string compileHelp;  // --compile-help SOURCE: the help source to compile
  std::string printer;  // --printer=PATH or --printer='|COMMAND'; empty: LPT1
  bool printerGiven = false;
  bool report = false;  // --report STUDENTS/: the class report of that folder
  bool csv = false;  // --csv: the class report as CSV
  bool keys = false;  // --keys: with --report, each student's weakest keys
  // --import-typ FILE.typ and --make-course TEXT, with the options they take
  // (each as given; empty when not given).
  std::string importTyp;
  std::string makeCourse;
  std::optional<std::string> to;  // --to COURSES/
  std::optional<std::string> name;  // --name NAME
  std::optional<std::string> wpm;  // --wpm N
  std::optional<std::string> accuracy;  // --accuracy N
  std::optional<std::string> reps;  // --reps N
  bool force = false;  // --force
  // An option that takes a value came last, without one.
  std::string withoutValue;
  std::vector<std::string> unknownOptions;
  // --compare and everything after it.
  std::optional<std::vector<std::string>> compare;
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The text of --help.
std::string usageText();

}  // namespace shell
