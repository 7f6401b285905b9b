// bench_editor: what the word processor costs. For typed characters: the
// bytes sent to the terminal for each one (the renderer's diff of the screen
// after the key) and the CPU time from handing the key over to the next wait,
// for characters typed at the end of a line, inserted in the middle of one,
// and typed where the line wraps. For ^B: the time to reformat a 60000-byte
// paragraph of short lines from its top.
//
// Goals: at most 16 bytes per character inside a line; reformat under 5 ms.
// Each typed character changes the status row's column field as well as the
// text, so its bytes include a way to the field and back and both colours
// (the ruler's colour and the text's differ): the renderer keeps the field's
// place and pen with ESC 7 and goes back to it with ESC 8, so one key in two
// needs a change of pen. Typed in the middle of a line, the rest of the line
// moves right: by an insert of characters where the terminal takes it (then
// the frame pushed out at the row's end is written again), otherwise by
// sending it again. Figures per terminal wiring, with the bytes of a typical
// key at each place.
//
// What a key typed in the middle of a line cannot do without (16 colours,
// the main window): ICH 3 (the rest of the line moves right), the character
// 1, ESC 8 2 (to the column field, in its pen), the new digit 1, a move to
// column 80 of the row 7 and the frame's glyph 3 (the insert pushed it out),
// the move back to the cursor 4: 21 bytes; and, as one saved pen serves only
// one of the key's two colours, a change to the text's pen on every second
// key: 5 bytes in 16 colours, 11 in 256, 18 in true colour. At a line's end
// the insert and the frame go: 10 bytes and the same pen change. The
// WPM field, every fifth key, adds its move and digits.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/run_editor.h"
#include "editor/text_layout.h"
#include "system/session.h"
#include "terminal/renderer.h"
#include "terminal/screen.h"

#include "measuring_backend.h"

namespace {

using bench::CpuMicroseconds;
using bench::MeasuringBackend;
using bench::Median;

const std::string kProse =
    "Touch typing is a skill that grows with practice. Keep your fingers on the home row, "
    "look at the screen and not at the keys, and let every finger reach only for its own keys. ";

enum class Place { LineEnd, MidLine, Wrap, Other };

struct Script {
  std::string start;  // the text handed to the editor
  std::vector<platform::KeyWord> keys;
  std::vector<Place> places;  // per key
};

// The keys, and where each typed character lands, found by replaying them on
// the editing state alone.
Script MakeScript() {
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

// The figures of one terminal wiring; breakdown: also the bytes of a key of
// the median size at each place, by what they do.
void TypingFigures(const char* name, platform::RendererOptions options, const Script& script,
                   bool breakdown) {
  // After the script: Ctrl-Break leaves without a question.
  MeasuringBackend backend(options, platform::key::CtrlBreak);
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
  std::vector<std::pair<std::string, std::string>> typical;
  for (auto [place, label] :
       {std::pair{Place::LineEnd, "at a line end"}, std::pair{Place::MidLine, "mid-line"},
        std::pair{Place::Wrap, "at a wrap"}}) {
    std::vector<std::size_t> bytes;
    std::vector<double> us;
    for (std::size_t i = 0; i < costs.size() && i < script.places.size(); ++i) {
      if (script.places[i] != place) continue;
      bytes.push_back(costs[i].bytes);
      us.push_back(costs[i].cpuUs);
    }
    if (bytes.empty()) continue;
    // Keys in a row may alternate between a dearer and a cheaper order of the
    // same changes: the mean is the bytes per typed character.
    const double mean =
        double(std::accumulate(bytes.begin(), bytes.end(), std::size_t{0})) / double(bytes.size());
    const std::size_t middle = Median(bytes);
    const std::size_t worst = *std::max_element(bytes.begin(), bytes.end());
    std::printf("  %s: %5.1f bytes mean, %3zu median, %3zu worst, %5.1f us (%zu keys)", label, mean,
                middle, worst, Median(us), bytes.size());
    for (std::size_t i = 0; i < costs.size() && i < script.places.size(); ++i)
      if (script.places[i] == place && costs[i].bytes == middle) {
        typical.emplace_back(std::string(name) + ", " + label, costs[i].sent);
        break;
      }
  }
  std::printf("\n");
  if (breakdown)
    for (const auto& [label, sent] : typical) bench::PrintBreakdown(label.c_str(), sent);
}

void ReformatFigures() {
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
    const double start = CpuMicroseconds();
    state.reformatParagraph();
    us.push_back(CpuMicroseconds() - start);
    lines = std::size_t(state.lineTotal());
  }
  std::printf(
      "^B on %zu bytes of %d short lines: median %.0f us, worst %.0f us (%zu lines after)\n",
      text.size(), int(std::count(text.begin(), text.end(), '\r')) + 1, Median(us),
      *std::max_element(us.begin(), us.end()), lines);
}

}  // namespace

int main() {
  std::printf(
      "goals: at most 16 bytes per typed character inside a line; ^B on 60000 bytes under 5 ms\n");
  const Script script = MakeScript();
  struct Mode {
    const char* name;
    platform::ColourMode mode;
  } modes[] = {{"true colour", platform::ColourMode::TrueColour},
               {"256 colours", platform::ColourMode::Colour256},
               {"16 colours", platform::ColourMode::Ansi16}};
  struct Wiring {
    const char* name;
    bool repeatChars, eraseChars, shiftChars, keepPlace;
  };
  const Wiring wirings[] = {
      {"repeat, erase and shifts (xterm, VTE, kitty, foot, tmux)", true, true, true, true},
      {"the same without keeping a place (ESC 7, ESC 8), for comparison", true, true, true, false},
      {"erase and shifts (the Linux console)", false, true, true, true},
      {"plain text only", false, false, false, true}};
  for (const Wiring& wiring : wirings) {
    std::printf("\n%s:\n", wiring.name);
    for (const Mode& mode : modes) {
      platform::RendererOptions options{mode.mode, true, wiring.repeatChars, wiring.eraseChars,
                                        wiring.shiftChars};
      options.saveAndRestore = wiring.keepPlace;
      TypingFigures(mode.name, options, script, &wiring == &wirings[0]);
    }
  }
  std::printf("\n");
  ReformatFigures();
  return 0;
}
