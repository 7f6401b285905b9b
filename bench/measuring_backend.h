// What the benchmarks that type keys share: a terminal stand-in that sends
// every present through the renderer, hands out scripted keys, and notes the
// CPU time and the bytes between handing out a key and being asked for the
// next; and a breakdown of such bytes by what they do on the terminal.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "dos/clock.h"
#include "terminal/backend.h"
#include "terminal/keys.h"
#include "terminal/renderer.h"

namespace bench {

inline double CpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

template <class T>
T Median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

class MeasuringBackend final : public platform::Backend {
 public:
  // afterScript: the key handed out once the script is done (it leaves the
  // program's loop; its cost is not noted).
  MeasuringBackend(platform::RendererOptions options, platform::KeyWord afterScript)
      : renderer_(options), afterScript_(afterScript) {}

  void script(const std::vector<platform::KeyWord>& keys) {
    keys_.assign(keys.begin(), keys.end());
  }
  struct Cost {
    double cpuUs;
    std::size_t bytes;
    std::string sent;  // the bytes themselves
  };
  const std::vector<Cost>& costs() const { return costs_; }
  std::size_t lastPresentBytes() const { return lastPresent_; }

  void present(const platform::CellGrid& cells, const platform::CursorState& cursor,
               const platform::ViewHint& hint) override {
    const std::string bytes = renderer_.render(cells, cursor, hint);
    lastPresent_ = bytes.size();
    sinceKey_ += bytes;
  }
  std::optional<platform::InputEvent> nextEvent(int timeoutMs) override {
    // The typist presses the next key only once the program waits for it, so
    // a program's discarding of keys typed ahead finds none.
    if (timeoutMs >= 0) return std::nullopt;
    if (handedOut_)
      costs_.push_back({CpuMicroseconds() - keyHandedAt_, sinceKey_.size(), sinceKey_});
    if (keys_.empty()) {
      handedOut_ = false;
      return platform::InputEvent::ofKey(afterScript_);
    }
    const platform::KeyWord k = keys_.front();
    keys_.pop_front();
    clock_.advance(15);  // a brisk typist: 80 words a minute
    handedOut_ = true;
    sinceKey_.clear();
    keyHandedAt_ = CpuMicroseconds();
    return platform::InputEvent::ofKey(k);
  }
  std::uint8_t shiftFlags() override { return 0; }
  void setMouseEnabled(bool) override {}
  bool mousePresent() const override { return false; }
  void beep(int, int) override {}
  void sleepMs(int) override {}
  platform::Clock& clock() override { return clock_; }
  platform::AdapterType adapter() const override { return platform::AdapterType::Colour; }

 private:
  platform::Renderer renderer_;
  platform::KeyWord afterScript_;
  platform::SetClock clock_;
  std::deque<platform::KeyWord> keys_;
  std::vector<Cost> costs_;
  bool handedOut_ = false;
  double keyHandedAt_ = 0;
  std::string sinceKey_;
  std::size_t lastPresent_ = 0;
};

// The bytes of a frame sorted by what they do.
struct ByteBreakdown {
  std::size_t text = 0;  // characters shown (UTF-8)
  std::size_t moves = 0;  // cursor moves: CUP, CHA, VPA, CUU..CUB, CR, LF, BS, DECSC, DECRC
  std::size_t pens = 0;  // SGR
  std::size_t fills = 0;  // REP, ECH, EL, ICH, DCH
  std::size_t cursor = 0;  // the cursor's look: shown, hidden, shape
  std::size_t kept = 0;  // a place and pen kept and gone back to: DECSC, DECRC (ESC 7, ESC 8)
  std::size_t moveCount = 0, penCount = 0, fillCount = 0, keptCount = 0;
};

inline ByteBreakdown BreakDown(const std::string& bytes) {
  ByteBreakdown b;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' || c == '\n' || c == '\b') {
      ++b.moves, ++b.moveCount, ++i;
      continue;
    }
    if (c == 0x1B && i + 1 < bytes.size() && (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
      b.kept += 2, ++b.keptCount, i += 2;  // DECSC, DECRC
      continue;
    }
    if (c != 0x1B || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      ++b.text, ++i;
      continue;
    }
    std::size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    const std::size_t length = std::min(end + 1, bytes.size()) - i;
    const char final = end < bytes.size() ? bytes[end] : 0;
    if (final == 'm') b.pens += length, ++b.penCount;
    else if (std::string("HGdABCDf").find(final) != std::string::npos)
      b.moves += length, ++b.moveCount;
    else if (std::string("bXK@P").find(final) != std::string::npos)
      b.fills += length, ++b.fillCount;
    else b.cursor += length;
    i += length;
  }
  return b;
}

// The bytes with ESC and control characters made visible.
inline std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) out += "ESC";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\b') out += "\\b";
    else out.push_back(char(c));
  }
  return out;
}

inline void PrintBreakdown(const char* label, const std::string& bytes) {
  const ByteBreakdown b = BreakDown(bytes);
  std::printf(
      "  %s, %zu bytes: text %zu, moves %zu (%zu), pens %zu (%zu), repeat/erase/shift %zu (%zu), "
      "kept place %zu (%zu), cursor %zu\n    %s\n",
      label, bytes.size(), b.text, b.moves, b.moveCount, b.pens, b.penCount, b.fills, b.fillCount,
      b.kept, b.keptCount, b.cursor, Printable(bytes).c_str());
}

}  // namespace bench
