#include "terminal/key_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::InputEvent;
using platform::KeyQueue;

std::vector<platform::KeyWord> Drain(KeyQueue& queue) {
  std::vector<platform::KeyWord> keys;
  while (auto e = queue.pop()) keys.push_back(e->key);
  return keys;
}

// Keys leave in the order they came; once the queue is full the keys that
// come are dropped, as a full keyboard buffer drops them, and those before
// them are kept; room made by reading takes keys again.
TEST(KeyQueue, KeepsTheOrderAndDropsWhatComesWhenFull) {
  KeyQueue queue(3);
  for (platform::KeyWord k : {1, 2, 3, 4, 5}) queue.push(InputEvent::ofKey(k));
  EXPECT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue.dropped(), 2u);
  EXPECT_EQ(queue.pop()->key, 1);
  EXPECT_TRUE(queue.push(InputEvent::ofKey(6)));
  EXPECT_FALSE(queue.push(InputEvent::ofKey(7)));
  EXPECT_EQ(Drain(queue), (std::vector<platform::KeyWord>{2, 3, 6}));
  EXPECT_TRUE(queue.empty());
  EXPECT_FALSE(queue.pop());
}

// The standing bound takes a whole text of the word processor's largest size,
// pasted at once, and no more.
TEST(KeyQueue, TheStandingBoundHoldsAPasteOfTheLargestText) {
  KeyQueue queue;
  for (std::size_t i = 0; i < platform::kKeyQueueCapacity + 10; ++i)
    queue.push(InputEvent::ofKey(platform::KeyWord('a' + i % 26)));
  EXPECT_EQ(queue.size(), platform::kKeyQueueCapacity);
  EXPECT_EQ(queue.dropped(), 10u);
  std::size_t read = 0;
  while (auto e = queue.pop()) {
    ASSERT_EQ(e->key, platform::KeyWord('a' + read % 26)) << read;
    ++read;
  }
  EXPECT_EQ(read, platform::kKeyQueueCapacity);
}

}  // namespace
