/*
 * Turns a command line into a program call, runs it in the student folder between the stage calls,
 * and reduces the outcome to a DOS error number. ProgramToRun and RunDosCommand both go through
 * callFor, so the name given ahead of a run comes from the same choice as the run itself. The
 * stages ahead of the run must finish before it starts, because the text lent to the terminal is
 * read from the session's screen after they return.
 */
#include "system/dos_shell.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "dos/dos.h"
#include "dos/memory_info.h"
#include "system/session.h"

namespace sys {
namespace {

std::vector<std::string> splitAtBlanks(const std::string& text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  std::vector<std::string> words;
  for (std::size_t start = text.find_first_not_of(kBlanks); start != std::string::npos;) {
    const std::size_t end = text.find_first_of(kBlanks, start);
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(kBlanks, end);
  }
  return words;
}

platform::ProgramCall callFor(bool useCommandProcessor, const std::string& commandLine) {
  platform::ProgramCall call;
  const bool noCommand = commandLine.find_first_not_of(' ') == std::string::npos;
  if (useCommandProcessor || noCommand) {
    call.program = CommandProcessor(std::getenv("COMSPEC"), std::getenv("SHELL"));
    // The command stays one argument, so quoting and splitting are left to the command processor.
    // Without a command there are no arguments and it runs interactively.
    if (!noCommand) call.args = {"-c", commandLine};
    return call;
  }
  std::vector<std::string> words = splitAtBlanks(commandLine);
  call.program = words.front();
  call.args.assign(words.begin() + 1, words.end());
  return call;
}

std::optional<long> availableNow() {
  const std::optional<std::uint64_t> bytes = platform::availableMemory();
  if (!bytes) return std::nullopt;
  return long(*bytes / 1024);
}

// What the screen shows above the cursor, as lines of plain text: the stage
// texts, written again on the terminal's own screen above the program's output.
std::string textAboveCursor(const platform::Screen& screen) {
  std::string text;
  for (int row = 1; row <= screen.cursorRow(); ++row) {
    int width = row < screen.cursorRow() ? platform::kScreenCols : screen.cursorCol() - 1;
    std::string line = width > 0 ? screen.readText(row, 1, width) : std::string();
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    if (row < screen.cursorRow()) text += "\r\n";
  }
  return text;
}

}  // namespace

std::string ProgramToRun(bool useCommandProcessor, const std::string& commandLine) {
  return callFor(useCommandProcessor, commandLine).program;
}

std::string CommandProcessor(const char* comspec, const char* shell) {
  if (comspec && *comspec) return comspec;
  if (shell && *shell) return shell;
  return "/bin/sh";
}

std::int16_t DosErrorOf(const platform::ProgramOutcome& outcome) {
  using Failure = platform::ProgramOutcome::Failure;
  namespace code = platform::dos::code;
  switch (outcome.failure) {
    case Failure::None: return 0;
    case Failure::Directory:
      // A missing folder is reported as a path error, apart from a missing program, which takes
      // the general conversion under Start.
      if (outcome.error == ENOENT || outcome.error == ENOTDIR) return code::PathNotFound;
      return std::int16_t(platform::dos::errnoToDos(outcome.error, platform::dos::IoKind::Open));
    case Failure::Start:
      if (outcome.error == ENOEXEC) return 11;  // not a program: "Invalid Format"
      if (outcome.error == E2BIG) return 10;  // "Invalid Environment"
      return std::int16_t(platform::dos::errnoToDos(outcome.error, platform::dos::IoKind::Open));
  }
  return 0;
}

std::int16_t RunDosCommand(const Session& session, const ShellStage& stage,
                           bool useCommandProcessor, const std::string& commandLine) {
  platform::ProgramCall call = callFor(useCommandProcessor, commandLine);
  call.directory = session.dirs.student;
  const bool interactive = commandLine.find_first_not_of(' ') == std::string::npos;
  stage(0, 0);
  if (interactive)
    if (std::optional<long> kilobytes = availableNow()) stage(1, *kilobytes);
  const platform::ProgramOutcome outcome =
      session.runOnTerminal ? session.runOnTerminal(textAboveCursor(session.screen), call)
                            : platform::runForegroundJob(call, -1);
  const std::int16_t error = DosErrorOf(outcome);
  // Stage 2 is left out in one case: an interactive run that started without error.
  if (!interactive || error != 0) stage(2, 0);
  stage(3, 0);
  return error;
}

}  // namespace sys
