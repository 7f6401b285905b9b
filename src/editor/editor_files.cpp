/*
 * Converts between file names and the short stem a student edits, and tests names by their
 * extension.
 */
#include "editor/editor_files.h"

#include "dos/dos.h"
#include "editor/text_buffer.h"

namespace editor {

std::string StudentNameStem(std::string_view fileName) {
  std::string name = platform::dos::nameOf(fileName);
  // Exactly four characters go, or fewer at the end of the name: "A.C" gives "A", but "A.TEXT"
  // gives "AT".
  if (std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot, 4);
  return name;
}

std::optional<std::string> StudentFileName(std::string_view stem) {
  std::string name;
  for (char c : stem)
    if (c != '/' && c != '\\') name += c;
  // Tested after the separators are dropped, so "/.x" is refused as well.
  if (name.starts_with('.')) return std::nullopt;
  if (name.empty()) name = StudentNameStem(kDefaultFileName);
  return name + "." + std::string(kStudentExtension);
}

std::string TrimmedForCaller(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

bool IsCourseFileName(std::string_view fileName) {
  if (fileName.size() < 4) return false;
  const std::string_view end = fileName.substr(fileName.size() - 4);
  // Setting bit 0x20 folds capitals to small letters.
  return end[0] == '.' && (end[1] | 0x20) == 'c' && (end[2] | 0x20) == 'r' &&
         (end[3] | 0x20) == 's';
}

}  // namespace editor
