/*
 * Checks the comparison of a source text with a typed one at three levels: the conversion of raw
 * bytes to passage text, CompareFiles called directly, and the built program run through the
 * shell. The fixture gives a test its own folder of input files, and the expected report is built
 * from ten numbers in a fixed order. Status 0 means compared, 1 that a text was unreadable,
 * refused or cut short, and 2 that the arguments were wrong; the program also exits with 2 when
 * its results cannot be written.
 */
#include "exercise/compare_texts.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using exercise::CompareFiles;
using exercise::PassageTextOf;

class CompareFilesTest : public ::testing::Test {
 protected:
  CompareFilesTest() {
    // mkdtemp replaces the six X's in place with a unique suffix, so the pattern has to be a
    // writable string and holds the real path afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fingerly-compare-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
  }
  ~CompareFilesTest() override {
    // With an error code remove_all reports a failed removal instead of throwing, and an exception
    // leaving a destructor would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string file(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before
    // the path is handed out. Using a name again replaces the earlier content, which the loops
    // over cases rely on.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

// The position in this list is the meaning of a count: index 0 is spelling, 4 missing words, 6
// spacing, 9 the total. The dots and blanks are part of the expected output.
const char* const kCounts[] = {
    "Spelling ...................   ", "Word Transposition .........   ",
    "Extra Words ................   ", "Joined Words ...............   ",
    "Missing Words ..............   ", "Split Words ................   ",
    "Spacing Incorrect ..........   ", ">2 Consecutive Missing Words   ",
    ">2 Consecutive Extra Words .   ", "Total Mistakes   ",
};

// Takes at most ten counts, one for each label; the tests pass all ten.
std::string CountsText(const std::vector<int>& counts) {
  std::string text;
  for (std::size_t k = 0; k < counts.size(); ++k)
    text += kCounts[k] + std::to_string(counts[k]) + "\n";
  return text;
}

TEST(PassageTextOf, ReadsUtf8OrCodePage437WithEitherLineEnd) {
  // Just one line end is dropped from the end of the text, so "end" followed by two of them keeps
  // one. The byte order mark stands in a literal of its own because C, a and f are hex digits and
  // would be read as part of the last escape.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"one\ntwo\n", "one\r\ntwo"},
      {"one\r\ntwo\r\n", "one\r\ntwo"},
      {"one\r\ntwo", "one\r\ntwo"},
      {"\xEF\xBB\xBF"
       "Caf\xC3\xA9\n",
       "Caf\x82"},  // UTF-8 with a byte order mark
      {"Caf\x82 \xFE\r\n", "Caf\x82 \xFE"},  // not UTF-8: code page 437 as it is
      {"\xE2\x82\xAC 5\n", "? 5"},  // a character code page 437 lacks
      {"\n\nend\n\n", "\r\n\r\nend\r\n"},
      {"", ""},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(PassageTextOf(bytes), text) << bytes;
}

TEST_F(CompareFilesTest, PrintsTheCountsAsTheScreenWritesThem) {
  const std::string source = file("source.txt", "The cat sat on the mat.\n");
  struct Case {
    std::string typed;
    std::vector<int> counts;
  };
  // A swapped pair of words counts as one mistake. In the last case "cat sat on" is left out,
  // three words in a row: that gives 2 under the consecutive heading and nothing under Missing
  // Words.
  const std::vector<Case> cases = {
      {"The cat sat on the mat.\r\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"The cat sta on the mat.\n", {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"The cat on sat the mat.\n", {0, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"The catsat on the mat.\n", {0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
      {"The the mat.\n", {0, 0, 0, 0, 0, 0, 0, 2, 0, 2}},
  };
  for (const Case& c : cases) {
    const auto out = CompareFiles({source, file("typed.txt", c.typed)});
    EXPECT_EQ(out.status, 0) << c.typed;
    EXPECT_EQ(out.out, CountsText(c.counts)) << c.typed;
    EXPECT_EQ(out.err, "");
  }
}

TEST_F(CompareFilesTest, StripsComeBeforeTheCounts) {
  // A strip is the source line, a line of marks, the typed line and an empty line. The marks stand
  // under the source: "sat" starts after 8 characters, so MMM follows 8 blanks. A line without
  // mistakes keeps its marks line, empty.
  const auto out = CompareFiles(
      {file("s", "The cat sat\non the mat.\n"), file("t", "The cat\non the mat.\n"), "--strips"});
  ASSERT_EQ(out.status, 0);
  EXPECT_EQ(out.out,
            "The cat sat\n"
            "        MMM\n"
            "The cat\n"
            "\n"
            "on the mat.\n"
            "\n"
            "on the mat.\n"
            "\n" +
                CountsText({0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(CompareFilesTest, RefusesAndMisuseHaveTheirOwnStatus) {
  std::string many;
  // 9000 words are too many on either side. As the source they stop the comparison with no counts;
  // as the typed text against a short source they are cut and still counted.
  for (int k = 0; k < 9000; ++k) many += "word ";
  const std::string big = file("big", many), small = file("small", "a b c");
  const std::string missing = dir_ + "/nothing-here";

  const auto refused = CompareFiles({big, big});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("Too many words to analyse"), std::string::npos);

  // More words than a list holds: the counts of the words that fit are
  // printed, and the status says that not all of the text was taken.
  const auto cut = CompareFiles({small, big});
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.out, "");
  EXPECT_EQ(cut.err, "fingerly: " + big + ": Too many Words in string \n");

  // Longer than any text the tutor holds: refused without reading it all.
  const auto tooLong = CompareFiles({small, file("long", std::string(300000, 'x'))});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_NE(tooLong.err.find("Too many words to analyse"), std::string::npos);

  const struct {
    std::string path, reason;
  } unreadable[] = {{missing, "No such file"}, {dir_, "Is a directory"}};
  for (const auto& u : unreadable) {
    // Each bad path is tried in both places, since a failure on either side must name that path
    // and print no counts.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{small, u.path}, {u.path, small}}) {
      const auto out = CompareFiles(args);
      EXPECT_EQ(out.status, 1) << u.path;
      EXPECT_EQ(out.out, "");
      EXPECT_NE(out.err.find(u.path + ": " + u.reason), std::string::npos) << out.err;
    }
  }

  // Wrong arguments are named for the program's usage error.
  const struct {
    std::vector<std::string> args;
    std::string misuse;
  } wrong[] = {
      {{small}, "needs SOURCE and TYPED, the two texts to compare"},
      {{}, "needs SOURCE and TYPED, the two texts to compare"},
      {{small, small, missing}, "takes two texts, not also " + missing},
      {{small, small, "--strip"}, "unknown option --strip"},
  };
  for (const auto& w : wrong) {
    const auto misuse = CompareFiles(w.args);
    EXPECT_EQ(misuse.status, 2);
    EXPECT_EQ(misuse.misuse, w.misuse);
    EXPECT_EQ(misuse.out, "");
    EXPECT_EQ(misuse.err, "");
  }
}

// A text handed over through a pipe, longer than one read, is read to its
// end as a file is.
TEST_F(CompareFilesTest, ReadsATextFromAPipe) {
  std::string source;
  // Eleven words to a line: 3000 words make 272 full lines and 8 words over, 15272 bytes in all.
  for (int k = 0; k < 3000; ++k) source += (k % 11 == 10) ? "word\r\n" : "word ";
  std::string typed = source;
  // The only mistake is in the very last word, so a reader that stopped early would miss it and
  // the counts would differ.
  typed.replace(typed.rfind("word"), 4, "wrod");
  const std::string sourceFile = file("source", source), typedFile = file("typed", typed);
  const auto fromFiles = CompareFiles({sourceFile, typedFile});
  ASSERT_EQ(fromFiles.status, 0) << fromFiles.err;
  EXPECT_EQ(fromFiles.out, CountsText({1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

  const std::string fifo = dir_ + "/typed-pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until someone opens it for reading, so the writer needs its
  // own thread; on this one it would wait for ever.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << typed; });
  const auto fromPipe = CompareFiles({sourceFile, fifo});
  // Joined before the checks, because the thread uses typed and fifo by reference and a thread
  // destroyed unjoined ends the process.
  writer.join();
  EXPECT_EQ(fromPipe.status, 0) << fromPipe.err;
  EXPECT_EQ(fromPipe.out, fromFiles.out);
}

// The program itself: no terminal needed, results on stdout, the status as
// its exit code.
TEST_F(CompareFilesTest, TheProgramComparesWithoutATerminal) {
  const std::string source = file("s", "The cat sat on the mat.\n");
  const std::string typed = file("t", "The cat  sat on the mat.\n");
  // stderr is merged into stdout, so a stray message would break the exact comparison of the
  // output below.
  const std::string command =
      std::string(FINGERLY_EXECUTABLE) + " --compare " + source + " " + typed + " </dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // pclose gives a wait status, not the exit code, which is why it is unpacked with the W macros.
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(output, CountsText({0, 0, 0, 0, 0, 0, 1, 0, 0, 1}));

  const std::string missing =
      std::string(FINGERLY_EXECUTABLE) + " --compare " + source + " >/dev/null 2>&1";
  const int misuse = std::system(missing.c_str());
  EXPECT_EQ(WEXITSTATUS(misuse), 2);

  // Counts that cannot be written are not a success.
  const std::string full = std::string(FINGERLY_EXECUTABLE) + " --compare " + source + " " + typed +
                           " >/dev/full 2>" + dir_ + "/err";
  // Writes to /dev/full fail with "no space left", which stands in for a full disk; stderr goes to
  // a file so that the message can be read back.
  const int unwritten = std::system(full.c_str());
  EXPECT_EQ(WEXITSTATUS(unwritten), 2);
  std::ifstream err(dir_ + "/err");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("standard output: No space left on device"), std::string::npos) << said;
}

}  // namespace
