#include "shell/command_line.h"

#include <string_view>

#include "exercise/compare_texts.h"

namespace shell {

namespace {

// The options of the course-making modes that take a value.
std::optional<std::string>* ValueOption(CommandLine& line, std::string_view arg) {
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
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    const bool valueFollows = i + 1 < argc;
    if (std::optional<std::string>* value = ValueOption(line, arg)) {
      if (!valueFollows) line.withoutValue = arg;
      else *value = argv[++i];
    } else if ((arg == "--import-typ" || arg == "--make-course") && !valueFollows) {
      line.withoutValue = arg;
    } else if (arg == "--import-typ") {
      line.importTyp = argv[++i];
    } else if (arg == "--make-course") {
      line.makeCourse = argv[++i];
    } else if (arg == "--force") {
      line.force = true;
    } else if (!arg.starts_with("--")) {
      line.directories.emplace_back(arg);
    } else if (arg == "--help") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--compile-help" && i + 1 < argc) {
      line.compileHelp = argv[++i];
    } else if (arg == "--compare") {
      line.compare.emplace(argv + i + 1, argv + argc);
      break;
    } else if (arg.starts_with("--printer=")) {
      line.printer = arg.substr(std::string_view("--printer=").size());
      line.printerGiven = true;
    } else if (arg == "--report") {
      line.report = true;
    } else if (arg == "--csv") {
      line.csv = true;
    } else if (arg == "--keys") {
      line.keys = true;
    } else {
      line.unknownOptions.emplace_back(arg);
    }
  }
  return line;
}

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
         "                       file beside it (FINGERLY.HLP) and end; exit code 1\n"
         "                       when it is refused\n"
         "  --printer=FILE       print reports by appending them to FILE\n"
         "  --printer='|COMMAND' print reports through COMMAND (run by /bin/sh),\n"
         "                       which reads them on its standard input; without\n"
         "                       --printer reports go to the print spooler (lp),\n"
         "                       or to LPT1.TXT in the student folder\n"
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
         std::string(exercise::CompareUsage());
}

}  // namespace shell
