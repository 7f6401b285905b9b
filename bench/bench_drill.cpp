// bench_drill: what one judged keystroke of a line drill costs, lighting the
// next key and restoring the last one included: CPU time from the moment the
// key is handed over until the program waits for the next one (judging,
// drawing, the keyboard picture and the terminal renderer's diff), and the
// bytes sent to the terminal for it. A second present with nothing changed
// stands for the program idling: it must send nothing.
//
// Figures per colour mode: median and worst of the correct keystrokes, the
// median of the wrong ones (drawn in the wrong colour, the pressed key marked);
// for the first wiring also what the median and the worst keystroke send
// (text, moves, pens) and the median by kind of keystroke.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "exercise/exercise_window.h"
#include "exercise/line_drill.h"
#include "keyboard/key_map.h"
#include "shell/start_up.h"
#include "system/session.h"
#include "system/text_store.h"
#include "terminal/renderer.h"
#include "terminal/screen.h"

#include "measuring_backend.h"

namespace {

using bench::MeasuringBackend;
using bench::Median;

const std::string kLine = "The Quick Brown Fox jumps over the lazy dog; 1984 was 40 years ago.";

void LoadCourse(sys::Session& session, int repetitions) {
  session.textStore.slots[0] = sys::MakeStoredText(
      ".NUMBER 1\r\n.LESSON Bench =79 0 0 1\r\n.EXER\r\n.LINES\r\n" + kLine + "\r\n");
  sys::CourseState& course = session.course;
  course.name = "BENCH";
  course.textOpen = true;
  course.lineCount = 1;
  sys::ExerciseLine line;
  line.lesson = line.exercise = line.lineInExercise = 1;
  line.repetitions = std::int16_t(repetitions);
  line.textLine = 5;
  course.lines = {line};
  course.currentLine = 1;
}

struct Summary {
  double medianUs = 0, worstUs = 0;
  std::size_t medianBytes = 0, worstBytes = 0;
  std::string medianSent, worstSent;  // the bytes of one keystroke of each
};

Summary Summarise(const std::vector<MeasuringBackend::Cost>& costs) {
  std::vector<double> us;
  std::vector<std::size_t> bytes;
  for (const auto& c : costs) {
    us.push_back(c.cpuUs);
    bytes.push_back(c.bytes);
  }
  Summary s;
  if (costs.empty()) return s;
  s.medianUs = Median(us);
  s.worstUs = *std::max_element(us.begin(), us.end());
  s.medianBytes = Median(bytes);
  s.worstBytes = *std::max_element(bytes.begin(), bytes.end());
  for (const auto& c : costs) {
    if (c.bytes == s.medianBytes && s.medianSent.empty()) s.medianSent = c.sent;
    if (c.bytes == s.worstBytes && s.worstSent.empty()) s.worstSent = c.sent;
  }
  return s;
}

// One drill: `typed` are the judged keys; the key after them answers the
// results. Returns the costs of the judged keys but the last (whose wait
// comes after the results).
std::vector<MeasuringBackend::Cost> RunDrill(platform::RendererOptions mode, int repetitions,
                                             const std::vector<platform::KeyWord>& typed,
                                             std::size_t* idleBytes) {
  MeasuringBackend backend(mode, platform::key::Esc);
  platform::Screen screen(backend);
  sys::Session session(screen);
  session.dirs.program = std::string(FINGERLY_BINARY_DIR) + "/program/";
  screen.copyDisplayToCopy();
  screen.writeToCopy(true);
  shell::CreateMainWindows(session);
  screen.writeToCopy(false);
  screen.copyCopyToDisplay();
  LoadCourse(session, repetitions);
  exercise::ShowStatusAndHeader(session);
  screen.present();
  screen.present();
  if (idleBytes) *idleBytes = backend.lastPresentBytes();

  std::vector<platform::KeyWord> keys = typed;
  keys.push_back(platform::charKey('z'));
  backend.script(keys);
  exercise::RunLineDrill(session);
  std::vector<MeasuringBackend::Cost> costs = backend.costs();
  costs.resize(std::min(costs.size(), typed.size() - 1));
  return costs;
}

// The correct keystrokes' bytes by what the keyboard picture does for them:
// keystroke i puts out the key of character i and lights that of i + 1.
void PrintByKind(const std::vector<platform::KeyWord>& keys,
                 const std::vector<MeasuringBackend::Cost>& costs) {
  enum Kind { Plain, Space, Capital, LineEnd, Kinds };
  const char* names[Kinds] = {"other keys", "the space bar in or out", "a capital (Shift)",
                              "a line's end"};
  std::vector<std::size_t> bytes[Kinds];
  for (std::size_t i = 0; i < costs.size() && i + 1 < keys.size(); ++i) {
    Kind kind = Plain;
    for (platform::KeyWord k : {keys[i], keys[i + 1]}) {
      const auto ch = platform::keyChar(k);
      if (k == platform::key::Return) kind = LineEnd;
      else if (kind != LineEnd && ch >= 'A' && ch <= 'Z') kind = Capital;
      else if (kind == Plain && ch == ' ') kind = Space;
    }
    bytes[kind].push_back(costs[i].bytes);
  }
  std::printf("  by keystroke:");
  for (int k = 0; k < Kinds; ++k)
    std::printf(" %s %zu (median %zu bytes)%s", names[k], bytes[k].size(), Median(bytes[k]),
                k + 1 < Kinds ? ";" : "\n");
}

struct Mode {
  const char* name;
  platform::ColourMode mode;
};

}  // namespace

int main() {
  const Mode modes[] = {{"true colour", platform::ColourMode::TrueColour},
                        {"256 colours", platform::ColourMode::Colour256},
                        {"16 colours", platform::ColourMode::Ansi16},
                        {"monochrome", platform::ColourMode::Monochrome}};
  constexpr int kRepetitions = 5;
  std::vector<platform::KeyWord> clean;
  for (int r = 1; r <= kRepetitions; ++r) {
    for (unsigned char ch : kLine) clean.push_back(platform::charKey(ch));
    if (r < kRepetitions) clean.push_back(platform::key::Return);
  }
  // Every fifth character first answered by a wrong key.
  std::vector<platform::KeyWord> withMistakes;
  std::vector<bool> wrong;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (i % 5 == 4 && platform::keyChar(clean[i]) != 'x') {
      withMistakes.push_back(platform::charKey('x'));
      wrong.push_back(true);
    }
    withMistakes.push_back(clean[i]);
    wrong.push_back(false);
  }

  std::printf(
      "goal: under 50 us CPU per correct keystroke (median); at most 48 bytes (median) in 256 "
      "colours, 64 in true colour, the worst at most 120 in true colour, where the terminal "
      "takes repeats and erases; nothing sent while idle\n");
  std::printf("%zu correct keystrokes per run (a %zu-character line typed %d times)\n",
              clean.size() - 1, kLine.size(), kRepetitions);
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
    for (const Mode& mode : modes) {
      const platform::RendererOptions options{mode.mode, true, wiring.repeatChars,
                                              wiring.eraseChars, wiring.shiftChars};
      std::size_t idle = 0;
      const std::vector<MeasuringBackend::Cost> rightCosts =
          RunDrill(options, kRepetitions, clean, &idle);
      const Summary right = Summarise(rightCosts);
      std::vector<MeasuringBackend::Cost> mixed =
          RunDrill(options, kRepetitions, withMistakes, nullptr);
      std::vector<MeasuringBackend::Cost> wrongCosts;
      for (std::size_t i = 0; i < mixed.size(); ++i)
        if (wrong[i]) wrongCosts.push_back(mixed[i]);
      const Summary mistakes = Summarise(wrongCosts);
      std::printf(
          "%-12s correct: median %5.1f us, %3zu bytes (worst %6.1f us, %4zu bytes); "
          "wrong: median %5.1f us, %3zu bytes; idle: %zu bytes\n",
          mode.name, right.medianUs, right.medianBytes, right.worstUs, right.worstBytes,
          mistakes.medianUs, mistakes.medianBytes, idle);
      if (&wiring == &wirings[0]) {
        bench::PrintBreakdown("a median keystroke", right.medianSent);
        bench::PrintBreakdown("the worst keystroke", right.worstSent);
        PrintByKind(clean, rightCosts);
      }
    }
  }
  return 0;
}
