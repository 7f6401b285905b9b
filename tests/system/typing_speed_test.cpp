/*
 * Pins the speed and accuracy arithmetic at ordinary values and at its edges: zero time, zero,
 * negative or huge input.
 */
#include "system/typing_speed.h"

#include <gtest/gtest.h>

namespace {

TEST(Speed, Definitions) {
  EXPECT_EQ(sys::WordsPerMinute(120, 60), 24);
  EXPECT_EQ(sys::WordsPerMinute(120, 0), 0);
  EXPECT_EQ(sys::FastestWordsPerMinute(200), 30);
  EXPECT_EQ(sys::FastestWordsPerMinute(0), 0);
  EXPECT_EQ(sys::FastestWordsPerMinute(-40), 0);
  EXPECT_EQ(sys::FastestWordsPerMinute(2147483647), 0);
  EXPECT_EQ(sys::StoredSpeed(256), 255);
  EXPECT_EQ(sys::LineAccuracy(120, 4), 96);
  // Accuracy may go below zero: -400 / 3, cut toward zero.
  EXPECT_EQ(sys::LineAccuracy(3, 7), -133);
}

}  // namespace
