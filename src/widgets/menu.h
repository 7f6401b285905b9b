// The pull-down menu: a bar (or column) of items, some of which open
// submenus, which may open submenus of their own. Every item has a label, a
// position in its level, a hot-key letter, a numeric id and a help line shown
// across one row of the screen while the item is highlighted.
//
// Building, in the order the items appear:
//
//   Menu menu(screen, barStyle);                  // the top level
//   menu.addItem("Do (F9)", 2, 1, 1, "Start the exercise");
//   menu.addItem("Move", 14, 1, 2, "Movement");
//   menu.beginSubmenu(moveStyle);                 // opens under the item just added
//   menu.addItem("Prior (F3)", 1, 1, 21, "Previous exercise");
//   menu.endSubmenu();
//   menu.finish();                                // lays out; false when it does not fit
//   menu.setSelectKeys({key::AltE, key::F9});
//   MenuChoice c = menu.run();                    // c.id, c.key
//
// The menu keeps copies of all its texts.
//
// Placement. A level's style gives the upper-left corner of its frame. In a
// horizontal level an item's position is its column counted from the frame's
// left column (position p puts the label's first letter at screen column
// left + p); its highlight takes one blank before and after the label, and
// the frame ends one column after the last highlight (or wider for the
// header). In a vertical level an item's position is its row counted inside
// the frame (position 1 is row top + 1); labels start at the second column of
// the inside, the inside is two columns wider than the longest label and as
// high as the largest position. Headers are centred on the top frame line.
//
// Keys while the menu runs:
// - In a horizontal level: Left and Right move (wrapping round); Down or RETURN
//   opens the highlighted item's submenu; RETURN on an item without one chooses
//   it. Home and End go to the first and last item.
// - In a vertical level: Up and Down move (wrapping round), Home and End; RETURN
//   chooses the item or opens its submenu, Right opens a submenu too. Left and
//   Right in a level hanging from a horizontal one move along that level to
//   the neighbour and open its submenu, when it has one.
// - A letter (either case) that is the hot key of an item of the current level
//   selects it and acts as RETURN on it.
// - ESC closes the innermost open submenu; at the top level it ends the menu.
// - A select key ends the menu at once, wherever it is.
// - F1, unless it is a select key, is passed over (the program's key reader
//   opens help on it before the menu sees it).
// - A mouse click (mouse enabled) on an item of an open level acts as a hot key.
// The run ends with the menu still on the screen, its submenus as they were.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "terminal/input_hooks.h"
#include "terminal/screen.h"

namespace platform {

enum class MenuOrientation { Horizontal, Vertical };

// The eight colours of a menu level, in slot order.
struct MenuColours {
  Attr frame = 0x07;  // 0: the frame
  Attr header = 0x07;  // 1: the header on the top frame line
  Attr body = 0x07;  // 2: the inside and items' labels
  Attr highlight = 0x70;  // 3: the highlighted item
  Attr hotKey = 0x0F;  // 4: the hot-key letter of an item
  Attr help = 0x07;  // 5: the help line
  Attr openItem = 0x07;  // 6: an item whose submenu is open below it
  Attr highlightHotKey = 0x70;  // 7: the hot-key letter of the highlighted item
  static MenuColours fromSlots(const std::array<Attr, 8>& slots) {
    return MenuColours{slots[0], slots[1], slots[2], slots[3],
                       slots[4], slots[5], slots[6], slots[7]};
  }
};

struct MenuLevelStyle {
  MenuOrientation orientation = MenuOrientation::Vertical;
  int left = 1, top = 1;  // the frame's upper-left corner
  FrameChars frame = kSingleFrame;
  std::string header;
  MenuColours colours;
  int helpRow = 1;  // the screen row of the help line; 0 for none
};

struct MenuChoice {
  int id = 0;  // the chosen item, or the highlighted one for ESC and select keys
  KeyWord key = key::Esc;  // key::Return for a chosen item, key::Esc, or a select key
};

// Which item is highlighted at each open level, top level first: the levels
// below the first are the open submenus.
struct MenuPath {
  std::vector<int> items;  // 0-based item indexes
  friend bool operator==(const MenuPath&, const MenuPath&) = default;
};

class Menu {
 public:
  Menu(Screen& screen, const MenuLevelStyle& topLevel);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  InputHooks input;

  // --- Building.
  // hotKey is the 1-based index of the hot-key letter in the label (0: none).
  // A label can be retranslated to fewer letters than that: the item then has
  // no hot key rather than spoiling the menu.
  void addItem(std::string label, int position, int hotKey, int id, std::string help);
  // The items added next belong to a submenu of the item added last.
  void beginSubmenu(const MenuLevelStyle& style);
  void endSubmenu();
  // Lays the levels out. False (and the menu cannot run) when a level is
  // empty, a submenu is still open, or a level would leave the screen.
  bool finish();
  bool finished() const { return finished_; }

  // Keys that end the menu wherever it is; they are returned as the ending key.
  void setSelectKeys(std::vector<KeyWord> keys) { selectKeys_ = std::move(keys); }

  // --- Running.
  // Shows the menu when it is not on the screen (with the submenus of its
  // path open) and reads keys until a choice or an ending key. A menu that is
  // not finished returns {0, key::Esc} at once.
  MenuChoice run();
  bool displayed() const { return displayed_; }
  // Draws the menu (when not shown) without reading keys.
  void display();
  // Takes the menu off the screen, putting back what was under it (the help
  // rows too). resetSelection: every level highlights its first item again and
  // no submenu is open next time.
  void erase(bool resetSelection = false);
  void resetSelection();

  // The open submenu path, to be restored later: a "kept" menu saves it before
  // a command and restores it after, and then comes back with the same
  // submenus open and items highlighted.
  MenuPath savePath() const;
  // Takes a saved path. Indexes that do not fit the menu end the path there.
  // When the menu is shown, its open submenus change to match at once.
  void restorePath(const MenuPath& path);

  // The id of the highlighted item of the innermost open level.
  int highlightedId() const;

 private:
  struct Level;
  struct Item;

  Level& focus() const;
  Item& focusItem() const;
  void openLevel(Level& level);
  void closeLevel(Level& level);
  void closeTo(std::size_t depth);
  bool openSubmenu();
  void drawLevel(const Level& level) const;
  void drawItem(const Level& level, std::size_t index) const;
  void drawHelp() const;
  void moveWithin(int step);
  bool moveAcross(int step);
  bool hasHorizontalParent() const;
  bool activate(MenuChoice& choice);
  bool handleKey(KeyWord k, MenuChoice& choice);
  bool handleClick(const MouseClick& click, MenuChoice& choice);
  bool layOut(Level& level);

  Screen& screen_;
  std::unique_ptr<Level> root_;
  std::vector<Level*> building_;
  std::vector<Level*> open_;  // the open levels, top level first
  std::vector<KeyWord> selectKeys_;
  std::vector<SavedRect> helpUnder_;
  bool finished_ = false;
  bool displayed_ = false;
  bool pulledDown_ = false;  // moving along the top level opens submenus
};

}  // namespace platform
