// The state the system keeps for the whole run, in one place. Start-up makes
// one Session; every subsystem is handed it. It is kept in groups, and each
// group is written only by the room that owns it; the other rooms read it
// (through const views where they only read) and change it by calling the
// owner's functions. Start-up (shell/start_up.cpp) may give any group its
// first values.
//
// The system's services are everyone's to use through their own functions:
// screen, windows, messages, calendar and the report printer (printer, in the
// system because the statistics and the passage report both print).
//
// The models of the rooms' groups (course_model.h, student_model.h,
// keyboard_model.h, ...) live in the system library only because the session
// holds them; each says which room writes it. tools/check-layers reads this
// table and refuses a write to a group from a room not named as its writer
// (an assignment, a mutable reference, or a changing call on the group).
//
//   group                   written by                      others change it through
//   dirs flags lastCommand  shell
//   helpContext             shell
//   supervisorMode          student                         the log-on
//   main                    shell                           start-up makes the windows; the window
//                                                           stack moves them
//   keyboard                keyboard                        ChangeShiftedKey, Keys (keyboard.h)
//   textStore               system                          LoadTextFile (text_store.h), for the
//                                                           course's text
//   course                  course                          GoToLine, the line commands (course.h)
//   student                 student                         StoreLineRecord, MarkInstructionsSeen,
//                                                           WriteCourseProgress, CommitStudentFile
//                                                           (student_file.h)
//   exercise passage        exercise                        EndExercise (line_drill.h),
//                                                           DiscardPassageResult (passage_run.h)
//   editor                  editor
//   journal                 journal                         AddToJournal (student_journal.h)
//   help                    help                            StartHelp installs the service
//   config                  config student keyboard system  Configuration's own functions: the
//                                                           dialogs, the student's settings, a
//                                                           changed shifted key, start-up
//
// A new room adds its state as one group here, with its writer named.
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
  // --- The log-on (the student room).
  bool supervisorMode = false;

  // --- The display: the three windows of the run (the shell's) and the
  // on-screen keyboard (the keyboard's).
  MainWindows main;
  KeyboardState keyboard;

  // --- The text file store (slot 1: the course text), the loaded course and
  // the current line (the course's), the open student file (the student's).
  TextSlots textStore;
  CourseState course;
  StudentState student;

  // --- The exercise engine: the run, and the stored error classification of
  // the last passage run.
  ExerciseState exercise;
  PassageResult passage;

  // --- The word processor's margins and file mask.
  EditorMemory editor;

  // --- The report printer, open while a report prints (printer.isOpen()):
  // a service of the printed reports.
  ReportPrinter printer;

  // --- The run journal beside the student file: what of it was reported.
  JournalState journal;

  // Help: the service of the help subsystem (none until start-up gives one).
  std::unique_ptr<HelpService> help;
  // Shows topic helpContext unless help is already on the screen. This is
  // the one way to help: ReadKeyWithHelp calls it on F1, and the menus, pick
  // lists and line editors read their keys through ReadKeyWithHelp.
  void showContextHelp();
  // Runs `show` (help on the screen) unless help is there already, so that
  // F1 inside help never opens it a second time.
  void whileHelpShows(const std::function<void()>& show);
  bool helpShowing() const { return helpBusy_; }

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

 private:
  bool helpBusy_ = false;
};

// Makes a toolkit component (line editor, pick list, menu) read its keys the
// program's way, through ReadKeyWithHelp.
void InstallInputHooks(Session& session, platform::InputHooks& hooks);

}  // namespace sys
