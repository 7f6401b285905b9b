// Names at log-on (trimmed by sys::TrimControls): the given name's capitals,
// the family name's upper case, the supervisor's reserved name and the student
// file names made from family names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "system/trim.h"

namespace course {

// Code page 437 letter case (dos/letter_case.h), for chars.
char UpperCp437(char c);
char LowerCp437(char c);
std::string UpperCaseCp437(std::string_view text);

// All lower case, then a capital first and after every character that is not
// a letter (accented letters are letters): "mARY-ann o'NEIL" becomes
// "Mary-Ann O'Neil", "björn" "Björn".
std::string NormaliseGivenName(std::string_view name);

// The family name in capitals: a letter with no capital in the code page gets
// its base letter's ("Ñúñez" becomes "ÑUÑEZ", "Weiß" "WEISS"), as the name
// field shows it while it is typed.
std::string FamilyNameCapitals(std::string_view name);

// True when the given name, trimmed and upper-cased, is the supervisor's.
bool IsSupervisorName(std::string_view givenName);

// The given name as screens, lists and reports show it, trimmed: the
// supervisor's reserved name is never shown, "Supervisor" stands for it.
inline constexpr std::string_view kSupervisorShownName = "Supervisor";
std::string ShownGivenName(std::string_view givenName);

// The supervisor's family name, which also names the supervisor's work files.
inline constexpr std::string_view kSupervisorFamilyName = "SUPERVISOR";
inline constexpr std::string_view kSupervisorFileMask = "SUPERV*.FGR";

// The family name as it can stand in a file name in the student folder: plain
// ASCII, accented letters written as their base letters (JOSÉ -> JOSE), other
// codes from 128 on left out; characters of code 0 to 32, 127, "/" and ".." taken
// out (so a name never leads out of the folder), and no leading "." (never a
// hidden file). The names stored inside the file keep their accents.
std::string FileNameBase(std::string_view familyName);

// Whose file a name is made for: only the supervisor's file may match
// kSupervisorFileMask, which the clean-up looks at.
enum class FileOwner { Student, Supervisor };

// The first free file name for a family name: the base's first 6 characters,
// "1", ".FGR"; while `taken` says the name is in use, the first run of digits
// (at most 5) is counted up. A student's base beginning with "SUPERV" keeps
// only 5 characters, so that no student's file looks like the supervisor's.
// Empty when the base holds no letter (nothing usable): the "Invalid File
// Name" case.
std::optional<std::string> MakeStudentFileName(std::string_view familyName,
                                               const std::function<bool(const std::string&)>& taken,
                                               FileOwner owner = FileOwner::Student);

// Case-insensitive equality of two file names, as DOS compared them.
bool SameFileName(std::string_view a, std::string_view b);

}  // namespace course
