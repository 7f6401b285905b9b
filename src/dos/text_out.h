// Text that a report writes, in order: to a C stream as it comes (standard
// output and error), or kept in memory (for a caller that prints it later,
// and for tests). No C++ stream is involved: with one, the program would link
// in the classic locale and all its facets, and relocate and set them up at
// every start, --compare and --version included.
#pragma once

#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

class TextOut {
 public:
  // Kept in memory: str() gives what was written.
  TextOut() = default;
  // Written to `file`. When `tied` is given, what was written to it is
  // flushed first, so that text written there before this comes out before.
  explicit TextOut(std::FILE* file, TextOut* tied = nullptr) : file_(file), tied_(tied) {}

  TextOut& operator<<(std::string_view text);
  TextOut& operator<<(const char* text) { return *this << std::string_view(text); }
  TextOut& operator<<(const std::string& text) { return *this << std::string_view(text); }
  TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) TextOut& operator<<(
      Number n) {
    return *this << std::string_view(std::to_string(n));
  }

  // What was kept (nothing for a C stream), and forgetting it.
  const std::string& str() const { return kept_; }
  void clear() { kept_.clear(); }
  // Whether writing to the C stream failed.
  bool failed() const { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  TextOut* tied_ = nullptr;
  std::string kept_;
  bool failed_ = false;
};

}  // namespace platform
