// The folders of a run started without directories. In a folder that holds
// the program's files (a course file or the keyboard layout) all three are
// that folder, as the program has always done. An installed program started
// anywhere else takes its courses and program files from its share folder,
// found from the executable (its ../share/fingerly/), and keeps student files
// in the user's data folder ($XDG_DATA_HOME/fingerly/students/, by default
// ~/.local/share/fingerly/students/).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct RunFolders {
  std::string student, course, program;  // each ends with "/"
};

// The share folder of the executable at exePath, ending with "/", when it
// exists and holds the layout file (any case); empty otherwise (a program
// run from its build folder has none).
std::string ShareFolderOf(const std::string& exePath, std::string_view layoutFile);

// The user's student folder: $XDG_DATA_HOME/fingerly/students/ when
// XDG_DATA_HOME is an absolute path, else $HOME/.local/share/fingerly/students/;
// empty when HOME is not set either. Null pointers are unset.
std::string UserStudentFolder(const char* xdgDataHome, const char* home);

// Whether folder holds a course file (*.CRS) or the layout file, in any case.
bool HoldsProgramFiles(const std::string& folder, std::string_view layoutFile);

// What the environment gives a run without directories.
struct FolderSources {
  std::string currentFolder;  // ends with "/"
  std::string shareFolder;  // ShareFolderOf the running program; empty: not installed
  std::string userStudents;  // UserStudentFolder; empty: unknown
};

// The installed folders when the run should use them: the current folder
// holds no program files, and the share folder and the user's student folder
// are known. Nothing: all three are the current folder.
std::optional<RunFolders> InstalledFolders(const FolderSources& sources,
                                           std::string_view layoutFile);

// The sources of this process: currentFolder, the share folder of
// programPath (the running program, learnt once at start-up) and XDG_DATA_HOME or HOME. Leaves no
// code pending.
FolderSources FolderSourcesOfThisRun(const std::string& currentFolder,
                                     const std::string& programPath, std::string_view layoutFile);

// For --help: which folders a run without directories uses here and now.
std::string FoldersDescription(std::string_view layoutFile);

}  // namespace shell
