#include "editor/text_layout.h"

#include <algorithm>

namespace editor {

std::string NormaliseLine(std::string_view line) {
  std::size_t begin = 0, end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  std::string out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) {
    char c = line[i];
    bool repeatedBlank = IsBlank(c) && !out.empty() && IsBlank(out.back());
    bool afterFullStop = out.size() >= 2 && out[out.size() - 2] == '.';
    if (repeatedBlank && !afterFullStop) continue;
    out.push_back(c);
  }
  return out;
}

SplitLine SplitAtMargin(std::string_view line, int rightMargin) {
  std::size_t margin = std::size_t(std::max(rightMargin, 1));
  if (line.size() <= margin) return {std::string(line), {}};
  std::size_t cut = margin;
  for (std::size_t k = margin; k > 0; --k) {
    if (IsBlank(line[k]) && !IsBlank(line[k - 1])) {
      cut = k;
      break;
    }
  }
  std::size_t rest = cut;
  while (rest < line.size() && IsBlank(line[rest])) ++rest;
  return {std::string(line.substr(0, cut)), std::string(line.substr(rest))};
}

WrapResult WrapTypedLine(TextBuffer& buffer, std::size_t cursor, int rightMargin) {
  const std::size_t start = buffer.lineStart(cursor);
  const std::size_t end = buffer.lineEnd(cursor);
  const std::size_t after = end - cursor;  // characters behind the cursor
  SplitLine split = SplitAtMargin(NormaliseLine(buffer.lineAt(start)), rightMargin);

  if (split.overflow.empty() && !(after == 0 && IsBlank(buffer[cursor - 1]))) {
    // Normalised, the line fits: it stays one line and the cursor keeps its
    // place among the characters behind it.
    if (!buffer.replace(start, end - start, split.first)) return {};
    return {true, start + split.first.size() - std::min(after, split.first.size())};
  }
  const std::size_t next = buffer.nextLineStart(start);
  const bool nextHasText = next != TextBuffer::kNoPosition && buffer.lineEnd(next) > next;
  std::string replacement = split.first;
  std::size_t replaced = end - start;
  if (nextHasText) {
    // The overflow goes in front of the next line's text; the line end stays.
    replacement.append(buffer.text(), end, next - end);
    if (!split.overflow.empty()) replacement += split.overflow + ' ';
    replaced = next - start;
  } else {
    replacement += kLineEnd;
    replacement += split.overflow;
  }
  const std::size_t newLine = start + split.first.size() + (nextHasText ? next - end : 2);
  if (!buffer.replace(start, replaced, replacement)) return {};
  const std::size_t overflow = split.overflow.size();
  const std::size_t column = overflow >= after ? overflow - after : 0;
  return {true, newLine + column};
}

namespace {

// Reads the lines of a paragraph one after the other.
class LineSource {
 public:
  LineSource(const TextBuffer& buffer, std::size_t start) : buffer_(buffer), next_(start) {}
  // The next line has text (it exists and is not empty).
  bool nextHasText() const {
    return next_ != TextBuffer::kNoPosition && buffer_.lineEnd(next_) > next_;
  }
  std::string_view take() {
    std::string_view line = buffer_.lineAt(next_);
    consumedEnd_ = next_ + line.size();
    next_ = buffer_.nextLineStart(next_);
    return line;
  }
  // Where the last line taken ends (before its line end).
  std::size_t consumedEnd() const { return consumedEnd_; }

 private:
  const TextBuffer& buffer_;
  std::size_t next_;
  std::size_t consumedEnd_ = 0;
};

}  // namespace

std::size_t ReformatParagraph(TextBuffer& buffer, std::size_t offset, int rightMargin) {
  const std::size_t margin = std::size_t(std::max(rightMargin, 1));
  const std::size_t start = buffer.lineStart(offset);
  LineSource lines(buffer, start);
  std::string current(lines.take());
  std::string result;
  for (;;) {
    while (current.size() <= margin && lines.nextHasText()) {
      current += ' ';
      current += lines.take();
    }
    SplitLine split = SplitAtMargin(NormaliseLine(current), rightMargin);
    if (split.overflow.empty()) {
      // Normalising may have shortened the line enough to take the next one.
      if (lines.nextHasText()) {
        current = std::move(split.first);
        continue;
      }
      result += split.first;
      break;
    }
    result += split.first;
    result += kLineEnd;
    current = std::move(split.overflow);
    if (lines.nextHasText()) {
      current += ' ';
      current += lines.take();
    }
  }
  if (!buffer.replace(start, lines.consumedEnd() - start, result)) return TextBuffer::kNoPosition;
  return start + result.size();
}

}  // namespace editor
