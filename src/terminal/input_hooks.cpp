/*
 * Chooses one input source for a component, the first available in a fixed order, and wraps plain
 * key words as events.
 */
#include "terminal/input_hooks.h"

#include "terminal/screen.h"

namespace platform {

InputEvent InputHooks::next(Screen& screen) const {
  if (eventReader) return eventReader();
  if (keyReader) return InputEvent::ofKey(keyReader());
  if (screen.componentReader()) return screen.componentReader()();
  if (screen.mouseEnabled()) return screen.readEvent();
  return InputEvent::ofKey(screen.readKey());
}

}  // namespace platform
