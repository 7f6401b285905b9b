// How the toolkit's components (menu, pick lists, line editor) read their
// input and ask for help. Each component holds one InputHooks; the program
// installs its own key reader and help routine there, so that every dialog
// reads keys the same way and F1 opens help anywhere.
#pragma once

#include <functional>

#include "platform/backend.h"
#include "platform/keys.h"

namespace platform {

class Screen;

// The kinds of help request a component makes on F1. The topic passed with
// them is given by each component (see there).
namespace help_kind {
inline constexpr int Menu = 1;        // topic: the id of the highlighted menu item
inline constexpr int PickList = 2;    // topic: the current item (1-based; 0 when empty)
inline constexpr int LineEditor = 3;  // topic: 0
}  // namespace help_kind

using KeyReader = std::function<KeyWord()>;
using EventReader = std::function<InputEvent()>;
using HelpRoutine = std::function<void(int kind, int topic)>;

struct InputHooks {
  // Reads keys and clicks. When set it is used and keyReader is not.
  EventReader eventReader;
  // Reads keys only. When neither reader is set the screen is read: clicks
  // too when its mouse is enabled, else keys only.
  KeyReader keyReader;
  // Called on F1 (unless F1 is one of the component's ending keys). Without
  // one, F1 is ignored.
  HelpRoutine help;

  // The next key or click, by the rules above.
  InputEvent next(Screen& screen) const;
  // Calls the help routine when there is one; true when there was.
  bool requestHelp(int kind, int topic) const;
};

}  // namespace platform
