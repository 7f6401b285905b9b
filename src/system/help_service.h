// What the system needs of the help subsystem: showing one topic. The help
// subsystem gives the session its service at start-up; until then, and when
// no help file could be opened, F1 shows nothing.
#pragma once

#include <cstdint>

namespace sys {

class HelpService {
 public:
  virtual ~HelpService() = default;
  // Shows the topic and lets the student browse help until Esc. False, with
  // nothing shown, when the topic does not exist or there is no help file.
  virtual bool showTopic(std::uint16_t topic) = 0;
};

}  // namespace sys
