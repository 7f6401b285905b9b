// `fingerly --compare SOURCE TYPED [--strips]`: the word analysis of two
// text files without a terminal, for marking typed work in a script. The
// counts are printed as the classification screen's right column shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exercise {

// A text file's bytes as the analysis reads them: valid UTF-8 becomes code
// page 437 (characters it lacks become '?'), anything else is taken as code
// page 437 already; LF and CR LF line ends become CR LF, and the line end
// after the last line is not part of the text.
std::string PassageTextOf(std::string_view fileBytes);

struct CompareOutput {
  int status = 0;  // sys::kExitDone analysed, kExitRefused refused or unreadable, kExitMisuse
  std::string out;
  std::string err;
  // Arguments that are wrong: what is wrong with them, for the program's
  // usage error ("unknown option --strip"); err stays empty.
  std::string misuse;
};

// The arguments after --compare.
CompareOutput CompareFiles(const std::vector<std::string>& args);

// The usage line of --compare, for the program's --help.
std::string_view CompareUsage();

}  // namespace exercise
