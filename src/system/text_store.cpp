#include "system/text_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sys {

namespace {

bool IsTrailingLineEnd(char c) { return c == '\n' || c == '\x0C' || c == '\r' || c == '\x1A'; }

}  // namespace

sys::StoredText MakeStoredText(std::string bytes) {
  sys::StoredText text;
  if (bytes.size() > kMaxTextFileSize) bytes.resize(kMaxTextFileSize);
  std::size_t size = bytes.size();
  while (size > 0 && IsTrailingLineEnd(bytes[size - 1])) --size;
  text.textSize = std::uint16_t(size);
  text.trimmedCount = std::uint16_t(bytes.size() - size);

  // Line 1 begins at position 1; a CR at position i starts the next line at
  // i + 2, past its LF. No start may lie beyond the trimmed text.
  text.lineStarts.push_back(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\r') text.lineStarts.push_back(std::uint16_t(i + 3));
  }
  if (text.lineStarts.back() > text.textSize) text.lineStarts.back() = text.textSize;
  text.bytes = std::move(bytes);
  return text;
}

bool GetStoredLine(const sys::StoredText& text, int n, std::string& line) {
  if (n < 1 || n > text.lineCount()) return false;
  // A start of 0 is the one line of an empty text.
  std::size_t begin = text.lineStarts[n - 1] == 0 ? 0 : text.lineStarts[n - 1] - 1;
  std::size_t end = text.textSize;
  if (begin > end) return false;
  std::size_t limit = std::min(end, begin + kMaxStoredLineLength + 1);
  for (std::size_t i = begin; i < limit; ++i) {
    if (text.bytes[i] == '\r') {
      line.assign(text.bytes, begin, i - begin);
      return true;
    }
  }
  // The last line has no CR inside the trimmed text and ends with it.
  if (end - begin > kMaxStoredLineLength) return false;
  line.assign(text.bytes, begin, end - begin);
  return true;
}

std::string StoredLineText(const sys::StoredText& text, int n) {
  std::string line;
  return GetStoredLine(text, n, line) ? line : std::string();
}

TextFileRead ReadTextFile(const std::string& path) {
  TextFileRead result;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    result.outcome = TextFileRead::Outcome::NotFound;
    result.error = errno;
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.outcome = TextFileRead::Outcome::NotFound;
    result.error = ENOENT;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.outcome = TextFileRead::Outcome::NotRegular;
    return result;
  }
  if (info.st_size > off_t(kMaxTextFileSize)) {
    result.outcome = TextFileRead::Outcome::TooLarge;
    return result;
  }
  // Never through a link, and never waiting on a FIFO put in the file's place
  // since the look (a regular file reads the same without blocking).
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ELOOP) result.outcome = TextFileRead::Outcome::NotRegular;
    result.error = errno;
    return result;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result.outcome = TextFileRead::Outcome::NotRegular;
    return result;
  }
  // Read one byte past the limit so that a file grown since the lookup is
  // still refused rather than cut.
  std::string bytes(kMaxTextFileSize + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      result.duringRead = true;
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  if (got > kMaxTextFileSize) {
    result.outcome = TextFileRead::Outcome::TooLarge;
    return result;
  }
  bytes.resize(got);
  result.text = MakeStoredText(std::move(bytes));
  result.outcome = TextFileRead::Outcome::Loaded;
  return result;
}

}  // namespace sys
