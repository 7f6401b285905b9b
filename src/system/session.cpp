/*
 * Ties the session to the platform's failure hooks for as long as it lives and gives toolkit
 * components one path for keys. A key request runs from the installed hook through ReadKeyWithHelp
 * to ReadEventWithHelp, which handles F1 and Alt-F1 itself and returns other input. Failures are
 * recorded as the pending fault, shown through messages, and may finish in endProgram.
 */
#include "system/session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/dos.h"
#include "dos/run_time_fault.h"
#include "system/memory.h"

namespace sys {
namespace {

constexpr int kHeapOverflow = 203;

// What the toolkit's key reader gives for a mouse button when the mouse is on.
platform::KeyWord keyOfClick(const platform::MouseClick& click) {
  return click.button == 1 ? platform::key::Return : platform::key::Esc;
}

}  // namespace

Session::Session(platform::Screen& s) : screen(s), windows(s), messages(*this) {
  installMemoryFailureHook(this);
  platform::setFaultReporter([this](int code) { runTimeFault(code); });
  // The calendar loads from config, so the configuration has to be started first.
  config.startUp(screen.colour());
  calendar.load(config);
  calendar.BuildDates(screen.clock());
}

Session::~Session() {
  // The screen may outlive the session: its components read the screen again.
  screen.setComponentReader({});
  // Both callbacks hold this object's address and would reach a destroyed session if left
  // installed.
  installMemoryFailureHook(nullptr);
  platform::setFaultReporter({});
}

void Session::showContextHelp() {
  if (help) whileHelpShows([this] { help->showTopic(helpContext); });
}

void Session::whileHelpShows(const std::function<void()>& show) {
  if (helpBusy_) return;
  helpBusy_ = true;
  show();
  helpBusy_ = false;
}

platform::InputEvent Session::ReadEventWithHelp() {
  for (;;) {
    platform::InputEvent event;
    if (screen.mouseEnabled() && screen.backend().mousePresent() && config.settings().useMouse)
      event = screen.readEvent();
    else event = platform::InputEvent::ofKey(screen.readKey());
    if (event.kind == platform::InputEvent::Kind::Mouse) return event;
    if (event.key == platform::key::F1) {
      showContextHelp();
    } else if (event.key == platform::key::AltF1) {
      // Alt-F1 is swallowed even while help shows or when no redetect function is set, so callers
      // never receive it.
      if (!helpBusy_ && redetectDisplay) redetectDisplay();
    } else {
      return event;
    }
  }
}

platform::KeyWord Session::ReadKeyWithHelp() {
  platform::InputEvent event = ReadEventWithHelp();
  return event.kind == platform::InputEvent::Kind::Mouse ? keyOfClick(event.mouse) : event.key;
}

void Session::endProgram(int exitCode) {
  if (beforeExit) beforeExit();
  if (exitProcess) exitProcess(exitCode);
  // Reached when exitProcess is unset or returns, which keeps the promise not to return.
  std::exit(exitCode);
}

void Session::memoryRequestFailed(std::size_t bytes) {
  platform::dos::pending().runtimeFault = kHeapOverflow;
  messages.text = "Memory Request for " + std::to_string(bytes) + " bytes failed";
  messages.show();
  endProgram(kHeapOverflow);
}

void Session::runTimeFault(int code) {
  platform::dos::pending().runtimeFault = code;
  if (!messages.show()) endProgram(code);
}

void InstallInputHooks(Session& session, platform::InputHooks& hooks) {
  // The reader holds a reference, so the session must outlive every use of these hooks.
  hooks.keyReader = [&session] { return session.ReadKeyWithHelp(); };
}

}  // namespace sys
