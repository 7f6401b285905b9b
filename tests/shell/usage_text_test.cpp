// The --help text and the manual page: the option blocks of --help aligned
// alike, and the same options named in both.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "shell/command_line.h"

namespace {

constexpr std::size_t kDescriptionColumn = 23;  // 0-based: after "  --option" and blanks

std::set<std::string> OptionsNamedIn(const std::string& text) {
  static const std::regex kOption("--[a-z][a-z-]*");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
       it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

TEST(UsageText, EveryOptionBlockIsAlignedAlike) {
  const std::string text = shell::UsageText();
  const std::size_t start = text.find("Options:\n");
  ASSERT_NE(start, std::string::npos) << text;
  std::size_t at = start + 9;
  int options = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (line.empty()) break;
    SCOPED_TRACE(line);
    EXPECT_LE(line.size(), 79u);
    if (line.starts_with("  --")) {
      ++options;
      // The description on the option's own line, or on the lines below.
      const std::size_t gap = line.find("  ", 4);
      if (gap == std::string::npos) continue;
      EXPECT_EQ(line.find_first_not_of(' ', gap), kDescriptionColumn);
      continue;
    }
    EXPECT_EQ(line.find_first_not_of(' '), kDescriptionColumn) << "a description off its column";
  }
  EXPECT_GE(options, 9);
}

TEST(UsageText, TheManualPageNamesTheOptionsOfHelp) {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/doc/fingerly.1.in");
  std::string page((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(page.empty());
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  // The synopsis names every mode with the options that go with it.
  const std::size_t synopsis = page.find(".SH SYNOPSIS"),
                    description = page.find(".SH DESCRIPTION");
  ASSERT_LT(synopsis, description);
  const std::set<std::string> inSynopsis =
      OptionsNamedIn(page.substr(synopsis, description - synopsis));
  for (const char* option :
       {"--report", "--csv", "--keys", "--compare", "--strips", "--compile-help"})
    EXPECT_TRUE(inSynopsis.count(option)) << option << " is not in the synopsis";
  const std::size_t options = page.find(".SH OPTIONS"), files = page.find(".SH FILES");
  ASSERT_LT(options, files);
  EXPECT_EQ(OptionsNamedIn(page.substr(options, files - options)),
            OptionsNamedIn(shell::UsageText()));
}

}  // namespace
