// The journal library, between the system and the subsystems that write and
// read runs (exercise, insight):
//
//   journal.h             the records and the file (below)
//   student_journal.h     the logged-on student's journal in the session
//
// The run journal: one line of JSON per finished run (a drill, a passage or
// a practice line), kept beside the student file under the same base name
// with the extension ".FGJ". Lines are only ever appended. Each ends with a
// check (the CRC-32 of the line before it), so a line torn by a crash or
// damaged on disk is recognised and passed over, never misread.
//
//   sys::JournalRun run;  ... filled by the exercise engine
//   std::string line = sys::EncodeJournalLine(run);     // ends with '\n'
//   sys::ReadJournalText(bytes, [&](const sys::JournalRun& r) { ... });
//
// The format is documented for teachers in the README.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

inline constexpr int kJournalVersion = 1;

// How one expected character of a drill was typed.
struct KeyFigures {
  std::uint8_t ch = 0;  // the character expected (code page 437)
  std::uint32_t right = 0;  // keystrokes that typed it
  std::uint32_t wrong = 0;  // keystrokes that typed something else in its place
  std::uint32_t hundredths = 0;  // time from the previous key, summed over those keystrokes
  // The keys typed instead, with how often, in character order.
  std::vector<std::pair<std::uint8_t, std::uint32_t>> typedInstead;
  friend bool operator==(const KeyFigures&, const KeyFigures&) = default;
};

// The keystrokes of one drill gathered per expected character, in character
// order. The drill runner notes every judged keystroke.
class KeyTally {
 public:
  // One keystroke: the character expected, the one typed, whether it was
  // right, and the hundredths since the keystroke before it.
  void note(std::uint8_t expected, std::uint8_t typed, bool right, std::uint32_t hundredths);
  const std::vector<KeyFigures>& keys() const { return keys_; }

 private:
  KeyFigures& figuresOf(std::uint8_t ch);
  std::vector<KeyFigures> keys_;
};

// A word of a passage judged wrong by the word analysis. Either word may be
// empty (a missing word has no typed word, an extra one no source word).
struct JudgedWord {
  std::string source;  // code page 437, without its final blanks
  std::string typed;
  std::string wordClass;  // "spelling", "missing", "extra", "joined", "split",
                          // "transposition" or "spacing"
  friend bool operator==(const JudgedWord&, const JudgedWord&) = default;
};

// The kinds of run, as the journal writes them.
namespace run_kind {
inline constexpr std::string_view Lines = "lines", PlainLines = "plainlines",
                                  Continuous = "continuous", Proof = "proof", Practice = "practice";
}

struct JournalRun {
  // Local date and time of the end of the run.
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::string course;  // the course name (code page 437)
  int line = 0;  // the exercise line in the course, from 1; 0 for a practice line
  int lesson = 0, exercise = 0;
  std::string kind;  // one of run_kind
  std::int64_t characters = 0;
  std::int64_t seconds = 0;
  std::int64_t mistakes = 0;
  std::int64_t wpm = 0;
  std::int64_t accuracy = 0;  // percent
  std::int64_t requiredWpm = 0, requiredAccuracy = 0;
  std::string text;  // a practice line: what was typed from
  std::vector<KeyFigures> keys;  // drills and practice lines
  std::vector<JudgedWord> words;  // passages
  friend bool operator==(const JournalRun&, const JournalRun&) = default;
};

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320), by the
// processor's carry-less multiply where it has one.
std::uint32_t Crc32(std::string_view bytes);
// The same values from tables alone, as on processors without it.
std::uint32_t Crc32WithTables(std::string_view bytes);

// One journal line, the check and the line end included.
std::string EncodeJournalLine(const JournalRun& run);
// A line without its line end; nothing when its check fails or it does not
// read as a record.
std::optional<JournalRun> DecodeJournalLine(std::string_view line);

struct JournalReadSummary {
  int records = 0;  // lines read as records
  int damaged = 0;  // complete lines that could not be read
  int firstDamagedLine = 0;  // 1-based line number of the first of them; 0: none
  bool tornTail = false;  // the text ends in a part of a line that is no record
  std::int64_t goodEnd = 0;  // bytes up to the end of the last line read as a record
};

// Reads every record of a journal's text in order. A damaged line is passed
// over and counted, and reading goes on with the next line, so no record
// written after damage is lost. A last line without its line end is a record
// when its check holds, else a torn tail (not counted as damage).
JournalReadSummary ReadJournalText(std::string_view text,
                                   const std::function<void(const JournalRun&)>& each);

// The same for a text that comes in pieces (read from a file a block at a
// time): feed every piece in order, then finish.
class JournalReader {
 public:
  explicit JournalReader(std::function<void(const JournalRun&)> each);
  ~JournalReader();
  void feed(std::string_view bytes);
  JournalReadSummary finish();

 private:
  void line(std::string_view text, bool whole);
  std::function<void(const JournalRun&)> each_;
  JournalRun run_;  // its storage serves every line
  std::string pending_;  // a line begun in an earlier piece
  std::int64_t offset_ = 0;
  int lineNumber_ = 0;
  JournalReadSummary summary_;
};

// The journal's file name for a student file name: "SMITH1.FGR" ->
// "SMITH1.FGJ" (a lower-case extension stays lower case).
std::string JournalNameFor(std::string_view studentFileName);

// --- The file on disk. Failures leave platform::dos::pending().ioResult.

// Appends one encoded line and commits it (fsync) before returning. A torn
// tail left by a crash is cut off first, so the new line starts a line of
// its own; a last line that is a whole record without its line end gets its
// line end. A failed write leaves the file as it was. Only a regular file is
// written, never through a symbolic link; a missing journal is started.
bool AppendJournalLine(const std::string& path, std::string_view line);

enum class JournalFileState { Read, Missing, Unreadable };
// Feeds the journal's text to the reader a block at a time (a missing file
// feeds nothing). Unreadable as below; what came before a failed read was fed.
JournalFileState ReadJournalFile(const std::string& path, JournalReader& reader);
// The journal's whole text (a missing file reads as empty). Unreadable: not
// a regular file, or opening or reading failed (ioResult pending).
JournalFileState ReadJournalFile(const std::string& path, std::string& text);

}  // namespace sys
