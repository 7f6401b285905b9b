// The word analysis at its limit: two texts of 4680 words each (9360 in all,
// the most one analysis takes), made of the shipped course's passages, the
// typed one with a mistake of some kind every 40 words or so.
//
// In process: word lists, alignment and strips, median of many runs (goal:
// under 1 ms). As whole processes on the same two files: `fingerly --compare`
// against GNU wdiff (goal: at least 5 times faster, aim 10). wdiff is skipped
// when it is not installed. `bench_passage FOLDER` keeps the two texts there.
//
// Every figure is given as wall time and as CPU time: on a busy machine the
// wall time grows with the load, the CPU time much less. For whole processes
// the CPU time is the process's with its children's (wdiff runs diff), and
// the start of a process is shown alone (`fingerly --version`, /bin/true,
// `fingerly --compare` on two one-line files), since a run of a few
// milliseconds is mostly that; so are the page faults of each (every page a
// process touches first costs one, a few microseconds on a virtual machine).
// The commands take turns, round after round, so that a change in the load
// falls on all of them alike.
//
// The program is measured as installed, a copy written in one pass, and
// also as the linker left it: the linker writes its output piece by piece,
// so the page cache may hold that file in small pages, and each start of it
// then takes more page faults than a start of the same bytes copied.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "exercise/compare_texts.h"
#include "exercise/difference_strips.h"
#include "exercise/word_analysis.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> CourseWords() {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/courses/KEYS.CRS", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  std::istringstream lines(text);
  std::string line;
  bool inPassage = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('.')) {
      inPassage = line == ".CONTINUOUS" || line == ".PROOF";
      continue;
    }
    if (!inPassage) continue;
    std::istringstream ws(line);
    for (std::string w; ws >> w;) words.push_back(w);
  }
  return words;
}

// Eleven words a line, CR LF line ends.
std::string Text(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    text += words[k];
    if (k + 1 < words.size()) text += (k % 11 == 10) ? "\r\n" : " ";
  }
  return text;
}

// The typed copy: every 40th word or so misspelt, dropped, doubled, swapped
// with the next or joined to it, keeping the word count.
std::vector<std::string> WithMistakes(std::vector<std::string> words) {
  for (std::size_t k = 20, n = 0; k + 2 < words.size(); k += 37 + (n % 7), ++n) {
    switch (n % 5) {
      case 0: std::swap(words[k][0], words[k].back()); break;
      case 1:
        words.erase(words.begin() + long(k));
        words.insert(words.begin() + long(k + 5), "extra");
        break;
      case 2: std::swap(words[k], words[k + 1]); break;
      case 3:
        words[k] += words[k + 1];
        words[k + 1] = "and";
        break;
      case 4: words[k] = words[k] + ","; break;
    }
  }
  return words;
}

double MedianMs(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double MsOf(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

struct Timing {
  double wallMs = -1, cpuMs = -1;
  long faults = 0;  // minor page faults
};

// Runs a program to its end with its output thrown away: its wall time, its
// CPU time (user and system, its waited-for children included), in ms, and
// its page faults.
Timing RunOnce(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const bool spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) return {};
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // wdiff ends with 1 when the texts differ; both ends are a finished run.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return {};
  return {ms, MsOf(usage.ru_utime) + MsOf(usage.ru_stime), usage.ru_minflt};
}

// The medians of `runs` rounds in which every command runs once, in turn.
// A command that cannot run gets a wall time of -1.
std::vector<Timing> MedianRuns(const std::vector<std::vector<std::string>>& commands, int runs) {
  std::vector<std::vector<double>> wall(commands.size()), cpu(commands.size());
  std::vector<std::vector<double>> faults(commands.size());
  std::vector<bool> failed(commands.size(), false);
  for (int k = 0; k < runs; ++k) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      if (failed[c]) continue;
      const Timing t = RunOnce(commands[c]);
      failed[c] = t.wallMs < 0;
      wall[c].push_back(t.wallMs);
      cpu[c].push_back(t.cpuMs);
      faults[c].push_back(double(t.faults));
    }
  }
  std::vector<Timing> medians;
  for (std::size_t c = 0; c < commands.size(); ++c) {
    if (failed[c]) {
      medians.push_back({});
    } else {
      medians.push_back({MedianMs(wall[c]), MedianMs(cpu[c]), long(MedianMs(faults[c]))});
    }
  }
  return medians;
}

void PrintRun(const char* what, const Timing& t, int runs) {
  std::printf("whole process, median of %d: %-30s %6.2f ms wall, %5.2f ms CPU, %4ld page faults\n",
              runs, what, t.wallMs, t.cpuMs, t.faults);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> pool = CourseWords();
  if (pool.empty()) {
    std::fprintf(stderr, "bench_passage: no passages found in KEYS.CRS\n");
    return 1;
  }
  std::vector<std::string> words;
  for (std::size_t k = 0; words.size() < 4680; ++k) words.push_back(pool[k % pool.size()]);
  const std::string source = Text(words);
  const std::string typed = Text(WithMistakes(words));

  const int prime = exercise::WordTablePrime(source.size());
  exercise::PassageAnalysis analysis;
  std::vector<double> samples, cpuSamples, stripSamples;
  for (int k = 0; k < 300; ++k) {
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    const exercise::WordList s = exercise::BuildWordList(source, prime);
    const exercise::WordList t = exercise::BuildWordList(typed, prime);
    analysis = exercise::AnalysePassage(s, t);
    cpuSamples.push_back(ThreadCpuMs() - cpuStart);
    const auto analysed = Clock::now();
    const auto strips = exercise::BuildDifferenceStrips(analysis, s, t, {});
    samples.push_back(std::chrono::duration<double, std::milli>(analysed - start).count());
    stripSamples.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - analysed).count());
    if (strips.empty()) return 1;
  }
  const exercise::WordList s = exercise::BuildWordList(source, prime);
  const exercise::WordList t = exercise::BuildWordList(typed, prime);
  std::printf("texts: %d + %d words (%zu and %zu bytes), %d mistakes found\n", s.count(), t.count(),
              source.size(), typed.size(), analysis.counts.total);
  if (analysis.refused) {
    std::fprintf(stderr, "bench_passage: the analysis refused the texts\n");
    return 1;
  }
  std::printf(
      "in process, the analysis (both word lists and the alignment): median %.3f ms wall, best "
      "%.3f ms, "
      "median %.3f ms CPU (goal < 1 ms)\n",
      MedianMs(samples), *std::min_element(samples.begin(), samples.end()), MedianMs(cpuSamples));
  std::printf("in process, the difference strips of that analysis: median %.3f ms\n",
              MedianMs(stripSamples));

  // The two word lists alone, the texts taken over as --compare does (each
  // round copies them first, outside the timing).
  std::vector<double> listSamples;
  for (int k = 0; k < 300; ++k) {
    std::string sourceCopy = source, typedCopy = typed;
    const auto start = Clock::now();
    const exercise::WordList s1 = exercise::BuildWordListInPlace(std::move(sourceCopy), prime);
    const exercise::WordList t1 = exercise::BuildWordListInPlace(std::move(typedCopy), prime);
    listSamples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (s1.count() + t1.count() == 0) return 1;
  }
  std::printf("in process, the two word lists alone: median %.3f ms\n", MedianMs(listSamples));

  namespace fs = std::filesystem;
  // A folder given on the command line keeps the two texts for other tools.
  const bool keep = argc > 1;
  const fs::path dir =
      keep ? fs::path(argv[1])
           : fs::temp_directory_path() / ("fingerly-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string sourceFile = (dir / "source.txt").string(),
                    typedFile = (dir / "typed.txt").string();
  std::ofstream(sourceFile, std::ios::binary) << source;
  std::ofstream(typedFile, std::ios::binary) << typed;

  std::vector<double> inProcess, inProcessCpu;
  for (int k = 0; k < 50; ++k) {
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    const exercise::CompareOutput out = exercise::CompareFiles({sourceFile, typedFile});
    inProcessCpu.push_back(ThreadCpuMs() - cpuStart);
    inProcess.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (out.status != 0) return 1;
  }
  std::printf(
      "the --compare command in process (files read, analysed, printed): median %.3f ms wall, "
      "%.3f ms CPU\n",
      MedianMs(inProcess), MedianMs(inProcessCpu));

  // The fixed part of the command: the same work on two one-line texts.
  const std::string shortSource = (dir / "short-source.txt").string(),
                    shortTyped = (dir / "short-typed.txt").string();
  std::ofstream(shortSource, std::ios::binary) << "The cat sat on the mat.\r\n";
  std::ofstream(shortTyped, std::ios::binary) << "The cat sat on teh mat.\r\n";

  const int runs = 100;
  const std::string built = std::string(FINGERLY_BINARY_DIR) + "/fingerly";
  const std::string program = (dir / "fingerly").string();
  fs::copy_file(built, program, fs::copy_options::overwrite_existing);
  const std::vector<Timing> timings = MedianRuns({{program, "--compare", sourceFile, typedFile},
                                                  {program, "--compare", shortSource, shortTyped},
                                                  {program, "--version"},
                                                  {"/bin/true"},
                                                  {"wdiff", "-s", sourceFile, typedFile},
                                                  {built, "--compare", sourceFile, typedFile}},
                                                 runs);
  const Timing& ours = timings[0];
  const Timing& wdiff = timings[4];
  PrintRun("fingerly --compare", ours, runs);
  PrintRun("fingerly --compare, one line", timings[1], runs);
  PrintRun("fingerly --version", timings[2], runs);
  PrintRun("/bin/true", timings[3], runs);
  PrintRun("fingerly --compare, as linked", timings[5], runs);
  if (wdiff.wallMs < 0) {
    std::printf("wdiff: not installed or failed; no comparison\n");
  } else {
    PrintRun("wdiff -s", wdiff, runs);
    std::printf(
        "fingerly --compare is %.1f times faster than wdiff by wall time, %.1f times by CPU time "
        "(goal >= 5)\n",
        wdiff.wallMs / ours.wallMs, wdiff.cpuMs / ours.cpuMs);
  }
  if (!keep) fs::remove_all(dir);
  return ours.wallMs < 0 ? 1 : 0;
}
