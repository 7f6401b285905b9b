// How the toolkit's components (menu, pick lists, line editor) read their
// input. Each component holds one InputHooks; the program installs its own
// key reader there, so that every dialog reads keys the same way. Help is the
// reader's affair: the program's reader opens help on F1 and never passes the
// key on, and a component that reads the screen itself passes F1 over.
#pragma once

#include <functional>

#include "terminal/backend.h"
#include "terminal/keys.h"

namespace platform {

class Screen;

using KeyReader = std::function<KeyWord()>;
using EventReader = std::function<InputEvent()>;

struct InputHooks {
  // Reads keys and clicks. When set it is used and keyReader is not.
  EventReader eventReader;
  // Reads keys only. When neither reader is set, the screen's component
  // reader is used if the program installed one; otherwise the screen is
  // read: clicks too when its mouse is enabled, else keys only.
  KeyReader keyReader;

  // The next key or click, by the rules above.
  InputEvent next(Screen& screen) const;
};

}  // namespace platform
