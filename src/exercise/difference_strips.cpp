/*
 * Lays the entries of a word analysis out as strips of character cells, turns a strip's rows into
 * plain text, and pages through the stored strips on screen. Building takes the entries in order
 * through one StripWriter: source characters go to row 0, marker letters to row 1 and typed
 * characters to row 2, and both texts advance by the same width so that the words stay aligned. A
 * cell whose character is 0 was never written; IsEmpty, StripRowText and DrawStrip rely on that.
 * The viewer reads the strips held in the session and does not build them.
 */
#include "exercise/difference_strips.h"

#include <algorithm>

#include "exercise/exercise_report.h"
#include "exercise/exercise_window.h"
#include "system/colour_slots.h"
#include "system/session.h"
#include "terminal/keys.h"

namespace exercise {

namespace {

constexpr char kCr = 13, kLf = 10, kNul = 0;

bool isBlankShown(char c) { return c == ' ' || c == kCr || c == kNul; }

// Writes into the last strip of a vector it does not own, with columns counted from 1. The
// constructor adds the first strip, so put has one to write to from the start.
class StripWriter {
 public:
  explicit StripWriter(std::vector<sys::DifferenceStrip>& strips) : strips_(strips) {
    strips_.emplace_back();
  }

  int column() const { return column_; }
  bool empty() const { return column_ == 1; }
  void newStrip() {
    strips_.emplace_back();
    column_ = 1;
  }
  void put(int row, int column, char ch, platform::Attr attr) {
    // A word wider than a strip is cut here: what lies beyond column 78 is dropped, but advance
    // still counts it, so the next word starts a new strip.
    if (column < 1 || column > kStripColumns) return;
    // Stored as a blank rather than 0, so a strip holding just a CR does not count as empty.
    if (ch == kCr || ch == kNul) ch = ' ';
    strips_.back().rows[std::size_t(row)][std::size_t(column - 1)] =
        platform::Cell{std::uint8_t(ch), attr};
  }
  void advance(int columns) { column_ += columns; }

 private:
  std::vector<sys::DifferenceStrip>& strips_;
  int column_ = 1;
};

// The marker of a class, under the source word or under the typed word.
struct Marker {
  char letter = 0;
  bool underSource = false;
  platform::Attr attr = 0;
};

// Match leaves the letter 0, which the caller tests before drawing. For Spacing the caller uses
// only the colour and places the Y itself.
Marker MarkerOf(ErrorClass c, const StripColours& colours) {
  switch (c) {
    case ErrorClass::Spelling: return {'X', false, colours.spell};
    case ErrorClass::Missing: return {'M', true, colours.miss};
    case ErrorClass::Extra: return {'E', false, colours.extra};
    case ErrorClass::Joined: return {'J', false, colours.miss};
    case ErrorClass::Split: return {'S', true, colours.extra};
    case ErrorClass::Transposition: return {'T', false, colours.spell};
    case ErrorClass::Spacing: return {'Y', false, colours.spell};
    case ErrorClass::Match: break;
  }
  return {};
}

// How many display lines end after a word: the word's own final CR and the
// CRs and LFs after it make one line end per LF (a lone CR makes one).
int LineEndsAfter(const WordList& list, int index) {
  const std::string& text = list.text();
  const std::string_view word = list.word(index);
  // Starts on the word's last character, or just behind it when that is no CR. A word ending in CR
  // with LF CR LF after it gives 2, a lone CR gives 1. The last byte of the text is not looked at.
  std::size_t k = std::size_t(word.data() - text.data()) + word.size() - 1;
  if (text[k] != kCr) ++k;
  int feeds = 0;
  bool any = false;
  for (; k < text.size() - 1 && (text[k] == kCr || text[k] == kLf); ++k) {
    any = true;
    if (text[k] == kLf) ++feeds;
  }
  return feeds > 0 ? feeds : (any ? 1 : 0);
}

bool IsEmpty(const sys::DifferenceStrip& strip) {
  for (const auto& row : strip.rows)
    for (const platform::Cell& cell : row)
      if (cell.ch != 0) return false;
  return true;
}

}  // namespace

std::vector<sys::DifferenceStrip> BuildDifferenceStrips(const PassageAnalysis& analysis,
                                                        const WordList& source,
                                                        const WordList& typed,
                                                        const StripColours& colours) {
  std::vector<sys::DifferenceStrip> strips;
  StripWriter out(strips);
  for (const AlignEntry& e : analysis.entries) {
    // A word of width 8 at column 70 ends in column 77 and stays; at column 71 it would reach 78
    // and moves on. On an empty strip it is written however wide it is, as a new strip would not
    // help.
    if (!out.empty() && out.column() + e.width - 1 >= kStripColumns) out.newStrip();
    const Marker marker = MarkerOf(e.errorClass, colours);
    const bool spacing = e.errorClass == ErrorClass::Spacing;
    const std::string_view s = e.source != 0 ? source.word(e.source) : std::string_view();
    const std::string_view t = e.typed != 0 ? typed.word(e.typed) : std::string_view();
    for (int k = 0; k < e.width; ++k) {
      const int column = out.column() + k;
      if (e.source != 0 && k < int(s.size())) {
        const char c = s[std::size_t(k)];
        out.put(0, column, c, colours.source);
        if (marker.letter && marker.underSource && !isBlankShown(c))
          out.put(1, column, marker.letter, marker.attr);
      } else if (e.source != 0 && spacing) {
        // A Y marks the columns that one word has and the other lacks: for "a" with one blank
        // against "a" with two, at width 3, only the third column gets it.
        out.put(1, column, 'Y', marker.attr);
      }
      if (e.typed != 0 && k < int(t.size())) {
        const char c = t[std::size_t(k)];
        out.put(2, column, c, colours.typed);
        if (marker.letter && !marker.underSource && !spacing && !isBlankShown(c))
          out.put(1, column, marker.letter, marker.attr);
      } else if (e.typed != 0 && spacing) {
        out.put(1, column, 'Y', marker.attr);
      }
    }
    out.advance(e.width);
    // Line ends are counted in one text only, or a line end present in both would start two
    // strips. The typed text decides when there is no source word, and for Extra and Split.
    const bool byTyped =
        e.source == 0 || e.errorClass == ErrorClass::Extra || e.errorClass == ErrorClass::Split;
    const int lineEnds = byTyped ? (e.typed != 0 ? LineEndsAfter(typed, e.typed) : 0)
                                 : LineEndsAfter(source, e.source);
    for (int n = 0; n < lineEnds; ++n) out.newStrip();
  }
  // A text that ends with line ends leaves no empty strips behind it.
  while (!strips.empty() && IsEmpty(strips.back())) strips.pop_back();
  return strips;
}

std::string StripRowText(const sys::DifferenceStrip& strip, int row) {
  std::string text;
  for (int c = 0; c < kStripColumns; ++c) {
    const std::uint8_t ch = strip.rows[std::size_t(row)][std::size_t(c)].ch;
    text.push_back(ch == 0 ? ' ' : char(ch));
  }
  return text;
}

}  // namespace exercise

namespace exercise {

namespace {

namespace key = platform::key;
constexpr int kRowsPerStrip = sys::kStripRows + 1;  // with the empty row after it

void DrawStrip(const sys::Session& session, const sys::DifferenceStrip& strip, int topRow) {
  const platform::Rect inside = ExerciseInside(session);
  const platform::Attr blank = session.screen.textAttr();
  const int columns = std::min(inside.width(), kStripColumns);
  // topRow counts from 1 inside the window; rows below its bottom are left out.
  for (int row = 0; row < sys::kStripRows && topRow + row <= inside.height(); ++row)
    for (int c = 0; c < columns; ++c) {
      platform::Cell cell = strip.rows[std::size_t(row)][std::size_t(c)];
      if (cell.ch == 0) cell = platform::Cell{' ', blank};
      session.screen.putCell(inside.y1 + topRow + row - 1, inside.x1 + c, cell);
    }
}

// The strips from `first` on, as many as fit.
void DrawStripsFrom(const sys::Session& session, std::size_t first, int fitting) {
  session.screen.clearWindow();
  const auto& strips = session.passage.strips;
  for (int k = 0; k < fitting && first + std::size_t(k) < strips.size(); ++k)
    DrawStrip(session, strips[first + std::size_t(k)], 1 + k * kRowsPerStrip);
}

}  // namespace

StripColours StripColoursOf(const sys::Session& session) {
  using namespace sys::colour;
  const auto& c = session.config;
  // The values are given by position and must keep the order of the fields in StripColours.
  return {c.colour(ProseSource, Window), c.colour(MainDisplay, Window),
          c.colour(ProseSource, prose_source_slot::Spelling),
          c.colour(ProseSource, prose_source_slot::Missing),
          c.colour(ProseSource, prose_source_slot::Extra)};
}

void ShowDifferenceStrips(sys::Session& session) {
  const auto& strips = session.passage.strips;
  if (strips.empty() || !session.main.exercise) return;
  platform::Screen& screen = session.screen;
  ShowStripViewerStatus(session);
  SelectExerciseTextWindow(session);
  screen.clearWindow();
  screen.setCursorShape(platform::CursorShape::Hidden);

  const int height = ExerciseInside(session).height();
  // The last strip needs no empty row after it, hence the + 1: with 3 rows to a strip, a height of
  // 11 gives 12 / 4 = 3 strips. At least one is shown, cut if need be.
  const int fitting = std::max(1, (height + 1) / kRowsPerStrip);
  std::size_t top = 0;
  DrawStripsFrom(session, top, fitting);
  if (strips.size() <= std::size_t(fitting)) {
    ShowContinuePrompt(session);
    PrintStoredStrips(session);
    return;
  }
  // With 5 strips and 3 fitting, top runs from 0 to 2; a key that would go further changes
  // nothing.
  for (;;) {
    const platform::KeyWord k = session.ReadKeyWithHelp();
    if (platform::keyChar(k) == 27) break;
    if ((k == key::Up || k == key::PgUp) && top > 0) {
      --top;
      DrawStripsFrom(session, top, fitting);
    } else if ((k == key::Down || k == key::PgDn) && top + std::size_t(fitting) < strips.size()) {
      ++top;
      DrawStripsFrom(session, top, fitting);
    }
  }
  ShowExerciseStatus(session);
  PrintStoredStrips(session);
}

}  // namespace exercise
