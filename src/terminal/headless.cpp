/*
 * Plays a queue of scripted steps as user input and records what the program shows. Each step
 * either holds an event or changes the clock or the shift flags; nextEvent() hands out the former
 * and applies the latter on the way.
 */
#include "terminal/headless.h"

#include <cstdio>
#include <cstdlib>

#include "dos/cp437.h"

namespace platform {

HeadlessBackend::HeadlessBackend() {
  shown_.fill(Cell{' ', 0x07});
  onEnd_ = [] {
    std::fprintf(stderr, "headless backend: the program waited for input after the script ended\n");
    std::abort();
    return InputEvent{};
  };
}

void HeadlessBackend::pushKeys(std::initializer_list<KeyWord> keys) {
  for (KeyWord k : keys) pushKey(k);
}

void HeadlessBackend::pushText(std::string_view text) {
  // CR and LF each count, so a CR LF pair gives two Returns.
  for (unsigned char ch : text) pushKey(ch == '\r' || ch == '\n' ? key::Return : charKey(ch));
}

void HeadlessBackend::pushClick(int row, int col, int button) {
  script_.push_back(Step{InputEvent::ofMouse({row, col, button}), 0, -1});
}

std::size_t HeadlessBackend::keysLeft() const {
  std::size_t n = 0;
  for (const Step& s : script_) n += s.event.has_value();
  return n;
}

std::string HeadlessBackend::rowText(int row, int from, int to) const {
  std::string text;
  for (int col = from; col <= to; ++col) text += cp437ToUtf8(shown_[cellIndex(row, col)].ch);
  return text;
}

void HeadlessBackend::present(const CellGrid& cells, const CursorState& cursor,
                              const ViewHint& hint) {
  shown_ = cells;
  cursor_ = cursor;
  hint_ = hint;
  ++presents_;
}

void HeadlessBackend::applyControlSteps() {
  while (!script_.empty() && !script_.front().event) {
    const Step& s = script_.front();
    if (s.advance) clock_.advance(s.advance);
    if (s.flags >= 0) flags_ = std::uint8_t(s.flags);
    script_.pop_front();
  }
}

std::optional<InputEvent> HeadlessBackend::nextEvent(int timeoutMs) {
  applyControlSteps();
  if (script_.empty()) {
    // A timed wait on an empty script ends at once and leaves the clock alone.
    if (timeoutMs >= 0) return std::nullopt;
    return onEnd_();
  }
  InputEvent e = *script_.front().event;
  script_.pop_front();
  // Steps behind the event take effect before it is returned, even at the script's end.
  applyControlSteps();
  return e;
}

void HeadlessBackend::sleepMs(int ms) {
  if (ms <= 0) return;
  sleptMs_ += ms;
  // The clock counts hundredths: 55 ms move it by 5, while sleptMs_ gains 55.
  clock_.advance(ms / 10);
}

}  // namespace platform
