/*
 * Runs the directory picker against a temporary folder with scripted keys and checks both the list
 * on the screen and the path or error returned. Keys are queued before the call, because the
 * picker does not return until the user has chosen or escaped. To look at the list while it waits,
 * a test installs a script-end callback, which runs once the queued keys are used up and supplies
 * the next event itself. DOS error codes are left in shared state that outlives a call, so the
 * fixture resets them around each test.
 */
#include "widgets/dir_pick.h"

#include <gtest/gtest.h>

#include "dos/dos.h"
#include "support/headless_screen.h"

using namespace platform;
using testsupport::HeadlessScreen;
using testsupport::TempFolder;

namespace {

// The folder holds names in mixed case, one file no pattern here matches and one subdirectory, so
// filtering, sorting and descending can be tested on the same tree.
class DirPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::pending() = dos::PendingCodes{};
    folder.file("keys.crs");
    folder.file("Basic.CRS");
    folder.file("ZEBRA.crs");
    folder.file("notes.txt");
    folder.folder("More");
    folder.file("More/deep.CRS");
    // The frame takes row 3 and column 1, so the first list entry is on row 4 from column 2.
    spec.rect = Rect{1, 3, 40, 15};
    spec.colours.altNormal = 0x1E;
  }
  void TearDown() override { dos::pending() = dos::PendingCodes{}; }

  // The list's rows as shown while it waits.
  std::vector<std::string> shownRows(int count) {
    std::vector<std::string> rows;
    // Fifteen columns are read, which cuts the directory mark: "<dir>" shows as "<d".
    for (int r = 0; r < count; ++r) rows.push_back(s.row(4 + r, 2, 16));
    return rows;
  }

  HeadlessScreen s;
  TempFolder folder;
  DirPickSpec spec;
};

// Order ignores case and mixes directories with files: keys.crs, More, ZEBRA.crs. A plain byte
// order would put keys.crs last.
TEST_F(DirPickTest, ListsMatchingFilesOfAnyCaseAndSubdirectories) {
  std::vector<std::string> rows;
  s.backend.pushKey(key::Down);
  s.backend.onScriptEnd([&] {
    rows = shownRows(6);
    // The fourth entry is read again, wider, to see the whole mark; it lands in rows[6].
    rows.push_back(s.row(7, 2, 20));
    EXPECT_EQ(s.attr(7, 2), 0x1E) << "directories in the alternate colour";
    return InputEvent::ofKey(key::Return);
  });
  DirPickResult r = pickFromDirectory(s.screen, s.windows, folder.path() + "*.CRS", spec);
  EXPECT_EQ(rows[0], "..           <d");
  EXPECT_EQ(rows[1], "Basic.CRS      ");
  EXPECT_EQ(rows[2], "keys.crs       ");
  EXPECT_EQ(rows[3], "More         <d");
  EXPECT_EQ(rows[6], "More         <dir> ");
  EXPECT_EQ(rows[4], "ZEBRA.crs      ");
  // Five entries fill the list, so the sixth row is blank and notes.txt was filtered out.
  EXPECT_EQ(rows[5], std::string(15, ' '));
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.path, folder.path() + "Basic.CRS");
  EXPECT_EQ(dos::pending().dosError, 0);
}

TEST_F(DirPickTest, EnteringADirectoryListsItAndDotDotGoesBack) {
  // From ".." three Downs pass Basic.CRS and keys.crs to reach More.
  s.backend.pushKeys({key::Down, key::Down, key::Down, key::Return});  // More
  s.backend.pushKeys({key::Home, key::Return});  // ..
  s.backend.pushKeys({key::End, key::Return});  // ZEBRA.crs
  DirPickResult r = pickFromDirectory(s.screen, s.windows, folder.path() + "*.CRS", spec);
  EXPECT_EQ(r.error, 0);
  // Going back gives the plain path, not one with "More/.." in it.
  EXPECT_EQ(r.path, folder.path() + "ZEBRA.crs");

  // A new call starts at ".." again. Inside More the list is ".." and deep.CRS, so one Down is
  // enough.
  s.backend.pushKeys({key::Down, key::Down, key::Down, key::Return, key::Down, key::Return});
  r = pickFromDirectory(s.screen, s.windows, folder.path() + "*.CRS", spec);
  EXPECT_EQ(r.path, folder.path() + "More/deep.CRS");
}

// The header names the folder listed; a long one keeps its end, the folder the
// student moved into, inside the frame.
TEST_F(DirPickTest, ALongFolderInTheHeaderKeepsItsEnd) {
  std::string deep = folder.path();
  // The folder helper takes a path relative to the temporary root, so the root is cut off before
  // the next name is added. Three names of 24 letters with their slashes make 75 characters, more
  // than the 40 columns of the window.
  for (int k = 0; k < 3; ++k)
    deep = folder.folder(deep.substr(folder.path().size()) + "a-folder-of-many-letters");
  folder.file(deep.substr(folder.path().size()) + "LAST.CRS");
  std::string header;
  s.backend.onScriptEnd([&] {
    header = s.row(3, 1, 40);
    return InputEvent::ofKey(key::Esc);
  });
  pickFromDirectory(s.screen, s.windows, deep + "*.CRS", spec);
  EXPECT_NE(header.find(".../a-folder-of-many-letters/*.CRS"), std::string::npos) << header;
  EXPECT_EQ(header.back(), char(spec.frame.upperRight)) << "the frame's corner stays";
}

TEST_F(DirPickTest, EscapeEmptyListsAndMissingFolders) {
  // Taken before the window opens, to prove that escaping puts back the cells it covered.
  CellGrid before = s.screen.display();
  s.backend.pushKey(key::Esc);
  DirPickResult r = pickFromDirectory(s.screen, s.windows, folder.path() + "*.CRS", spec);
  EXPECT_EQ(r.error, kDirPickEscaped);
  EXPECT_TRUE(r.path.empty());
  EXPECT_EQ(s.screen.display(), before) << "the window is gone";

  // No file matches: only the directories are offered and 18 is left.
  s.backend.pushKey(key::Esc);
  r = pickFromDirectory(s.screen, s.windows, folder.path() + "*.KEY", spec);
  EXPECT_EQ(r.error, kDirPickEscaped);
  EXPECT_EQ(dos::pending().dosError, 18);

  // No key is queued for this call or the next, so both must fail before they wait for input.
  r = pickFromDirectory(s.screen, s.windows, folder.path() + "gone/*.KEY", spec);
  EXPECT_EQ(r.error, 3);

  DirPickSpec tiny = spec;
  // A frame around two rows and two columns leaves no cell inside for the list.
  tiny.rect = Rect{1, 1, 2, 2};
  r = pickFromDirectory(s.screen, s.windows, folder.path() + "*.CRS", tiny);
  EXPECT_EQ(r.error, 8);
}

TEST_F(DirPickTest, RootListsNoParent) {
  std::string first;
  s.backend.onScriptEnd([&] {
    first = s.row(4, 2, 3);
    return InputEvent::ofKey(key::Esc);
  });
  // The extension is meant to match nothing, so the list holds just the root's directories, and
  // its first row must not be "..".
  DirPickResult r = pickFromDirectory(s.screen, s.windows, "/*.NOSUCHEXT", spec);
  EXPECT_EQ(r.error, kDirPickEscaped);
  EXPECT_NE(first, "..");
}

}  // namespace
