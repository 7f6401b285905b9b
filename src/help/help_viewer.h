// The help viewer: shows the topics of a compiled help file in a framed window
// and the help index as a pick list titled " Topics ".
//
// A topic is laid out from its text into pages of as many lines as the window
// has inside its frame (a page break ends a page early; at most 19 pages).
// Highlight codes switch colours, nesting up to 6 deep; cross-references are
// shown in their own colour and the selected one in another; the first 50 of
// a topic can be selected.
//
// Keys inside a topic: PgUp ^R / PgDn ^C pages, Home ^QR / End ^QC first and
// last page, Left ^S / Right ^D the previous or next cross-reference, Up ^E ^W
// / Down ^X ^Z the nearest one on an earlier or a later line, Enter opens the
// selected one, F1 the index, Alt-F1 back to the topic shown before (the last
// 20 are remembered), Esc leaves. With the mouse on, a click selects a
// cross-reference (a second click opens it) and the PgUp and PgDn hints of the
// bottom frame line turn pages.
//
// The viewer reads its keys itself, so F1 inside it never opens a second one.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "terminal/screen.h"
#include "widgets/windows.h"

namespace help {

// The eight colours of the "Help Window" colour set.
struct ViewerColours {
  platform::Attr title = 0x7E, window = 0x4B, border = 0x71;
  platform::Attr highlight[3] = {0x4E, 0x4F, 0x49};  // ^A, ^B, ^C
  platform::Attr selectedRef = 0x1E, ref = 0x0E;
};

inline constexpr int kMaxPages = 19;
inline constexpr int kMaxHighlightDepth = 6;
inline constexpr std::size_t kMaxSelectableRefs = 50;
inline constexpr std::size_t kHistorySize = 20;

// Where a stretch of cross-reference text stands: page, line (0-based) and
// column inside the window, and its length.
struct RefPiece {
  int page = 0, line = 0, col = 0, length = 0;
};

struct CrossRef {
  std::uint16_t target = 0;
  std::vector<RefPiece> pieces;  // more than one when its text runs over a line end
};

// A topic laid out for the window: pages of lines of cells (characters in
// their colours, cross-reference text in the unselected colour).
struct TopicLayout {
  std::vector<std::vector<std::vector<platform::Cell>>> pages;
  std::vector<CrossRef> refs;  // in text order
  std::size_t selectable() const { return std::min(refs.size(), kMaxSelectableRefs); }
};

TopicLayout LayOutTopic(const std::vector<std::uint8_t>& text, int linesPerPage,
                        const ViewerColours& colours);

// What a key does while a topic is shown. ^Q waits for a second key: R the
// first page, C the last.
enum class BrowseAction {
  None,
  Leave,
  PreviousPage,
  NextPage,
  FirstPage,
  LastPage,
  Quote,
  PreviousRef,
  NextRef,
  RefAbove,
  RefBelow,
  OpenRef,
  Index,
  Back,
};
BrowseAction BrowseActionOf(platform::KeyWord key);

class HelpViewer {
 public:
  HelpViewer(platform::Screen& screen, platform::WindowStack& windows)
      : screen_(screen), windows_(windows) {}

  // Opens the help file for a window from column left, rows top to bottom,
  // and an index of indexColumns columns. 0, or the code of the failure
  // (2 missing, 100 unreadable, 106 wrong signature, 11 damaged counts,
  // 203 no memory); a failed open leaves the viewer closed.
  int open(const std::string& path, int left, int top, int bottom, int indexColumns,
           const ViewerColours& colours);
  // Opens a help file already read (tests, the fuzz target).
  int open(std::unique_ptr<ByteSource> source, int left, int top, int bottom, int indexColumns,
           const ViewerColours& colours);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  void setColours(const ViewerColours& colours) { colours_ = colours; }
  HelpFile* file() { return file_.get(); }
  int left() const { return left_; }

  // Shows the topic and lets the student browse until Esc. False, showing
  // nothing, when the topic does not exist or no file is open.
  bool show(std::uint16_t topic);
  // The help index at a column and rows; the topic chosen, or 0 after Esc.
  std::uint16_t index(int column, int top, int bottom, int columns);

  // The window a topic is shown in.
  platform::Rect windowRect() const;

 private:
  struct Browse;
  platform::InputEvent nextEvent();
  bool load(std::uint16_t topic, TopicLayout& layout, std::string& name);
  void remember(std::uint16_t topic);

  platform::Screen& screen_;
  platform::WindowStack& windows_;
  std::unique_ptr<HelpFile> file_;
  ViewerColours colours_;
  int left_ = 1, top_ = 2, bottom_ = 24, indexColumns_ = 1;
  std::deque<std::uint16_t> history_;  // topics shown, the current one last
};

}  // namespace help
