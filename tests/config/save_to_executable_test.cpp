// "Save to Fingerly" on program files made here around the session's own
// block: the block is written where it lies, and bytes that only look like its
// start are never taken for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/config_fixture.h"
#include "config/program_file.h"
#include "system/configuration_block.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::ConfigRun;

// Filler that never holds the identification pattern's first byte (26).
Bytes Filler(std::size_t n) {
  Bytes bytes(n);
  std::uint32_t x = 11;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = std::uint8_t(0x30 + (x >> 16) % 64);
  }
  return bytes;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Where two files first differ; npos when they are the same.
std::size_t FirstDifference(const Bytes& a, const Bytes& b) {
  if (a == b) return std::string::npos;
  auto [at, ignored] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return std::size_t(at - a.begin());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A program file: filler, the block at kAt, filler to the end.
struct ProgramFile {
  static constexpr std::size_t kAt = 6000, kTail = 9000;
  Bytes bytes;
  explicit ProgramFile(std::span<const std::uint8_t> block) {
    bytes = Filler(kAt);
    bytes.insert(bytes.end(), block.begin(), block.end());
    Bytes tail = Filler(kTail);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
  }
};

// The identification text typed as a prompt's translation puts the pattern a
// second time into the block, after its real start. The search from the
// file's end meets that copy first; the block must still be written at its
// own place, and nowhere else.
TEST(SaveToExecutable, APromptThatReadsLikeTheIdentificationIsNotTakenForTheBlock) {
  ConfigRun run;
  const int lastMenuHelp = sys::PromptNumber(sys::Prompt::MenuHelpExit);
  ASSERT_TRUE(run.session.config.setPrompt(lastMenuHelp, "Fingerly Installation Area"));
  const std::string path = run.root + "fingerly";
  // The file as a first save left it: the block with the translation in it.
  ProgramFile program(run.session.config.bytes());
  WriteFile(path, program.bytes);

  ASSERT_TRUE(run.session.config.setPrompt(sys::PromptNumber(sys::Prompt::MenuHelpHelp), "Aide"));
  config::SaveToExecutable(run.session, path);

  EXPECT_EQ(platform::dos::pending().ioResult, 0);
  ProgramFile expected(run.session.config.bytes());
  EXPECT_EQ(FirstDifference(ReadFile(path), expected.bytes), std::string::npos);
}

// Bytes that begin with the pattern but do not lay out a block of this
// program (another build's block, a copy of the text elsewhere) are not
// written over: with nothing else found the save reports the pattern missing.
TEST(SaveToExecutable, APatternWithoutTheBlocksLayoutIsNotWrittenOver) {
  ConfigRun run;
  const std::string path = run.root + "fingerly";
  Bytes block(run.session.config.bytes().begin(), run.session.config.bytes().end());
  // The separator before the tenth entry moved: the prompt table of another build.
  block[sys::block::kPromptOffsets[9] - 1] = 0;
  block[sys::block::kPromptOffsets[9]] = 0xFF;
  ProgramFile program(block);
  WriteFile(path, program.bytes);

  run.keys.push_back(platform::key::Return);  // for the message window
  config::SaveToExecutable(run.session, path);

  EXPECT_EQ(FirstDifference(ReadFile(path), program.bytes), std::string::npos);
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_NE(run.snapshots.back().find("Fingerly Identification String not Found"),
            std::string::npos);
}

}  // namespace
