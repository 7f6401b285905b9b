#include "shell/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "course/course.h"
#include "dos/fd_write.h"
#include "dos/printer.h"
#include "dos/text_out.h"
#include "exercise/compare_texts.h"
#include "help/context_help.h"
#include "insight/key_report.h"
#include "keyboard/key_map.h"
#include "keyboard/keyboard.h"
#include "shell/command_line.h"
#include "shell/command_loop.h"
#include "shell/course_making.h"
#include "shell/main_menu.h"
#include "shell/run_folders.h"
#include "shell/start_up.h"
#include "student/class_report.h"
#include "student/course_change.h"
#include "student/log_on.h"
#include "system/exit_status.h"
#include "system/session.h"
#include "terminal/screen.h"
#include "terminal/terminal.h"

namespace shell {

void runSession(sys::Session& session, const std::vector<std::string>& directories) {
  startUp(session, directories, course::LogOn);
  CommandLoop loop(session);
  std::unique_ptr<platform::Menu> menu;
  std::uint32_t menuRevision = 0;
  // The menu is built again when its labels or colours changed.
  auto currentMenu = [&]() -> platform::Menu& {
    if (!menu || menuRevision != session.config.revision()) {
      menu = BuildMainMenu(session, session.supervisorMode);
      menu->setSelectKeys(MainMenuSelectKeys());
      menuRevision = session.config.revision();
    }
    return *menu;
  };
  loop.setMenu([&] {
    platform::MenuChoice choice = currentMenu().run();
    return CommandLoop::MenuChoice{choice.id, choice.key};
  });
  loop.setMenuEraser([&](bool resetSelection) {
    if (menu) menu->erase(resetSelection);
  });
  loop.setMenuPathKeeper([&] { return menu ? menu->savePath() : platform::MenuPath{}; },
                         [&](const platform::MenuPath& path) {
                           currentMenu().restorePath(path);
                           currentMenu().display();
                         });
  loop.run();
  shutDown(session);
}

namespace {

// --report STUDENTS/ [--csv]: the class report, without a terminal.
int runReport(const CommandLine& line, platform::TextOut& out, platform::TextOut& errors) {
  if (line.keys) {
    insight::KeyReportOptions options;
    options.folder = line.directories.front();
    options.utf8 = platform::localeIsUtf8();
    return insight::RunKeyReport(options, out, errors);
  }
  course::ClassReportOptions options;
  options.folder = line.directories.front();
  options.csv = line.csv;
  options.utf8 = platform::localeIsUtf8();
  return course::RunClassReport(options, out, errors);
}

int runClassReport(const CommandLine& line) {
  // What was printed before an error comes out before it.
  platform::TextOut out(stdout), errors(stderr, &out);
  const int status = runReport(line, out, errors);
  return StatusAfterOutput(status, out.failed());
}

// A setting as saved into the program file. The configuration that holds it
// takes kilobytes of stack: made in a frame of its own, it leaves the frame of
// the print-only runs small, so that they fault in no stack pages they never use.
[[gnu::noinline]] std::string ProgramSetting(std::string sys::BasicDefaults::*setting) {
  return sys::Configuration().settings().*setting;
}

int runTutor(const CommandLine& line, const std::optional<platform::PrinterDestination>& printer);

}  // namespace

int runProgram(int argc, char** argv) {
  CommandLine line = parseCommandLine(argc, argv);
  if (!line.fault.empty()) return UsageError(line.fault);
  if (line.help) {
    const std::string layout = ProgramSetting(&sys::BasicDefaults::keyboardLayoutFile);
    std::fputs((usageText() + "\n" + FoldersDescription(layout)).c_str(), stdout);
    return StatusAfterOutput(sys::kExitDone);
  }
  if (line.version) {
    std::printf("fingerly %s\n", ProgramSetting(&sys::BasicDefaults::versionText).c_str());
    return StatusAfterOutput(sys::kExitDone);
  }
  if (WantsCourseMaking(line)) return RunCourseMaking(line);
  if (line.compare) {
    const exercise::CompareOutput compared = exercise::CompareFiles(*line.compare);
    if (!compared.misuse.empty()) return UsageError("--compare: " + compared.misuse);
    // Each stream in one write, as nothing else is printed on this path. Counts
    // that could not be written are no result: that is said, and the status
    // is that of a file that cannot be written.
    if (!platform::writeFully(STDOUT_FILENO, compared.out)) {
      const std::string failure =
          compared.err + "fingerly: standard output: " + std::strerror(errno) + "\n";
      platform::writeFully(STDERR_FILENO, failure);
      return sys::kExitMisuse;
    }
    platform::writeFully(STDERR_FILENO, compared.err);
    return compared.status;
  }
  if (!line.compileHelp.empty())
    return StatusAfterOutput(help::CompileHelpFromCommandLine(line.compileHelp));
  if (line.report) return runClassReport(line);
  std::optional<platform::PrinterDestination> printer;
  if (line.printerGiven) {
    printer = platform::parsePrinterDestination(line.printer);
    if (!printer) return UsageError("--printer needs a file name or '|COMMAND'");
  }
  return runTutor(line, printer);
}

namespace {

// The tutor on the terminal. Its screen and session take tens of kilobytes
// of stack: in a frame of their own, the print-only runs above do not reach
// down past them and fault in pages of stack they never use.
[[gnu::noinline]] int runTutor(const CommandLine& line,
                               const std::optional<platform::PrinterDestination>& printer) {
  std::string error;
  std::unique_ptr<platform::TerminalBackend> terminal = platform::openTerminal({}, &error);
  if (!terminal) {
    std::fprintf(stderr, "fingerly: %s\n", error.c_str());
    return 1;
  }
  platform::Screen screen(*terminal);
  sys::Session session(screen);
  if (printer) session.printer.destination = *printer;
  if (line.layoutGiven) keyboard::ChooseLayoutForRun(session, line.layout);
  session.redetectDisplay = [&] {
    terminal->suspend();
    terminal->resume();
  };
  // A hangup or SIGTERM ends the run as Alt-E does, the student file saved.
  terminal->setBeforeSignalEnd([&session] { SaveForEnd(session); });
  // Leaving from the too-small notice is the orderly end of Alt-E.
  terminal->setLeaveFromNotice([&session] {
    session.flags.running = false;
    shutDown(session);
  });
  session.runOnTerminal = [&](const std::string& text, const platform::ProgramCall& call) {
    return terminal->runProgram(text, call);
  };
  session.beforeExit = [&] {
    // The closing text is shown again on the normal screen, which the
    // terminal gets back when the program's screen comes down.
    bool orderlyEnd = !session.flags.running;
    std::string farewell = session.config.prompt(sys::Prompt::ThanksForUsing);
    terminal.reset();
    if (orderlyEnd) std::printf("\n%s\n\n", farewell.c_str());
    std::fflush(stdout);
  };
  runSession(session, line.directories);
}

}  // namespace

}  // namespace shell
