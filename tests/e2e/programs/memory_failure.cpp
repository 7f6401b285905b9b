// Makes an ordinary memory request that cannot be met, on a headless screen
// whose script answers the message window with RETURN. At the end of the run
// the rows the window showed are written to stdout, so that the test can read
// them; the exit code is the program's own.
#include <cstdint>
#include <cstdio>
#include <string>

#include "system/session.h"
#include "terminal/headless.h"

int main() {
  platform::HeadlessBackend backend;
  platform::Screen screen(backend);
  sys::Session session(screen);
  backend.pushKey(platform::key::Return);
  session.beforeExit = [&] {
    for (int row = 1; row <= platform::kScreenRows; ++row)
      std::printf("%s\n", backend.rowText(row).c_str());
    std::fflush(stdout);
  };
  std::size_t impossible = SIZE_MAX / 2;
  char* volatile block = new char[impossible];
  std::printf("the request was met: %p\n", static_cast<void*>(block));
  return 0;
}
