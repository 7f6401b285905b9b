// bench_adaptive: what making one line of Adaptive Practice costs, with the
// largest shipped word list (the goal: under 1 ms a line). For a few sets of
// keys in play, from the home row to every key of the order, the median and
// the worst of many lines with different seeds, in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "insight/adaptive_line.h"
#include "insight/key_schedule.h"
#include "insight/word_list.h"

namespace {

struct Loaded {
  std::string name;
  insight::WordList list;
};

Loaded LargestList() {
  Loaded largest;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(FINGERLY_SOURCE_DIR) + "/data/words")) {
    if (entry.path().extension() != ".WRD") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    insight::WordListRead read = insight::ReadWordList(text);
    if (!read.list) {
      std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), read.error.c_str());
      continue;
    }
    if (read.list->words().size() > largest.list.words().size())
      largest = {entry.path().filename().string(), std::move(*read.list)};
  }
  return largest;
}

// The order of the list's language (the first layout that uses it).
std::string_view OrderOf(const std::string& listName) {
  for (const insight::KeyOrder& order : insight::KeyOrders())
    if (insight::WordListFileName(order.language) == listName) return order.order;
  return insight::KeyOrders()[0].order;
}

}  // namespace

int main() {
  const Loaded loaded = LargestList();
  if (loaded.list.words().empty()) {
    std::fprintf(stderr, "bench_adaptive: no word list in data/words\n");
    return 1;
  }
  const std::string_view order = OrderOf(loaded.name);
  std::printf("Adaptive line of %zu characters, word list %s (%zu words)\n",
              insight::kAdaptiveLineLength, loaded.name.c_str(), loaded.list.words().size());
  constexpr int kLines = 2000;
  bool underGoal = true;
  for (std::size_t inPlay : {std::size_t(8), std::size_t(9), order.size() / 2, order.size()}) {
    const std::string keys(order.substr(0, std::min(inPlay, order.size())));
    std::vector<double> micro;
    std::size_t characters = 0;
    for (int k = 0; k < kLines; ++k) {
      const auto start = std::chrono::steady_clock::now();
      const insight::AdaptiveLine line = insight::MakeAdaptiveLine(
          loaded.list, keys, std::uint8_t(keys[std::size_t(k) % keys.size()]), std::uint64_t(k));
      const auto end = std::chrono::steady_clock::now();
      characters += line.text.size();
      micro.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micro.begin(), micro.end());
    const double median = micro[micro.size() / 2], worst = micro.back();
    underGoal = underGoal && median < 1000.0;
    std::printf("  %2zu keys in play: median %7.1f us, worst %7.1f us, %5.1f characters a line\n",
                keys.size(), median, worst, double(characters) / kLines);
  }
  std::printf("Goal under 1000 us a line (median): %s\n", underGoal ? "met" : "NOT met");
  return 0;
}
