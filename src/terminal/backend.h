// What a display and keyboard offer the toolkit. The terminal backend drives a
// real terminal; the headless backend serves tests with scripted input.
#pragma once

#include <cstdint>
#include <optional>

#include "dos/clock.h"
#include "terminal/cells.h"
#include "terminal/keys.h"

namespace platform {

struct MouseClick {
  int row = 0, col = 0;  // 1-based screen position
  int button = 1;  // 1 left, 2 middle, 3 right
};

// One thing the user did: a key word, or a mouse click when the mouse is on.
struct InputEvent {
  enum class Kind { Key, Mouse } kind = Kind::Key;
  KeyWord key = 0;
  MouseClick mouse{};
  static InputEvent ofKey(KeyWord k) { return {Kind::Key, k, {}}; }
  static InputEvent ofMouse(MouseClick m) { return {Kind::Mouse, 0, m}; }
};

enum class AdapterType { Monochrome, Colour };

class Backend {
 public:
  virtual ~Backend() = default;

  // Show the screen as it now is. Called when the program is about to wait.
  // The hint says what matters most where not every row can be shown.
  virtual void present(const CellGrid& cells, const CursorState& cursor, const ViewHint& hint) = 0;
  // Wait up to timeoutMs (negative: for ever) for the next input event.
  virtual std::optional<InputEvent> nextEvent(int timeoutMs) = 0;
  // The BIOS shift flags as far as this backend can know them.
  virtual std::uint8_t shiftFlags() = 0;
  virtual void setMouseEnabled(bool on) = 0;
  virtual bool mousePresent() const = 0;

  // Sounds a tone of hertz for ms and returns at once: the sound ends by
  // itself, and keys typed meanwhile are read as ever.
  virtual void beep(int hertz, int ms) = 0;
  virtual void sleepMs(int ms) = 0;
  virtual Clock& clock() = 0;

  virtual AdapterType adapter() const = 0;
};

}  // namespace platform
