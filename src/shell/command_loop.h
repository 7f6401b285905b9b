// The command loop: reads one command at a time, from the pull-down menu or
// from a key, and dispatches its id; Alt-E ends it. After every command the
// status line and the exercise header are drawn again. Commands of
// subsystems that are not part of the program yet are dispatched to nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "system/command_ids.h"
#include "terminal/keys.h"
#include "widgets/menu.h"

namespace sys {
class Session;
}

namespace shell {

// The id a key issues while the menu is hidden (0: none).
int CommandForKey(platform::KeyWord key);
// The help topic a command sets, or -1 when it leaves helpContext unchanged.
int HelpContextOf(int id);

class CommandLoop {
 public:
  // Installs the commands of the exercise screen and the course.
  explicit CommandLoop(sys::Session& session);

  // Installs the routine of a command; a later subsystem adds its own here.
  void setCommand(int id, std::function<void()> action) { actions_[id] = std::move(action); }
  // The menu, once it exists: runs it and returns the chosen id and the key
  // that ended it.
  struct MenuChoice {
    int id = 0;
    platform::KeyWord key = 0;
  };
  void setMenu(std::function<MenuChoice()> runMenu) { runMenu_ = std::move(runMenu); }
  // Takes the menu off the screen; with resetSelection its next showing starts
  // at the first item with no submenu open, otherwise with the same path.
  void setMenuEraser(std::function<void(bool resetSelection)> erase) {
    eraseMenu_ = std::move(erase);
  }
  // A kept menu: its open submenu path is saved before the command, and after
  // it the menu is drawn again with that path.
  void setMenuPathKeeper(std::function<platform::MenuPath()> save,
                         std::function<void(const platform::MenuPath&)> redraw) {
    saveMenuPath_ = std::move(save);
    redrawMenu_ = std::move(redraw);
  }

  // Reads and dispatches commands while the session's Running flag is set.
  void run();
  // Reads one command and dispatches it.
  void readCommand();
  void dispatch(int id);

 private:
  void toggleMenu();
  void applyMenuRule(int id);
  void toggleKeyboardAndInstructions();
  void installCommands();
  void readMenuCommand();
  void readKeyCommand();

  sys::Session& session_;
  std::map<int, std::function<void()>> actions_;
  std::function<MenuChoice()> runMenu_;
  std::function<void(bool)> eraseMenu_;
  std::function<platform::MenuPath()> saveMenuPath_;
  std::function<void(const platform::MenuPath&)> redrawMenu_;
};

// What every end of a run keeps: the student file saved, a text left unsaved
// in the kept-text file (editor/kept_text.h), the supervisor's work files gone.
void SaveForEnd(sys::Session& session);

// The end of a run: the work files go, the screen is cleared with the closing
// text, and the program ends with exit code 0.
[[noreturn]] void ShutDown(sys::Session& session);

}  // namespace shell
