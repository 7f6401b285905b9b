// "Operating System": the student leaves to the command processor in the
// student folder and comes back with "exit" to the screen as it was.
#pragma once

#include <optional>

#include "terminal/screen.h"

namespace sys {
class Session;
}

namespace shell {

// Runs an interactive command processor with ShellCallback doing the screen
// work by stage; its failure is reported in the message window.
void OperatingSystem(sys::Session& session);

// The screen work around the command processor, as RunDosCommand calls it: 0
// saves the whole screen, clears it and says how to come back; 1 tells the
// memory available; 2 waits for a key; 3 restores the screen.
class ShellCallback {
 public:
  explicit ShellCallback(sys::Session& session);
  ShellCallback(const ShellCallback&) = delete;
  ShellCallback& operator=(const ShellCallback&) = delete;
  void operator()(int stage, long value);

 private:
  sys::Session& session_;
  std::optional<platform::SavedRect> saved_;
  platform::Attr savedAttr_ = 0x07;
};

}  // namespace shell
