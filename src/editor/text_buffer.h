// The editor's TextBuffer: the text being edited, held in one block of a fixed
// size (at most 65520 bytes) as bytes without a terminating 0, lines separated
// by CR LF. The text never grows beyond the block's size less one byte, the
// place of the 0 that ends it; an operation that would go further does
// nothing and says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "system/text_store.h"

namespace editor {

// The buffer holds the longest text file the text store takes.
inline constexpr std::size_t kStandingBufferSize = sys::kMaxTextFileSize;
inline constexpr std::size_t kSmallestBufferSize = 2;  // room for one byte of text
inline constexpr char kCR = '\r';
inline constexpr char kLF = '\n';
inline constexpr std::string_view kLineEnd = "\r\n";

// A blank is any character of code 32 or less.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

class TextBuffer {
 public:
  static constexpr std::size_t kNoPosition = std::string::npos;

  explicit TextBuffer(std::size_t bufferSize = kStandingBufferSize);

  std::size_t bufferSize() const { return bufferSize_; }
  // The most bytes of text the block holds.
  std::size_t capacity() const { return bufferSize_ - 1; }
  std::size_t length() const { return text_.size(); }
  const std::string& text() const { return text_; }
  char operator[](std::size_t i) const { return text_[i]; }

  // Replaces the text by the bytes up to the first 0, at most capacity() of them.
  void assign(std::string_view bytes);
  void clear() { text_.clear(); }
  // True when replacing `removed` bytes by `added` bytes stays within capacity().
  bool fits(std::size_t removed, std::size_t added) const {
    return text_.size() - removed + added <= capacity();
  }
  // Replaces n bytes at `at` (clamped to the text) by `bytes`; false, and
  // nothing changed, when the result would not fit. Bytes 0 must not be given.
  bool replace(std::size_t at, std::size_t n, std::string_view bytes);
  bool insert(std::size_t at, std::string_view bytes) { return replace(at, 0, bytes); }
  void erase(std::size_t at, std::size_t n) { replace(at, n, {}); }
  void set(std::size_t at, char c) { text_[at] = c; }

  // --- Lines. A line ends at its CR (or at the end of the text); the next one
  // begins after the CR and the LF that follows it.
  std::size_t lineStart(std::size_t offset) const;
  std::size_t lineEnd(std::size_t offset) const;
  // The start of the line after the one holding offset; kNoPosition on the last line.
  std::size_t nextLineStart(std::size_t offset) const;
  // The start of the line before the one holding offset; kNoPosition on the first line.
  std::size_t previousLineStart(std::size_t offset) const;
  std::string_view lineAt(std::size_t offset) const;
  // 1-based number of the line holding offset.
  int lineNumberAt(std::size_t offset) const;
  // 1 + the number of CR in the text.
  int lineCount() const;
  // The start of line n (1-based); the last line's start when n is beyond it.
  std::size_t startOfLine(int n) const;

 private:
  std::size_t bufferSize_;
  std::string text_;
};

}  // namespace editor
