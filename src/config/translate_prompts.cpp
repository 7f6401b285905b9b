/*
 * Shows the prompt table in a window and lets the user rewrite the entry on the current row, with
 * the paging arithmetic kept apart from the drawing. PromptPage turns a key into a new top entry
 * and current row and returns what changed; the window's loop repaints only as much as that answer
 * calls for. Return does not reach the page: it opens a line editor over the current row, and an
 * accepted text goes straight into the configuration. The drawing methods take entries and rows
 * from the page, so the page has to move before they run.
 */
#include "config/translate_prompts.h"

#include <algorithm>
#include <string>

#include "config/dialog_window.h"
#include "system/session.h"
#include "widgets/line_editor.h"

namespace config {
namespace {

using namespace sys::colour;
namespace key = platform::key;
constexpr int kHilite = 5, kHelp = 6;
constexpr platform::Rect kWindowRect{1, 5, 80, 25};
constexpr int kHelpColumn = 5;

}  // namespace

PromptPage::PromptPage(int rows, int entries) : rows_(rows), entries_(entries) { fillForward(1); }

// With 10 rows and 100 entries, entry 95 would need rows up to 104, so the page becomes 91 to 100.
// The hand-over to fillBackward cannot loop, as that method does not call back.
void PromptPage::fillForward(int entry) {
  entry = std::max(entry, 1);
  // Too few entries left for a page: the page ends with the last entry.
  if (entry + rows_ - 1 > entries_) return fillBackward(entries_);
  first_ = entry;
}

// With 10 rows, entry 25 on the bottom row puts 16 on top; entry 5 would put -4 there, so the page
// starts at 1. An entry of 0, which PgUp passes from the first page, ends the same way.
void PromptPage::fillBackward(int entry) {
  entry = std::min(entry, entries_);
  // Too few entries before it: the page starts with the first entry.
  if (entry - rows_ + 1 < 1) {
    first_ = 1;
    return;
  }
  first_ = entry - rows_ + 1;
}

// Up and Down move the current row while it has room and shift the entries only at the page's
// edge; None means neither moved.
PromptPage::Change PromptPage::press(platform::KeyWord k) {
  switch (k) {
    case key::Up:
      if (current_ > 1) {
        --current_;
        return Change::Current;
      }
      if (first_ == 1) return Change::None;
      --first_;
      return Change::ScrolledDown;
    case key::Down:
      if (current_ < rows_) {
        ++current_;
        return Change::Current;
      }
      if (entryAt(rows_) >= entries_) return Change::None;
      ++first_;
      return Change::ScrolledUp;
    case key::PgUp:
      fillBackward(first_ - 1);
      current_ = rows_;
      return Change::Refilled;
    case key::PgDn:
      // The old bottom entry is repeated on the top row: with 10 rows, 1 to 10 give way to 10 to
      // 19. PgUp has no such overlap, as it starts from the entry above the top one.
      fillForward(entryAt(rows_));
      current_ = 1;
      return Change::Refilled;
    case key::Home:
      fillForward(1);
      current_ = 1;
      return Change::Refilled;
    case key::End:
      fillBackward(entries_);
      current_ = rows_;
      return Change::Refilled;
    default: return Change::None;
  }
}

namespace {

class TranslateWindow {
 public:
  explicit TranslateWindow(sys::Session& session)
      : session_(session), config_(session.config), screen_(session.screen) {}

  void run() {
    window_ = OpenDialogWindow(session_, kWindowRect, sys::Prompt::TranslatePromptsTitle);
    if (!window_) return;
    inside_ = window_->inside();
    PromptPage page(inside_.y2 - inside_.y1 + 1, sys::kPromptCount);
    showHelp(translateHelp());
    drawPage(page);
    for (;;) {
      platform::KeyWord k = session_.ReadKeyWithHelp();
      if (k == key::Esc) break;
      if (k == key::Return) {
        edit(page);
        continue;
      }
      // Taken before press changes it, because the row being left must be redrawn to lose its bar.
      const int before = page.currentRow();
      switch (page.press(k)) {
        case PromptPage::Change::None: break;
        case PromptPage::Change::Current:
          drawRow(page, before);
          markCurrent(page);
          break;
        case PromptPage::Change::ScrolledDown:
          screen_.scrollDown(inside_, 1, windowAttr());
          drawRow(page, 1);
          markCurrent(page);
          break;
        case PromptPage::Change::ScrolledUp:
          screen_.scrollUp(inside_, 1, windowAttr());
          drawRow(page, page.rows());
          markCurrent(page);
          break;
        case PromptPage::Change::Refilled: drawPage(page); break;
      }
    }
    session_.windows.dispose(*window_);
  }

 private:
  platform::Attr windowAttr() const { return config_.colour(ConfigurationTables, Window); }
  std::string translateHelp() const { return config_.prompt(sys::Prompt::TranslateKeys); }
  int width() const { return inside_.x2 - inside_.x1 + 1; }
  int screenRow(int row) const { return inside_.y1 + row - 1; }

  // The bottom frame line from its fifth column: the frame, then the text.
  void showHelp(const std::string& text) {
    // Redrawing the frame first wipes what a longer earlier text left on the line. The cut to 75
    // characters ends the text in column 79, short of the corner.
    session_.windows.drawFrame(*window_);
    screen_.writeString(kWindowRect.y2, kHelpColumn,
                        text.substr(0, std::size_t(kWindowRect.x2 - kHelpColumn)),
                        config_.colour(ConfigurationTables, Select));
  }

  void drawRow(const PromptPage& page, int row) {
    std::string text = config_.prompt(page.entryAt(row));
    // Padding to the full width overwrites the rest of a longer old text; a text wider than the
    // window is cut on screen only.
    text.resize(std::size_t(width()), ' ');
    screen_.writeString(screenRow(row), inside_.x1, text, windowAttr());
  }

  void markCurrent(const PromptPage& page) {
    screen_.setAttr(screenRow(page.currentRow()), inside_.x1, width(),
                    config_.colour(ConfigurationTables, kHelp));
  }

  void drawPage(const PromptPage& page) {
    screen_.fill(inside_, {' ', windowAttr()});
    for (int row = 1; row <= page.rows(); ++row) drawRow(page, row);
    markCurrent(page);
  }

  void edit(const PromptPage& page) {
    const int entry = page.currentEntry();
    showHelp(config_.prompt(sys::Prompt::TranslateEditKeys));
    platform::LineEditor editor(screen_);
    sys::InstallInputHooks(session_, editor.input);
    platform::LineEditSpec spec;
    spec.row = screenRow(page.currentRow());
    spec.col = inside_.x1;
    // The field is as wide as the entry's capacity, which keeps the typed text within what the
    // entry can hold.
    spec.width = config_.promptCapacity(entry);
    spec.promptAttr = config_.colour(ConfigurationTables, kHilite);
    spec.fieldAttr = config_.colour(ConfigurationTables, Select);
    spec.cursorAtEnd = false;
    // Blanks at the end of a prompt are part of it and must survive an edit.
    spec.trimTrailing = false;
    // The editor works on a copy, so an edit that is not accepted leaves the entry alone.
    std::string text = config_.prompt(entry);
    if (editor.edit(spec, text).accepted()) config_.setPrompt(entry, text);
    showHelp(translateHelp());
    // Accepted or not, the row is drawn again from the configuration, which removes the editor's
    // field. The bar comes after it, since drawRow sets the window's colours.
    drawRow(page, page.currentRow());
    markCurrent(page);
  }

  sys::Session& session_;
  sys::Configuration& config_;
  platform::Screen& screen_;
  platform::Window* window_ = nullptr;
  platform::Rect inside_{};
};

}  // namespace

void TranslatePrompts(sys::Session& session) { TranslateWindow(session).run(); }

}  // namespace config
