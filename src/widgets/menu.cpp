/*
 * Runs a tree of menu levels in which each item may own the level below it. While the menu is
 * built, building_ is the stack of levels begun and not yet ended; finish() then computes the
 * frames and allows the menu to run. From then on open_ is the path from the top level to the
 * innermost open one, which takes the keys and supplies the help line. Opening a level saves the
 * screen under it and closing puts it back, so levels have to close in the reverse order of
 * opening. run() passes keys and clicks to handlers that return true when the menu should end.
 */
#include "widgets/menu.h"

#include <algorithm>
#include <set>

#include "dos/letter_case.h"

namespace platform {

// Owns its submenu, so destroying the top level frees the whole tree.
struct Menu::Item {
  std::string label;
  int position = 1;
  int hotKey = 0;
  int id = 0;
  std::string help;
  std::unique_ptr<Level> submenu;
};

// rect is set by layOut(). under holds the covered screen while the level is shown, and selected
// outlives closing, so a reopened level highlights the same item.
struct Menu::Level {
  MenuLevelStyle style;
  std::vector<Item> items;
  Level* parent = nullptr;
  Rect rect;
  std::size_t selected = 0;
  SavedRect under;
  bool horizontal() const { return style.orientation == MenuOrientation::Horizontal; }
};

Menu::Menu(Screen& screen, const MenuLevelStyle& topLevel) : screen_(screen) {
  root_ = std::make_unique<Level>();
  root_->style = topLevel;
  // Both stacks start with the top level, which endSubmenu() and closeTo(1) leave in place, so
  // open_.back() is valid from here on.
  building_.push_back(root_.get());
  open_.push_back(root_.get());
}

// Defined here because Level is incomplete in the header and unique_ptr needs the full type to
// delete it.
Menu::~Menu() = default;

void Menu::addItem(std::string label, int position, int hotKey, int id, std::string help) {
  // A null top marks a submenu begun without an item to hang from; items added there are dropped.
  if (building_.empty() || !building_.back()) return;
  Item item;
  item.label = std::move(label);
  item.position = position;
  item.hotKey = hotKey >= 0 && hotKey <= int(item.label.size()) ? hotKey : 0;
  item.id = id;
  item.help = std::move(help);
  building_.back()->items.push_back(std::move(item));
  // The new item has no place in the computed frames until finish() runs again.
  finished_ = false;
}

void Menu::beginSubmenu(const MenuLevelStyle& style) {
  if (building_.empty() || !building_.back() || building_.back()->items.empty()) {
    building_.push_back(nullptr);  // makes finish() fail: a submenu needs an item
    return;
  }
  Level* parent = building_.back();
  // Allocated on its own, so the pointers in building_ and open_ stay valid when an items vector
  // grows and moves its items.
  auto level = std::make_unique<Level>();
  level->style = style;
  level->parent = parent;
  building_.push_back(level.get());
  parent->items.back().submenu = std::move(level);
}

void Menu::endSubmenu() {
  // The top level is not popped, so an extra call does nothing.
  if (building_.size() > 1) building_.pop_back();
}

bool Menu::layOut(Level& level) {
  if (level.items.empty()) return false;
  const MenuLevelStyle& s = level.style;
  // The header needs its own length plus the two frame corners.
  int headerRoom = int(s.header.size()) + 2;
  Rect r{s.left, s.top, s.left, s.top};
  if (level.horizontal()) {
    int right = s.left + 1;
    for (const Item& item : level.items) {
      if (item.position < 1) return false;
      // With left 1, position 2 and a 7-letter label, the letters fill columns 3 to 9, the
      // highlight's closing blank is column 10 and the frame stands at 11.
      right = std::max(right, s.left + item.position + int(item.label.size()) + 1);
    }
    r.x2 = std::max(right, s.left + headerRoom - 1);
    r.y2 = s.top + 2;
  } else {
    int longest = 0, lowest = 0;
    for (const Item& item : level.items) {
      if (item.position < 1) return false;
      longest = std::max(longest, int(item.label.size()));
      lowest = std::max(lowest, item.position);
    }
    // With left 1 and a longest label of 10, the frame ends at column 14, leaving 12 columns
    // inside: the label and a blank on either side.
    r.x2 = std::max(s.left + longest + 3, s.left + headerRoom - 1);
    r.y2 = s.top + lowest + 1;
  }
  if (!r.valid() || s.helpRow < 0 || s.helpRow > kScreenRows) return false;
  level.rect = r;
  for (Item& item : level.items) {
    if (item.submenu && !layOut(*item.submenu)) return false;
  }
  return true;
}

bool Menu::finish() {
  // Takes the old picture off while the frames still match it, before layOut() replaces them.
  if (displayed_) erase();
  bool complete = building_.size() == 1 && building_.back() == root_.get();
  finished_ = complete && layOut(*root_);
  open_.assign(1, root_.get());
  return finished_;
}

Menu::Level& Menu::focus() const { return *open_.back(); }

// Needs a level with at least one item, which finish() ensures by refusing empty levels.
Menu::Item& Menu::focusItem() const { return focus().items[focus().selected]; }

int Menu::highlightedId() const { return finished_ ? focusItem().id : 0; }

// --- Drawing

void Menu::drawItem(const Level& level, std::size_t index) const {
  const Item& item = level.items[index];
  const MenuColours& c = level.style.colours;
  bool isSelected = index == level.selected;
  // The selected item of a level that is open but not innermost is the one whose submenu hangs
  // below it.
  bool isOpen = isSelected && &level != open_.back() &&
                std::find(open_.begin(), open_.end(), &level) != open_.end();
  Attr attr = !isSelected ? c.body : isOpen ? c.openItem : c.highlight;
  Attr hotAttr = isSelected && !isOpen ? c.highlightHotKey : c.hotKey;
  int row, col, span;
  if (level.horizontal()) {
    row = level.rect.y1 + 1;
    // This is the column of the blank before the label, so adding the 1-based hotKey below gives
    // the letter itself.
    col = level.rect.x1 + item.position - 1;
    span = int(item.label.size()) + 2;
  } else {
    row = level.rect.y1 + item.position;
    col = level.rect.x1 + 1;
    span = level.rect.width() - 2;
  }
  std::string text = " " + item.label;
  text.resize(std::size_t(std::max(span, 0)), ' ');
  screen_.writeString(row, col, text, attr);
  if (item.hotKey > 0) screen_.setAttr(row, col + item.hotKey, 1, hotAttr);
}

void Menu::drawLevel(const Level& level) const {
  const MenuLevelStyle& s = level.style;
  const Rect& r = level.rect;
  if (r.width() > 2 && r.height() > 2)
    screen_.fill(Rect{r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1}, Cell{' ', s.colours.body});
  screen_.drawFrame(r, s.frame, s.colours.frame, s.header, s.colours.header);
  for (std::size_t i = 0; i < level.items.size(); ++i) drawItem(level, i);
}

void Menu::drawHelp() const {
  const Level& level = focus();
  int row = level.style.helpRow;
  if (row < 1) return;
  std::string text = focusItem().help.substr(0, kScreenCols);
  // Padded to the full row so that a shorter help text wipes out a longer one.
  text.resize(kScreenCols, ' ');
  screen_.writeString(row, 1, text, level.style.colours.help);
}

// --- Showing and hiding

void Menu::openLevel(Level& level) {
  // Has to be saved before anything of this level is drawn, or closing it would bring the menu's
  // own picture back.
  level.under = screen_.saveRect(level.rect);
  // display() has already put the top level in open_, so it is not added twice. For a submenu, the
  // parent's item is redrawn after the push, because drawItem() chooses the open colour by looking
  // at open_.
  if (open_.back() != &level) {
    Level* parent = open_.back();
    open_.push_back(&level);
    drawItem(*parent, parent->selected);
  }
  drawLevel(level);
}

void Menu::closeLevel(Level& level) {
  screen_.restoreRect(level.under);
  level.under = SavedRect{};
}

// Closes from the innermost level outwards, since each saved area may contain parts of the levels
// opened before it. The new innermost level's item then changes from the open colour back to the
// highlight. depth must be at least 1.
void Menu::closeTo(std::size_t depth) {
  while (open_.size() > depth) {
    Level* level = open_.back();
    if (displayed_) closeLevel(*level);
    open_.pop_back();
  }
  if (displayed_) drawItem(focus(), focus().selected);
}

void Menu::display() {
  if (!finished_ || displayed_) return;
  std::set<int> helpRows;
  // Every level may name its own help row; save each one once.
  std::vector<const Level*> todo{root_.get()};
  while (!todo.empty()) {
    const Level* level = todo.back();
    todo.pop_back();
    helpRows.insert(level->style.helpRow);
    for (const Item& item : level->items)
      if (item.submenu) todo.push_back(item.submenu.get());
  }
  helpUnder_.clear();
  // Help rows are saved before any level is drawn, so a level lying across one does not end up in
  // the saved copy.
  for (int row : helpRows)
    if (row >= 1) helpUnder_.push_back(screen_.saveRect(Rect{1, row, kScreenCols, row}));
  displayed_ = true;
  // openLevel() appends to open_, so the remembered path is copied, cut to the top level and
  // opened again step by step. This brings back the submenus left open by an erase() without
  // reset.
  std::vector<Level*> path = open_;
  open_.assign(1, root_.get());
  openLevel(*root_);
  for (std::size_t i = 1; i < path.size(); ++i) openLevel(*path[i]);
  drawHelp();
}

void Menu::erase(bool reset) {
  if (displayed_) {
    // Undoes display() backwards: innermost level first, help rows last. open_ is kept for the
    // next display().
    for (auto level = open_.rbegin(); level != open_.rend(); ++level) closeLevel(**level);
    for (auto saved = helpUnder_.rbegin(); saved != helpUnder_.rend(); ++saved)
      screen_.restoreRect(*saved);
    helpUnder_.clear();
    displayed_ = false;
  }
  if (reset) resetSelection();
}

void Menu::resetSelection() {
  // Submenus leave the screen first, while open_ still lists them.
  if (displayed_) closeTo(1);
  open_.assign(1, root_.get());
  // Visits closed submenus too, as they keep their own selected item.
  std::vector<Level*> todo{root_.get()};
  while (!todo.empty()) {
    Level* level = todo.back();
    todo.pop_back();
    level->selected = 0;
    for (Item& item : level->items)
      if (item.submenu) todo.push_back(item.submenu.get());
  }
  pulledDown_ = false;
  if (displayed_) {
    drawLevel(*root_);
    drawHelp();
  }
}

MenuPath Menu::savePath() const {
  MenuPath path;
  for (const Level* level : open_) path.items.push_back(int(level->selected));
  return path;
}

void Menu::restorePath(const MenuPath& path) {
  if (!finished_) return;
  if (displayed_) closeTo(1);
  open_.assign(1, root_.get());
  Level* level = root_.get();
  for (std::size_t i = 0; i < path.items.size(); ++i) {
    int index = path.items[i];
    if (index < 0 || std::size_t(index) >= level->items.size()) break;
    level->selected = std::size_t(index);
    if (displayed_) drawItem(*level, level->selected);
    // The last index only highlights. A path {1, 0} selects the second top item and opens its
    // submenu, then selects the first item there and stops without opening anything below it.
    if (i + 1 == path.items.size()) break;
    Level* next = level->items[level->selected].submenu.get();
    if (!next) break;
    if (displayed_) openLevel(*next);
    else open_.push_back(next);
    level = next;
  }
  pulledDown_ = open_.size() > 1 && root_->horizontal();
  if (displayed_) drawHelp();
}

// --- Moving

void Menu::moveWithin(int step) {
  Level& level = focus();
  std::size_t n = level.items.size();
  // Adding n keeps the sum from going negative before the unsigned conversion: with 5 items, step
  // -1 from item 0 gives (0 + 4) % 5 = 4. Step 0 just redraws, which callers use after setting
  // selected themselves.
  level.selected = (level.selected + std::size_t(step + int(n))) % n;
  for (std::size_t i = 0; i < n; ++i) drawItem(level, i);
}

bool Menu::hasHorizontalParent() const {
  return open_.size() >= 2 && open_[open_.size() - 2]->horizontal();
}

// Moves along the nearest horizontal level below the focus, reopening the
// neighbour's submenu when one was open.
bool Menu::moveAcross(int step) {
  std::size_t depth = open_.size();
  while (depth > 0 && !open_[depth - 1]->horizontal()) --depth;
  if (depth == 0) return false;
  // Decided before closeTo() shortens open_. pulledDown_ carries the wish over an item without a
  // submenu, so the next neighbour that has one still opens it.
  bool reopen = open_.size() > depth || pulledDown_;
  closeTo(depth);
  moveWithin(step);
  if (reopen) {
    pulledDown_ = true;
    openSubmenu();
  }
  return true;
}

bool Menu::openSubmenu() {
  Level* sub = focusItem().submenu.get();
  if (!sub) return false;
  if (focus().horizontal()) pulledDown_ = true;
  openLevel(*sub);
  return true;
}

// RETURN on the highlighted item: opens its submenu or chooses it.
bool Menu::activate(MenuChoice& choice) {
  // False keeps the menu running, now inside the submenu.
  if (openSubmenu()) return false;
  choice = MenuChoice{focusItem().id, key::Return};
  return true;
}

bool Menu::handleKey(KeyWord k, MenuChoice& choice) {
  // Tested first, so a select key wins over its usual meaning, be it RETURN, ESC, an arrow or a
  // hot key.
  if (std::find(selectKeys_.begin(), selectKeys_.end(), k) != selectKeys_.end()) {
    choice = MenuChoice{focusItem().id, k};
    return true;
  }
  if (keyChar(k) == '\r') return activate(choice);
  if (keyChar(k) == 0x1B) {
    if (open_.size() > 1) {
      closeTo(open_.size() - 1);
      // Back on the top level, Left and Right move without opening submenus until one is opened
      // again.
      if (open_.size() == 1) pulledDown_ = false;
      return false;
    }
    choice = MenuChoice{focusItem().id, key::Esc};
    return true;
  }
  bool across = focus().horizontal();
  switch (k) {
    case key::Home:
      focus().selected = 0;
      moveWithin(0);
      return false;
    case key::End:
      focus().selected = focus().items.size() - 1;
      moveWithin(0);
      return false;
    case key::Left:
      if (across || hasHorizontalParent()) moveAcross(-1);
      else if (open_.size() > 1) closeTo(open_.size() - 1);
      return false;
    case key::Right:
      // In a vertical level a submenu has priority; moving to the neighbour happens when the item
      // has none and the level above is horizontal.
      if (across) moveAcross(1);
      else if (!openSubmenu() && hasHorizontalParent()) moveAcross(1);
      return false;
    case key::Up:
      if (!across) moveWithin(-1);
      return false;
    case key::Down:
      if (across) openSubmenu();
      else moveWithin(1);
      return false;
    default: break;
  }
  std::uint8_t ch = upperCase(keyChar(k));
  if (ch < 32) return false;
  Level& level = focus();
  for (std::size_t i = 0; i < level.items.size(); ++i) {
    const Item& item = level.items[i];
    // Both sides are capitalised, so case does not matter. When two items share a letter, the
    // first in building order is taken.
    if (item.hotKey > 0 && upperCase(std::uint8_t(item.label[item.hotKey - 1])) == ch) {
      level.selected = i;
      moveWithin(0);
      return activate(choice);
    }
  }
  return false;
}

bool Menu::handleClick(const MouseClick& click, MenuChoice& choice) {
  // Looks from the innermost level outwards, because a submenu is drawn over its parents. A click
  // inside a level but off its items ends the search, so it does not reach a level underneath.
  for (std::size_t depth = open_.size(); depth > 0; --depth) {
    Level& level = *open_[depth - 1];
    if (!level.rect.contains(click.col, click.row)) continue;
    for (std::size_t i = 0; i < level.items.size(); ++i) {
      const Item& item = level.items[i];
      bool hit;
      if (level.horizontal()) {
        // The clickable span is the one drawItem() paints: the label with one blank before and
        // after.
        int from = level.rect.x1 + item.position - 1;
        hit = click.row == level.rect.y1 + 1 && click.col >= from &&
              click.col < from + int(item.label.size()) + 2;
      } else {
        hit = click.row == level.rect.y1 + item.position && click.col > level.rect.x1 &&
              click.col < level.rect.x2;
      }
      if (!hit) continue;
      // Submenus below the clicked level close before the selection moves, so their saved areas go
      // back first and the redrawn items stay on top.
      closeTo(depth);
      level.selected = i;
      moveWithin(0);
      return activate(choice);
    }
    return false;
  }
  return false;
}

MenuChoice Menu::run() {
  if (!finished_) return MenuChoice{0, key::Esc};
  display();
  screen_.saveCursor();
  screen_.setCursorShape(CursorShape::Hidden);
  // The help line on row 1 says what the highlighted item does; the status
  // line on row 25 only how to leave the menu: a short terminal keeps row 1.
  ViewHintScope view(screen_, ViewHint::Edge::Top);
  MenuChoice choice;
  for (;;) {
    drawHelp();
    InputEvent e = input.next(screen_);
    bool done =
        e.kind == InputEvent::Kind::Mouse ? handleClick(e.mouse, choice) : handleKey(e.key, choice);
    if (done) break;
  }
  // The last key or click may have moved the highlight as it chose an item, so the help line is
  // brought up to date before returning.
  drawHelp();
  screen_.restoreCursor();
  return choice;
}

}  // namespace platform
