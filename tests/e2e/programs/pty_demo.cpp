// A test-only program: the platform's screen, windows and terminal backend
// drawing a framed window in colour and echoing every key it reads, so that
// the end-to-end tests can watch the terminal side work in a pty.
//
// Keys: Esc ends normally; "x" ends by std::exit from inside the loop;
// "m" turns the mouse on; "/" divides by zero for real (the fault routine
// shows "Fault <code>" and waits for a key). Anything else is echoed as its
// key word.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "dos/run_time_fault.h"
#include "terminal/screen.h"
#include "terminal/terminal.h"
#include "widgets/windows.h"

namespace {

// The processor's own division fault is what the fault routine must catch, so
// the undefined-behaviour sanitizer's check of this one division is off (it
// would end the program before the processor divides).
__attribute__((no_sanitize("integer-divide-by-zero"))) int DivideByZero() {
  // Both unknown to the compiler, so that the processor divides.
  volatile int dividend = 7, zero = 0;
  return dividend / zero;
}

void Echo(platform::Screen& screen, const platform::InputEvent& e) {
  char line[64];
  if (e.kind == platform::InputEvent::Kind::Mouse)
    std::snprintf(line, sizeof line, "Click %d,%d button %d   ", e.mouse.row, e.mouse.col,
                  e.mouse.button);
  else std::snprintf(line, sizeof line, "Key %04X flags %02X       ", e.key, screen.shiftFlags());
  screen.writeString(8, 12, line, 0x1E);
}

}  // namespace

int main() {
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);  // the crash tests must not leave core files
  std::string error;
  auto terminal = platform::openTerminal({}, &error);
  if (!terminal) {
    std::fprintf(stderr, "pty_demo: %s\n", error.c_str());
    return 2;
  }
  std::fprintf(stderr, "pty_demo: this must not reach the screen\n");
  platform::Screen screen(*terminal);
  platform::WindowStack windows(screen);
  screen.fill(platform::kFullScreen, platform::Cell{0xB0, 0x17});
  platform::WindowSpec spec;
  spec.rect = {10, 5, 70, 20};
  spec.frame = platform::kDoubleFrame;
  spec.windowAttr = 0x1F;
  spec.frameAttr = 0x1E;
  spec.headerAttr = 0x4F;
  spec.header = " Demo ";
  platform::Window* window = windows.create(spec);
  if (!window || !windows.display(*window)) return 3;
  screen.writeString(6, 12, "Press keys; Esc ends.", 0x1F);
  screen.writeString(7, 12, terminal->kittyKeyboard() ? "kitty" : "plain", 0x1F);
  screen.setCursorPosition(10, 12);
  platform::setFaultReporter([&screen](int code) {
    char line[32];
    std::snprintf(line, sizeof line, "Fault %d", code);
    screen.writeString(9, 12, line, 0x4F);
    screen.readKey();
  });
  for (;;) {
    platform::InputEvent e = screen.readEvent();
    screen.writeString(7, 12, terminal->kittyKeyboard() ? "kitty" : "plain", 0x1F);
    if (e.kind == platform::InputEvent::Kind::Key) {
      if (e.key == platform::key::Esc) break;
      if (e.key == platform::charKey('x')) std::exit(4);
      if (e.key == platform::charKey('m')) screen.setMouseEnabled(true);
      if (e.key == platform::charKey('/')) {
        std::printf("%d\n", DivideByZero());
      }
    }
    Echo(screen, e);
  }
  return 0;
}
