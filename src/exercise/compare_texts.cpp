#include "exercise/compare_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "dos/cp437.h"
#include "dos/prefault.h"
#include "exercise/difference_strips.h"
#include "exercise/passage_results.h"
#include "exercise/word_analysis.h"
#include "system/configuration_block.h"
#include "system/exit_status.h"
#include "system/prompts.h"
#include "system/settings_image.h"
#include "system/shipped_tables.h"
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
  for (std::size_t i = 0; i < s.size();) {
    const std::optional<char32_t> cp = platform::decodeUtf8(s, i);
    if (!cp) return std::nullopt;
    if (*cp < 0x80) {
      out.push_back(char(*cp));
      continue;
    }
    const int ch = platform::unicodeToCp437(*cp);
    out.push_back(ch < 0 ? '?' : char(ch));
  }
  return out;
}

struct ReadResult {
  std::optional<std::string> bytes;
  std::string reason;
  bool tooLong = false;  // more than kMaxFileBytes: not read to its end
};

// Reads a whole file (a pipe too, so that a script can hand one over); a
// folder, or a file that cannot be opened or read, gives the reason. A
// regular file is read straight into a string of its size, with room left
// for the NUL the word list puts after the text.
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
    // One byte more than the most that is taken tells a longer file.
    constexpr std::size_t kMostRead = kMaxFileBytes + 1;
    const std::size_t expected =
        S_ISREG(st.st_mode) ? std::min<std::size_t>(std::size_t(st.st_size), kMostRead) : 0;
    std::string bytes;
    const std::size_t first = std::min(std::max<std::size_t>(expected + 2, 4096), kMostRead);
    // The buffer's pages are asked for at once rather than faulted in one
    // by one as it is filled.
    bytes.reserve(first);
    platform::prefaultForWriting(bytes.data(), first);
    bytes.resize(first);
    std::size_t got = 0;
    for (;;) {
      if (got == bytes.size()) bytes.resize(std::min(2 * bytes.size(), kMostRead));
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.reason = std::strerror(errno);
        break;
      }
      got += std::size_t(n);
      if (n == 0 || got == kMostRead) {
        result.tooLong = got > kMaxFileBytes;
        bytes.resize(got);
        result.bytes = std::move(bytes);
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

// LF and CR LF line ends as CR LF, in place when there is no lone LF (the
// usual case); the line end after the last line goes.
void ToCrLf(std::string& text) {
  std::size_t lone = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* lf = begin;
       (lf = static_cast<const char*>(std::memchr(lf, '\n', std::size_t(end - lf)))); ++lf)
    lone += lf == begin || lf[-1] != '\r';
  if (lone > 0) {
    std::string out;
    out.reserve(text.size() + lone + 1);
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out.push_back('\r');
      out.push_back(text[k]);
    }
    text = std::move(out);
  }
  if (text.ends_with("\r\n")) text.resize(text.size() - 2);
}

// Whether every byte is below 0x80, eight at a time.
bool IsAscii(std::string_view text) {
  std::uint64_t high = 0;
  std::size_t k = 0;
  for (; k + 8 <= text.size(); k += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, text.data() + k, 8);
    high |= eight;
  }
  for (; k < text.size(); ++k) high |= std::uint8_t(text[k]);
  return (high & 0x8080808080808080u) == 0;
}

// The file's bytes, taken over, as the text PassageTextOf gives.
std::string PassageTextIn(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  // Plain ASCII, the usual case, is UTF-8 and code page 437 alike.
  if (!IsAscii(bytes)) {
    if (std::optional<std::string> decoded = Cp437OfUtf8(bytes)) bytes = std::move(*decoded);
  }
  ToCrLf(bytes);
  return bytes;
}

// A prompt's text as the program's own configuration block holds it (the
// texts a teacher saved into the program file), read where it lies.
std::string ProgramPrompt(sys::Prompt entry) {
  const std::size_t i = std::size_t(sys::PromptNumber(entry) - 1);
  const std::size_t capacity = sys::shipped::kPromptCapacities[i];
  return sys::DecodeFixedString(
      sys::block::ProgramBlock().subspan(sys::block::kPromptOffsets[i], 1 + capacity), capacity);
}

}  // namespace

std::string PassageTextOf(std::string_view fileBytes) {
  return PassageTextIn(std::string(fileBytes));
}

std::string_view CompareUsage() {
  return "  --compare SOURCE TYPED [--strips]\n"
         "                       compare a typed text with its source word by word\n"
         "                       and print the mistakes by class (--strips: the\n"
         "                       texts word under word first); UTF-8 or code page\n"
         "                       437 text, LF or CR LF line ends\n";
}

CompareOutput CompareFiles(const std::vector<std::string>& args) {
  CompareOutput result;
  std::vector<std::string> files;
  bool strips = false;
  for (const std::string& arg : args) {
    if (arg == "--strips") {
      strips = true;
    } else if (arg.starts_with("--")) {
      result.status = sys::kExitMisuse;
      result.misuse = "unknown option " + arg;
      return result;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    result.status = sys::kExitMisuse;
    result.misuse = files.size() < 2 ? "needs SOURCE and TYPED, the two texts to compare"
                                     : "takes two texts, not also " + files[2];
    return result;
  }

  std::string texts[2];
  for (int k = 0; k < 2; ++k) {
    ReadResult read = ReadFile(files[std::size_t(k)]);
    if (!read.bytes) {
      result.status = sys::kExitRefused;
      result.err = "fingerly: " + files[std::size_t(k)] + ": " + read.reason + "\n";
      return result;
    }
    if (!read.tooLong) texts[k] = PassageTextIn(std::move(*read.bytes));
    if (read.tooLong || texts[k].size() > kMaxTextBytes) {
      result.status = sys::kExitRefused;
      result.err = "fingerly: " + files[std::size_t(k)] + ": Too many words to analyse\n";
      return result;
    }
  }

  const int prime = WordTablePrime(texts[0].size());
  const WordList source = BuildWordListInPlace(std::move(texts[0]), prime);
  const WordList typed = BuildWordListInPlace(std::move(texts[1]), prime);
  // The words that did not fit are left out of the analysis, as on the
  // screen; the counts are printed, but of part of the text only.
  for (int k = 0; k < 2; ++k) {
    if (!(k == 0 ? source : typed).overflowed()) continue;
    result.err += "fingerly: " + files[std::size_t(k)] + ": Too many Words in string \n";
    result.status = sys::kExitRefused;
  }
  // The counts alone unless the strips are shown.
  const PassageAnalysis analysis =
      AnalysePassage(source, typed, strips ? AnalysisDetail::Entries : AnalysisDetail::CountsOnly);
  if (analysis.refused) {
    result.status = sys::kExitRefused;
    result.err += "fingerly: " + files[0] + ", " + files[1] + ": Too many words to analyse\n";
    return result;
  }

  const PromptLookup prompt = ProgramPrompt;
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
