// A long end-to-end test split into parts that ctest runs side by side, each
// part a test of its own with its own share of the work:
//
//   TEST_P(KillTest, ...) {
//     const testsupport::Share share = testsupport::ShareOf(GetParam(), kParts, kKills);
//     for (int i = share.first; i < share.end; ++i) ...
//   }
//   INSTANTIATE_TEST_SUITE_P(Parts, KillTest, ::testing::Range(0, kParts), testsupport::PartName);
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Items first to end - 1 of a whole numbered from 0.
struct Share {
  int first = 0;
  int end = 0;
  int size() const { return end - first; }
};

// The share of part `part` (from 0) of `parts` in `total` items: the shares
// follow one another and together hold every item once.
inline Share ShareOf(int part, int parts, int total) {
  return {part * total / parts, (part + 1) * total / parts};
}

// "Part1", "Part2", ...: the ctest names of the parts.
inline std::string PartName(const ::testing::TestParamInfo<int>& info) {
  return "Part" + std::to_string(info.param + 1);
}

}  // namespace testsupport
