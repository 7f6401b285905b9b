#include "exercise/compare_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "exercise/difference_strips.h"
#include "exercise/passage_results.h"
#include "exercise/word_analysis.h"
#include "platform/cp437.h"
#include "system/configuration.h"
#include "system/text_store.h"

namespace exercise {

namespace {

// The longest text the tutor holds in one piece.
constexpr std::size_t kMaxTextBytes = sys::kMaxTextFileSize;
// The most of a file that is read: a byte order mark and four bytes of UTF-8
// for every character of the longest text. A longer file is refused unread.
constexpr std::size_t kMaxFileBytes = 3 + 4 * kMaxTextBytes;

// UTF-8 text as code page 437: ASCII as it is (line ends included), other
// characters by their glyph, '?' for those the code page lacks. Nothing when
// the text is not valid UTF-8.
std::optional<std::string> Cp437OfUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = std::uint8_t(s[i]);
    if (c < 0x80) {
      out.push_back(char(c));
      ++i;
      continue;
    }
    int more = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      cp = c & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + std::size_t(more) >= s.size()) return std::nullopt;
    for (int k = 1; k <= more; ++k) {
      const auto d = std::uint8_t(s[i + std::size_t(k)]);
      if ((d & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[more] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
    const int ch = platform::unicodeToCp437(cp);
    out.push_back(ch < 0 ? '?' : char(ch));
    i += std::size_t(more) + 1;
  }
  return out;
}

struct ReadResult {
  std::optional<std::string> bytes;
  std::string reason;
  bool tooLong = false;  // more than kMaxFileBytes: not read to its end
};

// Reads a whole file (a pipe too, so that a script can hand one over); a
// folder, or a file that cannot be opened or read, gives the reason.
ReadResult ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, std::strerror(errno)};
  ReadResult result;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    result.reason = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    result.reason = std::strerror(EISDIR);
  } else {
    std::string bytes;
    if (S_ISREG(st.st_mode))
      bytes.reserve(std::min<std::size_t>(std::size_t(st.st_size), kMaxFileBytes) + 1);
    char chunk[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.reason = std::strerror(errno);
        break;
      }
      if (n == 0) {
        result.bytes = std::move(bytes);
        break;
      }
      bytes.append(chunk, std::size_t(n));
      if (bytes.size() > kMaxFileBytes) {
        result.tooLong = true;
        result.bytes = std::move(bytes);
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

}  // namespace

std::string PassageTextOf(std::string_view fileBytes) {
  if (fileBytes.starts_with("\xEF\xBB\xBF")) fileBytes.remove_prefix(3);
  // Plain ASCII, the usual case, is UTF-8 and code page 437 alike.
  const bool ascii = std::all_of(fileBytes.begin(), fileBytes.end(),
                                 [](char c) { return std::uint8_t(c) < 0x80; });
  std::optional<std::string> decoded;
  if (!ascii) decoded = Cp437OfUtf8(fileBytes);
  const std::string_view text = decoded ? std::string_view(*decoded) : fileBytes;
  std::string out;
  out.reserve(text.size() + std::size_t(std::count(text.begin(), text.end(), '\n')));
  std::size_t from = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', from)) {
    out.append(text, from, lf - from);
    if (lf == 0 || text[lf - 1] != '\r') out.push_back('\r');
    out.push_back('\n');
    from = lf + 1;
  }
  out.append(text, from, std::string_view::npos);
  if (out.ends_with("\r\n")) out.resize(out.size() - 2);
  return out;
}

std::string_view CompareUsage() {
  return "  --compare SOURCE TYPED [--strips]\n"
         "             compare a typed text with its source word by word and print\n"
         "             the mistakes by class (--strips: the texts word under word\n"
         "             first); UTF-8 or code page 437 text, LF or CR LF line ends\n";
}

CompareOutput CompareFiles(const std::vector<std::string>& args) {
  CompareOutput result;
  std::vector<std::string> files;
  bool strips = false;
  for (const std::string& arg : args) {
    if (arg == "--strips") {
      strips = true;
    } else if (arg.starts_with("--")) {
      result.status = 2;
      result.err = "fingerly: --compare: unknown option " + arg + "\n";
      return result;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    result.status = 2;
    result.err = "usage: fingerly --compare SOURCE TYPED [--strips]\n";
    return result;
  }

  std::string texts[2];
  for (int k = 0; k < 2; ++k) {
    ReadResult read = ReadFile(files[std::size_t(k)]);
    if (!read.bytes) {
      result.status = 2;
      result.err = "fingerly: " + files[std::size_t(k)] + ": " + read.reason + "\n";
      return result;
    }
    if (!read.tooLong) texts[k] = PassageTextOf(*read.bytes);
    if (read.tooLong || texts[k].size() > kMaxTextBytes) {
      result.status = 1;
      result.err = "fingerly: " + files[std::size_t(k)] + ": Too many words to analyse\n";
      return result;
    }
  }

  const int prime = WordTablePrime(texts[0].size());
  const WordList source = BuildWordList(texts[0], prime);
  const WordList typed = BuildWordList(texts[1], prime);
  for (int k = 0; k < 2; ++k)
    if ((k == 0 ? source : typed).overflowed())
      result.err += "fingerly: " + files[std::size_t(k)] + ": Too many Words in string \n";
  const PassageAnalysis analysis = AnalysePassage(source, typed);
  if (analysis.refused) {
    result.status = 1;
    result.err += "fingerly: " + files[0] + ", " + files[1] + ": Too many words to analyse\n";
    return result;
  }

  const sys::Configuration config;
  const PromptLookup prompt = [&config](sys::Prompt entry) { return config.prompt(entry); };
  if (strips) {
    for (const sys::DifferenceStrip& strip : BuildDifferenceStrips(analysis, source, typed, {})) {
      for (int row = 0; row < sys::kStripRows; ++row) {
        std::string line = StripRowText(strip, row);
        line.erase(line.find_last_not_of(' ') + 1);
        result.out += platform::cp437ToUtf8(line) + "\n";
      }
      result.out += "\n";
    }
  }
  for (const std::string& line : ClassificationColumn(analysis.counts, prompt))
    result.out += line + "\n";
  return result;
}

}  // namespace exercise
