// The end-to-end tests run the build output itself. "Save to Fingerly" in a
// run of it rewrites its configuration block and keeps the file's old time of
// day, so the build does not link it again and every test would then meet
// changed texts and colours. Before any test runs, the program file's block is
// compared with the one this build compiled (which this test program holds
// too); when they differ, no test runs and the failure says how to mend it.
// Tests that save into a program do that in their own copy of it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
#include "system/configuration_block.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
namespace block = sys::block;

// The whole file, read at once (every test program's start reads the build
// output); empty when it cannot be read.
Bytes WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  Bytes bytes(std::size_t(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return in ? bytes : Bytes{};
}

// Where the block starts in the file's bytes: at its identification pattern;
// the size of the bytes when the pattern is not there.
std::size_t BlockIn(const Bytes& file) {
  const block::IdPattern pattern = block::IdentificationPattern();
  const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
  return std::size_t(std::search(file.begin(), file.end(), searcher) - file.begin());
}

// Why the program file is not the build's own output as far as its settings
// go; nothing when its block is byte for byte the compiled one.
std::optional<std::string> ChangedSettingsIn(const std::string& path) {
  const Bytes file = WholeFile(path);
  if (file.empty()) return path + ": cannot be read";
  const std::size_t start = BlockIn(file);
  if (start == file.size() || file.size() - start < block::kSize)
    return path + ": holds no configuration block";
  const block::Bytes compiled = block::ProgramBlock();
  if (!std::equal(compiled.begin(), compiled.end(), file.begin() + std::ptrdiff_t(start)))
    return path +
           ": its configuration block differs from the compiled one (settings were saved into "
           "it with \"Save to Fingerly\"); delete it and build again";
  return std::nullopt;
}

class PristineProgram : public ::testing::Environment {
 public:
  void SetUp() override {
    if (auto why = ChangedSettingsIn(FINGERLY_EXECUTABLE)) {
      ADD_FAILURE() << *why;
      std::fflush(stdout);
      std::exit(1);
    }
  }
};

[[maybe_unused]] ::testing::Environment* const kPristineProgram =
    ::testing::AddGlobalTestEnvironment(new PristineProgram);

// A copy of the build output under the build folder.
class ProgramFileCopy {
 public:
  ProgramFileCopy() {
    std::string templ = std::string(FINGERLY_BINARY_DIR) + "/e2e-pristine-XXXXXX";
    if (!mkdtemp(templ.data())) std::abort();
    folder_ = templ;
    fs::copy_file(FINGERLY_EXECUTABLE, path());
  }
  ~ProgramFileCopy() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  ProgramFileCopy(const ProgramFileCopy&) = delete;
  ProgramFileCopy& operator=(const ProgramFileCopy&) = delete;
  std::string path() const { return folder_ + "/fingerly"; }

 private:
  std::string folder_;
};

TEST(PristineProgram, TheBuildOutputIsTheCompiledProgram) {
  EXPECT_EQ(ChangedSettingsIn(FINGERLY_EXECUTABLE), std::nullopt);
}

TEST(PristineProgram, ABlockChangedAnywhereOrMissingIsTold) {
  struct Case {
    const char* name;
    std::size_t offset;  // in the block, of the byte changed
    const char* says;
  };
  const Case cases[] = {
      {"a prompt text", block::kPromptOffsets[7] + 1, "differs from the compiled one"},
      {"the colour table", block::kSettingsImageOffset + 56, "differs from the compiled one"},
      {"the block's last byte", block::kSize - 1, "differs from the compiled one"},
      {"the identification", 1, "holds no configuration block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFileCopy copy;
    Bytes file = WholeFile(copy.path());
    const std::size_t start = BlockIn(file);
    ASSERT_LT(start, file.size());
    file.at(start + c.offset) ^= 0x01;
    testsupport::WriteBytes(copy.path(), file);
    const auto why = ChangedSettingsIn(copy.path());
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(c.says), std::string::npos) << *why;
    EXPECT_TRUE(why->starts_with(copy.path())) << *why;
  }
}

TEST(PristineProgram, AnUnreadableFileIsTold) {
  const std::string missing = std::string(FINGERLY_BINARY_DIR) + "/no-such-program";
  EXPECT_EQ(ChangedSettingsIn(missing), missing + ": cannot be read");
}

}  // namespace
