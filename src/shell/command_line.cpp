/*
 * Reads the argument words into a CommandLine in one pass from left to right, and supplies the
 * usage text and exit statuses for the modes that print. A wrong word does not stop the pass: the
 * first fault is kept as text in the result, and the caller has to look at it before acting on the
 * rest. Rules that span several options are checked after the pass, when their order no longer
 * matters. UsageError reports a fault, and StatusAfterOutput settles the final status once a mode
 * has written its output.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/text_out.h"
#include "exercise/compare_texts.h"
#include "keyboard/keyboard.h"
#include "system/exit_status.h"

namespace shell {
namespace {

// The argument an option takes from the next word. A word that is itself an
// option is not taken: "--compile-help --report" lacks its SOURCE.
bool TakeArgument(int argc, const char* const* argv, int& i, std::string& argument) {
  // The index moves only on success, so a refused word is read next as an option of its own:
  // "--wpm --force" faults --wpm and still sets force. A word with a single dash is taken as an
  // argument.
  if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) return false;
  argument = argv[++i];
  return true;
}

// What the options given ask for that cannot be done together; empty when
// they go together.
std::string CombinationFault(const CommandLine& line) {
  // Each mode adds an entry every time it is given, so the same mode twice is refused as well.
  if (line.printModes.size() > 1)
    return line.printModes[0] + " and " + line.printModes[1] + " do not go together";
  // The course-making modes check their own options where they are run.
  if (!line.importTyp.empty() || !line.makeCourse.empty()) return {};
  // Checked before the lone --csv and --keys below, which are faults only without --report.
  if (line.report) {
    if (line.directories.size() != 1) return "--report takes one student folder";
    if (line.keys && line.csv) return "--keys and --csv do not go together";
    return {};
  }
  if (line.csv) return "--csv goes with --report";
  if (line.keys) return "--keys goes with --report";
  if (!line.printModes.empty() && !line.directories.empty())
    return line.printModes[0] + " takes no folders: " + line.directories.front();
  // The number of folders for the tutor itself is not checked here.
  return {};
}

// The options of the course-making modes that take a value.
std::optional<std::string>* ValueOption(CommandLine& line, std::string_view arg) {
  // The result points into line, so the caller stores the value through it and a repeated option
  // replaces the earlier value. Values stay text; their ranges are not checked here.
  if (arg == "--to") return &line.to;
  if (arg == "--name") return &line.name;
  if (arg == "--wpm") return &line.wpm;
  if (arg == "--accuracy") return &line.accuracy;
  if (arg == "--reps") return &line.reps;
  return nullptr;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  auto fault = [&line](std::string what) {
    // Later faults are dropped, so the user sees the leftmost one. An empty text, as
    // CombinationFault gives when all is well, leaves the fault empty.
    if (line.fault.empty()) line.fault = std::move(what);
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (std::optional<std::string>* value = ValueOption(line, arg)) {
      std::string taken;
      if (TakeArgument(argc, argv, i, taken)) *value = std::move(taken);
      else fault(std::string(arg) + " needs a value");
    } else if (arg == "--import-typ" || arg == "--make-course") {
      line.printModes.emplace_back(arg);
      // Both modes share this branch; the reference picks the field that the argument is written
      // to.
      std::string& input = arg == "--import-typ" ? line.importTyp : line.makeCourse;
      if (!TakeArgument(argc, argv, i, input))
        fault(arg == "--import-typ" ? "--import-typ needs a FILE.typ, the lesson file to import"
                                    : "--make-course needs a TEXT, the text to make courses of");
    } else if (arg == "--force") {
      line.force = true;
    } else if (!arg.starts_with("--")) {
      // Anything without two leading dashes counts as a folder, even a word such as "-x".
      line.directories.emplace_back(arg);
    } else if (arg == "--help") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--compile-help") {
      line.printModes.emplace_back(arg);
      if (!TakeArgument(argc, argv, i, line.compileHelp))
        fault("--compile-help needs a SOURCE, the help source to compile");
    } else if (arg == "--compare") {
      line.printModes.emplace_back(arg);
      // Takes every remaining word, those with dashes too, so options for the program itself must
      // stand before --compare. With nothing after it the list is empty.
      line.compare.emplace(argv + i + 1, argv + argc);
      break;
    } else if (arg.starts_with("--printer=")) {
      line.printer = arg.substr(std::string_view("--printer=").size());
      // Tells "--printer=" with nothing after it from no --printer at all, which the text alone
      // could not.
      line.printerGiven = true;
    } else if (arg.starts_with("--layout=")) {
      line.layout = arg.substr(std::string_view("--layout=").size());
      line.layoutGiven = true;
      // A name is known when it has a layout file. The names in this message and in usageText are
      // written out by hand, so a new layout has to be added in both.
      if (keyboard::LayoutFileOfName(line.layout).empty())
        fault("--layout needs one of us, uk, de, fr, es, dvorak, colemak");
    } else if (arg == "--report") {
      line.printModes.emplace_back(arg);
      line.report = true;
    } else if (arg == "--csv") {
      line.csv = true;
    } else if (arg == "--keys") {
      line.keys = true;
    } else {
      // Options that take their value after "=" also end here when written without it: "--printer
      // FILE" is an unknown option.
      fault("unknown option " + std::string(arg));
    }
  }
  // Asking for help or the version waives the combination rules, but a fault found while reading
  // the words is still kept.
  if (!line.help && !line.version) fault(CombinationFault(line));
  return line;
}

// The text for --compare comes from CompareUsage, so it is maintained beside that mode. The exit
// statuses listed at the end have to match what UsageError, StatusAfterOutput and the modes
// return.
std::string usageText() {
  return "usage: fingerly [OPTIONS] [STUDENTS/ COURSES/ PROGRAM/]\n"
         "\n"
         "A touch-typing tutor for the terminal (80 columns by 24 rows or more).\n"
         "Give no directories (see the end of this text) or exactly three:\n"
         "the student files, the course files and the program folder (keyboard\n"
         "layout, help source and compiled help file).\n"
         "\n"
         "Options:\n"
         "  --help               show this text and end\n"
         "  --version            show the version and end\n"
         "  --compile-help SOURCE\n"
         "                       compile a help source (FINGERLY.TXT) into the help\n"
         "                       file beside it (FINGERLY.HLP) and end\n"
         "  --printer=FILE       print reports by appending them to FILE\n"
         "  --printer='|COMMAND' print reports through COMMAND (run by /bin/sh),\n"
         "                       which reads them on its standard input; without\n"
         "                       --printer reports go to the print spooler (lp),\n"
         "                       or to LPT1.TXT in the student folder\n"
         "  --layout=NAME        show the keyboard NAME in this run instead of the\n"
         "                       Basic Defaults' layout: us (IBMPCRN.KEY), uk (UK.KEY),\n"
         "                       de (GERMAN.KEY), fr (FRENCH.KEY), es (SPANISH.KEY),\n"
         "                       dvorak (DVORAK.KEY) or colemak (COLEMAK.KEY)\n"
         "  --report STUDENTS/   print one row per student and course of the\n"
         "                       student files in STUDENTS/, without a terminal\n"
         "  --csv                with --report: comma-separated, with a header row\n"
         "  --keys               with --report: one line per student with the five\n"
         "                       weakest keys of the student's run journal\n"
         "  --import-typ FILE.typ\n"
         "                       make courses of a GNU Typist lesson file: banners\n"
         "                       start lessons, drills become drill lines, speed\n"
         "                       tests passages, tutorials and instructions the\n"
         "                       instructions of the exercise after them\n"
         "  --make-course TEXT   make courses of continuous passages of a plain\n"
         "                       text (UTF-8 or code page 437), paragraphs\n"
         "                       separated by blank lines\n"
         "  --to COURSES/        with --import-typ or --make-course: the folder\n"
         "                       the courses go to (the current one without it)\n"
         "  --name NAME          the courses' name, 1 to 6 letters or digits, to\n"
         "                       which each part adds its number (NAME1.CRS, ...);\n"
         "                       made of the file's name without it\n"
         "  --wpm N              the speed each lesson asks for (0 to 100, 0: not\n"
         "                       judged; 20 without it)\n"
         "  --accuracy N         the accuracy in percent each lesson asks for (0 to\n"
         "                       100; 90 without it)\n"
         "  --reps N             with --import-typ: times each drill line is typed\n"
         "                       (1 to 100; 2 without it)\n"
         "  --force              replace courses of the same names\n" +
         std::string(exercise::CompareUsage()) +
         "\n"
         "Exit status of the modes that print instead of drawing (all but the tutor):\n"
         "  0  done\n"
         "  1  the input was refused or could not be read (a missing or unreadable\n"
         "     file, a damaged student file left out of a report, a student folder\n"
         "     that holds no student file)\n"
         "  2  the command line is wrong, or the output could not be written\n";
}

// Writes to standard error, so that redirected output does not receive the message, and returns
// the status for the caller to pass on.
int UsageError(std::string_view fault) {
  platform::TextOut(stderr) << "fingerly: " << fault << "\nTry 'fingerly --help'.\n";
  return sys::kExitMisuse;
}

// Call it after the last write. Standard output is buffered, so a full disk may show up only at
// the flush: a mode that ended with 0 then gives kExitMisuse. ferror catches a write that failed
// earlier even though the last flush succeeds, and outputFailed brings in a failure the caller
// noticed itself.
int StatusAfterOutput(int status, bool outputFailed) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && !outputFailed) return status;
  // Copied first, because writing the message may itself change errno.
  const int error = errno;
  platform::TextOut(stderr) << "fingerly: standard output: " << std::strerror(error) << "\n";
  return sys::kExitMisuse;
}

}  // namespace shell
