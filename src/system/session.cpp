#include "system/session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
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
  config.startUp(screen.colour());
  calendar.load(config);
  calendar.BuildDates(screen.clock());
}

Session::~Session() { installMemoryFailureHook(nullptr); }

platform::KeyWord Session::ReadKeyWithHelp() {
  for (;;) {
    platform::KeyWord key;
    if (screen.mouseEnabled() && screen.backend().mousePresent() && config.settings().useMouse) {
      platform::InputEvent event = screen.readEvent();
      key = event.kind == platform::InputEvent::Kind::Mouse ? keyOfClick(event.mouse) : event.key;
    } else {
      key = screen.readKey();
    }
    if (key == platform::key::F1) {
      if (!helpBusy) {
        helpBusy = true;
        if (showHelp) showHelp(helpContext);
        helpBusy = false;
      }
    } else if (key == platform::key::AltF1) {
      if (!helpBusy && redetectDisplay) redetectDisplay();
    } else {
      return key;
    }
  }
}

void Session::endProgram(int exitCode) {
  if (beforeExit) beforeExit();
  if (exitProcess) exitProcess(exitCode);
  std::exit(exitCode);
}

void Session::memoryRequestFailed(std::size_t bytes) {
  platform::dos::pending().runtimeFault = kHeapOverflow;
  messages.text = "Memory Request for " + std::to_string(bytes) + " bytes failed";
  messages.show();
  endProgram(kHeapOverflow);
}

}  // namespace sys
