// The folders of a run started without directories: the current folder when
// it holds the program's files, else the installed share folder and the
// user's student folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/run_folders.h"
#include "support/temp_folder.h"

namespace shell {
namespace {

using testsupport::TempFolder;

// An absolute XDG value wins, with or without its trailing slash. Unset, empty or relative, as in
// "relative/data", it is passed over for .local/share under the home folder; with no home either,
// the result is the empty string.
TEST(RunFolders, TheUserStudentFolderFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string folder;
  };
  for (const auto& c : {
           Case{"/data", "/home/ann", "/data/fingerly/students/"},
           Case{"/data/", "/home/ann", "/data/fingerly/students/"},
           Case{nullptr, "/home/ann", "/home/ann/.local/share/fingerly/students/"},
           Case{"", "/home/ann", "/home/ann/.local/share/fingerly/students/"},
           Case{"relative/data", "/home/ann", "/home/ann/.local/share/fingerly/students/"},
           Case{nullptr, nullptr, ""},
           Case{nullptr, "", ""},
       })
    EXPECT_EQ(UserStudentFolder(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(RunFolders, TheShareFolderIsBesideTheExecutablesFolderAndHoldsTheLayout) {
  TempFolder prefix;
  prefix.folder("bin");
  // Only the bin folder is created, not the program file: the path is enough to find
  // share/fingerly beside bin.
  const std::string program = prefix.path() + "bin/fingerly";
  EXPECT_EQ(ShareFolderOf(program, "IBMPCRN.KEY"), "");  // no share folder
  prefix.folder("share/fingerly");
  EXPECT_EQ(ShareFolderOf(program, "IBMPCRN.KEY"), "");  // no layout in it
  // The name on disk is lower case and the one asked for is upper case, so this step also needs a
  // match that ignores case.
  prefix.file("share/fingerly/ibmpcrn.key");
  EXPECT_EQ(ShareFolderOf(program, "IBMPCRN.KEY"), prefix.path() + "share/fingerly/");
  EXPECT_EQ(ShareFolderOf("", "IBMPCRN.KEY"), "");
}

TEST(RunFolders, ACurrentFolderWithProgramFilesIsUsedForAllThree) {
  struct Case {
    const char* file;  // put in the current folder; null: none
    bool installed;  // whether the installed folders are taken
  };
  // KEYS.CRS in either case, or the layout asked for, keeps the current folder in use. A text file
  // or a KEY file of another name does not count.
  for (const auto& c :
       {Case{nullptr, true}, Case{"KEYS.CRS", false}, Case{"keys.crs", false},
        Case{"IBMPCRN.KEY", false}, Case{"notes.txt", true}, Case{"OTHER.KEY", true}}) {
    SCOPED_TRACE(c.file ? c.file : "(empty)");
    TempFolder current;
    if (c.file) current.file(c.file);
    FolderSources sources{current.path(), "/usr/share/fingerly/",
                          "/home/ann/.local/share/fingerly/students/"};
    auto folders = InstalledFolders(sources, "IBMPCRN.KEY");
    // No value means that the current folder serves for all three, so there are no paths to
    // compare in those cases.
    ASSERT_EQ(folders.has_value(), c.installed);
    if (!folders) continue;
    EXPECT_EQ(folders->student, "/home/ann/.local/share/fingerly/students/");
    EXPECT_EQ(folders->course, "/usr/share/fingerly/");
    EXPECT_EQ(folders->program, "/usr/share/fingerly/");
  }
}

TEST(RunFolders, WithoutAnInstallationOrAHomeTheCurrentFolderStays) {
  TempFolder current;
  // The current folder is empty, which would otherwise lead to the installed folders; one empty
  // path among the sources is enough to give no value.
  EXPECT_FALSE(InstalledFolders({current.path(), "", "/home/ann/students/"}, "IBMPCRN.KEY"));
  EXPECT_FALSE(InstalledFolders({current.path(), "/usr/share/fingerly/", ""}, "IBMPCRN.KEY"));
}

}  // namespace
}  // namespace shell
