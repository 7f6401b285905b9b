/*
 * Checks the parser for the MemAvailable line on made-up texts, then the figure this machine
 * reports.
 */
#include "dos/memory_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

TEST(MemoryInfo, MemAvailableIsReadInKilobytes) {
  struct Case {
    const char* what;
    std::string meminfo;
    std::optional<long> kilobytes;
  };
  // The name must match in full, the number must not be negative and the unit must be kB. Anything
  // else gives no value instead of 0, so "unknown" stays distinct from "none left". A tab as
  // separator and a missing final line end are accepted.
  const Case cases[] = {
      {"the usual layout",
       "MemTotal:       16316412 kB\nMemFree:         1021564 kB\nMemAvailable:    9470532 kB\n",
       9470532},
      {"first line", "MemAvailable: 12 kB\n", 12},
      {"last line, no line end", "MemFree: 5 kB\nMemAvailable:\t7 kB", 7},
      {"no such line (old kernels)", "MemTotal: 100 kB\nMemFree: 50 kB\n", std::nullopt},
      {"a longer name is another line", "MemAvailableX: 3 kB\n", std::nullopt},
      {"not a number", "MemAvailable: lots kB\n", std::nullopt},
      {"negative", "MemAvailable: -5 kB\n", std::nullopt},
      {"another unit", "MemAvailable: 12 MB\n", std::nullopt},
      {"no unit", "MemAvailable: 12\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(memAvailableKilobytes(c.meminfo), c.kilobytes) << c.what;
}

TEST(MemoryInfo, ThisMachineGivesAFigure) {
  // Every kernel since 3.14 has the line.
  const std::optional<std::uint64_t> bytes = availableMemory();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_GT(*bytes, 0u);
  // The source counts in kilobytes, so the byte figure is a multiple of 1024.
  EXPECT_EQ(*bytes % 1024, 0u);
}

}  // namespace
}  // namespace platform
