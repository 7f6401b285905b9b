// The headless backend: the same interface as the terminal with scripted
// input, a settable clock and an inspectable screen. Tests drive it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "terminal/backend.h"

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();

  // --- The script.
  void pushKey(KeyWord key) { script_.push_back(Step{InputEvent::ofKey(key), 0, -1}); }
  void pushKeys(std::initializer_list<KeyWord> keys);
  // Each character as the key word the BIOS gives for it.
  void pushText(std::string_view text);
  void pushClick(int row, int col, int button = 1);
  // The clock moves on by this much before the next scripted event is read.
  void pushAdvance(std::int32_t hundredths) { script_.push_back(Step{{}, hundredths, -1}); }
  // The shift flags change to these before the next scripted event is read.
  void pushShiftFlags(std::uint8_t flags) { script_.push_back(Step{{}, 0, flags}); }
  std::size_t keysLeft() const;
  // Called when a wait finds the script empty; the default ends the test run
  // with a message rather than hang.
  void onScriptEnd(std::function<InputEvent()> f) { onEnd_ = std::move(f); }

  // --- What the program did.
  const CellGrid& shown() const { return shown_; }
  const CursorState& shownCursor() const { return cursor_; }
  // The view hint of the last frame shown.
  const ViewHint& shownHint() const { return hint_; }
  int presents() const { return presents_; }
  // The shown row as UTF-8 text (1-based row, columns from..to).
  std::string rowText(int row, int from = 1, int to = kScreenCols) const;
  Attr attrAt(int row, int col) const { return shown_[cellIndex(row, col)].attr; }
  struct Tone {
    int hertz;
    int ms;
  };
  const std::vector<Tone>& tones() const { return tones_; }
  std::int64_t sleptMs() const { return sleptMs_; }

  void setShiftFlags(std::uint8_t flags) { flags_ = flags; }
  void setAdapter(AdapterType a) { adapter_ = a; }
  void setMousePresent(bool on) { mousePresent_ = on; }
  SetClock& setClock() { return clock_; }

  // --- Backend.
  void present(const CellGrid& cells, const CursorState& cursor, const ViewHint& hint) override;
  std::optional<InputEvent> nextEvent(int timeoutMs) override;
  std::uint8_t shiftFlags() override { return flags_; }
  void setMouseEnabled(bool on) override { mouseOn_ = on; }
  bool mousePresent() const override { return mousePresent_; }
  // Noted among the tones; no time passes.
  void beep(int hertz, int ms) override { tones_.push_back(Tone{hertz, ms}); }
  void sleepMs(int ms) override;
  Clock& clock() override { return clock_; }
  AdapterType adapter() const override { return adapter_; }

 private:
  struct Step {
    std::optional<InputEvent> event;
    std::int32_t advance;
    int flags;
  };
  void applyControlSteps();

  std::deque<Step> script_;
  std::function<InputEvent()> onEnd_;
  CellGrid shown_{};
  CursorState cursor_{};
  ViewHint hint_{};
  int presents_ = 0;
  std::vector<Tone> tones_;
  std::int64_t sleptMs_ = 0;
  std::uint8_t flags_ = 0;
  AdapterType adapter_ = AdapterType::Colour;
  bool mousePresent_ = false, mouseOn_ = false;
  SetClock clock_;
};

}  // namespace platform
