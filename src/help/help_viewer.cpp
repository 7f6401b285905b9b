/*
 * Turns the coded text of a help topic into pages of coloured cells and lets the user browse them
 * in a window until Esc. LayOutTopic feeds the text to PageBuilder and records where each
 * cross-reference lands; the Browse struct then holds the current layout, page and selection while
 * show runs the event loop. Handlers mostly change that state, and the next pass of the loop
 * redraws the page from it. Following a reference, choosing from the index and going back load
 * another topic into the same window, with history_ recording the path. A file must be open before
 * show or index can do anything.
 */
#include "help/help_viewer.h"

#include <algorithm>
#include <cstdlib>

#include "dos/letter_case.h"
#include "widgets/pick_list.h"

namespace help {
namespace {

namespace key = platform::key;
using platform::Cell;

constexpr std::string_view kLeaveHint = " ESC leaves Help, F1 for Index ";
constexpr std::string_view kPageUpHint = "PgUp", kPageDownHint = "PgDn";
constexpr std::uint8_t kCtrlC = 0x03, kCtrlD = 0x04, kCtrlE = 0x05, kCtrlQ = 0x11, kCtrlR = 0x12,
                       kCtrlS = 0x13, kCtrlW = 0x17, kCtrlX = 0x18, kCtrlZ = 0x1A;

// Builds pages line by line.
class PageBuilder {
 public:
  // At least one line per page is enforced because endLine compares for equality after adding a
  // line: with a limit of 0 the count would go 1, 2, 3 and no page would ever fill.
  PageBuilder(TopicLayout& layout, int linesPerPage)
      : layout_(layout), linesPerPage_(std::size_t(std::max(linesPerPage, 1))) {}

  bool full() const { return layout_.pages.size() >= std::size_t(kMaxPages); }
  void put(Cell cell) { line_.push_back(cell); }
  void endLine() {
    page_.push_back(std::move(line_));
    // A moved-from vector is valid but its contents are unspecified, so it is cleared before the
    // next line is built in it.
    line_.clear();
    if (page_.size() == linesPerPage_) endPage();
  }
  // A line still being built belongs to the page that ends, so it is closed first. If that line
  // happens to fill the page, endLine has already stored it and the second endPage finds nothing
  // to do.
  void pageBreak() {
    if (!line_.empty()) endLine();
    endPage();
  }
  void finish() {
    pageBreak();
    // Even an empty topic gets one blank page, so page 0 exists and draw can index pages without a
    // check.
    if (layout_.pages.empty()) layout_.pages.emplace_back();
  }
  // Where the next character goes.
  RefPiece here() const {
    return RefPiece{int(layout_.pages.size()), int(page_.size()), int(line_.size()), 0};
  }

 private:
  // Empty pages are dropped, so a page break straight after a full page leaves no blank one.
  // Beyond kMaxPages the lines are discarded.
  void endPage() {
    if (!page_.empty() && !full()) layout_.pages.push_back(std::move(page_));
    page_.clear();
  }

  TopicLayout& layout_;
  std::size_t linesPerPage_;
  std::vector<std::vector<Cell>> page_;
  std::vector<Cell> line_;
};

// Highlights nest: a code already on the stack switches its colour off
// again, any other is pushed (up to the nesting limit).
void ToggleHighlight(std::vector<std::uint8_t>& stack, std::uint8_t code) {
  auto found = std::find(stack.rbegin(), stack.rend(), code);
  // The search runs from the top of the stack. A reverse iterator's base() points one element
  // further on, hence the std::next to erase the element found. With 1 then 2 on the stack, a
  // second 1 leaves just 2, so the colour of 2 stays in force.
  if (found != stack.rend()) stack.erase(std::next(found).base());
  else if (stack.size() < std::size_t(kMaxHighlightDepth)) stack.push_back(code);
}

// Adds one character to the reference. It lengthens the last piece when it follows directly on the
// same line, otherwise it starts a new piece: characters at columns 4, 5 and 6 make one piece of
// length 3, and one at column 0 of the next line starts a second.
void AddToRef(CrossRef& ref, const RefPiece& at) {
  if (!ref.pieces.empty()) {
    RefPiece& last = ref.pieces.back();
    if (last.page == at.page && last.line == at.line && last.col + last.length == at.col) {
      ++last.length;
      return;
    }
  }
  ref.pieces.push_back(RefPiece{at.page, at.line, at.col, 1});
}

// A piece covers col up to but not including col + length, so one at column 4 of length 3 matches
// columns 4 to 6.
const RefPiece* PieceAt(const CrossRef& ref, int page, int line, int col) {
  for (const RefPiece& p : ref.pieces)
    if (p.page == page && p.line == line && col >= p.col && col < p.col + p.length) return &p;
  return nullptr;
}

}  // namespace

TopicLayout LayOutTopic(const std::vector<std::uint8_t>& text, int linesPerPage,
                        const ViewerColours& colours) {
  TopicLayout layout;
  PageBuilder pages(layout, linesPerPage);
  std::vector<std::uint8_t> highlights;
  bool refNumberRead = false, inRefText = false;
  // Text past the last allowed page is not read at all, so references found there never enter the
  // layout.
  for (std::size_t i = 0; i < text.size() && !pages.full(); ++i) {
    std::uint8_t c = text[i];
    switch (c) {
      case 1:
      case 2:
      case 3: ToggleHighlight(highlights, c); continue;
      case code::CrossRef:
        // A reference code needs two bytes after it. When the text is cut short, moving i to the
        // end stops the layout without reading past the text.
        if (i + 2 >= text.size()) {
          i = text.size();
          continue;
        }
        // The target is stored low byte first: 0x34 then 0x12 gives topic 0x1234. The reference
        // starts without pieces and stays that way if no text follows, which is why Browse tests
        // shown() before using it.
        layout.refs.push_back(CrossRef{std::uint16_t(text[i + 1] | (text[i + 2] << 8)), {}});
        i += 2;
        refNumberRead = true;
        continue;
      case code::CrossRefText:
        // The 5 after a reference's number opens its text, the next closes it.
        inRefText = refNumberRead;
        refNumberRead = false;
        continue;
      case code::PageBreak: pages.pageBreak(); continue;
      case code::LineEnd: pages.endLine(); continue;
      default: break;
    }
    platform::Attr attr = colours.window;
    // Reference text takes its own colour even inside a highlight. The highlight stack is left
    // alone, so the earlier colour returns after the reference. refs.back() exists here because
    // inRefText is set only after a reference was pushed.
    if (inRefText) {
      attr = colours.ref;
      AddToRef(layout.refs.back(), pages.here());
    } else if (!highlights.empty()) {
      // The codes on the stack are 1 to 3 and the colour array starts at 0, hence the minus 1. The
      // innermost open highlight decides the colour.
      attr = colours.highlight[highlights.back() - 1];
    }
    pages.put(Cell{c, attr});
  }
  pages.finish();
  return layout;
}

// --- Opening.

int HelpViewer::open(const std::string& path, int left, int top, int bottom, int indexColumns,
                     const ViewerColours& colours) {
  // The old file is let go before the new one is tried. Position and colours are taken over only
  // on success.
  close();
  int result = HelpFile::open(path, file_);
  if (result == open_result::Ok) {
    left_ = left, top_ = top, bottom_ = bottom, indexColumns_ = indexColumns;
    colours_ = colours;
  }
  return result;
}

int HelpViewer::open(std::unique_ptr<ByteSource> source, int left, int top, int bottom,
                     int indexColumns, const ViewerColours& colours) {
  close();
  int result = HelpFile::open(std::move(source), file_);
  if (result == open_result::Ok) {
    left_ = left, top_ = top, bottom_ = bottom, indexColumns_ = indexColumns;
    colours_ = colours;
  }
  return result;
}

void HelpViewer::close() { file_.reset(); }

platform::Rect HelpViewer::windowRect() const {
  int width = file_ ? file_->header().width : kDefaultWidth;
  platform::Rect rect{left_, top_, left_ + width - 1, bottom_};
  // A window that would run off the right edge is moved left rather than narrowed. On an 80-column
  // screen, left 30 and width 60 would end at 89, so it becomes 21 to 80. Only a width above the
  // screen's is cut.
  if (rect.x2 > platform::kScreenCols) {
    rect.x2 = platform::kScreenCols;
    rect.x1 = std::max(1, platform::kScreenCols - width + 1);
  }
  return rect;
}

bool HelpViewer::load(std::uint16_t topic, TopicLayout& layout, std::string& name) {
  std::vector<std::uint8_t> text;
  if (!file_ || !file_->readTopic(topic, text)) return false;
  // The frame takes one row at the top and one at the bottom, which leaves height - 2 lines for
  // text. Colours are baked into the cells here, so a later colour change shows in topic text only
  // after the next load.
  layout = LayOutTopic(text, windowRect().height() - 2, colours_);
  name = file_->topicName(topic);
  return true;
}

void HelpViewer::remember(std::uint16_t topic) {
  history_.push_back(topic);
  while (history_.size() > kHistorySize) history_.pop_front();
}

// Wraps a plain key in an event when the mouse is off, so the loop in show handles one type either
// way.
platform::InputEvent HelpViewer::nextEvent() {
  if (screen_.mouseEnabled()) return screen_.readEvent();
  return platform::InputEvent::ofKey(screen_.readKey());
}

// --- Browsing one topic after another in one window.

struct HelpViewer::Browse {
  HelpViewer& viewer;
  platform::Window& window;
  TopicLayout layout;
  std::string name;
  int page = 0;
  int selected = -1;  // the selected cross-reference, -1 for none

  int pageCount() const { return int(layout.pages.size()); }
  // Valid only for a reference with text; callers check shown() first or pass one already
  // selected.
  const RefPiece& firstPiece(int ref) const { return layout.refs[std::size_t(ref)].pieces.front(); }
  bool shown(int ref) const { return !layout.refs[std::size_t(ref)].pieces.empty(); }

  void showTopic(TopicLayout next, std::string nextName) {
    layout = std::move(next);
    name = std::move(nextName);
    page = 0;
    window.setHeader(" " + name + " ");
    viewer.windows_.drawFrame(window);
    selectOnPage();
  }

  // The first selectable cross-reference of the page, if any.
  void selectOnPage() {
    // Leaves -1 when no reference begins on this page. One that merely continues from the page
    // before is not picked.
    selected = -1;
    for (int r = 0; r < int(layout.selectable()); ++r)
      if (shown(r) && firstPiece(r).page == page) {
        selected = r;
        return;
      }
  }
  void turnTo(int p) {
    // Clamping lets callers pass page - 1 or page + 1 unchecked. At either end the page stays the
    // same and so does the selection.
    p = std::clamp(p, 0, pageCount() - 1);
    if (p == page) return;
    page = p;
    selectOnPage();
  }
  void select(int r) {
    selected = r;
    page = firstPiece(r).page;
  }
  // Left and Right: the previous or next cross-reference in text order.
  void step(int direction) {
    // With nothing selected, a forward step starts at reference 0, while a backward step starts at
    // -2 and ends at once.
    for (int r = selected + direction; r >= 0 && r < int(layout.selectable()); r += direction)
      if (shown(r)) return select(r);
  }
  // Up and Down: the nearest cross-reference on an earlier or later line.
  void lineStep(int direction) {
    // With nothing selected, the search starts just outside the current page: line -1 going down,
    // or a line number beyond any real one going up, so references on this page qualify too.
    int fromPage = page, fromLine = direction > 0 ? -1 : 1 << 20, fromCol = 0;
    if (selected >= 0) {
      const RefPiece& at = firstPiece(selected);
      fromPage = at.page, fromLine = at.line, fromCol = at.col;
    }
    auto lineKey = [](int p, int l) { return std::int64_t(p) * (1 << 21) + l; };
    const std::int64_t from = lineKey(fromPage, fromLine);
    int best = -1;
    std::int64_t bestLine = 0;
    int bestDistance = 0;
    for (int r = 0; r < int(layout.selectable()); ++r) {
      if (!shown(r)) continue;
      const RefPiece& p = firstPiece(r);
      std::int64_t line = lineKey(p.page, p.line);
      if (direction > 0 ? line <= from : line >= from) continue;
      int distance = std::abs(p.col - fromCol);
      // The closest line wins first, and the column distance decides only between references on
      // that line. On equal distance the earlier one stays.
      bool nearer = best < 0 || (direction > 0 ? line < bestLine : line > bestLine) ||
                    (line == bestLine && distance < bestDistance);
      if (nearer) best = r, bestLine = line, bestDistance = distance;
    }
    if (best >= 0) select(best);
  }

  void draw() const {
    platform::Screen& screen = viewer.screen_;
    const ViewerColours& colours = viewer.colours_;
    platform::Rect inside = window.inside();
    screen.fill(inside, Cell{' ', colours.window});
    const auto& lines = layout.pages[std::size_t(page)];
    for (int l = 0; l < int(lines.size()) && l < inside.height(); ++l) {
      const auto& cells = lines[std::size_t(l)];
      for (int c = 0; c < int(cells.size()) && c < inside.width(); ++c) {
        Cell cell = cells[std::size_t(c)];
        if (selected >= 0 && PieceAt(layout.refs[std::size_t(selected)], page, l, c))
          cell.attr = colours.selectedRef;
        screen.putCell(inside.y1 + l, inside.x1 + c, cell);
      }
    }
    // Redrawing the frame wipes the hints of the page shown before; the hints must therefore be
    // written after it.
    viewer.windows_.drawFrame(window);
    const platform::Rect& rect = window.rect();
    if (page > 0) screen.writeString(rect.y2, rect.x1 + 1, kPageUpHint, colours.title);
    if (page + 1 < pageCount())
      screen.writeString(rect.y2, rect.x2 - 4, kPageDownHint, colours.title);
    // The middle hint appears only if it leaves room for both page hints. It is 31 characters
    // long, so the window must be at least 31 + 2 * 6 + 2 = 45 columns wide.
    if (rect.width() >= int(kLeaveHint.size() + 2 * (kPageUpHint.size() + 2) + 2))
      screen.writeString(rect.y2, rect.x1 + (rect.width() - int(kLeaveHint.size())) / 2, kLeaveHint,
                         colours.title);
  }

  // A click: on a cross-reference selects it and on the selected one opens
  // it; on the page hints turns the page. True when a topic is to be opened.
  bool click(const platform::MouseClick& m) {
    const platform::Rect& rect = window.rect();
    if (m.row == rect.y2) {
      if (page > 0 && m.col >= rect.x1 + 1 && m.col < rect.x1 + 5) turnTo(page - 1);
      if (page + 1 < pageCount() && m.col >= rect.x2 - 4 && m.col < rect.x2) turnTo(page + 1);
      return false;
    }
    platform::Rect inside = window.inside();
    if (!inside.contains(m.col, m.row)) return false;
    for (int r = 0; r < int(layout.selectable()); ++r) {
      if (!PieceAt(layout.refs[std::size_t(r)], page, m.row - inside.y1, m.col - inside.x1))
        continue;
      // True is returned only for the reference already selected, so the caller can use selected
      // as an index without testing for -1.
      if (r == selected) return true;
      selected = r;
      return false;
    }
    return false;
  }
};

bool HelpViewer::show(std::uint16_t topic) {
  TopicLayout layout;
  std::string name;
  // The topic is loaded before any window is made, so a missing topic changes nothing on the
  // screen.
  if (!load(topic, layout, name)) return false;
  platform::WindowSpec spec;
  spec.rect = windowRect();
  spec.windowAttr = colours_.window;
  spec.frameAttr = colours_.border;
  spec.headerAttr = colours_.title;
  spec.header = " " + name + " ";
  platform::Window* window = windows_.create(spec);
  if (!window || !windows_.display(*window)) {
    if (window) windows_.dispose(*window);
    return false;
  }
  remember(topic);
  screen_.saveCursor();
  screen_.setCursorShape(platform::CursorShape::Hidden);

  Browse b{*this, *window, std::move(layout), std::move(name)};
  b.selectOnPage();
  // The target is passed by value because showTopic replaces the layout it was read from. If
  // loading fails, the current topic stays up and the history is unchanged.
  auto go = [&](std::uint16_t target) {
    TopicLayout next;
    std::string nextName;
    if (!load(target, next, nextName)) return;
    remember(target);
    b.showTopic(std::move(next), std::move(nextName));
  };
  // Drops the current topic and shows the one before, skipping those that no longer load. It does
  // not call remember, since the topic it shows is already last in history_.
  auto back = [&] {
    while (history_.size() >= 2) {
      history_.pop_back();
      TopicLayout previous;
      std::string previousName;
      if (load(history_.back(), previous, previousName))
        return b.showTopic(std::move(previous), std::move(previousName));
    }
  };

  bool quoted = false;  // ^Q waits for its second key
  for (;;) {
    b.draw();
    platform::InputEvent e = nextEvent();
    if (e.kind == platform::InputEvent::Kind::Mouse) {
      if (e.mouse.button == 1 && b.click(e.mouse))
        go(b.layout.refs[std::size_t(b.selected)].target);
      continue;
    }
    const platform::KeyWord k = e.key;
    const std::uint8_t ch = platform::keyChar(k);
    if (quoted) {
      quoted = false;
      // The second key may come with or without Ctrl: ^R is 0x12, and 0x12 | 0x40 is 0x52, the
      // letter R. Any other key is swallowed, so Esc here merely cancels the prefix.
      std::uint8_t letter = ch < 32 ? std::uint8_t(ch | 0x40) : platform::upperCase(ch);
      if (letter == 'R') b.turnTo(0);
      if (letter == 'C') b.turnTo(b.pageCount() - 1);
      continue;
    }
    using A = BrowseAction;
    const BrowseAction action = BrowseActionOf(k);
    // Tested outside the switch, where a break would leave only the switch and not the loop.
    if (action == A::Leave) break;
    switch (action) {
      case A::PreviousPage: b.turnTo(b.page - 1); break;
      case A::NextPage: b.turnTo(b.page + 1); break;
      case A::FirstPage: b.turnTo(0); break;
      case A::LastPage: b.turnTo(b.pageCount() - 1); break;
      case A::Quote: quoted = true; break;
      case A::PreviousRef: b.step(-1); break;
      case A::NextRef: b.step(1); break;
      case A::RefAbove: b.lineStep(-1); break;
      case A::RefBelow: b.lineStep(1); break;
      case A::OpenRef:
        if (b.selected >= 0) go(b.layout.refs[std::size_t(b.selected)].target);
        break;
      case A::Index:
        if (std::uint16_t chosen = index(left_, top_, bottom_, indexColumns_)) go(chosen);
        break;
      case A::Back: back(); break;
      default: break;
    }
  }
  windows_.dispose(*window);
  screen_.restoreCursor();
  return true;
}

BrowseAction BrowseActionOf(platform::KeyWord k) {
  using A = BrowseAction;
  const std::uint8_t ch = platform::keyChar(k);
  if (k == key::Esc) return A::Leave;
  if (k == key::PgUp || ch == kCtrlR) return A::PreviousPage;
  if (k == key::PgDn || ch == kCtrlC) return A::NextPage;
  if (k == key::Home) return A::FirstPage;
  if (k == key::End) return A::LastPage;
  if (ch == kCtrlQ) return A::Quote;
  if (k == key::Left || ch == kCtrlS) return A::PreviousRef;
  if (k == key::Right || ch == kCtrlD) return A::NextRef;
  if (k == key::Up || ch == kCtrlE || ch == kCtrlW) return A::RefAbove;
  if (k == key::Down || ch == kCtrlX || ch == kCtrlZ) return A::RefBelow;
  if (k == key::Return) return A::OpenRef;
  if (k == key::F1) return A::Index;
  if (k == key::AltF1) return A::Back;
  return A::None;
}

// One column of names is all the program asks for.
std::uint16_t HelpViewer::index(int column, int top, int bottom, int /*columns*/) {
  if (!file_) return 0;
  std::vector<IndexEntry> entries = file_->readIndex();
  if (entries.empty()) return 0;
  // The list asks for names by 1-based position, hence i - 1 here and for the result below. The
  // lambda refers to entries, which must outlive the list.
  platform::PickList list(screen_, windows_, int(entries.size()),
                          [&entries](int i) { return " " + entries[std::size_t(i - 1)].name; });
  platform::PickWindowSpec spec;
  int width = file_->header().width;
  spec.rect = {column, top, std::min(platform::kScreenCols, column + width - 1), bottom};
  spec.header = " Topics ";
  spec.colours.normal = colours_.window;
  spec.colours.frame = colours_.border;
  spec.colours.header = colours_.title;
  spec.colours.selected = colours_.selectedRef;
  spec.colours.altNormal = colours_.window;
  spec.colours.altSelected = colours_.selectedRef;
  platform::PickResult r = list.runInWindow(spec);
  // Anything but Return on a real entry counts as no choice, and show then stays on its topic.
  if (r.key != key::Return || r.current < 1) return 0;
  return entries[std::size_t(r.current - 1)].topic;
}

}  // namespace help
