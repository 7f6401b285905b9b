// The command line: none or exactly three directories (student files, course
// files, program files), and options starting with "--", which never count as
// directories; and the one rule every mode that prints instead of drawing
// follows for its usage errors, its output and its exit status
// (system/exit_status.h).
//
// A mode that prints instead of drawing puts its option into printModes as it
// is parsed (two modes at once are refused), says a missing argument through
// `fault`, reports a wrong use with UsageError, ends with StatusAfterOutput,
// and has its rows in the exit-status table of tests/e2e/print_modes_e2e_test.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct CommandLine {
  std::vector<std::string> directories;  // as given, in order
  bool help = false;
  bool version = false;
  std::string compileHelp;  // --compile-help SOURCE: the help source to compile
  std::string printer;  // --printer=PATH or --printer='|COMMAND'; empty: LPT1
  bool printerGiven = false;
  std::string layout;  // --layout=NAME: the keyboard shown in this run
  bool layoutGiven = false;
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
  // --compare and everything after it.
  std::optional<std::vector<std::string>> compare;
  // The modes given that print instead of drawing, by their options
  // ("--report", "--compile-help", ...), in the order given: one at a time.
  std::vector<std::string> printModes;
  // What is wrong with the line, as the one line of its usage error
  // ("unknown option --frobnicate"); empty when nothing is. With --help or
  // --version only a fault of an option itself (not understood, or without
  // its argument) counts: options that do not go together do not.
  std::string fault;
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The text of --help.
std::string usageText();

// A wrong command line: "fingerly: FAULT" and "Try 'fingerly --help'." on
// standard error. Returns sys::kExitMisuse.
int UsageError(std::string_view fault);

// The end of a mode that printed its result on standard output: the output is
// flushed, and when it (or, by outputFailed, an earlier write) could not be
// written, that is said and the result is no result: sys::kExitMisuse.
// Otherwise returns status.
int StatusAfterOutput(int status, bool outputFailed = false);

}  // namespace shell
