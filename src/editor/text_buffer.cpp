/*
 * Holds the text as bytes and finds its lines by searching for CRs, with an LF directly after a CR
 * counted as part of the line break. No line table is kept, so edits need no bookkeeping, but each
 * query scans the text. Offsets past the end are treated as the end.
 */
#include "editor/text_buffer.h"

#include <algorithm>
#include <cstring>

namespace editor {

TextBuffer::TextBuffer(std::size_t bufferSize)
    : bufferSize_(std::clamp(bufferSize, kSmallestBufferSize, kStandingBufferSize)) {
  text_.reserve(capacity());
}

void TextBuffer::assign(std::string_view bytes) {
  std::size_t end = std::min(bytes.find('\0'), bytes.size());
  text_.assign(bytes.substr(0, std::min(end, capacity())));
}

// All or nothing: if the result would not fit, the text stays unchanged.
bool TextBuffer::replace(std::size_t at, std::size_t n, std::string_view bytes) {
  at = std::min(at, text_.size());
  n = std::min(n, text_.size() - at);
  if (!fits(n, bytes.size())) return false;
  text_.replace(at, n, bytes);
  return true;
}

std::size_t TextBuffer::lineStart(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  std::size_t cr = offset == 0 ? kNoPosition : text_.rfind(kCR, offset - 1);
  if (cr == kNoPosition) return 0;
  std::size_t start = cr + 1;
  // In "ab\r\ncd" the CR at 2 gives start 4; offset 3, the LF, is sent back to line start 0.
  if (start < text_.size() && text_[start] == kLF) ++start;
  // An offset between a CR and its LF belongs to the line the CR ends.
  if (offset < start) return lineStart(cr);
  return start;
}

std::size_t TextBuffer::lineEnd(std::size_t offset) const {
  std::size_t cr = text_.find(kCR, std::min(offset, text_.size()));
  return cr == kNoPosition ? text_.size() : cr;
}

std::size_t TextBuffer::nextLineStart(std::size_t offset) const {
  std::size_t end = lineEnd(offset);
  if (end == text_.size()) return kNoPosition;
  ++end;
  if (end < text_.size() && text_[end] == kLF) ++end;
  return end;
}

std::size_t TextBuffer::previousLineStart(std::size_t offset) const {
  std::size_t start = lineStart(offset);
  if (start == 0) return kNoPosition;
  // The search finds the CR that ends the previous line, whose start is then looked up.
  std::size_t cr = text_.rfind(kCR, start - 1);
  return lineStart(cr);
}

std::string_view TextBuffer::lineAt(std::size_t offset) const {
  std::size_t start = lineStart(offset);
  // The end is sought from start, since an offset on an LF would find the following line's end.
  return std::string_view(text_).substr(start, lineEnd(start) - start);
}

int TextBuffer::lineNumberAt(std::size_t offset) const {
  std::size_t start = lineStart(offset);
  return 1 + int(std::count(text_.begin(), text_.begin() + std::ptrdiff_t(start), kCR));
}

// An empty text has one line, and "a\r\n" has two.
int TextBuffer::lineCount() const { return 1 + int(std::count(text_.begin(), text_.end(), kCR)); }

// Numbers past the last line give the last line's start.
std::size_t TextBuffer::startOfLine(int n) const {
  std::size_t start = 0;
  for (int line = 1; line < n; ++line) {
    std::size_t next = nextLineStart(start);
    if (next == kNoPosition) break;
    start = next;
  }
  return start;
}

}  // namespace editor
