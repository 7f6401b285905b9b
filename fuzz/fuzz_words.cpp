// Fuzz target: a word list of any content, and adaptive lines made from it.
// A list that reads must give lines that hold only the keys asked for and
// stay within the length, whatever its words and letter pairs; the first
// bytes choose the keys in play, the focus and the seed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "insight/adaptive_line.h"
#include "insight/word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t keyCount = data[0] % 32;
  if (size < 3 + keyCount) return 0;
  const std::string keys(reinterpret_cast<const char*>(data) + 3, keyCount);
  const std::uint8_t focus = data[1];
  const std::uint64_t seed = data[2];
  const std::string_view text(reinterpret_cast<const char*>(data) + 3 + keyCount,
                              size - 3 - keyCount);
  const insight::WordListRead read = insight::ReadWordList(text);
  if (!read.list) return 0;
  const std::string line = insight::MakeAdaptiveLine(*read.list, keys, focus, seed, 40).text;
  if (line.size() > 40) __builtin_trap();
  for (char c : line)
    if (c != ' ' && keys.find(c) == std::string::npos && std::uint8_t(c) != focus) __builtin_trap();
  return 0;
}
