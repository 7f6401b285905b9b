// Course files written while another run sweeps the same folder for the
// temporary files that killed writers left.
#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
