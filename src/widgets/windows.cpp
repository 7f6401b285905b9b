/*
 * Keeps overlapping windows on one screen by saving, for each displayed window, the cells it
 * covers. Those cells are right only as long as windows come off from the top down, so a change
 * lower in the stack lifts the windows above it, makes the change and puts them back. The shown_
 * list holds that order, and the screen's text window and attribute follow its last entry.
 */
#include "widgets/windows.h"

#include <algorithm>

namespace platform {

Rect Window::inside() const {
  const Rect& r = spec_.rect;
  if (!spec_.framed) return r;
  return Rect{r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
}

Window* WindowStack::create(const WindowSpec& spec) {
  if (!spec.rect.valid()) return nullptr;
  if (spec.framed && (spec.rect.width() < 3 || spec.rect.height() < 3)) return nullptr;
  owned_.push_back(std::unique_ptr<Window>(new Window(spec)));
  return owned_.back().get();
}

void WindowStack::draw(Window& w, bool clear) {
  const WindowSpec& s = w.spec_;
  if (clear) screen_.fill(w.inside(), Cell{' ', s.windowAttr});
  if (s.framed) screen_.drawFrame(s.rect, s.frame, s.frameAttr, s.header, s.headerAttr);
  screen_.setWindow(w.inside());
  screen_.setTextAttr(s.windowAttr);
}

void WindowStack::drawFrame(const Window& w) {
  const WindowSpec& s = w.spec_;
  if (s.framed) screen_.drawFrame(s.rect, s.frame, s.frameAttr, s.header, s.headerAttr);
}

bool WindowStack::display(Window& w) {
  if (w.displayed_) return bringToTop(w);
  // The covered cells must be saved before draw overwrites them.
  w.under_ = screen_.saveRect(w.rect());
  w.displayed_ = true;
  shown_.push_back(&w);
  draw(w, w.spec_.clearOnDisplay);
  return true;
}

// Takes a window off the screen, which must be the top one.
void WindowStack::lift(Window& w) {
  screen_.restoreRect(w.under_);
  w.displayed_ = false;
  shown_.pop_back();
}

// Shows a window again with the contents it had when lifted.
void WindowStack::put(Window& w, const SavedRect& contents) {
  // What lies below may have changed since the window was lifted, so the covered cells are saved
  // afresh.
  w.under_ = screen_.saveRect(w.rect());
  screen_.restoreRect(contents);
  w.displayed_ = true;
  shown_.push_back(&w);
}

bool WindowStack::eraseTop() {
  if (shown_.empty()) return false;
  lift(*shown_.back());
  if (Window* t = top()) makeCurrent(*t);
  return true;
}

std::vector<WindowStack::Lifted> WindowStack::liftAbove(Window& w) {
  std::vector<Lifted> above;
  // Ends only on reaching w, so w must be in shown_; the callers look for it first.
  while (shown_.back() != &w) {
    Window* t = shown_.back();
    above.push_back(Lifted{t, screen_.saveRect(t->rect())});
    lift(*t);
  }
  return above;
}

void WindowStack::putBack(const std::vector<Lifted>& above) {
  // The list was filled from the top down, so it is walked backwards to put the lowest window back
  // first.
  for (auto r = above.rbegin(); r != above.rend(); ++r) put(*r->window, r->contents);
}

void WindowStack::makeCurrent(const Window& w) {
  screen_.setWindow(w.inside());
  screen_.setTextAttr(w.spec_.windowAttr);
}

bool WindowStack::erase(Window& w) {
  if (std::find(shown_.begin(), shown_.end(), &w) == shown_.end()) return false;
  // With A, B, C shown and B erased, C is lifted, then B, and C goes back with A's cells as the
  // ones it covers.
  std::vector<Lifted> above = liftAbove(w);
  lift(w);
  putBack(above);
  if (Window* t = top()) makeCurrent(*t);
  return true;
}

bool WindowStack::bringToTop(Window& w) {
  if (std::find(shown_.begin(), shown_.end(), &w) == shown_.end()) return false;
  if (shown_.back() != &w) {
    std::vector<Lifted> above = liftAbove(w);
    // Taken once nothing overlaps w, so the picture is whole and text written in the window
    // survives the raise.
    SavedRect mine = screen_.saveRect(w.rect());
    lift(w);
    putBack(above);
    put(w, mine);
  }
  makeCurrent(w);
  return true;
}

bool WindowStack::moveTo(Window& w, int topRow, int bottomRow) {
  Rect moved{w.rect().x1, topRow, w.rect().x2, bottomRow};
  if (!moved.valid()) return false;
  if (w.spec_.framed && moved.height() < 3) return false;
  if (w.displayed_) {
    // lift takes off the last entry of shown_, so w has to be on top; the old rectangle is still
    // needed here.
    bringToTop(w);
    lift(w);
  }
  w.spec_.rect = moved;
  w.under_ = screen_.saveRect(moved);
  w.displayed_ = true;
  shown_.push_back(&w);
  draw(w, true);
  return true;
}

void WindowStack::dispose(Window& w) {
  // shown_ holds plain pointers, so the window must leave it before its owner destroys it; w is
  // dangling afterwards.
  if (w.displayed_) erase(w);
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                              [&](const std::unique_ptr<Window>& p) { return p.get() == &w; }),
               owned_.end());
}

}  // namespace platform
