#include "widgets/shortened_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShortenedPath, AnEndThatFitsAfterDotsFromAFoldersStart) {
  const struct {
    std::string path;
    std::size_t width;
    std::string shown;
  } cases[] = {
      {"/home/ann/SMITH1.FGR", 20, "/home/ann/SMITH1.FGR"},  // fits exactly
      {"/home/ann/class/students/SMITH1.FGR", 24, ".../students/SMITH1.FGR"},
      // From the next folder's start rather than inside a folder's name.
      {"/home/ann/class/students/SMITH1.FGR", 22, ".../SMITH1.FGR"},
      // A name longer than the room keeps its own end.
      {"/srv/A-VERY-LONG-FILE-NAME.TXT", 12, "...-NAME.TXT"},
      {"/srv/A-VERY-LONG-FILE-NAME.TXT", 3, "TXT"},
      {"/srv/A-VERY-LONG-FILE-NAME.TXT", 0, ""},
      // A folder: its own name stays whole, slash and all.
      {"/srv/school/class-of-2027/students/", 23, ".../students/"},
      {"relative/path/notes.txt", 20, ".../path/notes.txt"},
  };
  for (const auto& c : cases) {
    const std::string shown = platform::shortenedPath(c.path, c.width);
    EXPECT_EQ(shown, c.shown) << c.path << " in " << c.width;
    EXPECT_LE(shown.size(), c.width);
  }
}

}  // namespace
