// tools/run-built, which tools/run ends in: the tutor of a build folder runs
// as a copy in the build's run folder, so that "Save to Fingerly" and every
// file the tutor writes stay there and the build output stays as the build
// made it. The copy is kept while the build output stays the same and made
// afresh when it changes. First with a stand-in program that tells how it was
// started, then with the real program saved into by the supervisor.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/supervisor_steps.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PtySession;
using Bytes = std::vector<std::uint8_t>;

constexpr int kWaitMs = 8000;

const std::string kRunBuilt = std::string(FINGERLY_SOURCE_DIR) + "/tools/run-built";

// A stand-in for the tutor: prints its folder and its arguments, one a line;
// with --save as its fourth argument it rewrites its own file as "Save to
// Fingerly" does, through a new file renamed over it.
const std::string kStandIn =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$PWD\" \"$@\"\n"
    "if [ \"$4\" = --save ]; then\n"
    "  cp \"$0\" \"$0.new\" && echo '# saved' >>\"$0.new\" && mv \"$0.new\" \"$0\"\n"
    "fi\n";

// A build folder under the real one (where programs may run): its program
// file and its program folder with the layout and the help file.
class BuildFolder {
 public:
  explicit BuildFolder(const std::string& program) {
    std::string templ = std::string(FINGERLY_BINARY_DIR) + "/e2e-run-XXXXXX";
    if (!mkdtemp(templ.data())) std::abort();
    root_ = templ;
    fs::create_directories(root_ + "/program");
    for (const char* name : {"IBMPCRN.KEY", "FINGERLY.HLP"})
      fs::copy_file(std::string(FINGERLY_BINARY_DIR) + "/program/" + name,
                    root_ + "/program/" + name);
    rebuild(program);
  }
  ~BuildFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  BuildFolder(const BuildFolder&) = delete;
  BuildFolder& operator=(const BuildFolder&) = delete;

  // The build output made anew with these contents, as a link writes it.
  void rebuild(const std::string& contents) const {
    testsupport::WriteText(built() + ".new", contents);
    fs::permissions(built() + ".new", fs::perms::owner_all);
    fs::rename(built() + ".new", built());
  }
  // The build output's stamp a minute later, its contents the same.
  void touchBuilt() const {
    fs::last_write_time(built(), fs::last_write_time(built()) + std::chrono::minutes(1));
  }

  const std::string& root() const { return root_; }
  std::string built() const { return root_ + "/fingerly"; }
  std::string run() const { return root_ + "/run"; }
  std::string copy() const { return run() + "/fingerly"; }
  std::string keptCopy() const { return copy() + ".old"; }

 private:
  std::string root_;
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

struct Started {
  int code = -1;
  std::vector<std::string> lines;  // what the stand-in printed
  std::string errors;  // what tools/run-built said
};

// tools/run-built with these arguments, outside a terminal.
Started RunTool(const BuildFolder& build, const std::vector<std::string>& args) {
  std::string command = Quoted(kRunBuilt);
  for (const auto& arg : args) command += " " + Quoted(arg);
  const std::string out = build.root() + "/out.txt", err = build.root() + "/err.txt";
  command += " >" + Quoted(out) + " 2>" + Quoted(err) + " </dev/null";
  const int status = std::system(command.c_str());
  Started started;
  started.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::string text = testsupport::ReadText(out);
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    started.lines.push_back(text.substr(at, end - at));
  started.errors = testsupport::ReadText(err);
  fs::remove(out);
  fs::remove(err);
  return started;
}

Started StartFrom(const BuildFolder& build, const std::vector<std::string>& args = {}) {
  std::vector<std::string> all{build.root()};
  all.insert(all.end(), args.begin(), args.end());
  return RunTool(build, all);
}

TEST(RunBuilt, StartsACopyInTheRunFolderWithTheThreeFoldersAndTheArgumentsPassedOn) {
  BuildFolder build(kStandIn);
  Started started = StartFrom(build, {"--printer=out file.txt", "two words", "*"});
  ASSERT_EQ(started.code, 0) << started.errors;
  const std::vector<std::string> expected{build.run(),
                                          build.run() + "/students/",
                                          std::string(FINGERLY_SOURCE_DIR) + "/data/courses/",
                                          build.root() + "/program/",
                                          "--printer=out file.txt",
                                          "two words",
                                          "*"};
  EXPECT_EQ(started.lines, expected);
  EXPECT_EQ(started.errors, "");
  EXPECT_TRUE(fs::is_directory(build.run() + "/students"));
  EXPECT_EQ(testsupport::ReadText(build.copy()), kStandIn);
  EXPECT_TRUE((fs::status(build.copy()).permissions() & fs::perms::owner_exec) != fs::perms::none);
}

TEST(RunBuilt, ACopySavedIntoIsKeptWhileTheBuildOutputStaysTheSame) {
  BuildFolder build(kStandIn);
  ASSERT_EQ(StartFrom(build, {"--save"}).code, 0);
  const std::string saved = kStandIn + "# saved\n";
  ASSERT_EQ(testsupport::ReadText(build.copy()), saved);
  EXPECT_EQ(testsupport::ReadText(build.built()), kStandIn);

  // Started again, and after a build that linked nothing new but stamped the
  // output anew: the settings saved are still there.
  Started again = StartFrom(build);
  EXPECT_EQ(again.code, 0) << again.errors;
  build.touchBuilt();
  Started afterTouch = StartFrom(build);
  EXPECT_EQ(afterTouch.code, 0) << afterTouch.errors;
  EXPECT_EQ(afterTouch.errors, "");
  EXPECT_EQ(testsupport::ReadText(build.copy()), saved);
  EXPECT_FALSE(fs::exists(build.keptCopy()));
}

TEST(RunBuilt, AChangedBuildOutputIsCopiedAfreshAndACopySavedIntoIsKeptBeside) {
  struct Case {
    const char* name;
    bool savedBefore;
  };
  for (const Case& c : {Case{"never saved", false}, Case{"saved", true}}) {
    SCOPED_TRACE(c.name);
    BuildFolder build(kStandIn);
    ASSERT_EQ(StartFrom(build, c.savedBefore ? std::vector<std::string>{"--save"}
                                             : std::vector<std::string>{})
                  .code,
              0);
    const std::string before = testsupport::ReadText(build.copy());
    const std::string rebuilt = kStandIn + "# rebuilt\n";
    build.rebuild(rebuilt);

    Started started = StartFrom(build);
    ASSERT_EQ(started.code, 0) << started.errors;
    EXPECT_EQ(started.lines.front(), build.run());
    EXPECT_EQ(testsupport::ReadText(build.copy()), rebuilt);
    EXPECT_EQ(fs::exists(build.keptCopy()), c.savedBefore);
    if (c.savedBefore) {
      EXPECT_EQ(testsupport::ReadText(build.keptCopy()), before);
      EXPECT_NE(started.errors.find("the program was rebuilt"), std::string::npos)
          << started.errors;
      EXPECT_NE(started.errors.find(build.keptCopy()), std::string::npos) << started.errors;
    } else {
      EXPECT_EQ(started.errors, "");
    }
    // No file is left half made in the run folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(build.run()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{"fingerly", "fingerly.built.sha256", "students"};
    if (c.savedBefore) expected.push_back("fingerly.old");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

TEST(RunBuilt, AMissingFolderOrProgramIsMisuse) {
  BuildFolder build(kStandIn);
  fs::remove(build.built());
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{}, "usage: tools/run-built BUILD"},
      {{build.root() + "/nowhere"}, build.root() + "/nowhere: no such folder"},
      {{build.root()}, build.built() + ": no program built there"},
  };
  for (const Case& c : cases) {
    Started started = RunTool(build, c.args);
    EXPECT_EQ(started.code, 2) << c.says;
    EXPECT_NE(started.errors.find(c.says), std::string::npos) << started.errors;
    EXPECT_TRUE(started.lines.empty());
  }
  EXPECT_FALSE(fs::exists(build.run()));
}

// --- The real program.

// The prompt entry of "New Person" as the program file holds it: its length
// byte and its characters.
const std::string kNewPersonEntry = std::string(1, char(10)) + "New Person";

std::size_t CountOf(const std::string& file, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = file.find(part); at != std::string::npos; at = file.find(part, at + 1)) ++n;
  return n;
}

std::unique_ptr<PtySession> StartTutor(const BuildFolder& build) {
  PtySession::Options options;
  options.program = kRunBuilt;
  options.args = {build.root()};
  return testsupport::StartProgram(options);
}

// Every file under the folder, by its path there, but those under skip/.
std::vector<std::string> FilesUnder(const std::string& folder, const std::string& skip) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder);
    if (!entry.is_directory() && !name.starts_with(skip + "/")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RunBuilt, TheSupervisorsSaveGoesIntoTheCopyAndTheBuildOutputStaysAsBuilt) {
  const std::string program = testsupport::ReadText(FINGERLY_EXECUTABLE);
  ASSERT_EQ(CountOf(program, kNewPersonEntry), 1u);
  BuildFolder build(program);
  const auto builtStamp = fs::last_write_time(build.built());
  {
    auto s = StartTutor(build);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::RegisterSupervisorAtConfigure(*s, testsupport::kNewPerson, kWaitMs));
    ASSERT_TRUE(testsupport::TranslateNewPerson(*s, "Newcomer", kWaitMs));
    testsupport::SaveToFingerly(*s);
    EXPECT_FALSE(s->screen().contains("Message Window")) << s->screen().screenText();
    ASSERT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  }
  EXPECT_EQ(testsupport::ReadText(build.built()), program);
  EXPECT_EQ(fs::last_write_time(build.built()), builtStamp);
  EXPECT_EQ(CountOf(testsupport::ReadText(build.copy()), std::string(1, char(8)) + "Newcomer"), 1u);
  EXPECT_EQ(FilesUnder(build.root(), "run"),
            (std::vector<std::string>{"fingerly", "program/FINGERLY.HLP", "program/IBMPCRN.KEY"}));

  // Started again: the copy with its saved text.
  {
    auto s = StartTutor(build);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::Shows(*s, "Newcomer", kWaitMs));
    ASSERT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  }

  // Rebuilt with another text there: the new program, the old copy kept.
  std::string rebuilt = program;
  const std::string newEntry = std::string(1, char(10)) + "New Pupils";
  rebuilt.replace(rebuilt.find(kNewPersonEntry), newEntry.size(), newEntry);
  build.rebuild(rebuilt);
  {
    auto s = StartTutor(build);
    ASSERT_TRUE(s);
    ASSERT_TRUE(testsupport::Shows(*s, "New Pupils", kWaitMs));
    EXPECT_NE(s->received().find("the program was rebuilt"), std::string::npos);
    ASSERT_TRUE(testsupport::LeaveWithAltE(*s, kWaitMs));
  }
  EXPECT_EQ(testsupport::ReadText(build.copy()), rebuilt);
  EXPECT_EQ(CountOf(testsupport::ReadText(build.keptCopy()), std::string(1, char(8)) + "Newcomer"),
            1u);
}

}  // namespace
