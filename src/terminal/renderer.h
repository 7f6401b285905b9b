// The bytes that bring a terminal from the screen it shows to a new one: only
// the cells that differ, in the order that costs least, the shortest cursor
// moves (or the unchanged cells between written again, or DECRC back to where
// the line being typed was left, with its pen), SGR with only what differs
// (or a reset when shorter), UTF-8 text of the code page 437 glyphs.
//
// On a terminal of another size than the screen the renderer shows it through
// a view: centred on a larger terminal, the rest blank in the terminal's own
// background; on one of 24 rows without one edge row (chooseView). When the
// view moves by a row, the terminal scrolls and only that row is sent.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terminal/cells.h"

namespace platform {

enum class ColourMode {
  TrueColour,  // the exact VGA colours
  Colour256,  // the nearest of the xterm 256-colour cube and grey ramp
  Ansi16,  // the 8 ANSI colours and their bright forms
  Monochrome,  // no colour: bold, underline, reverse and blink
};

// The VGA palette of the 16 PC colours.
struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb vgaColour(int pcColour);
// The xterm 256-colour index nearest to a PC colour (from the cube and the grey ramp).
int nearest256(int pcColour);
// The ANSI colour number (0-7) of a PC colour's hue (PC blue 1 is ANSI 4, PC brown is ANSI yellow).
int ansiOfPc(int pcColour);

// Where the screen stands on the terminal: the screen rows shown (all 25, or
// 24 of them from firstRow on), and the terminal row and column that the
// first shown row and column 1 land on.
struct View {
  int firstRow = 1, rows = kScreenRows;
  int top = 1, left = 1;
  bool shows(int row) const { return row >= firstRow && row < firstRow + rows; }
  friend bool operator==(const View&, const View&) = default;
};

// The view a terminal of this size gives the frame. 25 rows or more: the whole
// screen, centred (a spare row goes below, a spare column to the right). 24
// rows: row 1 (the date line) is left out, or row 25 where the hint wants the
// top edge (the menu's help line), unless the focus (the shown cursor, else
// the hint's focus row) would be out of view: then the other edge row goes.
View chooseView(int terminalRows, int terminalCols, const CursorState& cursor,
                const ViewHint& hint);

struct RendererOptions {
  ColourMode mode = ColourMode::Ansi16;
  // DECSCUSR for the cursor shapes; off where the terminal would show it as text.
  bool cursorShapes = true;
  // REP (CSI n b) repeats the character just written; only for a terminal that
  // has shown that it does (an unknown REP would be dropped, leaving cells out).
  bool repeatChars = false;
  // ECH (CSI n X) and EL (CSI K) blank cells in the pen's background colour
  // (background colour erase); without it they would blank in the default colour.
  bool eraseChars = false;
  // ICH (CSI n @) and DCH (CSI n P) move the rest of a row right or left, so
  // that a character typed or deleted in the middle of a line is not followed
  // by the whole line again; only for a terminal known to take them.
  bool shiftChars = false;
  // DECSC and DECRC (ESC 7, ESC 8) save a place with its pen and bring both
  // back: the way back to the line being typed, or to a field rewritten on
  // every frame, in two bytes. Every VT100-like terminal takes them; off only
  // to compare.
  bool saveAndRestore = true;
};

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {}) : options_(options) {}

  // The bytes to show cells and cursor. The first call, and the first after
  // invalidate(), clear the terminal and paint every cell. They are for a
  // tty with output processing off (OPOST): a line feed must keep the column.
  std::string render(const CellGrid& cells, const CursorState& cursor, const ViewHint& hint = {});
  // The terminal's size (25 x 80 unless told); a change repaints everything.
  void setTerminalSize(int rows, int cols);
  // The view of the last frame.
  const View& view() const { return view_; }
  // What the terminal shows is unknown (resized, or written by someone else):
  // the next render repaints everything.
  void invalidate() { valid_ = false; }
  const RendererOptions& options() const { return options_; }
  // Learnt later, as the terminal answers a probe: takes effect from the next frame.
  void setRepeatChars(bool on) { options_.repeatChars = on; }
  const CellGrid& shown() const { return shown_; }

 private:
  // What the renderer knows of the terminal besides its cells: the cursor (col
  // 0: unknown, as after writing the last column), the pen (-1: unknown) and
  // the cursor's look.
  struct Wire {
    int row = 0, col = 0;
    int attr = -1;
    bool cursorVisible = false;
    CursorShape shape = CursorShape::Hidden;
    bool shapeKnown = false;
    // What DECSC saved (row 0: nothing): a place and its pen, which DECRC
    // brings back together.
    struct Saved {
      int row = 0, col = 0, attr = -1;
      friend bool operator==(const Saved&, const Saved&) = default;
    } saved;
  };
  // A stretch of changed cells in one row, first to last column.
  struct Run {
    int row, first, last;
  };
  // Cells whose look on the terminal is not known (brought in by a shift).
  using Unknown = std::bitset<kScreenCells>;
  // One ICH (insert) or DCH at a column of a row.
  struct Shift {
    int row, col, count;
    bool insert;
  };

  // The bytes that bring the terminal from showing base (but the unknown
  // cells) to cells, starting from wire; wire follows what they do.
  std::string diff(const CellGrid& base, const Unknown& unknown, const CellGrid& cells,
                   const CursorState& cursor, Wire& wire) const;
  // The shifts that leave fewer cells to send, row by row, for a screen whose
  // rows moved within themselves.
  std::vector<Shift> planShifts(const CellGrid& cells) const;
  // Sends the shifts and makes base and unknown what the terminal then shows.
  std::string sendShifts(const std::vector<Shift>& shifts, CellGrid& base, Unknown& unknown,
                         Wire& wire) const;

  std::string repaint(const CellGrid& cells, const CursorState& cursor);
  // The bytes of a frame after the last, in the same view.
  std::string update(const CellGrid& cells, const CursorState& cursor);
  // The bytes that take the terminal to a new view: a scroll by the row it
  // moves on a terminal that the view fills, after which only the row brought
  // in is unknown; otherwise none, and the next frame repaints.
  std::string moveView(const View& view);
  // Terminal rows and columns of screen rows and columns, in the view.
  int terminalRow(int row) const { return row - view_.firstRow + view_.top; }
  int terminalColumn(int col) const { return col - 1 + view_.left; }
  // Whether the screen's last column is the terminal's: then EL erases no
  // further, and ICH and DCH move no cells in from beyond the screen or out.
  bool atRightEdge() const { return view_.left + kScreenCols - 1 == terminalCols_; }
  // The bytes that send the runs in the given order, then the cursor; wire
  // follows what they do.
  // Where a frame saves the place (DECSC) for the next one: at the start of
  // the run that continues the last frame and costs most to reach from where
  // the next frame begins (a status field far from the cursor); nowhere while
  // the saved place serves such a run already; where no run is worth it,
  // where the frame leaves the line being typed.
  struct SavePlan {
    std::optional<Wire::Saved> before;  // the start of the run to save at
    bool keep = false;  // the saved place serves already: leave it
  };
  SavePlan planSave(const std::vector<Run>& runs, const CellGrid& cells, const CursorState& cursor,
                    const Wire& wire) const;
  std::string send(const std::vector<Run>& runs, const CellGrid& cells, const CursorState& cursor,
                   Wire& wire, const SavePlan& plan) const;
  // The runs reordered so that each comes next whose move and pen change cost
  // least (penFirst: whose pen change costs least, then the move).
  std::vector<Run> cheapestFirst(std::vector<Run> runs, const CellGrid& cells, Wire wire,
                                 bool penFirst, const SavePlan& plan) const;
  // Sends the cells of run from col on that repeat the cell at col (at least
  // that one), by the cheapest way the terminal takes; returns how many.
  int putStretch(std::string& out, Wire& wire, const Run& run, int col,
                 const CellGrid& cells) const;
  // Whether ECH or EL leave the cell exactly as writing it would.
  bool erasable(Cell cell) const;
  void putCell(std::string& out, Wire& wire, int row, int col, const CellGrid& cells) const;
  // Whether the run is at about the place of a change of the last frame, in
  // the same pen (the line being typed, a field counting up).
  bool continuesLastFrame(const Run& run, const CellGrid& cells) const;
  // What a frame that leaves the wire so is likely to cost the next one more,
  // to weigh against the bytes of the frame itself.
  std::size_t leftFor(const Wire& wire) const;
  // The pen most of the changed cells have that are not next to a change of
  // the last frame (-1: none such), and the pen those cells had: the next
  // frame is likely to need both (a key lit now goes out, and another lights).
  struct FreshPen {
    int pen = -1, was = -1;
  };
  // It notes in changed the cells that differ from those shown.
  using ChangedCells = std::bitset<kScreenCells>;
  FreshPen freshPen(const CellGrid& cells, ChangedCells& changed) const;
  // DECSC, where the wire is not already saved; false where it cannot be.
  bool saveCursor(std::string& out, Wire& wire) const;
  // The way to a cell with the pen it needs (attr -1: any pen): from where the
  // cursor is, or by DECRC from where it was saved, whichever is shorter.
  struct Approach {
    std::string move, pen;
    bool restores;  // the move begins with DECRC
  };
  Approach approach(const Wire& wire, int row, int col, int attr, const CellGrid& cells) const;
  void goTo(std::string& out, Wire& wire, int row, int col, int attr, const CellGrid& cells) const;
  void moveTo(std::string& out, Wire& wire, int row, int col, const CellGrid& cells) const;
  // The shortest bytes that take the cursor from where it is to row, col:
  // a cursor move, or writing the cells between again when the pen fits them.
  std::string moveBytes(const Wire& wire, int row, int col, const CellGrid& cells) const;
  // The SGR that changes the pen to attr (empty when it already is).
  std::string penBytes(int had, Attr attr) const;
  void showCursor(std::string& out, Wire& wire, const CursorState& cursor,
                  const CellGrid& cells) const;

  RendererOptions options_;
  CellGrid shown_{};
  // The cells the last frame changed.
  ChangedCells lastChanged_;
  // freshPen() of the frame being sent.
  FreshPen fresh_;
  bool valid_ = false;
  Wire wire_;
  int terminalRows_ = kScreenRows, terminalCols_ = kScreenCols;
  View view_;
  // Cells the terminal shows that are not known (brought in by a scroll).
  Unknown unknown_;
};

}  // namespace platform
