// The program as installed: `cmake --install` into a temporary prefix, the
// installed program started in an empty folder, the Debian package's files
// and the manual page.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/temp_folder.h"

namespace {

using testsupport::PtySession;
using testsupport::TempFolder;

constexpr int kWaitMs = testsupport::kScreenWaitMs;

// What an install puts under its prefix.
const std::set<std::string> kInstalledFiles = {
    "bin/fingerly",
    "share/fingerly/KEYS.CRS",
    "share/fingerly/NUMBERS.CRS",
    "share/fingerly/IBMPCRN.KEY",
    "share/fingerly/UK.KEY",
    "share/fingerly/UK.CHR",
    "share/fingerly/GERMAN.KEY",
    "share/fingerly/GERMAN.CHR",
    "share/fingerly/FRENCH.KEY",
    "share/fingerly/FRENCH.CHR",
    "share/fingerly/SPANISH.KEY",
    "share/fingerly/SPANISH.CHR",
    "share/fingerly/DVORAK.KEY",
    "share/fingerly/DVORAK.CHR",
    "share/fingerly/COLEMAK.KEY",
    "share/fingerly/COLEMAK.CHR",
    "share/fingerly/FINGERLY.TXT",
    "share/fingerly/FINGERLY.HLP",
    "share/man/man1/fingerly.1",
    "share/doc/fingerly/README.md",
};

struct Output {
  int status = -1;
  std::string text;  // standard output, and standard error when asked
};

Output run(const std::string& command) {
  Output out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.text.append(buffer.data(), n);
  int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

bool haveCommand(const char* name) {
  return run(std::string("command -v ") + name + " >/dev/null 2>&1").status == 0;
}

std::set<std::string> filesUnder(const std::string& root) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(std::filesystem::relative(entry.path(), root).string());
  return files;
}

TEST(Installed, FindsItsShareFolderFromAnEmptyFolderAndKeepsStudentsUnderXdgDataHome) {
  TempFolder prefix, empty, data;
  Output installed =
      run(std::string(FINGERLY_CMAKE) + " --install " + shellQuoted(FINGERLY_BINARY_DIR) +
          " --prefix " + shellQuoted(prefix.path()) + " 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.text;
  EXPECT_EQ(filesUnder(prefix.path()), kInstalledFiles);

  const std::string program = prefix.path() + "bin/fingerly";
  Output help = run(shellQuoted(program) + " --help");
  EXPECT_NE(help.text.find(prefix.path() + "share/fingerly/"), std::string::npos) << help.text;

  // The installed program, started in an empty folder.
  PtySession::Options options = testsupport::ProgramIn(empty.path());
  options.program = program;
  options.env["XDG_DATA_HOME"] = data.path();
  auto s = testsupport::StartProgram(options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  // The course's first drill line and the keyboard's layout are on screen.
  ASSERT_TRUE(s->waitUntil(
      [](const testsupport::TerminalModel& m) {
        return m.rowText(13).starts_with("┌") && m.contains("F9 to DO exercise");
      },
      kWaitMs))
      << s->screen().screenText();
  EXPECT_FALSE(s->screen().contains("File not found")) << s->screen().screenText();
  EXPECT_TRUE(testsupport::LeaveWithAltE(*s));
  EXPECT_TRUE(std::filesystem::exists(data.path() + "fingerly/students/LEE1.FGR"));
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

TEST(Installed, TheDebianPackageHoldsTheInstalledFiles) {
  if (!haveCommand("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  TempFolder out;
  Output packed = run(std::string(FINGERLY_CPACK) + " -G DEB --config " +
                      shellQuoted(std::string(FINGERLY_BINARY_DIR) + "/CPackConfig.cmake") +
                      " -B " + shellQuoted(out.path()) + " 2>&1");
  ASSERT_EQ(packed.status, 0) << packed.text;
  std::string deb;
  for (const auto& entry : std::filesystem::directory_iterator(out.path()))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << packed.text;
  Output listing = run("dpkg-deb -c " + shellQuoted(deb));
  ASSERT_EQ(listing.status, 0);
  std::set<std::string> files;
  for (std::size_t at = 0, end; at < listing.text.size(); at = end + 1) {
    end = listing.text.find('\n', at);
    if (end == std::string::npos) end = listing.text.size();
    std::string line = listing.text.substr(at, end - at);
    auto path = line.find("./usr/");
    if (path != std::string::npos && line.back() != '/') files.insert(line.substr(path + 6));
  }
  EXPECT_EQ(files, kInstalledFiles) << listing.text;
}

TEST(Installed, TheManualPageRendersWithoutWarnings) {
  if (!haveCommand("man")) GTEST_SKIP() << "man is not installed";
  const std::string page = shellQuoted(std::string(FINGERLY_BINARY_DIR) + "/fingerly.1");
  Output warnings = run("MANWIDTH=80 man -l --warnings " + page + " 2>&1 >/dev/null");
  EXPECT_EQ(warnings.status, 0);
  EXPECT_EQ(warnings.text, "");
  Output shown = run("MANWIDTH=80 man -l " + page + " 2>/dev/null");
  for (const char* part :
       {"SYNOPSIS", "FOLDERS", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS", "SUPERVISOR",
        "XDG_DATA_HOME", "NO_COLOR", "COMSPEC", "LPT1.TXT", "IBMPCRN.KEY", "--printer"})
    EXPECT_NE(shown.text.find(part), std::string::npos) << part;
}

}  // namespace
