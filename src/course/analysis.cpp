#include "course/analysis.h"

#include "system/text_store.h"
#include "system/trim.h"

namespace course {

namespace {

using sys::ExerciseLine;
using sys::StoredText;

// File line numbers in an ExerciseLine are 16-bit signed. Lines ended by CR LF
// stay below this within the store's size; lone CRs could pass it.
constexpr int kMaxFileLineNumber = 32767;

std::string LineAt(const StoredText& text, int n) { return sys::StoredLineText(text, n); }

// A heading piece ending with "\" goes on: the "\" becomes a blank, trailing
// blanks go, and one blank separates it from what follows.
void AppendContinued(std::string& heading, std::string_view piece) {
  // The piece must end with the "\", which is cut off by position. "Home row  \" added to an empty
  // heading gives "Home row " with a single blank.
  heading.append(piece.substr(0, piece.size() - 1));
  while (!heading.empty() && heading.back() == ' ') heading.pop_back();
  heading.push_back(' ');
}

// The running state of the scan: the values the next exercise line takes.
struct ScanState {
  int lesson = 0;
  int exercise = 0;
  int lineInExercise = 0;
  // Until a LESSON line is met, these are the defaults of LessonValues.
  LessonValues values;
  int lessonLine = 0;
  int exerLine = 0;
  // 0 while the current exercise has no INSTR line.
  int instructionsLine = 0;
  // Counts the ".." lines since the last EXER or INSTR, so that INSTR may follow EXER with such
  // lines between them.
  int twoDotLines = 0;
};

class Scanner {
 public:
  Scanner(const StoredText& text, int declared, AnalysisResult& result)
      : text_(text), declared_(declared), result_(result) {}

  // Returns the failure message, or nothing when the scan succeeded.
  std::optional<AnalysisMessage> run() {
    const int last = text_.lineCount();
    int pos = 2;
    while (pos <= last) {
      std::string line = LineAt(text_, pos);
      // Instructions, passage texts and heading continuations are stepped over here; the commands
      // that need them refer to them by line number.
      if (!IsDotLine(line)) {
        ++pos;
        continue;
      }
      // A view into `line`, valid only for this turn of the loop.
      std::string_view word = CommandWord(line);
      if (word == "LINES" || word == "PLAINLINES") {
        auto kind = word == "LINES" ? sys::KindLines : sys::KindPlainLines;
        int next = pos + 1;
        for (; next <= last; ++next) {
          std::string drill = LineAt(text_, next);
          // An empty line or the next dot line ends the drill; each line before it is a unit of
          // its own.
          if (drill.empty() || drill.front() == '.') break;
          if (auto failure = append(next, kind)) return failure;
        }
        // The line that ended the drill is looked at again by the outer loop, since it may be a
        // command.
        pos = next;
        continue;
      }
      if (auto failure = command(word, pos)) return failure;
      ++pos;
    }
    return std::nullopt;
  }

 private:
  std::optional<AnalysisMessage> command(std::string_view word, int pos) {
    if (word == "INSTR") {
      if (pos - state_.twoDotLines - 1 != state_.exerLine) return message::InstructionsMisplaced;
      state_.instructionsLine = pos + 1;
      state_.twoDotLines = 0;
    } else if (word == "CONTINUOUS") {
      // The whole passage is one unit, known by its first line; run steps over the rest.
      return append(pos + 1, sys::KindContinuous);
    } else if (word == "PROOF") {
      return append(pos + 1, sys::KindProof);
    } else if (word == "WRONG") {
    } else if (word == "EXER") {
      ++state_.exercise;
      state_.lineInExercise = 0;
      state_.twoDotLines = 0;
      state_.exerLine = pos;
      // Forgotten here, or an exercise without INSTR would take over the previous one's
      // instructions.
      state_.instructionsLine = 0;
    } else if (word == "LESSON") {
      ++state_.lesson;
      state_.exercise = 0;
      state_.lessonLine = pos;
      state_.values = ParseLessonValues(JoinLessonHeading(text_, pos));
    } else if (word == ".") {
      ++state_.twoDotLines;
    } else {
      return message::UnrecognisedCommand;
    }
    return std::nullopt;
  }

  std::optional<AnalysisMessage> append(int textLine, sys::ExerciseKind kind) {
    // Raised before the unit is built, so the first line of an exercise is number 1.
    ++state_.lineInExercise;
    // Tested before storing, so the table never grows past the declared count; a successful scan
    // can only end equal to it or short of it.
    if (int(result_.lines.size()) >= declared_) return message::TooManyLines;
    if (state_.lesson > kMaxUnitNumber || state_.exercise > kMaxUnitNumber ||
        state_.lineInExercise > kMaxUnitNumber)
      return message::NumberTooLarge;
    // The unit's other file lines all come before its text line.
    if (textLine > kMaxFileLineNumber) return message::LineNumberTooLarge;
    ExerciseLine unit;
    unit.lesson = std::uint8_t(state_.lesson);
    unit.columnLimit = state_.values.columnLimit;
    unit.lessonLine = std::int16_t(state_.lessonLine);
    unit.requiredWpm = state_.values.requiredWpm;
    unit.repetitions = state_.values.repetitions;
    unit.requiredAccuracy = state_.values.requiredAccuracy;
    unit.exercise = std::uint8_t(state_.exercise);
    unit.instructionsLine = std::int16_t(state_.instructionsLine);
    unit.exerLine = std::int16_t(state_.exerLine);
    unit.lineInExercise = std::uint8_t(state_.lineInExercise);
    unit.textLine = std::int16_t(textLine);
    unit.kind = kind;
    result_.lines.push_back(unit);
    return std::nullopt;
  }

  const StoredText& text_;
  const int declared_;
  AnalysisResult& result_;
  ScanState state_;
};

// The declared count of exercise lines from line 1, or nothing when line 1 is
// no NUMBER line or its number is unreadable or outside 0..1985.
std::optional<int> DeclaredLineCount(std::string_view firstLine) {
  if (CommandWord(firstLine) != "NUMBER") return std::nullopt;
  // In ".NUMBER 120" the digits start at offset 8. A second blank before them leaves an empty
  // number, which is refused; text after the number is ignored.
  constexpr std::size_t kNumberStart = 1 + 6 + 1;  // ".NUMBER" and one blank
  if (firstLine.size() <= kNumberStart) return std::nullopt;
  std::string_view rest = firstLine.substr(kNumberStart);
  auto count = ReadWholeNumber(rest.substr(0, rest.find(' ')));
  if (!count || *count < 0 || *count > sys::kMaxCourseLines) return std::nullopt;
  return count;
}

}  // namespace

bool IsDotLine(std::string_view line) { return !line.empty() && line.front() == '.'; }

// The word is compared as written, so case matters. A lone "." gives an empty word, which the scan
// refuses as unrecognised, while ".." gives ".".
std::string_view CommandWord(std::string_view line) {
  if (line.size() < 2) return {};
  std::string_view rest = line.substr(1);
  return rest.substr(0, rest.find(' '));
}

std::optional<int> ReadWholeNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested at each digit, so that a long row of digits cannot overflow. 32768 passes here
    // because "-32768" is valid; without the minus it is refused below.
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return int(value);
}

std::string JoinLessonHeading(const StoredText& text, int lessonLine) {
  std::string line = LineAt(text, lessonLine);
  constexpr std::size_t kKeywordLength = 1 + 6;  // ".LESSON"
  std::string heading = line.size() > kKeywordLength ? line.substr(kKeywordLength) : std::string();
  if (!heading.empty() && heading.back() == '\\') {
    // Moved out first because AppendContinued appends to heading, and a view of heading itself
    // could dangle when it grows.
    std::string piece = std::move(heading);
    heading.clear();
    AppendContinued(heading, piece);
  }
  for (int n = lessonLine + 1; n <= text.lineCount(); ++n) {
    std::string next = LineAt(text, n);
    std::string_view piece = sys::TrimControls(next);
    // A blank line or a dot line ends the heading without being added.
    if (piece.empty() || piece.front() == '.') break;
    if (piece.back() != '\\') {
      heading.append(piece);
      heading.push_back(' ');
      break;
    }
    AppendContinued(heading, piece);
  }
  return heading;
}

// "Home row=60 30 95 3" gives column limit 60, 30 words a minute, accuracy 95 and 3 repetitions.
// Missing or unreadable fields count as 0 before the ranges are applied, and so does a heading
// without "=".
LessonValues ParseLessonValues(std::string_view heading) {
  int fields[4] = {0, 0, 0, 0};
  std::size_t equals = heading.find('=');
  if (equals != std::string_view::npos) {
    std::string_view rest = heading.substr(equals + 1);
    for (int& field : fields) {
      std::size_t blank = rest.find(' ');
      field = ReadWholeNumber(rest.substr(0, blank)).value_or(0);
      if (blank == std::string_view::npos) break;
      // Just one blank is removed, so two in a row make an empty field: "=60  30" reads as 60, 0,
      // 30.
      rest.remove_prefix(blank + 1);
    }
  }
  LessonValues values;
  // Only the low byte counts: 300 becomes 44, while 256 becomes 0 and so 79.
  std::uint8_t limit = std::uint8_t(fields[0] & 0xFF);
  values.columnLimit = limit == 0 || limit > 79 ? 79 : limit;
  // 0 is in range and stays, so a missing speed means 0, while 101 or -1 becomes 20. Accuracy
  // works alike with 50.
  values.requiredWpm = std::int16_t(fields[1] < 0 || fields[1] > 100 ? 20 : fields[1]);
  values.requiredAccuracy = std::int16_t(fields[2] < 0 || fields[2] > 100 ? 50 : fields[2]);
  values.repetitions = std::int16_t(fields[3] < 1 || fields[3] > 100 ? 1 : fields[3]);
  return values;
}

AnalysisResult AnalyseCourseText(const StoredText& text, int storedLineCount) {
  AnalysisResult result;
  std::string firstLine = LineAt(text, 1);
  if (!IsDotLine(firstLine)) {
    result.messages.push_back(message::FirstLineNotDot);
    return result;
  }
  auto declared = DeclaredLineCount(firstLine);
  if (!declared) {
    result.messages.push_back(message::NumberMissing);
    return result;
  }
  result.declaredLineCount = std::int16_t(*declared);
  // Checked before the scan, so a mismatch leaves the caller's table untouched.
  if (storedLineCount != 0 && storedLineCount != *declared) {
    result.messages.push_back(message::IncompatiblyModified);
    return result;
  }
  result.linesReplaced = true;
  result.lines.reserve(std::size_t(*declared));
  if (auto failure = Scanner(text, *declared, result).run()) {
    // The particular reason comes first, then the general message.
    result.messages.push_back(*failure);
    result.messages.push_back(message::AnalysisFailed);
    return result;
  }
  if (int(result.lines.size()) != *declared) {
    result.messages.push_back(message::CountDiffers);
    return result;
  }
  result.ok = true;
  return result;
}

namespace {

// The words of the lines from `first` up to the next dot line; the line after
// that dot line is left in `next`.
int WordsOfPassageAt(const sys::StoredText& text, int first, int* next) {
  int words = 0, n = first;
  std::string line;
  while (sys::GetStoredLine(text, n, line) && !IsDotLine(line)) {
    words += PassageWordCount(line);
    ++n;
  }
  // Stepping over the dot line lets a second call count the text behind it, as is done for the
  // copy of a proof-reading passage.
  if (next) *next = n + 1;
  return words;
}

}  // namespace

int PassageWordCount(std::string_view text) {
  auto separates = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\0'; };
  int words = 0;
  // Counts word beginnings: a character that separates nothing and stands first or after a
  // separator. "a  b" gives 2; a tab is no separator.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!separates(text[i]) && (i == 0 || separates(text[i - 1]))) ++words;
  return words;
}

std::vector<PassageTooLong> PassagesTooLongToJudge(const sys::StoredText& text,
                                                   const std::vector<sys::ExerciseLine>& lines) {
  std::vector<PassageTooLong> found;
  for (const sys::ExerciseLine& unit : lines) {
    if (unit.kind != sys::KindContinuous && unit.kind != sys::KindProof) continue;
    int afterSource = 0;
    const int words = WordsOfPassageAt(text, unit.textLine, &afterSource);
    if (words > kMostJudgedPassageWords) {
      found.push_back({unit.textLine, words, kMostJudgedPassageWords});
      // Reported once against the single limit; the sum with the copy is not looked at.
      continue;
    }
    if (unit.kind != sys::KindProof) continue;
    // A passage of 4600 words passes alone, but with a copy of 4800 the sum is 9400 and over 9360.
    const int both = words + WordsOfPassageAt(text, afterSource, nullptr);
    if (both > kMostAnalysedWords) found.push_back({unit.textLine, both, kMostAnalysedWords});
  }
  return found;
}

std::string PassageTooLongNotice(const PassageTooLong& passage) {
  return "Passage at line " + std::to_string(passage.line) + " has " +
         std::to_string(passage.words) + " words: over " + std::to_string(passage.limit) +
         " a run cannot be judged";
}

}  // namespace course
