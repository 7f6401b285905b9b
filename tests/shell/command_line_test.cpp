// The command line's faults: each wrong line is named in one line, the first
// fault found; lines that go together have none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"

namespace shell {
namespace {

// Takes the words after the program's name. The name is put in front because the parser is handed
// a whole argv, so an empty list still gives an argc of 1. The array has no closing null pointer;
// argc alone bounds it.
CommandLine Parsed(std::vector<const char*> args) {
  args.insert(args.begin(), "fingerly");
  return parseCommandLine(int(args.size()), args.data());
}

TEST(CommandLineFaults, EachWrongLineNamesItsFault) {
  // The texts are compared whole, and several cases fix which fault wins. An unknown option is
  // named even after --help. An option is not taken as a value: --wpm followed by --force lacks
  // its value, and --compile-help followed by --report lacks its SOURCE. --layout without "="
  // counts as unknown.
  const struct {
    std::vector<const char*> args;
    std::string fault;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--layout=klingon"}, "--layout needs one of us, uk, de, fr, es, dvorak, colemak"},
      {{"--layout"}, "unknown option --layout"},
      {{"--help", "--frobnicate"}, "unknown option --frobnicate"},
      {{"--compile-help"}, "--compile-help needs a SOURCE, the help source to compile"},
      {{"--compile-help", "--report", "S/"},
       "--compile-help needs a SOURCE, the help source to compile"},
      {{"--compile-help", "A.TXT", "B/"}, "--compile-help takes no folders: B/"},
      {{"--report"}, "--report takes one student folder"},
      {{"--report", "A/", "B/"}, "--report takes one student folder"},
      {{"--report", "A/", "--csv", "--keys"}, "--keys and --csv do not go together"},
      {{"--csv"}, "--csv goes with --report"},
      {{"--keys", "A/", "B/", "C/"}, "--keys goes with --report"},
      {{"--report", "A/", "--compile-help", "X.TXT"},
       "--report and --compile-help do not go together"},
      {{"--report", "A/", "--compare", "S", "T"}, "--report and --compare do not go together"},
      {{"A/", "--compare", "S", "T"}, "--compare takes no folders: A/"},
      {{"--import-typ"}, "--import-typ needs a FILE.typ, the lesson file to import"},
      {{"--make-course", "--to", "C/"}, "--make-course needs a TEXT, the text to make courses of"},
      {{"--make-course", "T.TXT", "--wpm", "--force"}, "--wpm needs a value"},
      {{"--import-typ", "Q.TYP", "--report", "S/"}, "--import-typ and --report do not go together"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    EXPECT_EQ(Parsed(c.args).fault, c.fault);
  }
}

TEST(CommandLineFaults, LinesThatGoTogetherHaveNone) {
  // The first entry is the empty list, a start without any arguments.
  const std::vector<const char*> fine[] = {
      {},
      {"S/", "C/", "P/", "--printer=report.txt"},
      {"--layout=de", "S/", "C/", "P/"},
      {"--report", "S/", "--csv"},
      {"--keys", "--report", "S/"},
      {"--compile-help", "FINGERLY.TXT"},
      {"--compare", "S", "T", "--strips"},
      {"--import-typ", "Q.TYP", "--to", "C/", "--reps", "3", "--force"},
      // --help and --version take nothing else into account but options
      // that are not understood.
      {"--help", "--csv", "A/"},
      {"--version", "--report"},
  };
  for (const auto& args : fine) {
    const CommandLine line = Parsed(args);
    // An empty list has no front to print, hence the test before it.
    EXPECT_EQ(line.fault, "") << (args.empty() ? "" : args.front());
  }
  // An empty fault does not show that the value was kept, so the fields are checked too.
  EXPECT_EQ(Parsed({"--compile-help", "FINGERLY.TXT"}).compileHelp, "FINGERLY.TXT");
  // --compare takes the next two words whatever they look like, so --help is a name here and not
  // an option. The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(Parsed({"--compare", "S", "--help"}).compare, (std::vector<std::string>{"S", "--help"}))
      << "what follows --compare is its own";
}

}  // namespace
}  // namespace shell
