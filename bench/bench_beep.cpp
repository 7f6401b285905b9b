// bench_beep: how soon the real program, in a pseudo-terminal, answers a key
// typed right after a mistake, that is while the mistake's beep sounds,
// beside a key typed after a right one. The answer is the caret drawn under
// the next character. A beep that held the program up would show here as its
// length (50 ms by default) in the first figure and not in the second.
//
//   bench_beep [keys]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pty_session.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kWaitMs = 5000;
const std::string kLine = "fff jjj fff jjj fjf jfj fjf jfj ff jj fj jf";  // KEYS, line 1

// The drill's caret row and the column of the line's first character.
constexpr int kCaretRow = 19, kFirstColumn = 2;

std::string MakeRunFolder() {
  std::string pattern = (fs::temp_directory_path() / "fingerly-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  const std::string program = std::string(FINGERLY_BINARY_DIR) + "/program/";
  fs::copy_file(program + "IBMPCRN.KEY", pattern + "/IBMPCRN.KEY");
  fs::copy_file(program + "FINGERLY.HLP", pattern + "/FINGERLY.HLP");
  fs::copy_file(std::string(FINGERLY_SOURCE_DIR) + "/data/courses/KEYS.CRS", pattern + "/KEYS.CRS");
  return pattern;
}

bool ReachDrill(testsupport::PtySession& s) {
  if (!s.waitForText("New Person", kWaitMs)) return false;
  s.send("\r");
  if (!s.waitForText("Enter your Name Details", kWaitMs)) return false;
  s.send("Ann\rLEE\r");
  if (!s.waitForText("F9 to DO exercise", kWaitMs)) return false;
  s.send("\x1b[20~");  // F9
  if (!s.waitForText("Press F9 to Do Exercise", kWaitMs)) return false;
  s.send("\x1b[5~\x1b[6~");  // PgUp, PgDn: past the instructions
  return s.waitForText("ESC to STOP exercise", kWaitMs);
}

double MillisSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Sends the bytes and waits until the caret stands under character `next`.
double AnswerTime(testsupport::PtySession& s, const std::string& bytes, int next) {
  const auto sent = Clock::now();
  s.send(bytes);
  const bool answered = s.waitUntil(
      [next](const testsupport::TerminalModel& m) {
        return m.cell(kCaretRow, kFirstColumn + next - 1).ch == U'^';
      },
      kWaitMs);
  return answered ? MillisSince(sent) : -1;
}

struct Figures {
  double median, worst;
};

Figures FiguresOf(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const int keys =
      std::clamp(argc > 1 ? std::atoi(argv[1]) : int(kLine.size()) - 1, 2, int(kLine.size()) - 1);
  const std::string folder = MakeRunFolder();
  if (folder.empty()) return 1;
  testsupport::PtySession::Options options;
  options.program = std::string(FINGERLY_BINARY_DIR) + "/fingerly";
  options.cwd = folder;
  std::string error;
  auto s = testsupport::PtySession::start(options, &error);
  if (!s || !ReachDrill(*s)) {
    std::fprintf(stderr, "bench_beep: no drill: %s\n%s", error.c_str(),
                 s ? s->screen().screenText().c_str() : "");
    return 1;
  }
  // Every other character is first answered by a wrong key, the right one
  // following in the same burst, as a typist corrects at once.
  std::vector<double> afterRight, afterMistake;
  for (int position = 1; position <= keys; ++position) {
    const std::string right(1, kLine[std::size_t(position - 1)]);
    const bool mistakeFirst = position % 2 == 0;
    const double ms = AnswerTime(*s, mistakeFirst ? "x" + right : right, position + 1);
    if (ms < 0) {
      std::fprintf(stderr, "bench_beep: key %d not answered\n%s", position,
                   s->screen().screenText().c_str());
      return 1;
    }
    (mistakeFirst ? afterMistake : afterRight).push_back(ms);
  }
  s->send("\x1b");
  s->waitForText("F9 to DO exercise", kWaitMs);
  s->send(
      "\x1b"
      "e");
  s->waitExit(kWaitMs);
  std::error_code ignored;
  fs::remove_all(folder, ignored);

  const Figures right = FiguresOf(afterRight), wrong = FiguresOf(afterMistake);
  std::printf(
      "goal: a key typed right after a mistake (during its 50 ms beep) is answered as "
      "soon as a key after a right one\n");
  std::printf("key to caret moved on, real program in a pseudo-terminal, %zu + %zu keys\n",
              afterRight.size(), afterMistake.size());
  std::printf("  after a right key:        median %6.2f ms, worst %6.2f ms\n", right.median,
              right.worst);
  std::printf("  right after a mistake:    median %6.2f ms, worst %6.2f ms\n", wrong.median,
              wrong.worst);
  return 0;
}
