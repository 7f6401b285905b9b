// Compiling small help sources in a temporary folder of their own, with the
// compiler's output recorded, and reading the result back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "help/help_compiler.h"
#include "help/help_file.h"

namespace help_test {

struct Message {
  help::MessageKind kind;
  std::string text;
  std::string sourceLine;
  std::uint32_t line;
};

// Stands in for the compiler's screen. Text, clears and the erased count go into one string, so
// their order relative to each other can be checked, while line counts, messages and failed files
// are kept in lists of their own.
class RecordingOutput final : public help::CompilerOutput {
 public:
  void write(std::string_view text) override { screen += text; }
  void clearToEndOfLine() override { screen += "<clear>"; }
  void progress(std::uint32_t lines) override { counts.push_back(lines); }
  void endProgress() override { screen += "<erase count>"; }
  void message(help::MessageKind kind, const std::string& text, const std::string& sourceLine,
               std::uint32_t line) override {
    messages.push_back(Message{kind, text, sourceLine, line});
  }
  void fileFailed(const std::string& fileName) override {
    failedFiles.push_back(fileName);
    // Besides recording the name, this calls into the shared DOS state and discards what it
    // returns.
    platform::dos::takeIoResult();
  }
  // Only counts and returns at once, so a test run never waits for a key.
  void pause() override { ++pauses; }

  std::string screen;
  std::vector<std::uint32_t> counts;
  std::vector<Message> messages;
  std::vector<std::string> failedFiles;
  int pauses = 0;
};

// A temporary folder holding FINGERLY.TXT; compile() makes FINGERLY.HLP.
class HelpFolder {
 public:
  HelpFolder() {
    // mkdtemp replaces the X characters in place, which is why the template is a modifiable
    // string; afterwards it holds the real folder name.
    std::string templ = (std::filesystem::temp_directory_path() / "fingerly-help-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    folder = templ + "/";
    // The pending DOS state outlives a single folder, so it is reset here and again in the
    // destructor to keep one test's error out of the next.
    platform::dos::pending() = {};
  }
  ~HelpFolder() {
    std::error_code ignored;
    // Gives write permission back in case a test took it from the compiled file. Errors, such as
    // the file not existing, land in the error code instead of being thrown from a destructor.
    std::filesystem::permissions(hlpPath(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder, ignored);
    platform::dos::pending() = {};
  }

  std::string sourcePath() const { return folder + "FINGERLY.TXT"; }
  std::string hlpPath() const { return folder + "FINGERLY.HLP"; }

  // Writes the source; lines are joined with CR LF as a DOS editor writes them.
  void writeSource(const std::vector<std::string>& lines) {
    std::string text;
    // The last line gets its CR LF too, and an empty list writes an empty file.
    for (const auto& line : lines) text += line + "\r\n";
    writeRaw(text);
  }
  void writeRaw(const std::string& bytes) {
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
    // statement, so the source is complete before a compile reads it.
    std::ofstream(sourcePath(), std::ios::binary) << bytes;
  }

  bool compile(const std::vector<std::string>& lines) {
    writeSource(lines);
    return compileWritten();
  }
  // Separate from compile() so that a source written with writeRaw can be compiled as it stands.
  bool compileWritten() {
    // A fresh recorder, so that messages of an earlier compile don't mix with this one's.
    output = RecordingOutput{};
    return help::CompileHelp(sourcePath(), output);
  }

  bool hlpExists() const { return std::filesystem::exists(hlpPath()); }
  // A missing file gives an empty vector, because a stream that failed to open is at its end from
  // the start.
  std::vector<std::uint8_t> hlpBytes() const {
    std::ifstream in(hlpPath(), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // Opens the bytes (as written, or changed by a test) with the reader.
  static int openBytes(std::vector<std::uint8_t> bytes, std::unique_ptr<help::HelpFile>& file) {
    return help::HelpFile::open(std::make_unique<help::MemorySource>(std::move(bytes)), file);
  }
  std::unique_ptr<help::HelpFile> open() const {
    std::unique_ptr<help::HelpFile> file;
    // EXPECT lets the test go on after a failure, so callers must be ready for a null pointer.
    EXPECT_EQ(openBytes(hlpBytes(), file), 0);
    return file;
  }
  // The expanded text of a topic of the compiled file ("" when missing).
  std::string topicText(std::uint16_t topic) const {
    auto file = open();
    std::vector<std::uint8_t> text;
    // The null check comes first, as open() may return nothing. An empty result therefore means a
    // topic that was read and has no text.
    if (!file || !file->readTopic(topic, text)) return "<none>";
    return std::string(text.begin(), text.end());
  }
  // The first message's text, or "" when there was none.
  std::string firstMessage() const {
    return output.messages.empty() ? std::string() : output.messages.front().text;
  }

  std::string folder;
  RecordingOutput output;
};

// Low byte first: 0x34 0x12 reads as 0x1234. Indexes are not checked, so the caller keeps at + 1
// inside the vector.
inline std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
         (std::uint32_t(b[at + 3]) << 24);
}
// Overwrites in place and never grows the vector. 0x3000 is stored as 00 30.
inline void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
inline void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  // Shifts by 0, 8, 16 and 24 write the lowest byte first, so 0x7FFFFFF0 becomes F0 FF FF 7F.
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

}  // namespace help_test
