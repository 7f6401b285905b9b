/*
 * Drives a printer port that sends code page 437 text to a spooler, a named file, a shell command
 * or LPT1.TXT. A port is opened on a destination, written to and closed; failures to open show at
 * once, while those of a command show at close(), with the code in the shared pending record. A
 * fake "lp" script stands in for the spooler and stores what it receives, so the tests compare
 * files on disk. Conversion to UTF-8 depends on the destination and, for a named file, on the
 * locale flag.
 */
#include "dos/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace {

using platform::PrinterDestination;
using platform::PrinterPort;
using Kind = platform::PrinterDestination::Kind;
namespace dos = platform::dos;
using testsupport::TempFolder;

// Used after close(), when the output is complete. A missing file reads as an empty string, so a
// spooler that never ran fails the comparison.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Code page 437 box corner and e-acute, and their UTF-8 forms.
constexpr const char* kCp437Text = "\xDA\x82t\xE9";
// Byte 0xE9 is e-acute in Latin-1 but U+0398 in code page 437, so confusing the two tables shows
// up here.
constexpr const char* kUtf8Text = "\u250C\u00E9t\u0398";

// The pending codes are reset on both sides of a test, as they are shared by the whole process.
class PrinterPortTest : public ::testing::Test {
 protected:
  PrinterPortTest() { dos::pending() = {}; }
  ~PrinterPortTest() override { dos::pending() = {}; }

  // A folder holding an executable "lp" that keeps its arguments and what it
  // reads, so a test sees what the spooler got.
  std::string fakeSpooler() {
    // The script writes its arguments one to a line into lp-args and its input into lp-input, both
    // in the test's folder. It needs the execute permission set below, or the search would pass it
    // over.
    std::string bin = folder.folder("bin");
    std::ofstream(bin + "/lp") << "#!/bin/sh\n"
                               << "printf '%s\\n' \"$@\" > '" << folder.path() << "lp-args'\n"
                               << "cat > '" << folder.path() << "lp-input'\n";
    ::chmod((bin + "/lp").c_str(), 0755);
    return bin;
  }

  // The search path and the locale flag are handed in, so a test does not depend on the machine's
  // own PATH or locale.
  PrinterPort port(std::string pathList, bool utf8) {
    return PrinterPort(PrinterPort::Environment{std::move(pathList), utf8});
  }

  TempFolder folder;
};

TEST(PrinterDestinationTest, CommandLineValues) {
  struct Case {
    const char* value;
    std::optional<Kind> kind;
    const char* target;
  };
  // Text after the bar is kept as it stands, leading blank included: "| cat" gives " cat". A bar
  // followed by nothing but blanks names no command and is refused.
  const Case cases[] = {
      {"out.txt", Kind::File, "out.txt"},
      {"/tmp/a b/report", Kind::File, "/tmp/a b/report"},
      {"|lpr -P office", Kind::Command, "lpr -P office"},
      {"| cat", Kind::Command, " cat"},
      {"", std::nullopt, ""},
      {"|", std::nullopt, ""},
      {"|   ", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::optional<PrinterDestination> d = platform::parsePrinterDestination(c.value);
    ASSERT_EQ(d.has_value(), c.kind.has_value()) << c.value;
    if (!d) continue;
    EXPECT_EQ(d->kind, *c.kind) << c.value;
    EXPECT_EQ(d->target, c.target) << c.value;
  }
}

TEST(PrinterDestinationTest, LocaleDecidesUtf8) {
  struct Case {
    const char *all, *ctype, *lang;
    bool utf8;
  };
  // LC_ALL goes before LC_CTYPE, and LC_CTYPE before LANG: "C" in LC_ALL beats a UTF-8 LANG, and
  // "C.UTF-8" in LC_CTYPE beats a LANG of "C". Both spellings, "UTF-8" and "utf8", count.
  const Case cases[] = {
      {nullptr, nullptr, "en_GB.UTF-8", true}, {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, nullptr, "C", false},          {nullptr, nullptr, nullptr, false},
      {"C", nullptr, "en_GB.UTF-8", false},    {nullptr, "C.UTF-8", "C", true},
      {"", "", "fr_FR.ISO-8859-1", false},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  // Copies, not the pointers from getenv(), since setenv() may invalidate those. An empty optional
  // marks a variable that was unset and must be unset again.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  for (const Case& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) ::setenv(names[i], values[i], 1);
      else ::unsetenv(names[i]);
    }
    EXPECT_EQ(platform::localeIsUtf8(), c.utf8)
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) ::setenv(names[i], saved[i]->c_str(), 1);
    else ::unsetenv(names[i]);
  }
}

TEST_F(PrinterPortTest, FindsTheSpoolerOnlyAsAnExecutableFile) {
  std::string bin = fakeSpooler();
  std::string other = folder.folder("other");
  folder.file("other/lp", "not executable");
  folder.folder("dir/lp");
  // The folder "other" comes first, but its lp is not executable, so the search has to go on to
  // the next entry.
  EXPECT_EQ(platform::findInPath("lp", other + ":" + bin), bin + "/lp");
  EXPECT_EQ(platform::findInPath("lp", other), std::nullopt);
  // A folder named lp usually carries execute bits as well, so the permission alone is not enough
  // to accept it.
  EXPECT_EQ(platform::findInPath("lp", folder.path() + "dir"), std::nullopt);
  EXPECT_EQ(platform::findInPath("lp", ""), std::nullopt);
}

// The spooler and LPT1.TXT get UTF-8 whatever the locale, so that accented
// names print and read right.
TEST_F(PrinterPortTest, TheSpoolerGetsUtf8OnItsInput) {
  std::string bin = fakeSpooler();
  // The locale flag is false on purpose: the spooler must get UTF-8 regardless.
  PrinterPort p = port(bin, false);
  ASSERT_TRUE(p.open({Kind::Spooler, ""}, folder.path()));
  EXPECT_EQ(p.name(), "LPT1 (lp)");
  p.write(kCp437Text);
  p.write("\n");
  EXPECT_TRUE(p.close());
  EXPECT_EQ(Slurp(folder.path() + "lp-input"), std::string(kUtf8Text) + "\n");
  EXPECT_EQ(p.went(), PrinterPort::Went::Spooler);
  EXPECT_EQ(Slurp(folder.path() + "lp-args"), "-s\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "LPT1.TXT"));
}

TEST_F(PrinterPortTest, WithoutASpoolerLpt1TxtInTheFolderIsAppendedTo) {
  folder.file("LPT1.TXT", "earlier\n");
  for (int run = 0; run < 2; ++run) {
    // The path list names a folder that was not made, so no lp is found and the port falls back to
    // LPT1.TXT. The flag is true in the first run and false in the second, with the same bytes
    // expected from both.
    PrinterPort p = port(folder.path() + "none", run == 0);
    ASSERT_TRUE(p.open({Kind::Spooler, ""}, folder.path()));
    EXPECT_EQ(p.name(), folder.path() + "LPT1.TXT");
    EXPECT_EQ(p.went(), PrinterPort::Went::Lpt1Txt);
    p.write(kCp437Text);
    p.write("\n");
    EXPECT_TRUE(p.close());
  }
  EXPECT_EQ(Slurp(folder.path() + "LPT1.TXT"),
            "earlier\n" + std::string(kUtf8Text) + "\n" + kUtf8Text + "\n");
}

TEST_F(PrinterPortTest, Lpt1TxtIsNeverOpenedThroughALinkOrAsAFolder) {
  std::string victim = folder.file("victim.txt", "keep");
  // Following the link would append the print-out to victim.txt.
  ASSERT_EQ(::symlink(victim.c_str(), (folder.path() + "LPT1.TXT").c_str()), 0);
  PrinterPort p = port("", false);
  EXPECT_FALSE(p.open({Kind::Spooler, ""}, folder.path()));
  EXPECT_EQ(dos::takeIoResult(), dos::code::AccessDenied);
  EXPECT_FALSE(p.isOpen());
  EXPECT_EQ(Slurp(victim), "keep");

  TempFolder other;
  other.folder("LPT1.TXT");
  EXPECT_FALSE(p.open({Kind::Spooler, ""}, other.path()));
  EXPECT_EQ(dos::takeIoResult(), dos::code::AccessDenied);
}

TEST_F(PrinterPortTest, ANamedFileGetsUtf8WhenTheLocaleIsUtf8) {
  for (bool utf8 : {true, false}) {
    std::string path = folder.path() + (utf8 ? "utf8.txt" : "cp437.txt");
    PrinterPort p = port("", utf8);
    ASSERT_TRUE(p.open({Kind::File, path}, folder.path()));
    EXPECT_EQ(p.name(), path);
    p.write(kCp437Text);
    p.write("\n");
    EXPECT_TRUE(p.close());
    EXPECT_EQ(Slurp(path), std::string(utf8 ? kUtf8Text : kCp437Text) + "\n") << utf8;
  }
}

TEST_F(PrinterPortTest, ACommandReadsTheTextOnItsInput) {
  std::string out = folder.path() + "piped.txt";
  PrinterPort p = port("", true);
  ASSERT_TRUE(p.open({Kind::Command, "cat > '" + out + "'"}, folder.path()));
  // The bar is put back in front of the name, which tells a command from a file.
  EXPECT_EQ(p.name(), "|cat > '" + out + "'");
  p.write(kCp437Text);
  p.write("\n");
  EXPECT_TRUE(p.close());
  EXPECT_EQ(Slurp(out), std::string(kUtf8Text) + "\n");
}

TEST_F(PrinterPortTest, FailuresAreReportedByTheirCodes) {
  struct Case {
    const char* what;
    PrinterDestination destination;
    bool opens;
    int code;
  };
  const std::string missing = folder.path() + "no/such/folder/out.txt";
  // A command opens even if it does not exist, because the shell that looks for it does start; the
  // fault appears at close(). A command that exits with 0 without reading its input also counts as
  // failed, since the text was not taken.
  const Case cases[] = {
      {"file in a missing folder", {Kind::File, missing}, false, dos::code::FileNotFound},
      {"a folder as the file", {Kind::File, folder.path()}, false, dos::code::AccessDenied},
      {"command that fails",
       {Kind::Command, "cat > /dev/null; exit 3"},
       true,
       platform::kDeviceWriteFault},
      {"command that reads nothing", {Kind::Command, "exit 0"}, true, platform::kDeviceWriteFault},
      {"command not found",
       {Kind::Command, "no-such-command-here 2>/dev/null"},
       true,
       platform::kDeviceWriteFault},
  };
  for (const Case& c : cases) {
    dos::pending() = {};
    PrinterPort p = port("", false);
    ASSERT_EQ(p.open(c.destination, folder.path()), c.opens) << c.what;
    if (!c.opens) {
      EXPECT_EQ(dos::takeIoResult(), c.code) << c.what;
      continue;
    }
    // Enough to fill a pipe: a command that ends early must not end the program.
    const std::string page(4096, 'x');
    // 64 pages of 4096 bytes make 262144, more than the usual 65536 a Linux pipe holds, so writes
    // do reach a reader that has gone.
    for (int i = 0; i < 64; ++i) p.write(page);
    EXPECT_FALSE(p.close()) << c.what;
    EXPECT_EQ(dos::takeIoResult(), c.code) << c.what;
    EXPECT_TRUE(p.close()) << "closing twice is no failure";
  }
}

// A spooler or command writes its complaints into the port, never onto the
// tutor's screen; a failure keeps their first line for the message.
TEST_F(PrinterPortTest, WhatAFailingCommandSaysIsKeptForTheMessage) {
  struct Case {
    const char* what;
    const char* command;
    bool closes;
    const char* detail;
  };
  // The detail is the first line with visible text, with blanks around it removed. Control
  // characters go but the printable rest of a sequence stays, hence "bad[2Jline". A single
  // character is too little to count as a reason, and a command that succeeds leaves no detail
  // whatever it printed.
  const Case cases[] = {
      {"fails with a reason", "cat >/dev/null; echo 'lp: no default destination' >&2; exit 1",
       false, "lp: no default destination"},
      {"reason after blank lines",
       "cat >/dev/null; printf '\\n  \\n\\tfirst\\nsecond\\n' >&2; exit 1", false, "first"},
      {"control characters dropped", "cat >/dev/null; printf 'bad\\033[2Jline\\r\\n' >&2; exit 1",
       false, "bad[2Jline"},
      {"says nothing", "cat >/dev/null; exit 1", false, ""},
      {"one character only", "cat >/dev/null; echo x >&2; exit 1", false, ""},
      {"warns but succeeds", "cat >/dev/null; echo 'just a warning' >&2", true, ""},
      {"ends before reading", "echo 'gone early' >&2", false, "gone early"},
  };
  for (const Case& c : cases) {
    dos::pending() = {};
    PrinterPort p = port("", false);
    ASSERT_TRUE(p.open({Kind::Command, c.command}, folder.path())) << c.what;
    const std::string page(4096, 'x');
    for (int i = 0; i < 64; ++i) p.write(page);
    EXPECT_EQ(p.close(), c.closes) << c.what;
    EXPECT_EQ(p.failureDetail(), c.detail) << c.what;
  }
  // The next open starts without the last failure's reason.
  PrinterPort p = port("", false);
  ASSERT_TRUE(
      p.open({Kind::Command, "cat >/dev/null; echo 'first run' >&2; exit 1"}, folder.path()));
  EXPECT_FALSE(p.close());
  // The same port object is opened again, so a detail kept from the failed command would still be
  // there if open() did not clear it.
  ASSERT_TRUE(p.open({Kind::File, folder.path() + "out.txt"}, folder.path()));
  EXPECT_TRUE(p.close());
  EXPECT_EQ(p.failureDetail(), "");
  dos::pending() = {};
}

}  // namespace
