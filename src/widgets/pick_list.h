// The pick list: a vertical list of n items, one per row, whose texts a
// callback supplies, with one current item shown highlighted. It runs either
// in a framed window of its own, opened for the run and erased after it, or in
// a rectangle of the screen the caller already shows (an existing window's
// inside).
//
//   PickList list(screen, windows, count, [&](int i) { return names[i - 1]; });
//   list.setExitKeys({key::AltE});
//   PickResult r = list.runInWindow(PickWindowSpec{...});
//   if (r.key == key::Return) use(r.current);
//
// Items are numbered from 1. Each item fills one row of the area: its text is
// cut to the area's width or padded with blanks.
//
// Keys: Up, Down (no wrap), PgUp, PgDn (a page is the area's height), Home,
// End, Ctrl-PgUp and Ctrl-PgDn (as Home and End); RETURN and ESC end the run;
// exit keys end it too; F1 (unless an exit key) is passed over, the program's
// key reader having opened help on it. With the mouse enabled, a click on an
// item makes it current and picks it (the run ends as with RETURN). Other keys
// are ignored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "terminal/input_hooks.h"
#include "terminal/screen.h"
#include "widgets/windows.h"

namespace platform {

// The colours of a pick list. A window of its own uses frame, header and
// normal; items use normal and selected, or the alternate pair for items the
// alternate callback marks (the directory pick list marks directories).
struct PickColours {
  Attr normal = 0x07;  // items, and the inside of an own window
  Attr frame = 0x07;
  Attr header = 0x07;
  Attr selected = 0x70;  // the current item
  Attr altNormal = 0x07;  // an alternate item
  Attr altSelected = 0x70;  // an alternate item when current
};

struct PickWindowSpec {
  Rect rect;  // outer corners, frame included
  FrameChars frame = kSingleFrame;
  std::string header;
  PickColours colours;
};

struct PickResult {
  KeyWord key = key::Esc;  // key::Return, key::Esc or the exit key that ended the run
  int current = 0;  // the current item (0 for an empty list)
  int first = 0;  // the first visible item (0 for an empty list)
};

class PickList {
 public:
  using ItemText = std::function<std::string(int item)>;
  using IsAlternate = std::function<bool(int item)>;

  PickList(Screen& screen, WindowStack& windows, int count, ItemText itemText);

  InputHooks input;

  // Keys besides RETURN and ESC that end the run and are reported.
  void setExitKeys(std::vector<KeyWord> keys) { exitKeys_ = std::move(keys); }
  // Marks items to be drawn in the alternate colours.
  void setAlternate(IsAlternate isAlternate) { isAlternate_ = std::move(isAlternate); }
  int count() const { return count_; }

  // Opens a framed window, runs, and erases the window. current is clamped to
  // the list; first 0 places the current item on the first row when it would
  // otherwise be out of view. When the window cannot be made the run ends at
  // once with ESC and the given current item.
  PickResult runInWindow(const PickWindowSpec& spec, int current = 1, int first = 0);
  // Runs in an area of the screen the caller shows; the area keeps the list's
  // last picture afterwards.
  PickResult runInArea(const Rect& area, const PickColours& colours, int current = 1,
                       int first = 0);

  // The first visible item that keeps current in view of an area of the given
  // height, starting from a wished first item (0: none wished).
  static int firstVisible(int count, int height, int current, int first);

 private:
  void draw(const Rect& area, const PickColours& colours, int current, int first) const;

  Screen& screen_;
  WindowStack& windows_;
  int count_;
  ItemText itemText_;
  IsAlternate isAlternate_;
  std::vector<KeyWord> exitKeys_;
};

}  // namespace platform
