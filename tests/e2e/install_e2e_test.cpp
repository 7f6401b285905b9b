// The program as installed: `cmake --install` into a temporary prefix (the
// program stripped, the user's README), the installed program started in an
// empty folder, the Debian package's files and its lintian check, and the
// manual page.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/temp_folder.h"

namespace {

using testsupport::PtySession;
using testsupport::TempFolder;

// Checks what the build hands to users by running outside tools on it and comparing files and text
// with fixed lists. RunCommand is the common path: it runs a shell command and returns exit code
// and output, and the helpers for packaging and for finding tools are built on it. Two small ELF
// readers look into the program itself, one at its program headers and one at its section names.
// The tests install or package into temporary folders made for that test, so they need no order
// among themselves, but the build must be finished before they run. Tests that need dpkg-deb,
// lintian or man skip when the tool is absent.
constexpr int kWaitMs = testsupport::kScreenWaitMs;

// What an install puts under its prefix.
const std::set<std::string> kInstalledFiles = {
    "bin/fingerly",
    "share/fingerly/KEYS.CRS",
    "share/fingerly/NUMBERS.CRS",
    "share/fingerly/DVORAK.CRS",
    "share/fingerly/COLEMAK.CRS",
    "share/fingerly/DEUTSCH.CRS",
    "share/fingerly/FRANCAIS.CRS",
    "share/fingerly/ENGLISH.WRD",
    "share/fingerly/FRENCH.WRD",
    "share/fingerly/GERMAN.WRD",
    "share/fingerly/SPANISH.WRD",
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
    "share/man/man1/fingerly.1.gz",
    "share/doc/fingerly/README.md",
    "share/doc/fingerly/copyright",
};

// What the Debian package holds besides: its changelog and lintian's
// overrides (the word lists' code page; for the static program, that it is
// no shared library).
const std::set<std::string> kDebianOnlyFiles = {
    "share/doc/fingerly/changelog.gz",
    "share/lintian/overrides/fingerly",
};

// The packager the tests' packages name (the build's own setting may be empty).
constexpr const char* kTestMaintainer = "Ann Lee <ann.lee@example.org>";

// A status of -1 means that no exit code was obtained, which a caller can tell from real codes,
// since these run from 0 to 255.
struct Output {
  int status = -1;
  std::string text;  // standard output, and standard error when asked
};

// The command goes through the shell, so pipes and redirections work in it. Standard error is not
// captured unless the command itself says 2>&1, and for a pipeline the status is that of its last
// command.
Output RunCommand(const std::string& command) {
  Output out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  // Reads to the end of the output before pclose, so a command with much to say is not cut off.
  // Appending by count keeps zero bytes in the text.
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.text.append(buffer.data(), n);
  int status = pclose(pipe);
  // WEXITSTATUS has a meaning only after a normal exit, so an end by a signal stays -1.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Single quotes keep the shell from splitting at spaces or reading < and > in a maintainer's name
// as redirections. The text must hold no single quote of its own, as that would end the quoting.
std::string ShellQuoted(const std::string& s) { return "'" + s + "'"; }

// True when the built program asks for no program interpreter (it is linked
// statically): the ELF program headers hold no PT_INTERP entry.
bool ProgramIsStatic() {
  std::ifstream in(FINGERLY_EXECUTABLE, std::ios::binary);
  // The 64-bit ELF header is 64 bytes long. It starts as zeros, so an unreadable file gives zero
  // entries, skips the loop and ends in false through in.good().
  unsigned char header[64] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // Puts a little-endian number together from its highest byte down: the bytes 38 00 give 0x00,
  // then 0x0038, which is 56.
  auto number = [](const unsigned char* at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | at[i];
    return value;
  };
  // In the 64-bit header, the offset of the program header table is at byte 32, the size of an
  // entry at 54 and their number at 56.
  const std::uint64_t table = number(header + 32, 8);
  const std::uint64_t entrySize = number(header + 54, 2), entries = number(header + 56, 2);
  for (std::uint64_t i = 0; i < entries; ++i) {
    unsigned char entry[4] = {};
    // With a table at 64 and entries of 56 bytes, entry 2 starts at 64 + 2 * 56 = 176. Its first
    // four bytes are its type, so no more is read.
    in.seekg(std::streamoff(table + i * entrySize));
    in.read(reinterpret_cast<char*>(entry), sizeof entry);
    if (!in) return false;
    if (number(entry, 4) == 3) return false;  // PT_INTERP
  }
  return in.good();
}

// "command -v" is part of the shell and succeeds when the name can be run, without starting the
// tool.
bool HaveCommand(const char* name) {
  return RunCommand(std::string("command -v ") + name + " >/dev/null 2>&1").status == 0;
}

// Paths are relative to the root, the form kInstalledFiles uses. Directories are left out, so an
// empty one goes unnoticed, and a root that does not exist throws.
std::set<std::string> FilesUnder(const std::string& root) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(std::filesystem::relative(entry.path(), root).string());
  return files;
}

// The names of an ELF file's sections (empty when it is no 64-bit
// little-endian ELF file).
std::set<std::string> ElfSectionNames(const std::string& path) {
  const std::string bytes = testsupport::ReadText(path);
  // This does not check the range, so the size checks below have to come before the reads that
  // depend on them.
  auto read = [&bytes](std::size_t at, std::size_t size) -> std::uint64_t {
    std::uint64_t value = 0;
    // The index is unsigned, so it is tested before it is lowered. The cast to unsigned char below
    // keeps a byte such as 0x80 from being sign-extended over the higher bits.
    for (std::size_t i = size; i-- > 0;)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  std::set<std::string> names;
  // The size test comes first, as it makes the header reads valid. The magic is written as two
  // literals because E is a hexadecimal digit and would be taken into \x7f. Byte 4 being 2 means
  // 64-bit, byte 5 being 1 little-endian.
  if (bytes.size() < 64 ||
      bytes.compare(0, 4,
                    "\x7f"
                    "ELF") != 0 ||
      bytes[4] != 2 || bytes[5] != 1)
    return names;
  const std::uint64_t sections = read(0x28, 8), entrySize = read(0x3a, 2), count = read(0x3c, 2),
                      namesIndex = read(0x3e, 2);
  // Refuses a table that runs past the end of the file. The second test also covers a count of 0,
  // where no index is valid.
  if (sections + count * entrySize > bytes.size() || namesIndex >= count) return names;
  // The section at namesIndex holds the names as zero-terminated strings; 0x18 is where a section
  // header keeps the file offset of its contents.
  const std::uint64_t strings = read(sections + namesIndex * entrySize + 0x18, 8);
  for (std::uint64_t i = 0; i < count; ++i) {
    // A section header begins with the offset of its name within that string section, so the two
    // are added to get a place in the file.
    const std::uint64_t name = strings + read(sections + i * entrySize, 4);
    if (name < bytes.size()) names.insert(std::string(bytes.c_str() + name));
  }
  return names;
}

// The Debian package of the build, made by cpack into out/ for the given
// maintainer; empty when cpack failed (its output in `said`).
std::string BuildDebianPackage(const TempFolder& out, const std::string& maintainer,
                               std::string& said) {
  // Standard error is joined in because a refusal has to reach the caller through `said`.
  Output packed =
      RunCommand(std::string(FINGERLY_CPACK) + " -G DEB --config " +
                 ShellQuoted(std::string(FINGERLY_BINARY_DIR) + "/CPackConfig.cmake") + " -B " +
                 ShellQuoted(out.path()) + " -D " +
                 ShellQuoted("CPACK_DEBIAN_PACKAGE_MAINTAINER=" + maintainer) + " 2>&1");
  said = packed.text;
  if (packed.status != 0) return "";
  // Looks at the top level of the folder alone and takes the first .deb, so `out` should be a
  // fresh folder for each package.
  for (const auto& entry : std::filesystem::directory_iterator(out.path()))
    if (entry.path().extension() == ".deb") return entry.path().string();
  return "";
}

TEST(Installed, FindsItsShareFolderFromAnEmptyFolderAndKeepsStudentsUnderXdgDataHome) {
  TempFolder prefix, empty, data;
  Output installed =
      RunCommand(std::string(FINGERLY_CMAKE) + " --install " + ShellQuoted(FINGERLY_BINARY_DIR) +
                 " --prefix " + ShellQuoted(prefix.path()) + " 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.text;
  // Comparing whole sets fails on a file too many as well as on one missing; a newly installed
  // file has to be added to kInstalledFiles.
  EXPECT_EQ(FilesUnder(prefix.path()), kInstalledFiles);

  const std::string program = prefix.path() + "bin/fingerly";
  Output help = RunCommand(ShellQuoted(program) + " --help");
  // The prefix is chosen at run time, so a share folder fixed when the program was built could not
  // match here.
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
  // Checked after the program has ended, so files written while leaving count too.
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

TEST(Installed, TheProgramIsStrippedAndTheReadmeIsTheUsersPart) {
  TempFolder prefix;
  Output installed =
      RunCommand(std::string(FINGERLY_CMAKE) + " --install " + ShellQuoted(FINGERLY_BINARY_DIR) +
                 " --prefix " + ShellQuoted(prefix.path()) + " 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.text;
  // The build's copy keeps what a debugger needs; the installed one does not.
  const std::set<std::string> built = ElfSectionNames(FINGERLY_EXECUTABLE);
  const std::set<std::string> program = ElfSectionNames(prefix.path() + "bin/fingerly");
  // ElfSectionNames gives an empty set for a file it cannot read as ELF, and the checks for absent
  // sections would then pass without proof.
  ASSERT_TRUE(built.count(".text")) << "the built program is no ELF file";
  ASSERT_TRUE(program.count(".text")) << "the installed program is no ELF file";
  for (const char* section : {".symtab", ".debug_info", ".debug_line"})
    EXPECT_FALSE(program.count(section)) << section;

  const std::string readme = testsupport::ReadText(prefix.path() + "share/doc/fingerly/README.md");
  EXPECT_TRUE(readme.starts_with("# Fingerly\n")) << readme.substr(0, 200);
  // The line breaks on both sides make each heading match as a whole line, at its exact level.
  for (const char* kept : {"\n## Using Fingerly\n", "\n## Help\n", "\n## For teachers\n",
                           "\n### The run journal\n", "\n## Licence\n"})
    EXPECT_NE(readme.find(kept), std::string::npos) << kept;
  // These have no line breaks around them, so they match more widely: "## Install" would also be
  // found in "### Install" or "## Installing".
  for (const char* left : {"## Start the tutor", "## Run every test", "## Install",
                           "## Running by hand", "## Style", "tools/test"})
    EXPECT_EQ(readme.find(left), std::string::npos) << left;

  const std::string copyright =
      testsupport::ReadText(prefix.path() + "share/doc/fingerly/copyright");
  EXPECT_TRUE(copyright.starts_with(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"), std::string::npos)
      << copyright;
}

TEST(Installed, TheDebianPackageHoldsTheInstalledFiles) {
  if (!HaveCommand("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  TempFolder out;
  std::string said;
  const std::string deb = BuildDebianPackage(out, kTestMaintainer, said);
  ASSERT_FALSE(deb.empty()) << said;
  Output listing = RunCommand("dpkg-deb -c " + ShellQuoted(deb));
  ASSERT_EQ(listing.status, 0);
  std::set<std::string> files;
  // Splits the listing into lines. A last line without a line break ends at the text's size, and
  // at = end + 1 then stops the loop.
  for (std::size_t at = 0, end; at < listing.text.size(); at = end + 1) {
    end = listing.text.find('\n', at);
    if (end == std::string::npos) end = listing.text.size();
    std::string line = listing.text.substr(at, end - at);
    auto path = line.find("./usr/");
    // The 6 characters of "./usr/" are dropped, so "./usr/bin/fingerly" becomes "bin/fingerly" as
    // in the expected set. Directories end in a slash in this listing and are passed over.
    if (path != std::string::npos && line.back() != '/') files.insert(line.substr(path + 6));
  }
  std::set<std::string> expected = kInstalledFiles;
  expected.insert(kDebianOnlyFiles.begin(), kDebianOnlyFiles.end());
  EXPECT_EQ(files, expected) << listing.text;

  Output overrides = RunCommand("dpkg-deb --fsys-tarfile " + ShellQuoted(deb) +
                                " | tar -xOf - ./usr/share/lintian/overrides/fingerly");
  EXPECT_NE(overrides.text.find("fingerly: national-encoding [usr/share/fingerly/*.WRD]\n"),
            std::string::npos)
      << overrides.text;
  // Compares two truths: the override must be there for a static program and must be absent for
  // any other.
  EXPECT_EQ(overrides.text.find("shared-library-lacks-prerequisites") != std::string::npos,
            ProgramIsStatic())
      << overrides.text;

  Output fields = RunCommand("dpkg-deb -f " + ShellQuoted(deb) + " Maintainer Section");
  EXPECT_EQ(fields.text, std::string("Maintainer: ") + kTestMaintainer + "\nSection: education\n");
  Output changelog = RunCommand("dpkg-deb --fsys-tarfile " + ShellQuoted(deb) +
                                " | tar -xOf - ./usr/share/doc/fingerly/changelog.gz | gzip -dc");
  EXPECT_TRUE(
      changelog.text.starts_with("fingerly (" FINGERLY_VERSION ") unstable; urgency=medium\n"))
      << changelog.text;
  EXPECT_NE(changelog.text.find(std::string("\n -- ") + kTestMaintainer + "  "), std::string::npos)
      << changelog.text;
}

// The package as Debian checks a package: no error and no warning. (The one
// override it ships is for the static program, which lintian takes for a
// shared library that names no libraries.)
TEST(Installed, TheDebianPackagePassesLintian) {
  if (!HaveCommand("lintian") || !HaveCommand("dpkg-deb"))
    GTEST_SKIP() << "lintian is not installed (tools/install-deps test installs it)";
  TempFolder out;
  std::string said;
  const std::string deb = BuildDebianPackage(out, kTestMaintainer, said);
  ASSERT_FALSE(deb.empty()) << said;
  Output checked = RunCommand("lintian --fail-on error,warning " + ShellQuoted(deb) + " 2>&1");
  EXPECT_EQ(checked.status, 0) << checked.text;
  // The exit code already covers errors and warnings; going through the lines names each one in
  // the test's report.
  for (std::size_t at = 0, end; at < checked.text.size(); at = end + 1) {
    end = checked.text.find('\n', at);
    if (end == std::string::npos) end = checked.text.size();
    const std::string line = checked.text.substr(at, end - at);
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
  }
}

TEST(Installed, TheDebianPackageIsRefusedWithoutAMaintainer) {
  if (!HaveCommand("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  TempFolder out;
  std::string said;
  // The empty value is passed on purpose with -D, so the outcome does not depend on the maintainer
  // the build was configured with.
  EXPECT_EQ(BuildDebianPackage(out, "", said), "");
  EXPECT_NE(said.find("-DFINGERLY_PACKAGE_MAINTAINER=\"Name <address>\""), std::string::npos)
      << said;
}

TEST(Installed, TheManualPageRendersWithoutWarnings) {
  if (!HaveCommand("man")) GTEST_SKIP() << "man is not installed";
  const std::string page = ShellQuoted(std::string(FINGERLY_BINARY_DIR) + "/fingerly.1");
  // The order of the redirections matters: standard error is first sent to the pipe, then the page
  // itself is dropped. The other way round both would be dropped and the text would be empty
  // whatever man reported.
  Output warnings = RunCommand("MANWIDTH=80 man -l --warnings " + page + " 2>&1 >/dev/null");
  EXPECT_EQ(warnings.status, 0);
  EXPECT_EQ(warnings.text, "");
  Output shown = RunCommand("MANWIDTH=80 man -l " + page + " 2>/dev/null");
  for (const char* part :
       {"SYNOPSIS", "FOLDERS", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS", "SUPERVISOR",
        "XDG_DATA_HOME", "NO_COLOR", "COMSPEC", "LPT1.TXT", "IBMPCRN.KEY", "--printer"})
    EXPECT_NE(shown.text.find(part), std::string::npos) << part;
}

}  // namespace
