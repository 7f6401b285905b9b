// Course files written while another run sweeps the same folder for the
// temporary files that killed writers left.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "course_import/course_files.h"
#include "dos/dos.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

// A tutor starting in the folder sweeps away the temporary files whose lock
// is free; a course being written must hold its own locked until it has its
// name, or the sweep takes it from under the writer.
TEST(CourseFiles, ASweepOfLeftTemporariesNeverTakesACourseBeingWritten) {
  testsupport::TempFolder folder;
  const std::vector<course_import::CourseFile> files = {{"BIG1", std::string(4 << 20, 'a')},
                                                        {"BIG2", std::string(4 << 20, 'b')}};
  std::atomic<bool> writing{true};
  std::atomic<int> swept{0};
  std::thread sweeper([&] {
    while (writing) swept += platform::dos::removeLeftTemporaries(folder.path());
  });
  int failed = 0;
  std::string failure;
  for (int round = 0; round < 20; ++round) {
    const course_import::WriteResult result =
        course_import::WriteCourseFiles(folder.path(), files, /*replace=*/true);
    if (!result.ok) {
      ++failed;
      failure = result.failure;
    }
  }
  writing = false;
  sweeper.join();
  EXPECT_EQ(failed, 0) << failure;
  EXPECT_EQ(swept, 0);
  EXPECT_TRUE(testsupport::ReadText(folder.path() + "BIG2.CRS") == files[1].text)
      << "the last course written is whole";
}

// A series replaced with --force keeps its old parts when a later part
// cannot be written (a full disk, a quota): a student is never left with a
// new first part beside an old second one.
TEST(CourseFiles, AFailedWriteOfALaterPartLeavesEveryOldPartAsItWas) {
  testsupport::TempFolder folder;
  folder.file("OLD1.CRS", "old first part");
  folder.file("OLD2.CRS", "old second part");
  const std::vector<course_import::CourseFile> files = {{"OLD1", "new first part"},
                                                        {"OLD2", std::string(64 * 1024, 'b')}};
  // In a process of its own, where files cannot grow past 4 KB: the second
  // part's write fails as on a full disk.
  const auto writeWithinSmallFiles = [&] {
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_IGN);
    const course_import::WriteResult result =
        course_import::WriteCourseFiles(folder.path(), files, /*replace=*/true);
    std::_Exit(result.ok ? 0 : 3);
  };
  EXPECT_EXIT(writeWithinSmallFiles(), testing::ExitedWithCode(3), "");
  EXPECT_EQ(testsupport::ReadText(folder.path() + "OLD1.CRS"), "old first part");
  EXPECT_EQ(testsupport::ReadText(folder.path() + "OLD2.CRS"), "old second part");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
    ++entries;
  EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

}  // namespace
