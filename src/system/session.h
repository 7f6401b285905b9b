// The state the system keeps for the whole run, in one place. Start-up makes
// one Session; every subsystem is handed it. It is kept in groups, and each
// group has one owner that writes it (start-up may set a group to its first
// values); everyone else only reads it:
//
//   services (screen, windows, config, messages, calendar)  the system itself
//   dirs, flags, helpContext, lastCommand                   the shell
//   supervisorMode                                          the log-on (course)
//   main                                                    start-up makes the windows;
//                                                           the shell and the
//                                                           instructions arrange them
//   keyboard                                                the keyboard subsystem
//   textStore, course, student                              the course subsystem
//   exercise, passage                                       the exercise engine
//   editor                                                  the word processor
//   printer                                                 the statistics
//   journal                                                 the run journal
//                                                           (student_journal.h)
//
// A new subsystem adds its state as one group here, with its owner named.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dos/foreground_job.h"
#include "system/calendar.h"
#include "system/command_ids.h"
#include "system/configuration.h"
#include "system/course_model.h"
#include "system/editor_memory.h"
#include "system/exercise_state.h"
#include "system/help_contexts.h"
#include "system/help_service.h"
#include "system/journal_state.h"
#include "system/keyboard_model.h"
#include "system/main_windows.h"
#include "system/message_window.h"
#include "system/passage_result.h"
#include "system/report_printer.h"
#include "system/student_model.h"
#include "system/text_slots.h"
#include "terminal/input_hooks.h"
#include "terminal/screen.h"
#include "widgets/windows.h"

namespace sys {

struct Directories {
  std::string student = "./";  // student files and the SUPERV*.FGR work files
  std::string course = "./";  // course files
  std::string program = "./";  // the program file, help source and help file, layouts
  // The running program's own file, learnt once at start: a save puts a new
  // file at that name, after which the process can no longer tell it.
  std::string programFile;
};

// The command loop's flags.
struct LoopFlags {
  bool running = true;
  bool menuShown = false;
  bool keyboardShown = true;  // else the instructions window is the visible one
  bool fullScreenMode = false;
  bool showInstructionsFirst = false;  // inside Do: the instructions come before the run
};

class Session {
 public:
  // Start-up of the system's own services: the configuration's working tables
  // for this screen, the message window, the memory-failure hook, the calendar
  // names and today's dates.
  explicit Session(platform::Screen& screen);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::Screen& screen;
  platform::WindowStack windows;
  Configuration config;  // the configuration block and its working tables
  MessageWindow messages;
  Calendar calendar;  // the names, DateLine and ShortDate

  // --- The shell: the run's directories and the command loop's state.
  Directories dirs;
  LoopFlags flags;
  std::uint16_t helpContext = help_context::StartUp;
  std::uint32_t lastCommand = command::None;
  // --- The log-on.
  bool supervisorMode = false;

  // --- The display: the three windows of the run and the on-screen keyboard.
  MainWindows main;
  KeyboardState keyboard;

  // --- The course subsystem: the text file store (slot 1: the course text),
  // the loaded course and the current line, the open student file.
  TextSlots textStore;
  CourseState course;
  StudentState student;

  // --- The exercise engine: the run, and the stored error classification of
  // the last passage run.
  ExerciseState exercise;
  PassageResult passage;

  // --- The word processor's margins and file mask.
  EditorMemory editor;

  // --- The statistics: the report printer, open while a report prints (the
  // PrinterOpen flag).
  ReportPrinter printer;

  // --- The run journal beside the student file: what of it was reported.
  JournalState journal;

  // Help: the service of the help subsystem (none until start-up gives one)
  // and the flag that is set while help is on the screen, so that F1 inside
  // help never opens it a second time.
  std::unique_ptr<HelpService> help;
  bool helpBusy = false;
  // Shows topic HelpContext unless help is already on the screen. This is
  // the one way to help: ReadKeyWithHelp calls it on F1, and the menus, pick
  // lists and line editors read their keys through ReadKeyWithHelp.
  void showContextHelp();

  // Reads a key, opening help on F1 (and re-detecting the display on Alt-F1).
  platform::KeyWord ReadKeyWithHelp();
  // The same for the toolkit's components that take mouse clicks as well
  // (when the mouse is on and the settings use it).
  platform::InputEvent ReadEventWithHelp();

  // Alt-F1: makes the display be detected again and repainted; installed by
  // the program's start for backends that can do it.
  std::function<void()> redetectDisplay;

  // Lends the terminal to another program (the shell service) with text shown
  // above it, and takes it back, repainted; installed by the program's start
  // where there is a terminal. Unset, the program runs as it is.
  std::function<platform::ProgramOutcome(const std::string& text,
                                         const platform::ProgramCall& call)>
      runOnTerminal;

  // Ends the program at once with the exit code, the terminal restored.
  [[noreturn]] void endProgram(int exitCode);
  // Hook used by endProgram before the process ends (restoring the terminal).
  std::function<void()> beforeExit;
  // How the process ends; std::exit unless a test replaces it (a replacement
  // must not return, e.g. it throws).
  std::function<void(int exitCode)> exitProcess;

  // The memory-failure hook: reports an ordinary request of `bytes` that could
  // not be met, then ends the program with exit code 203.
  [[noreturn]] void memoryRequestFailed(std::size_t bytes);

  // The routine that reports run-time faults (registered with the platform
  // while the session lives): the message window shows the fault's text with
  // Alt-E offered; Alt-E ends the program with the fault's code, any other
  // key returns and the faulting operation is skipped.
  void runTimeFault(int code);
};

// Makes a toolkit component (line editor, pick list, menu) read its keys the
// program's way, through ReadKeyWithHelp.
void InstallInputHooks(Session& session, platform::InputHooks& hooks);

}  // namespace sys
