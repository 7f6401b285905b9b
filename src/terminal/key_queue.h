// The queue that input events wait in until the program reads them: first
// in, first out, each taken in constant time, and bounded as a keyboard
// buffer is. An event that finds it full is dropped, as a full keyboard
// buffer drops a key; those before it keep their order.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "terminal/backend.h"

namespace platform {

// As many keys as the largest text the word processor holds, so that a paste
// that fits there arrives whole.
inline constexpr std::size_t kKeyQueueCapacity = 65520;

class KeyQueue {
 public:
  explicit KeyQueue(std::size_t capacity = kKeyQueueCapacity) : capacity_(capacity) {}

  // False, and the event dropped, when the queue is full.
  bool push(const InputEvent& event) {
    if (events_.size() >= capacity_) {
      ++dropped_;
      return false;
    }
    events_.push_back(event);
    return true;
  }
  std::optional<InputEvent> pop() {
    if (events_.empty()) return std::nullopt;
    InputEvent event = events_.front();
    events_.pop_front();
    return event;
  }
  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }
  std::size_t capacity() const { return capacity_; }
  // How many events found the queue full since it was made.
  std::size_t dropped() const { return dropped_; }
  void clear() { events_.clear(); }

 private:
  std::deque<InputEvent> events_;
  std::size_t capacity_;
  std::size_t dropped_ = 0;
};

}  // namespace platform
