/*
 * Lets the user choose one item of a scrolling list by key or mouse. runInWindow opens a window
 * and hands its inside to runInArea, whose loop draws, waits for one event, moves the current item
 * and has firstVisible scroll the list to it. The pair current and first is the state of a run;
 * both are 0 for an empty list, which draw shows as blank rows.
 */
#include "widgets/pick_list.h"

#include <algorithm>

namespace platform {

PickList::PickList(Screen& screen, WindowStack& windows, int count, ItemText itemText)
    : screen_(screen),
      windows_(windows),
      count_(std::max(0, count)),
      itemText_(std::move(itemText)) {}

// Scrolls no further than current requires: with 20 items on 5 rows, current 12 and first 3 give
// 12 - 5 + 1 = 8, so items 8 to 12 show.
int PickList::firstVisible(int count, int height, int current, int first) {
  if (count <= 0 || height <= 0) return 0;
  int lastFirst = std::max(1, count - height + 1);
  if (first <= 0) first = current;
  if (current < first) first = current;
  if (current > first + height - 1) first = current - height + 1;
  // The clamp cannot hide current, since the last page ends at count: current 18 with no wished
  // first starts at 18, is drawn back to 16 and shows 16 to 20.
  return std::clamp(first, 1, lastFirst);
}

void PickList::draw(const Rect& area, const PickColours& colours, int current, int first) const {
  for (int row = 0; row < area.height(); ++row) {
    int item = first + row;
    std::string text;
    Attr attr = colours.normal;
    // Rows past the last item are still written, as blanks, so nothing of an earlier picture stays
    // there.
    if (first > 0 && item <= count_) {
      text = itemText_ ? itemText_(item) : std::string();
      bool alternate = isAlternate_ && isAlternate_(item);
      if (item == current) attr = alternate ? colours.altSelected : colours.selected;
      else attr = alternate ? colours.altNormal : colours.normal;
    }
    text.resize(std::size_t(area.width()), ' ');
    screen_.writeString(area.y1 + row, area.x1, text, attr);
  }
}

PickResult PickList::runInWindow(const PickWindowSpec& spec, int current, int first) {
  WindowSpec w;
  w.rect = spec.rect;
  w.frame = spec.frame;
  w.header = spec.header;
  w.windowAttr = spec.colours.normal;
  w.frameAttr = spec.colours.frame;
  w.headerAttr = spec.colours.header;
  Window* window = windows_.create(w);
  if (!window) return PickResult{key::Esc, count_ ? std::clamp(current, 1, count_) : 0, 0};
  windows_.display(*window);
  PickResult result = runInArea(window->inside(), spec.colours, current, first);
  windows_.dispose(*window);
  return result;
}

PickResult PickList::runInArea(const Rect& area, const PickColours& colours, int current,
                               int first) {
  if (!area.valid()) return PickResult{key::Esc, 0, 0};
  const int height = area.height();
  current = count_ ? std::clamp(current, 1, count_) : 0;
  first = firstVisible(count_, height, current, first);
  screen_.saveCursor();
  screen_.setCursorShape(CursorShape::Hidden);
  // The lit line is the focus a short terminal keeps in view.
  ViewHintScope view(screen_, screen_.viewHint());
  PickResult result;
  for (;;) {
    draw(area, colours, current, first);
    screen_.setFocusRow(area.y1 + current - first);
    InputEvent e = input.next(screen_);
    if (e.kind == InputEvent::Kind::Mouse) {
      int item = first + (e.mouse.row - area.y1);
      if (count_ && area.contains(e.mouse.col, e.mouse.row) && item <= count_) {
        current = item;
        result.key = key::Return;
        break;
      }
      continue;
    }
    KeyWord k = e.key;
    // Exit keys are tested before the moves, so a key such as Up no longer moves the list once it
    // is an exit key.
    if (std::find(exitKeys_.begin(), exitKeys_.end(), k) != exitKeys_.end()) {
      result.key = k;
      break;
    }
    if (keyChar(k) == '\r') {
      result.key = key::Return;
      break;
    }
    if (keyChar(k) == 0x1B) {
      result.key = key::Esc;
      break;
    }
    if (!count_) continue;
    switch (k) {
      case key::Up: current = std::max(1, current - 1); break;
      case key::Down: current = std::min(count_, current + 1); break;
      case key::PgUp:
        current = std::max(1, current - height);
        first = std::max(1, first - height);
        break;
      case key::PgDn:
        current = std::min(count_, current + height);
        // Moving first along with current keeps the lit line on its row; firstVisible below draws
        // it back when this passes the last page.
        first = first + height;
        break;
      case key::Home:
      case key::CtrlPgUp: current = 1; break;
      case key::End:
      case key::CtrlPgDn: current = count_; break;
      default: continue;
    }
    first = firstVisible(count_, height, current, first);
  }
  // A click changes current and leaves the loop undrawn, so the lit line is brought up to date
  // here.
  draw(area, colours, current, first);
  screen_.restoreCursor();
  result.current = current;
  result.first = first;
  return result;
}

}  // namespace platform
