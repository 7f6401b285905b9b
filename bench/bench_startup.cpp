// Time from start to the first complete screen of the real program in a
// pseudo-terminal (median of N runs), and what the program sends while idle.
//
//   bench_startup [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/pty_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first screen is complete when the log-on list is drawn under the
// version box: the student's first look at the program.
bool FirstScreenShown(const testsupport::TerminalModel& m) {
  return m.rowText(8).find("└") != std::string::npos && m.contains("New Person") &&
         m.rowText(1).find(", 20") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  std::string program = std::string(FINGERLY_BINARY_DIR) + "/fingerly";
  std::vector<double> millis;
  std::size_t idleBytes = 0;
  for (int i = 0; i < runs; ++i) {
    testsupport::PtySession::Options options;
    options.program = program;
    options.cwd = std::string(FINGERLY_BINARY_DIR) + "/program";
    std::string error;
    auto start = Clock::now();
    auto session = testsupport::PtySession::start(options, &error);
    if (!session) {
      std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
      return 1;
    }
    if (!session->waitUntil(FirstScreenShown, 10000)) {
      std::fprintf(stderr, "bench_startup: no first screen\n%s",
                   session->screen().screenText().c_str());
      return 1;
    }
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (i == 0) {
      // Idle for a while: nothing should come.
      session->pump(50);
      session->clearReceived();
      session->pump(1000);
      idleBytes = session->received().size();
    }
    session->send(
        "\x1b"
        "e");
    session->waitExit(5000);
  }
  std::sort(millis.begin(), millis.end());
  std::printf("start to first complete screen, %d runs\n", runs);
  std::printf("  median %.2f ms   min %.2f ms   max %.2f ms\n", millis[millis.size() / 2],
              millis.front(), millis.back());
  std::printf("bytes sent during 1 s idle: %zu\n", idleBytes);
  return 0;
}
