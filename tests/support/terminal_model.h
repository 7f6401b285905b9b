// A small model of an xterm-like terminal for the tests: it takes the bytes a
// program sends (UTF-8 text, CR/LF/BS, cursor moves and reverse index, SGR, erase in the pen's
// background (ED, EL, ECH), REP straight after a character, insert and delete
// of characters within a row (ICH, DCH), saving and restoring the cursor with
// its pen (DECSC, DECRC), the private
// modes and kitty keyboard stack) and keeps the screen they make, so that a
// test can compare it with what the program meant to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct ModelColour {
  enum class Kind { Default, Indexed, Rgb } kind = Kind::Default;
  int value = 0;  // Indexed: 0-255; Rgb: 0xRRGGBB
  friend bool operator==(const ModelColour&, const ModelColour&) = default;
};

struct ModelPen {
  ModelColour fg, bg;
  bool bold = false, underline = false, reverse = false, blink = false;
  friend bool operator==(const ModelPen&, const ModelPen&) = default;
};

// What a cell shows that an insert or delete of characters brought in.
inline constexpr char32_t kUnknownCell = U'\uFFFD';

struct ModelCell {
  char32_t ch = U' ';
  ModelPen pen;
};

// Whether two cells look the same: a blank shows its background (and
// reverse, underline, blink) but neither foreground colour nor bold.
inline bool SameLook(const ModelCell& a, const ModelCell& b) {
  if (a.ch != b.ch) return false;
  if (a.ch != U' ') return a.pen == b.pen;
  return a.pen.bg == b.pen.bg && a.pen.reverse == b.pen.reverse &&
         a.pen.underline == b.pen.underline && a.pen.blink == b.pen.blink;
}

// Where a text stands on the terminal: row and column (1-based) of its first
// character; row 0 when it is not there.
struct ModelPlace {
  int row = 0, col = 0;
  bool found() const { return row > 0; }
};

class TerminalModel {
 public:
  explicit TerminalModel(int rows = 25, int cols = 80);

  void feed(std::string_view bytes);
  // The terminal changes size, keeping what fits.
  void resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // 1-based.
  const ModelCell& cell(int row, int col) const;
  std::string rowText(int row) const;  // UTF-8, trailing blanks kept
  std::string screenText() const;  // all rows, each ended by '\n'
  bool contains(std::string_view utf8) const;
  // The first place the text shows, rows from the top; columns count
  // characters, not the bytes of their UTF-8 forms.
  ModelPlace placeOf(std::string_view utf8) const;

  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // the last DECSCUSR value
  bool altScreen() const { return altScreen_; }
  bool mouseReporting() const { return mouseButtons_; }
  bool sgrMouse() const { return sgrMouse_; }
  bool keypadApplication() const { return keypadApplication_; }
  // xterm's "meta sends escape" (mode 1036), off as Debian's xterm starts;
  // XTSAVE (CSI ? 1036 s) and XTRESTORE (CSI ? 1036 r) keep and bring back
  // its value.
  bool metaSendsEscape() const { return metaSendsEscape_; }
  void setMetaSendsEscape(bool on) { metaSendsEscape_ = on; }
  std::size_t metaSendsEscapeSaved() const { return savedMetaSendsEscape_.size(); }
  // The kitty keyboard flags stack (pushed entries).
  const std::vector<int>& kittyStack() const { return kittyStack_; }
  // The window sizes asked for (CSI 8 ; rows ; cols t), rows then columns.
  const std::vector<std::pair<int, int>>& sizeRequests() const { return sizeRequests_; }
  int bells() const { return bells_; }
  // Scrolls by a line feed at the bottom row or a reverse index at the top.
  int scrolls() const { return scrolls_; }
  // Bytes and sequences the model did not know (a test may demand none).
  const std::vector<std::string>& unexpected() const { return unexpected_; }

  // As the Linux console: a bright foreground (90-97) turns bold on as well,
  // and it stays on until 22 or 0.
  void brightForegroundBolds(bool on) { brightBolds_ = on; }

  // A terminal that does not know REP ignores it (noted as unexpected).
  void knowsRepeat(bool on) { knowsRepeat_ = on; }
  // As tmux: REP repeats a character of one byte (ASCII) only; after any other
  // character it is dropped without a word.
  void repeatsOnlyAscii(bool on) { repeatsOnlyAscii_ = on; }

  // What a real terminal would answer to the queries it was sent.
  void answerDeviceAttributes(bool on) { answerDa_ = on; }
  void answerKittyQuery(bool on) { answerKitty_ = on; }
  std::string takeReplies();

 private:
  using Grid = std::vector<ModelCell>;
  ModelCell& at(int row, int col) { return grid_[std::size_t((row - 1) * cols_ + (col - 1))]; }
  std::size_t parseEscape(std::string_view s, std::size_t i);  // 0: incomplete
  void csi(char priv, const std::vector<int>& params, std::string_view intermediates, char final,
           std::string_view whole);
  void sgr(const std::vector<int>& params, std::string_view whole);
  void privateMode(int mode, bool on, std::string_view whole);
  void print(char32_t c);
  void lineFeed();
  // RI at the top row: every row moves down one, a blank row comes in at the top.
  void reverseScroll();
  void erase(int row, int fromCol, int toCol);
  // ICH (by > 0 cells) or DCH (-by) at the cursor.
  void shift(int by);
  void clampCursor();

  int rows_, cols_;
  Grid grid_, savedMain_;
  int row_ = 1, col_ = 1;
  bool pendingWrap_ = false;
  ModelPen pen_;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  bool altScreen_ = false, mouseButtons_ = false, sgrMouse_ = false, keypadApplication_ = false;
  std::vector<int> kittyStack_;
  bool metaSendsEscape_ = false;
  std::vector<bool> savedMetaSendsEscape_;
  int bells_ = 0, scrolls_ = 0;
  std::vector<std::pair<int, int>> sizeRequests_;
  std::vector<std::string> unexpected_;
  bool answerDa_ = false, answerKitty_ = false;
  bool brightBolds_ = false;
  bool knowsRepeat_ = true;
  bool repeatsOnlyAscii_ = false;
  std::string replies_;
  std::string partial_;
  // The character REP repeats: the one just printed, if nothing came since.
  std::optional<char32_t> lastPrinted_;
  // What DECSC saved: the cursor and the pen.
  int savedRow_ = 1, savedCol_ = 1;
  ModelPen savedPen_;
  int savedMainRow_ = 1, savedMainCol_ = 1;  // the cursor of the normal screen
};

}  // namespace testsupport
