// bench_editor: what the word processor costs. For typed characters: the
// bytes sent to the terminal for each one (the renderer's diff of the screen
// after the key) and the CPU time from handing the key over to the next wait,
// for characters typed at the end of a line, inserted in the middle of one,
// and typed where the line wraps. For ^B: the time to reformat a 60000-byte
// paragraph of short lines from its top.
//
// Goals: at most 16 bytes per character inside a line; reformat under 5 ms.
// Each typed character changes the status row's column field as well as the
// text, so its bytes include a move to the field and back and a change of
// colour (the ruler's colour and the text's differ). Typed in the middle of a
// line, the rest of the line moves right: by an insert of characters where the
// terminal takes it (then the frame pushed out at the row's end is written
// again), otherwise by sending it again. Figures per terminal wiring.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor/run_editor.h"
#include "editor/text_layout.h"
#include "platform/renderer.h"
#include "platform/screen.h"
#include "system/session.h"

namespace {

double cpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// A terminal stand-in: every present goes through the renderer; keys come from
// a script, and the bytes and CPU time between handing out a key and being
// asked for the next are noted.
class MeasuringBackend final : public platform::Backend {
 public:
  explicit MeasuringBackend(platform::RendererOptions options) : renderer_(options) {}

  void script(const std::vector<platform::KeyWord>& keys) {
    keys_.assign(keys.begin(), keys.end());
  }
  struct Cost {
    double cpuUs;
    std::string bytes;
  };
  const std::vector<Cost>& costs() const { return costs_; }

  void present(const platform::CellGrid& cells, const platform::CursorState& cursor) override {
    streamSinceKey_ += renderer_.render(cells, cursor);
  }
  std::optional<platform::InputEvent> nextEvent(int timeoutMs) override {
    if (timeoutMs >= 0) return std::nullopt;
    if (handedOut_) costs_.push_back({cpuMicroseconds() - keyHandedAt_, streamSinceKey_});
    handedOut_ = !keys_.empty();
    // After the script: Ctrl-Break leaves without a question.
    platform::KeyWord k = keys_.empty() ? platform::key::CtrlBreak : keys_.front();
    if (!keys_.empty()) keys_.pop_front();
    clock_.advance(15);
    streamSinceKey_.clear();
    keyHandedAt_ = cpuMicroseconds();
    return platform::InputEvent::ofKey(k);
  }
  std::uint8_t shiftFlags() override { return 0; }
  void setMouseEnabled(bool) override {}
  bool mousePresent() const override { return false; }
  void sound(int) override {}
  void noSound() override {}
  void sleepMs(int) override {}
  platform::Clock& clock() override { return clock_; }
  platform::AdapterType adapter() const override { return platform::AdapterType::Colour; }

 private:
  platform::Renderer renderer_;
  platform::SetClock clock_;
  std::deque<platform::KeyWord> keys_;
  std::vector<Cost> costs_;
  bool handedOut_ = false;
  double keyHandedAt_ = 0;
  std::string streamSinceKey_;
};

const std::string kProse =
    "Touch typing is a skill that grows with practice. Keep your fingers on the home row, "
    "look at the screen and not at the keys, and let every finger reach only for its own keys. ";

template <class T>
T median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

enum class Place { LineEnd, MidLine, Wrap, Other };

struct Script {
  std::string start;  // the text handed to the editor
  std::vector<platform::KeyWord> keys;
  std::vector<Place> places;  // per key
};

// The keys, and where each typed character lands, found by replaying them on
// the editing state alone.
Script makeScript() {
  Script s;
  s.start = "A line already typed, in whose middle the student inserts some words.";
  std::vector<platform::KeyWord> keys;
  for (int i = 0; i < 30; ++i) keys.push_back(platform::key::Left);
  for (char c : std::string("quite a few more "))
    keys.push_back(platform::charKey(std::uint8_t(c)));
  keys.push_back(platform::key::End);
  keys.push_back(platform::key::Return);
  for (int r = 0; r < 4; ++r)
    for (char c : kProse) keys.push_back(platform::charKey(std::uint8_t(c)));

  editor::TextBuffer buffer;
  buffer.assign(s.start);
  editor::EditorState state(buffer, 20);
  for (platform::KeyWord k : keys) {
    Place place = Place::Other;
    if (platform::keyChar(k) >= 32) {
      const int lineBefore = state.lineNumber();
      const bool atEnd = state.cursor() == buffer.lineEnd(state.cursor());
      state.typeCharacter(char(platform::keyChar(k)), 0);
      place = state.lineNumber() != lineBefore ? Place::Wrap
              : atEnd                          ? Place::LineEnd
                                               : Place::MidLine;
    } else if (k == platform::key::Left) {
      state.characterLeft();
    } else if (k == platform::key::End) {
      state.lineEnd();
    } else if (k == platform::key::Return) {
      state.newLine();
    }
    s.keys.push_back(k);
    s.places.push_back(place);
  }
  return s;
}

// The class of one sequence the renderer sends, for the breakdown.
std::string sequenceClass(std::string_view seq) {
  if (seq ==
          "\x1b"
          "7" ||
      seq ==
          "\x1b"
          "8")
    return "save/restore (DECSC, DECRC)";
  if (seq[0] == '\r' || seq[0] == '\n' || seq[0] == '\b') return "move";
  if (seq[0] != '\x1b') return "text";
  switch (seq.back()) {
    case 'H':
    case 'G':
    case 'd':
    case 'A':
    case 'B':
    case 'C':
    case 'D': return "move";
    case 'm': return "pen (SGR)";
    case '@':
    case 'P': return "shift (ICH, DCH)";
    case 'b': return "repeat (REP)";
    case 'X':
    case 'K': return "erase (ECH, EL)";
    default: return "cursor look";
  }
}

// The bytes cut into sequences: an escape sequence, a control byte, or a run
// of text.
std::vector<std::string_view> sequencesOf(std::string_view bytes) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t end = i + 1;
    if (bytes[i] == '\x1b') {
      if (end < bytes.size() && bytes[end] == '[') {
        ++end;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      }
      ++end;
    } else if (std::uint8_t(bytes[i]) >= 0x20) {
      while (end < bytes.size() && std::uint8_t(bytes[end]) >= 0x20 && bytes[end] != 0x7F &&
             bytes[end] != '\x1b')
        ++end;
    }
    end = std::min(end, bytes.size());
    out.push_back(bytes.substr(i, end - i));
    i = end;
  }
  return out;
}

std::string shownBytes(std::string_view seq) {
  std::string out;
  for (char c : seq) {
    if (c == '\x1b') out += "ESC";
    else if (c == '\r') out += "CR";
    else if (c == '\n') out += "LF";
    else if (c == '\b') out += "BS";
    else out += c;
  }
  return out;
}

// One key's bytes, sequence by sequence with its class, and the sum per class.
void printBreakdown(const char* label, std::string_view bytes) {
  std::printf("    %s, %zu bytes:", label, bytes.size());
  std::vector<std::pair<std::string, std::size_t>> perClass;
  for (std::string_view seq : sequencesOf(bytes)) {
    std::printf(" [%s]%zu", shownBytes(seq).c_str(), seq.size());
    const std::string cls = sequenceClass(seq);
    auto it = std::find_if(perClass.begin(), perClass.end(),
                           [&](const auto& entry) { return entry.first == cls; });
    if (it == perClass.end()) perClass.emplace_back(cls, seq.size());
    else it->second += seq.size();
  }
  std::printf("\n      per class:");
  for (const auto& [cls, n] : perClass) std::printf(" %s %zu;", cls.c_str(), n);
  std::printf("\n");
}

void typingFigures(const char* name, platform::RendererOptions options, const Script& script,
                   bool breakdown) {
  MeasuringBackend backend(options);
  platform::Screen screen(backend);
  sys::Session session(screen);
  screen.present();
  backend.script(script.keys);
  std::string text = script.start;
  editor::EditorRequest request;
  request.text = &text;
  editor::RunEditor(session, request);
  const auto& costs = backend.costs();
  std::printf("%-12s", name);
  const std::pair<Place, const char*> places[] = {
      {Place::LineEnd, "at a line end"}, {Place::MidLine, "mid-line"}, {Place::Wrap, "at a wrap"}};
  std::vector<std::pair<const char*, std::string>> typical;
  for (auto [place, label] : places) {
    std::vector<std::size_t> bytes;
    std::vector<double> us;
    for (std::size_t i = 0; i < costs.size() && i < script.places.size(); ++i) {
      if (script.places[i] != place) continue;
      bytes.push_back(costs[i].bytes.size());
      us.push_back(costs[i].cpuUs);
    }
    const std::size_t middle = median(bytes);
    std::size_t worst = bytes.empty() ? 0 : *std::max_element(bytes.begin(), bytes.end());
    std::printf("  %s: %3zu bytes median, %4zu worst, %5.1f us (%zu keys)", label, middle, worst,
                median(us), bytes.size());
    // A key of the median size, shown in the breakdown.
    for (std::size_t i = 0; i < costs.size() && i < script.places.size(); ++i)
      if (script.places[i] == place && costs[i].bytes.size() == middle) {
        typical.emplace_back(label, costs[i].bytes);
        break;
      }
  }
  std::printf("\n");
  if (breakdown)
    for (const auto& [label, bytes] : typical) printBreakdown(label, bytes);
}

void reformatFigures() {
  // Short lines of prose, one paragraph of 60000 bytes.
  std::string text;
  std::size_t word = 0;
  const std::string words[] = {"practice", "makes",    "a",     "typist", "fast,",
                               "and",      "accuracy", "comes", "first."};
  while (text.size() < 60000) {
    std::string line;
    while (line.size() < 30) line += (line.empty() ? "" : " ") + words[word++ % 9];
    text += line + "\r\n";
  }
  text.resize(60000);
  while (text.back() == '\r' || text.back() == '\n') text.pop_back();

  constexpr int kRuns = 50;
  std::vector<double> us;
  std::size_t lines = 0;
  for (int i = 0; i < kRuns; ++i) {
    editor::TextBuffer buffer;
    buffer.assign(text);
    editor::EditorState state(buffer, 20);
    const double start = cpuMicroseconds();
    state.reformatParagraph();
    us.push_back(cpuMicroseconds() - start);
    lines = std::size_t(state.lineTotal());
  }
  std::printf(
      "^B on %zu bytes of %d short lines: median %.0f us, worst %.0f us (%zu lines after)\n",
      text.size(), int(std::count(text.begin(), text.end(), '\r')) + 1, median(us),
      *std::max_element(us.begin(), us.end()), lines);
}

}  // namespace

int main() {
  std::printf(
      "goals: at most 16 bytes per typed character inside a line; ^B on 60000 bytes under 5 ms\n");
  const Script script = makeScript();
  struct Mode {
    const char* name;
    platform::ColourMode mode;
  } modes[] = {{"true colour", platform::ColourMode::TrueColour},
               {"256 colours", platform::ColourMode::Colour256},
               {"16 colours", platform::ColourMode::Ansi16}};
  struct Wiring {
    const char* name;
    bool repeatChars, eraseChars, shiftChars;
  };
  const Wiring wirings[] = {
      {"repeat, erase and shifts (xterm, VTE, kitty, foot, tmux)", true, true, true},
      {"erase and shifts (the Linux console)", false, true, true},
      {"plain text only", false, false, false}};
  for (const Wiring& wiring : wirings) {
    std::printf("\n%s:\n", wiring.name);
    for (const Mode& mode : modes)
      typingFigures(mode.name,
                    {mode.mode, true, wiring.repeatChars, wiring.eraseChars, wiring.shiftChars},
                    script, &wiring == &wirings[0]);
  }
  std::printf("\n");
  reformatFigures();
  return 0;
}
