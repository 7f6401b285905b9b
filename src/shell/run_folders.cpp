/*
 * Decides which folders a run without directories uses, and words that rule for the help text.
 * FolderSourcesOfThisRun collects the candidates from the executable's path and the environment;
 * InstalledFolders then picks the installed set or nothing. An empty share or student folder means
 * unknown and rules the installed set out.
 */
#include "shell/run_folders.h"

#include <cstdlib>
#include <string>

#include "config/program_file.h"
#include "dos/dos.h"

namespace shell {
namespace dos = platform::dos;

namespace {

// An empty name turns into "/", the root, so a caller for whom empty means the current folder has
// to test for that first, as ShareFolderOf does.
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

// The folder a path is in: the path without its last name and the slashes
// before that. The root is in the root; a bare name is in the current folder
// (the empty name).
std::string FolderOf(const std::string& path) {
  // With "/usr//bin" the last slash is at 5, the loop moves end to 4 and the result is "/usr";
  // with "/bin" end is 0 and the result is "/".
  std::size_t end = path.find_last_of('/');
  if (end == std::string::npos) return {};
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? "/" : path.substr(0, end);
}

}  // namespace

std::string ShareFolderOf(const std::string& exePath, std::string_view layoutFile) {
  if (exePath.empty()) return {};
  // Two steps up: "/usr/bin/fingerly" gives "/usr/bin", then "/usr", so the share folder is
  // "/usr/share/fingerly/". For "bin/fingerly" the prefix is empty and the share folder stays
  // relative.
  const std::string prefix = FolderOf(FolderOf(exePath));
  std::string share = (prefix.empty() ? "" : WithSlash(prefix)) + "share/fingerly/";
  if (!dos::isDirectory(share) || !dos::findNoCase(share, layoutFile)) return {};
  return share;
}

std::string UserStudentFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return WithSlash(xdgDataHome) + "fingerly/students/";
  if (home && *home) return WithSlash(home) + ".local/share/fingerly/students/";
  return {};
}

bool HoldsProgramFiles(const std::string& folder, std::string_view layoutFile) {
  if (dos::findNoCase(folder, layoutFile)) return true;
  // The pattern is appended as it is, so folder must end with "/". A directory whose name matches
  // does not count as a course.
  for (const auto& entry : dos::findFiles(folder + "*.CRS"))
    if (!entry.isDirectory) return true;
  return false;
}

std::optional<RunFolders> InstalledFolders(const FolderSources& sources,
                                           std::string_view layoutFile) {
  if (sources.shareFolder.empty() || sources.userStudents.empty()) return std::nullopt;
  // Looking is no operation of the run: what the search leaves pending is
  // nobody's business.
  const dos::PendingCodes before = dos::pending();
  const bool holds = HoldsProgramFiles(sources.currentFolder, layoutFile);
  dos::pending() = before;
  if (holds) return std::nullopt;
  return RunFolders{sources.userStudents, sources.shareFolder, sources.shareFolder};
}

FolderSources FolderSourcesOfThisRun(const std::string& currentFolder,
                                     const std::string& programPath, std::string_view layoutFile) {
  // A copy of the pending codes, put back below so that a failed lookup here is not reported later
  // as an error of some other operation.
  const dos::PendingCodes before = dos::pending();
  FolderSources sources;
  sources.currentFolder = currentFolder;
  sources.shareFolder = ShareFolderOf(programPath, layoutFile);
  sources.userStudents = UserStudentFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  dos::pending() = before;
  return sources;
}

std::string FoldersDescription(std::string_view layoutFile) {
  // The "./" only fills currentFolder, which is not read here: the text states the rule and does
  // not judge the present folder.
  FolderSources sources = FolderSourcesOfThisRun("./", config::RunningProgramPath(), layoutFile);
  std::string text =
      "Without directories, a folder that holds course files (*.CRS) or the\n"
      "keyboard layout (" +
      std::string(layoutFile) + ") is used for all three.";
  if (sources.shareFolder.empty() || sources.userStudents.empty()) return text + "\n";
  return text +
         " Anywhere else this\n"
         "installed program takes its courses and program files from\n"
         "  " +
         sources.shareFolder +
         "\n"
         "and keeps student files in\n"
         "  " +
         sources.userStudents +
         "\n"
         "(made when missing).\n";
}

}  // namespace shell
