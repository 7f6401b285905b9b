/*
 * Paints the editor's window from an EditorState, which it only reads. The status row, ruler and
 * tick line lie three, two and one rows above the text area, so the area needs that room, which
 * FitEditorArea() provides. Each part is drawn by its own call and overwrites its full width, so
 * it can be repeated alone after a change. Text and cursor both use the state's top line and first
 * column, and must be drawn from the same view to agree.
 */
#include "editor/editor_screen.h"

#include <algorithm>
#include <string>

#include "system/configuration.h"
#include "widgets/shortened_path.h"

namespace editor {

namespace {

// The fields are written over this row, so its labels and the offsets below must be changed
// together: "Line" ends at offset 9 and its number starts at 11.
constexpr std::string_view kStatusRow = "      Line       Col     Insert  Wrap   WPM ";
constexpr std::string_view kRuler =
    "1       10        20        30        40        50        60        70        80";
constexpr int kRulerLength = 80;

// Columns of the status fields counted from the text area's first column
// (screen columns 13, 23, 27, 35, 46 and 50 for the main window), and the
// column beyond which the window's right edge must lie for each to be drawn.
struct StatusField {
  int offset;
  // With 0 the text keeps its own length and is cut only at the window's edge.
  int width;
  int shownBeyond;
};
constexpr StatusField kLineField{11, 5, 15};
constexpr StatusField kColumnField{21, 3, 23};
constexpr StatusField kInsertField{25, 7, 31};
constexpr StatusField kWrapField{33, 6, 39};
constexpr StatusField kSpeedField{44, 3, 51};
constexpr StatusField kNameField{48, 0, 48};
// A larger number would lose its last digit in the three columns: 1234 would read 123.
constexpr int kLargestShownSpeed = 999;

constexpr std::uint8_t kTickStart = 0xC6;  // ╞
constexpr std::uint8_t kTick = 0xD1;  // ╤
constexpr std::uint8_t kFifthTick = 0xD8;  // ╪
constexpr std::uint8_t kTickEnd = 0xB5;  // ╡
constexpr std::uint8_t kLeftMark = 16;  // a triangle pointing right
constexpr std::uint8_t kRightMark = 17;  // a triangle pointing left

std::string tickLine() {
  std::string line(kRulerLength, char(kTick));
  // Columns count from 1 and the string from 0, so column 5 is index 4. Column 80 is left out
  // because the end sign goes there.
  for (int column = 5; column < kRulerLength; column += 5)
    line[std::size_t(column - 1)] = char(kFifthTick);
  line.front() = char(kTickStart);
  line.back() = char(kTickEnd);
  return line;
}

}  // namespace

// Corners are only moved inwards, so a small request can come out empty: rows 3 to 4 become 5 to
// 4, which valid() reports as false.
EditorArea FitEditorArea(EditorArea a) {
  a.x1 = std::max(a.x1, 2);
  a.y1 = std::max(a.y1, kRowsAboveText);
  a.x2 = std::min(a.x2, platform::kScreenCols - 1);
  a.y2 = std::min(a.y2, platform::kScreenRows - 1);
  return a;
}

// Text in columns 2 to 79 and rows 5 to 24 gets a frame from column 1 to 80 and from row 1 to 25.
platform::Rect FrameOf(const EditorArea& a) {
  return {a.x1 - 1, a.y1 - kRowsAboveText + 1, a.x2 + 1, a.y2 + 1};
}

EditorColours EditorColoursOf(const sys::Configuration& config) {
  using namespace sys::colour;
  EditorColours c;
  c.title = config.colour(Editor, Title);
  c.window = config.colour(Editor, Window);
  c.border = config.colour(Editor, Border);
  c.ctrlCh = config.colour(Editor, editor_slot::ControlCharacter);
  c.ruler = config.colour(Editor, editor_slot::Ruler);
  return c;
}

void EditorScreen::drawRuler(int leftMargin, int rightMargin) {
  const auto width = std::size_t(area_.width());
  const int rulerRow = area_.y1 - 2, tickRow = area_.y1 - 1;
  std::string ruler(kRuler.substr(0, std::min(width, kRuler.size())));
  ruler.resize(width, ' ');
  screen_.writeString(rulerRow, area_.x1, ruler, colours_.ruler);
  std::string ticks = tickLine();
  // Cuts or pads the line to the window, so the whole row is rewritten and marks of earlier
  // margins disappear before the new ones are set.
  ticks.resize(width, ' ');
  screen_.writeString(tickRow, area_.x1, ticks.substr(0, width), colours_.ruler);
  for (auto [column, mark] :
       {std::pair{leftMargin, kLeftMark}, std::pair{rightMargin, kRightMark}}) {
    // A margin outside the window gets no mark. Column 1 is the area's first column, hence the 1
    // taken off.
    if (column >= 1 && column <= area_.width())
      screen_.putCell(tickRow, area_.x1 + column - 1, {mark, colours_.title});
  }
}

void EditorScreen::writeField(int offset, int lastColumn, std::string_view text, int width) {
  const int column = area_.x1 + offset;
  std::string field(text);
  if (width > 0) field.resize(std::size_t(width), ' ');
  // The last column counts as usable: with the area starting at 2, offset 48 is column 50, and up
  // to column 79 there is room for 30 characters.
  const int room = lastColumn - column + 1;
  if (room <= 0) return;
  if (int(field.size()) > room) field.resize(std::size_t(room));
  screen_.writeString(area_.y1 - 3, column, field, colours_.ruler);
}

void EditorScreen::drawStatus(const EditorState& state, std::string_view fileName) {
  const auto width = std::size_t(area_.width());
  std::string row(kStatusRow.substr(0, std::min(width, kStatusRow.size())));
  row.resize(width, ' ');
  // The labels go first and blank the rest of the row, which also wipes a longer file name drawn
  // earlier.
  screen_.writeString(area_.y1 - 3, area_.x1, row, colours_.ruler);
  // In a window from column 2 to 79 the speed is shown because 79 is greater than 2 + 51.
  auto shown = [&](const StatusField& f) { return area_.x2 > area_.x1 + f.shownBeyond; };
  auto put = [&](const StatusField& f, std::string_view text) {
    if (shown(f)) writeField(f.offset, area_.x2, text, f.width);
  };
  put(kLineField, std::to_string(state.lineNumber()));
  put(kColumnField, std::to_string(state.windowColumn()));
  put(kInsertField, state.insertMode() ? "Insert " : "Replace");
  put(kWrapField, state.wrapMode() ? "Wrap  " : "NoWrap");
  put(kSpeedField, std::to_string(std::min(state.wpm(), kLargestShownSpeed)));
  // A path longer than the room left keeps its end, the file's own name.
  const int nameRoom = area_.x2 - (area_.x1 + kNameField.offset) + 1;
  // The argument is worked out even when the name is not shown, so a negative room must become 0
  // before the cast, which would otherwise make it huge.
  put(kNameField, platform::shortenedPath(fileName, std::size_t(std::max(nameRoom, 0))));
}

void EditorScreen::drawTextRow(int row, std::string_view bytes, int firstColumn) {
  const int screenRow = area_.y1 + row - 1;
  const bool showControls = colours_.ctrlCh != colours_.window;
  for (int column = 1; column <= area_.width(); ++column) {
    // Both columns count from 1, so first column 1 and column 1 give byte 0. Columns past the
    // line's end stay blank and wipe what stood there.
    const std::size_t at = std::size_t(firstColumn + column - 2);
    platform::Cell cell{' ', colours_.window};
    if (at < bytes.size()) {
      const auto c = static_cast<std::uint8_t>(bytes[at]);
      if (c >= 32) cell.ch = c;
      else if (c != 0 && showControls) cell = {std::uint8_t(c + 64), colours_.ctrlCh};
    }
    screen_.putCell(screenRow, area_.x1 + column - 1, cell);
  }
}

void EditorScreen::drawText(const EditorState& state) {
  const TextBuffer& buffer = state.buffer();
  std::size_t start = buffer.startOfLine(state.topLine());
  // When the text has no line with the top line's number, the two differ and every row is blanked.
  bool more = buffer.lineNumberAt(start) == state.topLine();
  for (int row = 1; row <= area_.rows(); ++row) {
    if (!more) {
      drawTextRow(row, {}, 1);
      continue;
    }
    // The line with its line end, whose CR and LF show as control characters.
    std::size_t next = buffer.nextLineStart(start);
    std::size_t end = next == TextBuffer::npos ? buffer.length() : next;
    drawTextRow(row, std::string_view(buffer.text()).substr(start, end - start),
                state.firstColumn());
    more = next != TextBuffer::npos;
    start = next;
  }
}

void EditorScreen::placeCursor(const EditorState& state) {
  screen_.setCursorShape(state.insertMode() ? platform::CursorShape::Fat
                                            : platform::CursorShape::Normal);
  // The window column reaches at most the right margin plus one, 77 for margin 76, which fits the
  // 78 columns from 2 to 79.
  screen_.setCursorPosition(area_.y1 + state.row() - 1, area_.x1 + state.windowColumn() - 1);
}

}  // namespace editor
