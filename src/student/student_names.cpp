/*
 * Normalises, compares and displays names in code page 437, and derives a student's file name from
 * a family name. MakeStudentFileName builds on FileNameBase and then steps a number until the
 * caller's taken test accepts the name. The functions keep no state, so whether a name is free is
 * known only through that callback.
 */
#include "student/student_names.h"

#include <algorithm>
#include <iterator>

#include "dos/cp437.h"
#include "dos/letter_case.h"
#include "system/supervisor_name.h"

namespace course {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A letter of a name: ASCII, or one of the code page's accented letters.
bool IsNameLetter(char c) {
  return IsAsciiLetter(c) || !platform::latinBaseLetters(std::uint8_t(c)).empty();
}

// The start of the supervisor's work file names (kSupervisorFileMask without "*.FGR").
constexpr std::string_view kSupervisorFilePrefix = "SUPERV";

}  // namespace

char UpperCp437(char c) { return char(platform::upperCase(std::uint8_t(c))); }
char LowerCp437(char c) { return char(platform::lowerCase(std::uint8_t(c))); }

std::string UpperCaseCp437(std::string_view text) { return platform::upperCase(text); }

std::string NormaliseGivenName(std::string_view name) {
  std::string out(name);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A capital follows the start or any non-letter, so "mary-ANN o'neil" becomes "Mary-Ann
    // O'Neil".
    bool capital = i == 0 || !IsNameLetter(out[i - 1]);
    out[i] = capital ? UpperCp437(LowerCp437(out[i])) : LowerCp437(out[i]);
  }
  return out;
}

std::string FamilyNameCapitals(std::string_view name) {
  std::string out;
  for (char c : name) out += platform::capitalLetters(std::uint8_t(c));
  return out;
}

bool IsSupervisorName(std::string_view givenName) {
  return UpperCaseCp437(sys::TrimControls(givenName)) == UpperCaseCp437(sys::kSupervisorName);
}

std::string ShownGivenName(std::string_view givenName) {
  if (IsSupervisorName(givenName)) return std::string(kSupervisorShownName);
  return std::string(sys::TrimControls(givenName));
}

std::string FileNameBase(std::string_view familyName) {
  std::string base;
  for (char c : familyName) {
    // Unsigned, because a plain char may be negative and accented codes would then miss the test
    // for 128 and above.
    auto code = static_cast<unsigned char>(c);
    if (code >= 128) base += platform::upperCase(std::string(platform::latinBaseLetters(code)));
    else if (code > 32 && code < 127 && c != '/') base += c;
  }
  for (std::size_t at; (at = base.find("..")) != std::string::npos;) base.erase(at, 2);
  // When only dots are left the search gives npos and the whole base is erased.
  base.erase(0, base.find_first_not_of('.'));  // never a hidden file
  return base;
}

std::optional<std::string> MakeStudentFileName(std::string_view familyName,
                                               const std::function<bool(const std::string&)>& taken,
                                               FileOwner owner) {
  std::string base = FileNameBase(familyName);
  // A base without an ASCII letter, the empty one included, gives no file name.
  if (std::none_of(base.begin(), base.end(), IsAsciiLetter)) return std::nullopt;
  std::size_t kept = 6;
  // A student called "Supervisor" gets "Super1.FGR": five letters then a digit can never match the
  // mask that DeleteSupervisorFiles searches.
  if (owner == FileOwner::Student &&
      UpperCaseCp437(base.substr(0, kSupervisorFilePrefix.size())) == kSupervisorFilePrefix)
    kept = kSupervisorFilePrefix.size() - 1;
  std::string name = base.substr(0, kept) + "1.FGR";
  // The first run of digits is raised, wherever it stands: "Smith9.FGR" becomes "Smith10.FGR", but
  // "A1B1.FGR" becomes "A2B1.FGR".
  while (taken(name)) {
    std::size_t first = 0;
    while (first < name.size() && !IsDigit(name[first])) ++first;
    if (first == name.size()) return std::nullopt;
    // At most five digits are taken, which keeps stol within the range of long.
    std::size_t length = 0;
    while (length < 5 && first + length < name.size() && IsDigit(name[first + length])) ++length;
    long value = std::stol(name.substr(first, length));
    name.replace(first, length, std::to_string(value + 1));
  }
  return name;
}

bool SameFileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperCp437(a[i]) != UpperCp437(b[i])) return false;
  return true;
}

}  // namespace course
