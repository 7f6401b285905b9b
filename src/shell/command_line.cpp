#include "shell/command_line.h"

#include <string_view>

#include "exercise/compare_texts.h"

namespace shell {

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with("--")) {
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
    } else {
      line.unknownOptions.emplace_back(arg);
    }
  }
  return line;
}

std::string usageText() {
  return "usage: fingerly [OPTIONS] [STUDENTS/ COURSES/ PROGRAM/]\n"
         "\n"
         "A touch-typing tutor for the terminal (80 columns by 25 rows or more).\n"
         "Give no directories (all three are the current directory) or exactly three:\n"
         "the student files, the course files and the program folder (keyboard\n"
         "layout, help source and compiled help file).\n"
         "\n"
         "Options:\n"
         "  --help     show this text and end\n"
         "  --version  show the version and end\n"
         "  --compile-help SOURCE\n"
         "             compile a help source (FINGERLY.TXT) into the help file beside\n"
         "             it (FINGERLY.HLP) and end; exit code 1 when it is refused\n" +
         std::string(exercise::CompareUsage());
}

}  // namespace shell
