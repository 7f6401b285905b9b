/*
 * Compiles help source into a help file in two passes over the same lines. The first counts
 * characters and finds the highest topic number and the longest name, which give the table sizes
 * and the half-byte code. The tables are then written unfinished to hold their place, and the
 * second pass lays out and codes the topics behind them while it fills the tables in memory. At
 * the end the topic map is sorted, the tables are written again over the first copy, and the new
 * file takes the help file's name.
 */
#include "help/help_compiler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "dos/dos.h"
#include "dos/letter_case.h"
#include "dos/run_time_fault.h"
#include "dos/whole_file.h"
#include "help/help_file.h"
#include "system/byte_codec.h"
#include "system/memory.h"

namespace help {
namespace {

namespace dos = platform::dos;

constexpr std::size_t kLineCapacity = 255;
constexpr std::size_t kBufferSize = 4096;
constexpr std::size_t kNameCapacity = 80;
constexpr std::uint8_t kDefaultIndexKeyByte = 119;  // each byte of a key not set: key 30583
// The largest key, so a named topic with NOINDEX sorts behind the other named ones. INDEX -1 gives
// the same pattern.
constexpr std::uint16_t kNoIndexKey = 65535;
constexpr int kWarningLimit = 8;
constexpr std::uint32_t kProgressEvery = 16;
// The largest topic whose size with the margin still fits 16 bits.
constexpr std::uint32_t kMaxTopicBytes = 65535 - kTopicMargin;

// ^D opens the topic number of a cross-reference and ^E closes it; codes 1 to 5 take no column in
// the layout.
constexpr std::uint8_t kCtrlA = 1, kCtrlD = 4, kCtrlE = 5;
constexpr std::uint8_t kCtrlZ = 26;

// In directive lines every code up to the blank is a blank.
bool IsDirectiveBlank(std::uint8_t c) { return c <= 32; }

// Reads the source line by line through a 4096-byte buffer. Lines end with
// CR LF, a lone LF or a lone CR; a Ctrl-Z ends the file, as DOS editors left
// it; characters beyond the 255th of a line are dropped (cut() tells).
class LineReader {
 public:
  enum class Result { Line, End, Failed };

  bool open(const std::string& path) { return file_.open(path, dos::Access::Read); }
  void close() { file_.close(); }
  // Forgets the buffer and a Ctrl-Z already met, so that the second pass reads again from the
  // first byte.
  bool rewind() {
    filled_ = at_ = 0;
    ended_ = false;
    return file_.seek(0);
  }

  Result next(std::string& line) {
    line.clear();
    cut_ = false;
    // Tells an empty line from the end of the file: A, CR LF, CR LF, B gives the lines A, empty
    // and B, then End, though B has no line end.
    bool any = false;
    for (;;) {
      int c = get();
      if (c == -2) return Result::Failed;
      if (c < 0) return any ? Result::Line : Result::End;
      any = true;
      if (c == '\n') return Result::Line;
      if (c == '\r') {
        // The LF may lie in the next block; peek refills the buffer when it has to, so a CR LF
        // split between two reads is still one line end.
        if (peek() == '\n') get();
        return Result::Line;
      }
      if (line.size() < kLineCapacity) line.push_back(char(c));
      else cut_ = true;
    }
  }
  // Whether the last line read was longer than a line may be.
  bool cut() const { return cut_; }

 private:
  // The next byte, -1 at the end, -2 after a read failure.
  int get() {
    int c = peek();
    if (c >= 0) ++at_;
    return c;
  }
  int peek() {
    if (ended_) return -1;
    if (at_ == filled_) {
      // A result left pending by earlier work must not look like a failure of this read, so it is
      // set aside and put back if the read goes well. After a failure the new result stays for
      // readLine to take.
      int before = dos::pending().ioResult;
      dos::pending().ioResult = 0;
      filled_ = file_.read(buffer_.data(), buffer_.size());
      at_ = 0;
      bool failed = dos::pending().ioResult != 0;
      if (!failed) dos::pending().ioResult = before;
      if (failed) return -2;
      if (filled_ == 0) {
        ended_ = true;
        return -1;
      }
    }
    // The Ctrl-Z itself is not passed over; ended_ answers later calls until rewind clears it.
    if (buffer_[at_] == kCtrlZ) {
      ended_ = true;
      return -1;
    }
    return buffer_[at_];
  }

  dos::File file_;
  std::array<std::uint8_t, kBufferSize> buffer_{};
  std::size_t filled_ = 0, at_ = 0;
  bool ended_ = false;
  bool cut_ = false;
};

// The next run of non-blank characters of a directive line from `pos`, of
// which only the first 8 count; pos moves past the whole run.
std::string NextRun(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && IsDirectiveBlank(std::uint8_t(line[pos]))) ++pos;
  std::size_t start = pos;
  while (pos < line.size() && !IsDirectiveBlank(std::uint8_t(line[pos]))) ++pos;
  // Empty when the line has no further run, which the second pass reports as a missing parameter
  // or an unrecognized directive.
  return std::string(line.substr(start, std::min<std::size_t>(pos - start, 8)));
}

// A whole number with an optional sign that fits a signed 16-bit integer,
// kept as its 16-bit pattern (-1 is 65535).
std::optional<std::uint16_t> ParseWholeNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  // A sign is passed over, but with no digits behind it the next line refuses it, as it does an
  // empty text.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Stopping here keeps the value small however many digits follow, yet lets 32768 through for
    // "-32768"; the check after the sign refuses it without the minus.
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return std::uint16_t(std::int16_t(value));
}

enum class Directive { Topic, Line, Page, Width, Index, NoIndex, Unknown };

Directive DirectiveOf(const std::string& word) {
  // Five letters decide: TOPICS passes as TOPIC and NOINDEX is known by NOIND, but LINES keeps its
  // S and is unknown.
  std::string key = platform::upperCase(std::string_view(word).substr(0, 5));
  if (key == "TOPIC") return Directive::Topic;
  if (key == "LINE") return Directive::Line;
  if (key == "PAGE") return Directive::Page;
  if (key == "WIDTH") return Directive::Width;
  if (key == "INDEX") return Directive::Index;
  if (key == "NOIND") return Directive::NoIndex;
  return Directive::Unknown;
}

// Names compare in upper case, character by character; a prefix is the lesser.
bool NameLess(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t x = platform::upperCase(std::uint8_t(a[i]));
    std::uint8_t y = platform::upperCase(std::uint8_t(b[i]));
    if (x != y) return x < y;
  }
  // Equal names give false both ways round; the sort relies on this to stop swapping them.
  return a.size() < b.size();
}

// The width of a word in columns: control characters and the digits of a
// cross-reference take none.
std::size_t WordWidth(std::string_view word) {
  // For example ^D, 12, ^E, Keys, ^E is 4 columns wide: the digits fall inside the number and the
  // control codes count for nothing.
  std::size_t width = 0;
  bool inNumber = false;
  for (char ch : word) {
    auto c = std::uint8_t(ch);
    if (inNumber) {
      if (c == kCtrlE) inNumber = false;
      continue;
    }
    if (c == kCtrlD) inNumber = true;
    else if (c < kCtrlA || c > kCtrlE) ++width;
  }
  return width;
}

// One run over one source. A method returning bool gives false when the run is over; the message
// has been shown by then, so the caller just returns false in turn.
class Compiler {
 public:
  Compiler(const std::string& sourcePath, CompilerOutput& out)
      : inputName_(sourcePath), outputName_(HelpFileNameFor(sourcePath)), out_(out) {}

  bool run();

 private:
  // --- Files.
  bool openFiles();
  bool readLine(std::string& line, bool& ended);
  void writeBlock(const std::uint8_t* bytes, std::size_t n);
  void outputFailed();
  void flush();
  void fail(const std::string& text);
  bool warn(const std::string& text);
  void abandon();

  // --- The passes.
  bool firstPass();
  bool allocateTables();
  void chooseCharTable();
  void writeTables();
  bool secondPass();
  bool secondPassLine(const std::string& line);
  bool topicNumber(std::string_view line, std::size_t& pos, std::uint16_t& topic);
  bool numberParameter(std::string_view line, std::size_t& pos, const char* name,
                       std::uint16_t& value);
  void sortTopicMap();
  bool finishOutput();
  bool replaceHelpFile();
  void summary();

  // --- Layout and coding.
  bool layOut(std::string_view line);
  bool writeWord(std::string_view word);
  bool endLine();
  void writeChar(std::uint8_t c);
  void writeHalf(std::uint8_t h);
  bool finishTopic();

  std::string nameOf(std::uint16_t topic) const;

  const std::string inputName_, outputName_;
  CompilerOutput& out_;
  LineReader input_;
  // The new help file is made beside the old one without a name (or under a
  // temporary one), and the old one stays whole (and readable by a running
  // tutor) until the new one is put in its place.
  dos::File output_;
  bool outputFailed_ = false;
  std::string line_;  // the source line being processed, for messages
  std::uint32_t lineCount_ = 0;

  // Filled in as the run goes on: name size and highest topic in the first pass, the width in the
  // second, the named topics and largest size at the end.
  HelpHeader header_;
  std::array<std::uint16_t, 256> counts_{};
  // At topic - 1: a name record of nameSize bytes (length byte, then characters), a file index
  // entry of 6 (4 of start offset, 2 of coded size) and an index key of 2. The map has 2 bytes per
  // position, holding a topic number. The keys serve the sort and are not written to the file.
  std::unique_ptr<std::uint8_t[]> names_, fileIndex_, sortedMap_, indexKeys_;
  std::uint16_t topics_ = 0;  // the highest topic number, the header's highestTopic

  std::array<std::uint8_t, kBufferSize> buffer_{};
  std::size_t bufferCount_ = 0;
  // The last byte in buffer_ has its low half and waits for the high one.
  bool halfWaiting_ = false;

  std::uint16_t warnings_ = 0;
  std::uint32_t totalUncompressed_ = 0, totalCompressed_ = 0;
  std::uint32_t topicUncompressed_ = 0, topicCompressed_ = 0;
  // The file offset where the topic being coded begins; finishTopic moves it on by the coded size.
  std::uint32_t nextTopicStart_ = 0;
  std::uint16_t currentTopic_ = 0;
  std::uint16_t biggestNumber_ = 0;
  std::uint32_t biggestSize_ = 0;
  std::uint8_t column_ = 0, maxTextColumn_ = 0;
  bool crossRefOpen_ = false;
};

bool Compiler::run() {
  out_.write("Help Compiler.\r\n\r\n");
  if (!openFiles()) return false;
  if (!firstPass()) return false;
  // Neither this case nor a refusal by allocateTables has closed the files yet, so run abandons
  // them itself.
  if (topics_ == 0) {
    out_.message(MessageKind::Notice, "No help topics specified", {}, 0);
    abandon();
    return false;
  }
  if (!allocateTables()) {
    abandon();
    return false;
  }
  // The character table must stand before text is coded, since writeChar looks characters up in
  // it. The tables must be written before the second pass, so that the topics start behind the
  // space they take.
  chooseCharTable();
  writeTables();
  if (!secondPass()) return false;
  if (!finishOutput()) return false;
  summary();
  return true;
}

bool Compiler::openFiles() {
  // A source named X.HLP would give X.HLP as its help file too.
  if (inputName_ == outputName_) {
    out_.message(MessageKind::Notice, "Input and output filenames must differ", {}, 0);
    return false;
  }
  if (!input_.open(inputName_)) {
    out_.fileFailed(inputName_);
    return false;
  }
  // What compilers killed before their end left beside the help file goes.
  dos::removeLeftTemporaries(dos::directoryOf(outputName_));
  if (!output_.createReplacement(outputName_)) {
    input_.close();
    out_.fileFailed(outputName_);
    return false;
  }
  header_ = HelpHeader{};
  return true;
}

bool Compiler::readLine(std::string& line, bool& ended) {
  LineReader::Result r = input_.next(line);
  ended = r == LineReader::Result::End;
  if (r == LineReader::Result::Failed) {
    // Takes the failure out of the pending result. With line_ empty, the message carries no source
    // line and no number.
    dos::takeIoResult();
    line_.clear();
    fail("Error reading from " + inputName_);
    return false;
  }
  if (!ended) {
    ++lineCount_;
    if (lineCount_ % kProgressEvery == 0) out_.progress(lineCount_);
  }
  // At the end of the file the line is empty, so an error found after the last line is shown
  // without a source line.
  line_ = line;
  return true;
}

// Once the output has failed the run goes on, but nothing more is written
// to it: a full disk would refuse every block, and once is enough to say so.
void Compiler::writeBlock(const std::uint8_t* bytes, std::size_t n) {
  if (outputFailed_ || output_.write(bytes, n)) return;
  outputFailed();
}

void Compiler::outputFailed() {
  outputFailed_ = true;
  out_.fileFailed(outputName_);
}

void Compiler::flush() {
  if (bufferCount_ > 0) writeBlock(buffer_.data(), bufferCount_);
  // Both are reset together: a half left waiting on an empty buffer would make writeHalf reach
  // before its first byte.
  bufferCount_ = 0;
  halfWaiting_ = false;
}

// An error: the message with the line being read, and the new output goes.
void Compiler::fail(const std::string& text) {
  out_.message(MessageKind::Error, "ERROR: " + text, line_, line_.empty() ? 0 : lineCount_);
  abandon();
}

void Compiler::abandon() {
  input_.close();
  dos::KeepIoResult unreported;
  if (output_.isOpen()) output_.close();  // the unfinished file goes with it
}

bool Compiler::topicNumber(std::string_view line, std::size_t& pos, std::uint16_t& topic) {
  if (!numberParameter(line, pos, "Topic number", topic)) return false;
  // Table places are reckoned from topic - 1, which 0 would put before the start.
  if (topic == 0) {
    fail("Topic number 0 is not allowed");
    return false;
  }
  return true;
}

bool Compiler::numberParameter(std::string_view line, std::size_t& pos, const char* name,
                               std::uint16_t& value) {
  std::string run = NextRun(line, pos);
  if (run.empty()) {
    fail(std::string(name) + " expected");
    return false;
  }
  std::optional<std::uint16_t> number = ParseWholeNumber(run);
  if (!number) {
    fail("Invalid " + std::string(name) + " specified");
    return false;
  }
  value = *number;
  return true;
}

// The topic's name: the rest of the line after the blanks behind the number.
std::string TopicName(std::string_view line, std::size_t pos) {
  while (pos < line.size() && IsDirectiveBlank(std::uint8_t(line[pos]))) ++pos;
  return std::string(line.substr(pos, kNameCapacity));
}

bool Compiler::firstPass() {
  std::string line;
  bool ended = false;
  while (readLine(line, ended) && !ended) {
    if (!line.empty() && line[0] == '!') {
      std::size_t pos = 1;
      // Other directives wait for the second pass, which checks them and reports the unknown ones.
      if (DirectiveOf(NextRun(line, pos)) != Directive::Topic) continue;
      std::uint16_t topic = 0;
      if (!topicNumber(line, pos, topic)) return false;
      topics_ = std::max(topics_, topic);
      std::size_t nameLength = TopicName(line, pos).size();
      // One more than the longest name, for the length byte; names stop at 80 characters, so 81 is
      // the highest value. A topic without a name still gives 1.
      header_.nameSize = std::max<std::uint8_t>(header_.nameSize, std::uint8_t(nameLength + 1));
    } else if (!line.empty() && line[0] == ';') {
      continue;
    } else {
      auto count = [this](std::uint8_t c) {
        // Stays at 65535 once there; wrapping to 0 would make the commonest character look unused.
        if (counts_[c] < 0xFFFF) ++counts_[c];
      };
      bool inNumber = false;
      for (char ch : line) {
        auto c = std::uint8_t(ch);
        // The digits of a reference are left out, as the second pass writes a two-byte topic
        // number in their place. The closing ^E counts.
        if (inNumber && c != kCtrlE) continue;
        inNumber = c == kCtrlD;
        count(c);
      }
      // An estimate, since the layout joins and wraps lines. A count off the mark costs some
      // compression, not correctness.
      count(code::LineEnd);
    }
  }
  if (!ended) return false;
  out_.endProgress();
  header_.highestTopic = topics_;
  return true;
}

bool Compiler::allocateTables() {
  const std::uint32_t n = topics_;
  auto obtain = [](std::uint32_t bytes, std::unique_ptr<std::uint8_t[]>& block) {
    return sys::TryGetMemory(std::max<std::uint32_t>(bytes, 1), block);
  };
  auto refuse = [this](const char* text) {
    out_.message(MessageKind::Error, std::string("ERROR: ") + text, {}, 0);
    names_.reset();
    fileIndex_.reset();
    sortedMap_.reset();
    indexKeys_.reset();
    return false;
  };
  // Reckoned in 32 bits, as are the sizes below, so that products with up to 65535 topics reach
  // the checks whole instead of wrapping.
  const std::uint32_t nameBytes = std::uint32_t(header_.nameSize) * n;
  if (header_.nameSize > 0) {
    if (nameBytes > kMaxTableBytes) return refuse("Topic name array exceeds 64K");
    if (!obtain(nameBytes, names_)) return refuse("Insufficient memory for name array");
  }
  if (6 * n > kMaxTableBytes) return refuse("File index array exceeds 64K");
  if (!obtain(6 * n, fileIndex_)) return refuse("Insufficient memory for index array");
  if (!obtain(2 * n, sortedMap_)) return refuse("Insufficient memory for topic map");
  if (!obtain(2 * n, indexKeys_)) return refuse("Insufficient memory for index key");
  // A length byte of 0 means no name, and a start offset of four 0xFF bytes a number no topic has
  // used yet; the second pass tells duplicates by the latter.
  if (names_) std::fill_n(names_.get(), nameBytes, 0);
  std::fill_n(fileIndex_.get(), 6 * n, 0xFF);
  std::fill_n(indexKeys_.get(), 2 * n, kDefaultIndexKeyByte);
  // The map starts as 1 to n in order. The sort just exchanges entries, so a topic stays in it
  // exactly once.
  sys::ByteWriter map(std::span(sortedMap_.get(), 2 * n));
  for (std::uint32_t i = 1; i <= n; ++i) map.u16(std::uint16_t(i));
  return true;
}

void Compiler::chooseCharTable() {
  for (auto& entry : header_.charTable) {
    // Zeroing a count once it is taken picks the characters in falling order, none twice. If 900
    // blanks and 500 of e lead the counts, the first entries are 32 and 101; when the counts run
    // out, the rest are 0.
    auto most = std::max_element(counts_.begin(), counts_.end());  // the first of equals
    entry = *most == 0 ? 0 : std::uint8_t(most - counts_.begin());
    *most = 0;
  }
}

void Compiler::writeTables() {
  // Runs twice with the same sizes: before the second pass to reserve the space, and from
  // finishOutput with the finished contents. A table that grew in between would run into the first
  // topic.
  const std::uint32_t n = topics_;
  auto head = header_.encode();
  writeBlock(head.data(), head.size());
  if (names_) writeBlock(names_.get(), std::size_t(header_.nameSize) * n);
  writeBlock(fileIndex_.get(), 6 * n);
  writeBlock(sortedMap_.get(), 2 * n);
}

// --- Table access.

std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
// Low byte first, whatever the machine's own order.
void WriteU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}

std::string Compiler::nameOf(std::uint16_t topic) const {
  if (!names_) return {};
  // The record begins with its length, so an unnamed topic gives an empty string.
  const std::uint8_t* record = names_.get() + std::size_t(topic - 1) * header_.nameSize;
  return std::string(record + 1, record + 1 + record[0]);
}

bool Compiler::secondPass() {
  if (!input_.rewind()) {
    dos::takeIoResult();
    line_.clear();
    fail("Error reading from " + inputName_);
    return false;
  }
  // Four columns of the width are kept from the text: 76 leaves 72. The WIDTH directive works this
  // out again.
  maxTextColumn_ = std::uint8_t(header_.width - 4);
  nextTopicStart_ = header_.textOffset();
  // Counted afresh, so that messages give the line's true place in the source.
  lineCount_ = 0;
  warnings_ = 0;
  totalUncompressed_ = totalCompressed_ = topicUncompressed_ = topicCompressed_ = 0;
  currentTopic_ = biggestNumber_ = 0;
  biggestSize_ = 0;
  column_ = 0;
  crossRefOpen_ = false;
  bufferCount_ = 0;
  halfWaiting_ = false;

  std::string line;
  bool ended = false;
  while (readLine(line, ended) && !ended) {
    // Reported in this pass alone, so that a long line costs one warning, not two.
    if (input_.cut() && !warn("Line longer than 255 characters; the rest is left out"))
      return false;
    if (!secondPassLine(line)) return false;
  }
  return ended;
}

bool Compiler::secondPassLine(const std::string& line) {
  if (line.empty() || (line[0] != '!' && line[0] != ';')) return layOut(line);
  if (line[0] == ';') return true;
  std::size_t pos = 1;
  std::uint16_t value = 0;
  switch (DirectiveOf(NextRun(line, pos))) {
    case Directive::Topic: {
      // The topic before is closed first, because its coded size moves nextTopicStart_, which is
      // stored below as this topic's start.
      if (currentTopic_ != 0 && !finishTopic()) return false;
      if (!topicNumber(line, pos, value)) return false;
      // The tables were sized by the first pass; a source saved again since
      // can name a topic they have no room for.
      if (value > topics_) {
        fail("The help source changed while it was compiled");
        return false;
      }
      std::uint8_t* entry = fileIndex_.get() + std::size_t(value - 1) * 6;
      if (!(entry[0] == 0xFF && entry[1] == 0xFF && entry[2] == 0xFF && entry[3] == 0xFF)) {
        fail("Duplicate help topic number");
        return false;
      }
      // The entry's other two bytes, the coded size, are known when finishTopic closes the topic.
      sys::ByteWriter(std::span(entry, 4)).i32(std::int32_t(nextTopicStart_));
      currentTopic_ = value;
      std::string name = TopicName(line, pos);
      if (!name.empty()) {
        sys::ByteWriter(
            std::span(names_.get() + std::size_t(value - 1) * header_.nameSize, header_.nameSize))
            .str(name, header_.nameSize - 1u);
      }
      return true;
    }
    // Unlike the end of a source line, this ends the line in the help text; at column 0 it leaves
    // an empty one.
    case Directive::Line: return endLine();
    case Directive::Page:
      writeChar(code::PageBreak);
      column_ = 0;
      return true;
    case Directive::Width:
      // One width holds for the whole file, so it is settled before a topic begins. It reaches the
      // file when the tables are written again.
      if (currentTopic_ != 0) {
        fail("WIDTH statement must precede first help topic");
        return false;
      }
      if (!numberParameter(line, pos, "Width", value)) return false;
      header_.width = std::uint8_t(value);
      maxTextColumn_ = std::uint8_t(header_.width - 4);
      return true;
    case Directive::Index:
      if (currentTopic_ == 0) {
        fail("INDEX statement must follow TOPIC statement");
        return false;
      }
      if (!numberParameter(line, pos, "Index number", value)) return false;
      WriteU16(indexKeys_.get() + std::size_t(currentTopic_ - 1) * 2, value);
      return true;
    case Directive::NoIndex:
      if (currentTopic_ == 0) {
        fail("NOINDEX statement must follow TOPIC statement");
        return false;
      }
      WriteU16(indexKeys_.get() + std::size_t(currentTopic_ - 1) * 2, kNoIndexKey);
      return true;
    case Directive::Unknown: break;
  }
  fail("Unrecognized directive");
  return false;
}

// --- Layout.

bool Compiler::layOut(std::string_view line) {
  // Ends the line in hand, if it has text, and then adds an empty one as the gap between
  // paragraphs.
  if (line.empty()) {
    if (column_ > 0 && !endLine()) return false;
    return endLine();
  }
  // A leading blank starts a new line; other lines run on behind the text before, so that
  // paragraphs fill up to the margin.
  if (line[0] == ' ' && column_ > 0 && !endLine()) return false;
  std::size_t pos = 0;
  bool endsWithWord = false;
  while (pos < line.size()) {
    if (line[pos] == ' ') {
      // Blanks beyond the margin are dropped, so blanks alone do not start a new line.
      if (column_ < maxTextColumn_) {
        writeChar(' ');
        ++column_;
      }
      ++pos;
      endsWithWord = false;
      continue;
    }
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    std::string_view word = line.substr(pos, end - pos);
    std::size_t width = WordWidth(word);
    // With 72 columns, a word 5 wide at column 70 makes 75 and goes to the next line. At column 0
    // a word is written however wide, since a new line would give it no more room.
    if (column_ > 0 && column_ + width > maxTextColumn_ && !endLine()) return false;
    if (!writeWord(word)) return false;
    // Held at 255, the largest value column_ can keep; 250 + 10 would otherwise come out as 4, and
    // the next word would join the overlong line.
    column_ = std::uint8_t(std::min<std::size_t>(column_ + width, 255));
    pos = end;
    endsWithWord = true;
  }
  // Stands for the end of the source line, so that the next line's first word does not stick to
  // this one. Trailing blanks in the source already do that.
  if (endsWithWord && column_ < maxTextColumn_) {
    writeChar(' ');
    ++column_;
  }
  return true;
}

// Writes a word; a cross-reference's digits become its topic number in two
// bytes, and every ^E turns cross-reference text on or off.
bool Compiler::writeWord(std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    auto c = std::uint8_t(word[i]);
    if (c == kCtrlD) {
      // Without a closing ^E the number runs to the end of the word.
      std::size_t end = word.find(char(kCtrlE), i + 1);
      std::string_view digits =
          word.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      std::optional<std::uint16_t> topic = ParseWholeNumber(digits);
      if (!topic) {
        fail("Invalid cross-reference topic number");
        return false;
      }
      writeChar(code::CrossRef);
      // Low byte first: topic 300 is written as 44, then 1.
      writeChar(std::uint8_t(*topic));
      writeChar(std::uint8_t(*topic >> 8));
      if (end == std::string_view::npos) return true;
      // Goes on from the ^E that closed the number: it is written too, and switches crossRefOpen_
      // like the others.
      i = end;
      c = kCtrlE;
    }
    if (c == kCtrlE) crossRefOpen_ = !crossRefOpen_;
    writeChar(c);
  }
  return true;
}

bool Compiler::endLine() {
  writeChar(code::LineEnd);
  column_ = 0;
  // The line is ended either way; false comes back just when this warning was the last one
  // allowed.
  if (!crossRefOpen_) return true;
  return warn("Cross-reference straddles line break");
}

// A warning about the line being read; the eighth ends the run as an error.
bool Compiler::warn(const std::string& text) {
  out_.message(MessageKind::Warning, "WARNING: " + text, line_, lineCount_);
  if (++warnings_ < kWarningLimit) return true;
  abandon();
  return false;
}

// --- Coding.

void Compiler::writeChar(std::uint8_t c) {
  const auto& table = header_.charTable;
  // A character in the table costs one half, another three: the escape, then its low and high
  // halves. Z (0x5A), if not in the table, gives the escape, 10 and 5. The uncompressed size grows
  // by one in both cases.
  auto found = std::find(table.begin(), table.begin() + kCodedChars, c);
  if (found != table.begin() + kCodedChars) {
    writeHalf(std::uint8_t(found - table.begin()));
  } else {
    writeHalf(kEscapeHalf);
    writeHalf(c & 0x0F);
    writeHalf(c >> 4);
  }
  ++topicUncompressed_;
}

void Compiler::writeHalf(std::uint8_t h) {
  if (!halfWaiting_) {
    // The first half takes a new byte and counts it at once, so an odd number of halves still has
    // its last byte counted.
    buffer_[bufferCount_++] = h;
    ++topicCompressed_;
    halfWaiting_ = true;
    return;
  }
  // The second half goes on top: 3 and then 10 make 3 + 160 = 163.
  buffer_[bufferCount_ - 1] = std::uint8_t(buffer_[bufferCount_ - 1] + h * 16);
  halfWaiting_ = false;
  // Checked once a byte is whole, so that a flush cannot part its two halves.
  if (bufferCount_ == kBufferSize) flush();
}

bool Compiler::finishTopic() {
  writeChar(code::End);
  // Both sizes are checked: an escaped character takes one and a half bytes, so the coded text can
  // be the larger.
  if (topicUncompressed_ > kMaxTopicBytes || topicCompressed_ > 0xFFFF) {
    fail("Help topic " + std::to_string(currentTopic_) + " is larger than " +
         std::to_string(kMaxTopicBytes) + " bytes");
    return false;
  }
  std::uint8_t* entry = fileIndex_.get() + std::size_t(currentTopic_ - 1) * 6;
  WriteU16(entry + 4, std::uint16_t(topicCompressed_));
  // The first of equally large topics keeps the place.
  if (topicUncompressed_ > biggestSize_) {
    biggestSize_ = topicUncompressed_;
    biggestNumber_ = currentTopic_;
  }
  // The next topic's start is stored as a 32-bit offset.
  const auto nextStart = platform::checkedSum<std::int32_t>(nextTopicStart_, topicCompressed_);
  if (!nextStart) {
    fail("The help file would be larger than 2147483647 bytes");
    return false;
  }
  totalUncompressed_ += topicUncompressed_;
  totalCompressed_ += topicCompressed_;
  nextTopicStart_ = std::uint32_t(*nextStart);
  topicUncompressed_ = topicCompressed_ = 0;
  column_ = 0;
  // The next topic starts on a byte of its own; after an odd half, the last byte's high half stays
  // 0.
  halfWaiting_ = false;
  // Needed when that byte was the buffer's last: writeHalf does not flush while a half is waiting,
  // and the next half would fall beyond the end.
  if (bufferCount_ == kBufferSize) flush();
  return true;
}

// --- The end.

void Compiler::sortTopicMap() {
  // Exchanges entries a gap apart until none is out of order, then halves the gap; for 10 topics
  // the gaps are 5, 2 and 1.
  const std::uint32_t n = topics_;
  std::uint8_t* map = sortedMap_.get();
  auto topicAt = [map](std::uint32_t position) { return ReadU16(map + (position - 1) * 2); };
  auto keyOf = [this](std::uint16_t topic) {
    return ReadU16(indexKeys_.get() + std::size_t(topic - 1) * 2);
  };
  std::vector<std::string> names(n + 1);
  for (std::uint32_t t = 1; t <= n; ++t) names[t] = nameOf(std::uint16_t(t));
  std::uint32_t gap = n;
  while (gap > 1) {
    gap /= 2;
    bool swapped;
    do {
      swapped = false;
      for (std::uint32_t d = 1; d + gap <= n; ++d) {
        std::uint16_t f = topicAt(d), g = topicAt(d + gap);
        const std::string &fName = names[f], &gName = names[g];
        // Puts named topics first, by key and then by name, and unnamed ones at the end. Equal
        // pairs are left alone, or the loop would not end.
        bool swap = !gName.empty() && (fName.empty() || keyOf(f) > keyOf(g) ||
                                       (keyOf(f) == keyOf(g) && NameLess(gName, fName)));
        if (!swap) continue;
        WriteU16(map + (d - 1) * 2, g);
        WriteU16(map + (d + gap - 1) * 2, f);
        swapped = true;
      }
    } while (swapped);
  }
  std::uint16_t named = 0;
  while (named < n) {
    // Counts the leading topics that have a name and a key below 65535. The sort has put the
    // others behind them, so the first of those ends the count: named topics with keys 5, 30583
    // and 65535 give 2.
    std::uint16_t t = topicAt(named + 1u);
    if (names[t].empty() || keyOf(t) == kNoIndexKey) break;
    ++named;
  }
  header_.namedTopics = named;
}

bool Compiler::finishOutput() {
  if (warnings_ > 0) {
    out_.write("\r");
    out_.clearToEndOfLine();
    out_.write("\r\n");
  }
  char text[64];
  std::snprintf(text, sizeof text, "\r%6u total lines in help file\r\n", unsigned(lineCount_));
  out_.write(text);
  // The last topic has no TOPIC line after it to close it.
  if (currentTopic_ != 0 && !finishTopic()) return false;
  // The rest of the text must be out before the seek below, or it would land among the tables.
  flush();
  input_.close();
  sortTopicMap();
  // Fits 16 bits, as finishTopic has refused topics beyond kMaxTopicBytes.
  header_.biggestTopic = std::uint16_t(biggestSize_ + kTopicMargin);
  if (!outputFailed_ && !output_.seek(0)) outputFailed();
  writeTables();
  return replaceHelpFile();
}

// The finished file, committed and read-only, takes the help file's name; a
// file that was not written whole never does.
bool Compiler::replaceHelpFile() {
  // The steps stop at the first failure. After an earlier write failure none is tried, and the
  // message is not repeated.
  if (!outputFailed_ && !(output_.setReadOnly(true) && output_.putInPlace() && output_.close()))
    outputFailed();
  if (!outputFailed_) return true;
  // Closing an output that was not put in place discards it.
  abandon();
  return false;
}

void Compiler::summary() {
  const unsigned n = topics_;
  char text[512];
  // Coded size over plain size, so lower is better: 600 bytes for 1000 is 0.60.
  double factor = totalUncompressed_ == 0 ? 0.0 : double(totalCompressed_) / totalUncompressed_;
  std::snprintf(text, sizeof text,
                "%6u entries in help index\r\n"
                "%6u named topics\r\n"
                "%6u bytes in largest topic (topic %u)\r\n"
                "%6u bytes in sorted topic map\r\n"
                "%6u bytes in help index\r\n"
                "%6u bytes in topic name table\r\n"
                "%6u uncompressed help bytes\r\n"
                "%6u compressed help bytes\r\n"
                "%6.2f compression factor\r\n"
                "\r\n",
                n, unsigned(header_.namedTopics), unsigned(header_.biggestTopic),
                unsigned(biggestNumber_), 2 * n, 6 * n, unsigned(header_.nameSize) * n,
                unsigned(totalUncompressed_), unsigned(totalCompressed_), factor);
  out_.write(text);
  out_.pause();
}

}  // namespace

std::string HelpFileNameFor(const std::string& sourcePath) {
  std::size_t slash = sourcePath.rfind('/');
  std::size_t dot = sourcePath.rfind('.');
  // A dot before the last slash belongs to a folder: help.d/keys becomes help.d/keys.HLP, while
  // docs/keys.txt becomes docs/keys.HLP.
  const std::string name = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                               ? sourcePath + ".HLP"
                               : sourcePath.substr(0, dot + 1) + "HLP";
  // The help file already there is the one the tutor opens, whatever the
  // case of its name (fingerly.txt beside FINGERLY.HLP).
  return dos::resolveNoCase(dos::directoryOf(name), dos::nameOf(name));
}

bool CompileHelp(const std::string& sourcePath, CompilerOutput& output) {
  // The object holds one run's counts, tables and files, so a new one is made for each call.
  Compiler compiler(sourcePath, output);
  return compiler.run();
}

}  // namespace help
