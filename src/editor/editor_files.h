// The names under which the editor keeps files. A student's text is always
// saved with the extension STU in the current folder; the supervisor may name
// any file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace editor {

inline constexpr std::string_view kDefaultFileName = "NONAME.STU";
inline constexpr std::string_view kStudentExtension = "STU";
inline constexpr std::string_view kStudentFileMask = "*.STU";
inline constexpr int kStudentNameWidth = 8;
// The supervisor's field for a path or a mask; the path may be longer (as
// long as the system allows) and scrolls inside it.
inline constexpr int kFullNameWidth = 67;
inline constexpr int kLongestPath = 4095;

// The part of the file name a student edits: the name without its folder,
// with the first "." and the three characters after it removed
// ("LETTER.TXT" -> "LETTER").
std::string StudentNameStem(std::string_view fileName);

// The file a student's edited name is saved as: path separators are dropped,
// so the file stays in the current folder, and ".STU" is put on; a name left
// empty is the default name's. Nothing for a name that then begins with "."
// ("../x", ".."): it would be a hidden file, and is refused.
std::optional<std::string> StudentFileName(std::string_view stem);
// What the student is told of such a name.
inline constexpr std::string_view kDotNameRefused = "A file name may not begin with a dot";

// The text handed back to a caller: without its trailing characters of code
// 32 or less.
std::string TrimmedForCaller(std::string_view text);

// Whether a file name is a course file's (the extension CRS, in any case).
bool IsCourseFileName(std::string_view fileName);

}  // namespace editor
