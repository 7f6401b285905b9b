// The terminal library, the middle of the platform's three (widgets ->
// terminal -> dos): the 80 x 25 code page 437 screen and the keyboard, over a
// Linux terminal or a scripted headless display. It uses only the DOS services.
//
//   cells.h, keys.h       the screen's cells, BIOS key words
//   backend.h             what a display and keyboard offer
//   terminal.h            the real terminal (below)
//   headless.h            scripted input and a screen in memory, for tests
//   screen.h              fast writes, frames, the text window, the cursor
//   input_hooks.h         the key reader's hooks (help key, idle work)
//   key_queue.h           the bounded queue keys wait in
//   key_decoder.h, renderer.h
//                         terminal input and output, used by the terminal
//
// The terminal backend: the 80 x 25 screen on /dev/tty in raw mode on the
// alternate screen, keys through the KeyDecoder, shift flags from the kitty
// keyboard protocol or the Linux console, beeps as console tones or the bell,
// neither of which the program waits for.
// xterm is asked to send Alt with a key as ESC and the key ("meta sends
// escape", mode 1036), its own setting saved first and given back after.
//
// The terminal is given back as it was on every way out: the destructor, the
// end of the program by exit(), every signal that ends a process (raised
// again afterwards). SIGTERM and SIGHUP end at the next wait for input, after
// what the program saves on the way (setBeforeSignalEnd). SIGTSTP stops with
// the terminal given back and takes it again, repainted, when continued.
// SIGPIPE and SIGXFSZ are ignored: the writes they stop fail with an error.
// SIGFPE goes to the registered fault routine (run_time_fault.h) while the
// screen is shown, and the program then ends with the fault's code.
// Only one terminal is open at a time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dos/foreground_job.h"
#include "terminal/backend.h"
#include "terminal/key_decoder.h"
#include "terminal/key_queue.h"
#include "terminal/renderer.h"

namespace platform {

struct TerminalOptions {
  std::string ttyPath = "/dev/tty";
  // Unset: from the environment (colourModeFromEnvironment).
  std::optional<ColourMode> colourMode;
  // Where stderr goes while the screen is up.
  std::string stderrPath = "/dev/null";
  // How long an ESC waits for the rest of a sequence.
  int escapeTimeoutMs = 40;
  // Ask whether the terminal speaks the kitty keyboard protocol.
  bool queryKitty = true;
};

// NO_COLOR set (not empty): monochrome; COLORTERM truecolor/24bit: true
// colour; TERM with 256color: 256; TERM empty, dumb or a VT100-style
// terminal: monochrome; otherwise the 16 ANSI colours. Null pointers are unset.
ColourMode colourModeFromEnvironment(const char* noColor, const char* colorTerm, const char* term);
// Whether the terminal TERM names blanks cells in the pen's background colour
// when it erases (ECH, EL): xterm and the terminals that follow it (VTE,
// kitty, foot), tmux (also under TERM=screen, known by TMUX) and the Linux
// console. GNU screen erases in the default colour; unknown terminals are
// not trusted. Null pointers are unset.
bool eraseKeepsBackground(const char* term, const char* tmux);
// Whether the terminal TERM names inserts and deletes characters within a row
// (ICH, DCH, as the VT102 does): xterm and those that follow it, tmux, GNU
// screen, rxvt and the Linux console. Unknown terminals are not trusted.
bool shiftsCharacters(const char* term);
// The dialect of function keys that TERM names.
TerminalDialect dialectOfTerm(const char* term);

// The screen on terminals of other sizes: one of 24 rows shows 24 of its rows
// (the renderer's view, which the program's view hint steers), a larger one
// shows it centred. Below 80 x 24 the notice shows instead, with the size the
// terminal has and the keys that leave. At the start a terminal that is too
// small is asked once to grow to 25 rows and at least 80 columns (few take the
// request); when it grows, it is asked back to its old size when the program
// ends.
inline constexpr int kLeastRows = kScreenRows - 1;
inline constexpr const char* kTooSmallNotice =
    "Please make this terminal at least 80 columns wide and 24 rows high.";

class TerminalBackend final : public Backend {
 public:
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // --- Backend.
  void present(const CellGrid& cells, const CursorState& cursor, const ViewHint& hint) override;
  std::optional<InputEvent> nextEvent(int timeoutMs) override;
  std::uint8_t shiftFlags() override;
  void setMouseEnabled(bool on) override;
  bool mousePresent() const override { return !linuxConsole_; }
  void beep(int hertz, int ms) override;
  void sleepMs(int ms) override;
  Clock& clock() override { return clock_; }
  AdapterType adapter() const override;

  // --- For running another program on the terminal (a shell): suspend gives
  // the terminal back in its normal modes, resume takes it again and repaints.
  void suspend();
  void resume();
  // Lends the terminal to call as its foreground job: in the normal modes on
  // the normal screen, with text written there first; then takes it back
  // and repaints what was shown.
  ProgramOutcome runProgram(const std::string& text, const ProgramCall& call);

  // What to save before SIGTERM or SIGHUP ends the program (called from a
  // wait for input, not from the signal handler); the terminal is restored
  // afterwards and the program ends by the signal.
  void setBeforeSignalEnd(std::function<void()> save) { beforeSignalEnd_ = std::move(save); }

  // How the program ends when q, Esc, Ctrl-C or Alt-E is pressed while the
  // too-small notice shows (the program's own orderly end; must not return).
  // Unset: the terminal is restored and the process exits with status 0.
  void setLeaveFromNotice(std::function<void()> leave) { leaveFromNotice_ = std::move(leave); }

  ColourMode colourMode() const { return renderer_.options().mode; }
  bool kittyKeyboard() const { return kittyOn_; }
  bool linuxConsole() const { return linuxConsole_; }

 private:
  friend std::unique_ptr<TerminalBackend> openTerminal(const TerminalOptions&, std::string*);
  TerminalBackend(const TerminalOptions& options, int fd);
  bool enter(std::string* error);
  void writeAll(std::string_view bytes);
  void handleDecoded(const std::vector<DecodedEvent>& events);
  struct WindowSize {
    int rows, cols;
  };
  std::optional<WindowSize> windowSize() const;
  // Asks a window smaller than the screen to grow (once, at the start).
  void askToGrow();
  void checkSize();
  void showTooSmall(WindowSize size);
  [[noreturn]] void leaveFromNotice();
  void readInput();
  // Ends the program when SIGTERM or SIGHUP asked for it.
  void answerEndRequest();
  // Writes a blank and a REP of it at the top left and asks where the cursor
  // went: the answer (column 3) says that the terminal repeats.
  void probeRepeat();
  // Reads input (keys are queued) until the probe is answered, for a short while.
  void awaitProbe();

  TerminalOptions options_;
  int fd_;
  int wakeRead_ = -1;  // the SIGWINCH self-pipe
  KeyDecoder decoder_;
  Renderer renderer_;
  SystemClock clock_;
  std::string enterSequence_;
  KeyQueue queue_;
  CellGrid lastCells_{};
  CursorState lastCursor_{};
  ViewHint lastHint_{};
  bool presented_ = false;
  bool tooSmall_ = false;
  bool kittyOn_ = false;
  bool mouseOn_ = false;
  bool linuxConsole_ = false;
  bool suspended_ = false;
  bool repeatProbed_ = false;  // the probe's answer is still due
  bool endingBySignal_ = false;
  std::function<void()> beforeSignalEnd_;
  std::function<void()> leaveFromNotice_;
  bool leavingFromNotice_ = false;
  std::optional<WindowSize> sizeBeforeGrowing_;  // asked to grow, not grown yet
  std::chrono::steady_clock::time_point bellQuietUntil_{};
};

// Opens the terminal and puts the screen up; null with *error set when there
// is no usable terminal.
std::unique_ptr<TerminalBackend> openTerminal(const TerminalOptions& options, std::string* error);

}  // namespace platform
