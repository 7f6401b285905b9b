// bench_journal: the run journal's costs.
//   append: one drill record (26 keys) added to a journal and committed
//           (fsync), as after every finished run. Goal: under 1 ms.
//   read:   a journal of 100,000 runs read from disk, every line checked
//           and decoded, the keys of one course and of all summed, and the
//           heat of every key of the shipped keyboard picture built.
//           Goal: under 100 ms.
//   read 10,000: a journal of 10,000 runs as a student gathers them (drills,
//           now and then a passage with its words judged wrong), read from
//           memory and from disk with the keys summed, and the line checks
//           alone beside it: what the reading itself costs. Goal: under
//           10 ms, the goal above for a tenth of the runs.
// Figures: median and worst of repeated runs; the file system is that of
// the system's temporary folder (or the folder given as the argument). The
// commit's cost is the disk's: the bench prints it alone beside the append.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "insight/key_analysis.h"
#include "journal/journal.h"
#include "keyboard/key_map.h"
#include "system/configuration.h"
#include "terminal/headless.h"
#include "terminal/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A drill with `distinct` characters expected (the blank among them), a few
// typed wrong. The shipped courses' drill lines hold 14.5 on average.
sys::JournalRun DrillRecord(int n, std::size_t distinct = 15) {
  sys::JournalRun run;
  run.year = 2026;
  run.month = 12;
  run.day = 1 + n % 28;
  run.hour = 9 + n % 8;
  run.minute = n % 60;
  run.second = (n * 7) % 60;
  run.course = n % 3 == 0 ? "NUMS" : "KEYS";
  run.lesson = 1 + n % 20;
  run.exercise = 1 + n % 5;
  run.line = 1 + n % 300;
  run.kind = "lines";
  run.characters = 129;
  run.seconds = 30 + n % 20;
  run.mistakes = n % 7;
  run.wpm = 20 + n % 30;
  run.accuracy = 90 + n % 10;
  run.requiredWpm = 20;
  run.requiredAccuracy = 90;
  const std::string chars = std::string(" abcdefghijklmnopqrstuvwxy").substr(0, distinct);
  for (std::size_t k = 0; k < chars.size(); ++k) {
    sys::KeyFigures f;
    f.ch = std::uint8_t(chars[k]);
    f.right = std::uint32_t(3 + (n + k) % 9);
    f.wrong = (n + k) % 5 == 0 ? 1 : 0;
    f.hundredths = std::uint32_t(f.right * (15 + (n + k) % 30));
    if (f.wrong) f.typedInstead = {{std::uint8_t('z'), 1}};
    run.keys.push_back(f);
  }
  return run;
}

// A passage run with a few of its words judged wrong.
sys::JournalRun PassageRecord(int n) {
  sys::JournalRun run = DrillRecord(n);
  run.kind = n % 2 == 0 ? "continuous" : "proof";
  run.keys.clear();
  run.line = 0;
  run.characters = 640;
  run.seconds = 120 + n % 60;
  for (int k = 0; k < 1 + n % 4; ++k)
    run.words.push_back(
        {"keyboard", k % 2 == 0 ? "keybaord" : "", k % 2 == 0 ? "spelling" : "missing"});
  return run;
}

struct Spread {
  double median, worst;
};
Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

// The keyboard picture the program ships, or nothing when it is not built:
// a heat map of no keys would make the figures mean nothing.
std::optional<sys::KeyboardState> ShippedKeyboard() {
  const std::string path = std::string(FINGERLY_BINARY_DIR) + "/program/IBMPCRN.KEY";
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (image.empty()) {
    std::fprintf(stderr,
                 "bench_journal: %s: cannot read the keyboard picture (build the program)\n",
                 path.c_str());
    return std::nullopt;
  }
  platform::HeadlessBackend backend;
  platform::Screen screen(backend);
  sys::Configuration config;
  keyboard::ShowLayoutImage(screen, image);
  sys::KeyboardState state;
  keyboard::BuildKeyMap(screen, keyboard::ShiftTableFrom(config.shiftTable()), state);
  return state;
}

bool ReadAndHeat(const std::string& path, const sys::KeyboardState& keyboard,
                 std::size_t distinct) {
  constexpr int kRuns = 100000;
  {
    std::string text;
    for (int n = 0; n < kRuns; ++n) text += sys::EncodeJournalLine(DrillRecord(n, distinct));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  std::vector<double> reads;
  std::size_t size = 0, heated = 0;
  int records = 0;
  for (int round = 0; round < 7; ++round) {
    const auto start = Clock::now();
    insight::KeyTable thisCourse, all;
    sys::JournalReader reader([&](const sys::JournalRun& run) {
      all.add(run);
      thisCourse.add(run, "KEYS");
    });
    if (sys::ReadJournalFile(path, reader) != sys::JournalFileState::Read) {
      std::fprintf(stderr, "bench_journal: read failed\n");
      return false;
    }
    const sys::JournalReadSummary summary = reader.finish();
    const std::vector<insight::KeyHeat> heat = insight::HeatOfKeys(thisCourse, keyboard);
    reads.push_back(MillisecondsSince(start));
    size = std::size_t(summary.goodEnd);
    records = summary.records;
    heated = std::size_t(
        std::count_if(heat.begin(), heat.end(), [](const auto& h) { return h.step > 0; }));
  }
  const Spread r = SpreadOf(reads);
  std::printf(
      "read %d runs of %zu keys each (%.1f MB), check, decode, sum, heat %zu keys: median %.1f ms, "
      "worst %.1f ms (goal < 100 ms)\n",
      records, distinct, double(size) / 1e6, heated, r.median, r.worst);
  return records == kRuns;
}

// Every eighth run a passage, the others drills of 15 characters.
std::string TenThousandRuns(int& passages) {
  constexpr int kRuns = 10000;
  std::string text;
  passages = 0;
  for (int n = 0; n < kRuns; ++n) {
    const bool passage = n % 8 == 7;
    passages += passage;
    text += sys::EncodeJournalLine(passage ? PassageRecord(n) : DrillRecord(n));
  }
  return text;
}

bool ReadTenThousand(const std::string& path) {
  int passages = 0;
  const std::string text = TenThousandRuns(passages);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  std::vector<double> fromMemory, fromDisk, checks;
  int records = 0, diskRecords = 0;
  std::uint32_t checked = 0;
  for (int round = 0; round < 21; ++round) {
    auto start = Clock::now();
    insight::KeyTable keys;
    records =
        sys::ReadJournalText(text, [&](const sys::JournalRun& run) { keys.add(run); }).records;
    fromMemory.push_back(MillisecondsSince(start));

    start = Clock::now();
    insight::KeyTable diskKeys;
    sys::JournalReader reader([&](const sys::JournalRun& run) { diskKeys.add(run); });
    if (sys::ReadJournalFile(path, reader) != sys::JournalFileState::Read) {
      std::fprintf(stderr, "bench_journal: read failed\n");
      return false;
    }
    diskRecords = reader.finish().records;
    fromDisk.push_back(MillisecondsSince(start));

    // The check of every line, as the reading makes it before it decodes.
    start = Clock::now();
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      checked ^= sys::Crc32(std::string_view(text).substr(at, end - at - 20));
      at = end + 1;
    }
    checks.push_back(MillisecondsSince(start));
  }
  const Spread m = SpreadOf(fromMemory), d = SpreadOf(fromDisk), c = SpreadOf(checks);
  std::printf(
      "read 10,000 runs (%d drills of 15 keys, %d passages; %.1f MB), keys summed: from memory "
      "median %.2f ms (%.2f us a line), worst %.2f ms; from disk median %.2f ms, worst %.2f ms "
      "(goal < 10 ms)\n",
      10000 - passages, passages, double(text.size()) / 1e6, m.median, m.median * 1e3 / 10000,
      m.worst, d.median, d.worst);
  std::printf("  the line checks alone: median %.2f ms (%08x)\n", c.median, checked);
  return records == 10000 && diskRecords == 10000;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
  std::string templ = folder + "/fingerly-bench-XXXXXX";
  if (!mkdtemp(templ.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string path = templ + "/BENCH1.FGJ";

  // --- Appending.
  const std::string line = sys::EncodeJournalLine(DrillRecord(1));
  constexpr int kAppends = 500;
  std::vector<double> appends;
  for (int k = 0; k < kAppends; ++k) {
    const auto start = Clock::now();
    if (!sys::AppendJournalLine(path, line)) {
      std::fprintf(stderr, "bench_journal: append failed\n");
      return 1;
    }
    appends.push_back(MillisecondsSince(start));
  }
  const Spread a = SpreadOf(appends);
  std::printf(
      "append one drill record (%zu bytes) and commit: median %.3f ms, worst %.3f ms over %d (goal "
      "< 1 ms)\n",
      line.size(), a.median, a.worst, kAppends);
  // What the disk's commit alone costs here: one byte written and committed,
  // as every student file write is.
  {
    std::vector<double> commits;
    const std::string probe = templ + "/PROBE";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    for (int k = 0; fd >= 0 && k < kAppends; ++k) {
      const auto start = Clock::now();
      if (::write(fd, "x", 1) != 1 || ::fsync(fd) != 0) break;
      commits.push_back(MillisecondsSince(start));
    }
    if (fd >= 0) ::close(fd);
    if (!commits.empty()) {
      const Spread c = SpreadOf(commits);
      std::printf(
          "  the disk's commit alone (fsync of a one-byte write): median %.3f ms, worst %.3f ms\n",
          c.median, c.worst);
    }
  }

  // --- Reading 10,000 runs: the reading alone.
  bool allRead = ReadTenThousand(path);

  // --- Reading 100,000 runs and building the heat map: drill lines as
  // the shipped courses have them, and lines of 26 different characters.
  const std::optional<sys::KeyboardState> keyboard = ShippedKeyboard();
  allRead = keyboard.has_value() && allRead;
  for (std::size_t distinct : {std::size_t(15), std::size_t(26)})
    allRead = keyboard && ReadAndHeat(path, *keyboard, distinct) && allRead;
  std::filesystem::remove_all(templ);
  return allRead ? 0 : 1;
}
