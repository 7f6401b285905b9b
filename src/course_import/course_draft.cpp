/*
 * Shapes outside text into lines, headings and passages that fit a course, then writes lessons out
 * as course text in parts that keep to the limits. SplitIntoParts measures each lesson as a Load
 * and hands it to a PartFiller, going down to single exercises when a lesson is too large for a
 * whole part. Measuring and writing share the same line builders, so a change to the written form
 * changes the measured bytes with it. The shaping functions work on their arguments alone and have
 * to run before the lessons are built, since the writers put out headings and lines unchanged.
 * CheckCourseText judges a finished text and is not called by the splitting.
 */
#include "course_import/course_draft.h"

#include <algorithm>

#include "course/analysis.h"
#include "system/trim.h"

namespace course_import {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The NUMBER line at its longest (four digits).
constexpr std::size_t kNumberLineBytes = std::string_view(".NUMBER 1985\r\n").size();
constexpr std::string_view kContinued = " (continued)";

// Gives the text's size, not npos, when there is nothing but blanks, so the result can go straight
// to remove_prefix.
std::size_t FirstNonBlank(std::string_view text) {
  const std::size_t at = text.find_first_not_of(' ');
  return at == std::string_view::npos ? text.size() : at;
}

std::string_view TrimBlanksRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

void AppendLine(std::string& text, std::string_view line) {
  text.append(line);
  text.append(kLineEnd);
}

// With the default requirements the title "Home Row" gives ".LESSON Home Row =79 20 90 2". A "="
// inside the title would start the values too early, so titles need to have passed HeadingText.
std::string LessonLine(const DraftLesson& lesson, const Requirements& r) {
  return ".LESSON " + lesson.title + " =79 " + std::to_string(r.wpm) + " " +
         std::to_string(r.accuracy) + " " + std::to_string(r.repetitions);
}

// The lines go out as they are: one that begins with "." would read as a command, so it must have
// been kept off the dot commands before.
void AppendExercise(std::string& text, const DraftExercise& ex) {
  AppendLine(text, ".EXER " + ex.heading);
  if (!ex.instructions.empty()) {
    AppendLine(text, ".INSTR");
    for (const std::string& line : ex.instructions) AppendLine(text, line);
  }
  AppendLine(text, ex.kind == sys::KindContinuous ? ".CONTINUOUS" : ".LINES");
  for (const std::string& line : ex.lines) AppendLine(text, line);
}

// What a piece of course text takes of a course's limits.
struct Load {
  std::size_t bytes = 0;
  int exerciseLines = 0;
  int indexEntries = 0;
  Load operator+(const Load& o) const {
    return {bytes + o.bytes, exerciseLines + o.exerciseLines, indexEntries + o.indexEntries};
  }
  // Each limit is inclusive: a part may reach it exactly.
  bool within(const CourseLimits& limits) const {
    return bytes <= limits.bytes && exerciseLines <= limits.exerciseLines &&
           indexEntries <= limits.indexEntries;
  }
};

Load HeadingLoad(const DraftLesson& lesson, const Requirements& r) {
  return {LessonLine(lesson, r).size() + kLineEnd.size(), 0, 1};
}

// Builds the real text just to measure it, so the bytes agree with what CourseText writes later,
// line ends included.
Load ExerciseLoad(const DraftExercise& ex) {
  std::string text;
  AppendExercise(text, ex);
  return {text.size(), UnitsOf(ex), 1};
}

Load LessonLoad(const DraftLesson& lesson, const Requirements& r) {
  Load load = HeadingLoad(lesson, r);
  for (const DraftExercise& ex : lesson.exercises) load = load + ExerciseLoad(ex);
  return load;
}

// Fills parts one after the other, in the order of the series.
class PartFiller {
 public:
  // Both arguments are kept by reference and must outlive the filler.
  PartFiller(const Requirements& r, const CourseLimits& limits) : r_(r), limits_(limits) {}

  bool fits(const Load& more) const { return (load_ + more).within(limits_); }
  bool empty() const { return current_.lessons.empty(); }
  // Does not check the limits; callers ask fits() first. A lesson cut into pieces passes the same
  // number each time, so one part can end with lesson 3 and the next begin with lesson 3.
  void add(DraftLesson lesson, int number, const Load& load) {
    if (current_.lessons.empty()) current_.firstLesson = number;
    current_.lastLesson = number;
    current_.lessons.push_back(std::move(lesson));
    load_ = load_ + load;
  }
  // Does nothing visible when no lesson is waiting, so repeated calls make no empty parts. The new
  // load starts with the NUMBER line's bytes, which every part needs.
  void close() {
    if (!current_.lessons.empty()) parts_.push_back(std::move(current_));
    current_ = {};
    load_ = {kNumberLineBytes, 0, 0};
  }
  // The text is made only here, once each part's lessons are final, because the NUMBER line
  // depends on all of them. The filler is spent afterwards.
  std::vector<CoursePart> take() {
    close();
    for (CoursePart& part : parts_) part.text = CourseText(part.lessons, r_);
    return std::move(parts_);
  }

 private:
  const Requirements& r_;
  const CourseLimits& limits_;
  std::vector<CoursePart> parts_;
  CoursePart current_;
  Load load_{kNumberLineBytes, 0, 0};
};

// A lesson larger than a course, in pieces of whole exercises, each piece
// starting a part. False when one exercise does not fit a part by itself.
bool AddByExercises(PartFiller& filler, const DraftLesson& lesson, int number,
                    const Requirements& r) {
  // The filler must be empty on entry, as SplitIntoParts sees to. The piece grows outside it and
  // is added only when the next exercise no longer fits: with a limit of 100 exercise lines,
  // exercises of 60, 30 and 20 lines give a piece of 90 and a second one of 20.
  DraftLesson piece{lesson.title, {}};
  Load pieceLoad = HeadingLoad(piece, r);
  for (const DraftExercise& ex : lesson.exercises) {
    const Load exLoad = ExerciseLoad(ex);
    if (!filler.fits(pieceLoad + exLoad)) {
      if (piece.exercises.empty()) return false;
      filler.add(std::move(piece), number, pieceLoad);
      filler.close();
      piece = DraftLesson{ContinuedTitle(lesson.title), {}};
      pieceLoad = HeadingLoad(piece, r);
      // Checked again because the continued title can be longer than the first one, and an
      // exercise that has a part to itself may still be too large.
      if (!filler.fits(pieceLoad + exLoad)) return false;
    }
    piece.exercises.push_back(ex);
    pieceLoad = pieceLoad + exLoad;
  }
  // The last piece stays in the open part, so the lessons that follow can share it.
  filler.add(std::move(piece), number, pieceLoad);
  return true;
}

}  // namespace

// Used for both the NUMBER line and the exercise line limit, which keeps the two in step.
int UnitsOf(const DraftExercise& ex) {
  return ex.kind == sys::KindContinuous ? 1 : int(ex.lines.size());
}

// The width must be at least 1, or the loop would never shorten the text. Trailing blanks go even
// from a line that fits, while the indent of the first piece stays.
std::vector<std::string> WrapLine(std::string_view line, std::size_t width) {
  std::vector<std::string> lines;
  std::string_view rest = TrimBlanksRight(line);
  while (rest.size() > width) {
    // The last blank that leaves words before it and a piece that fits.
    const std::size_t words = FirstNonBlank(rest);
    if (words >= width) {  // an indent as wide as a line: its words start the line
      rest.remove_prefix(words);
      continue;
    }
    std::size_t cut = std::string_view::npos;
    // Starts at width itself, since a blank just past the piece still leaves exactly width
    // characters: "abc def gh" at width 7 gives "abc def" and "gh". Stopping above the indent
    // prevents a piece made only of blanks.
    for (std::size_t k = std::min(width, rest.size() - 1); k > words; --k) {
      if (rest[k] == ' ') {
        cut = k;
        break;
      }
    }
    if (cut == std::string_view::npos) {
      // No blank to cut at, so the word is broken: "abcdefgh" at width 5 gives "abcde" and "fgh".
      lines.emplace_back(rest.substr(0, width));
      rest.remove_prefix(width);
    } else {
      lines.emplace_back(TrimBlanksRight(rest.substr(0, cut)));
      rest.remove_prefix(cut);
    }
    rest.remove_prefix(FirstNonBlank(rest));
  }
  // Empty or all-blank input still yields one empty line, so the result always has a front().
  if (!rest.empty() || lines.empty()) lines.emplace_back(rest);
  return lines;
}

std::vector<std::string> FlowParagraph(const std::vector<std::string>& lines, std::size_t width,
                                       bool* flowed) {
  const bool fits = std::all_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.size() <= width; });
  if (flowed) *flowed = !fits;
  if (fits) return lines;
  // Words are joined by single blanks, so indents and wider gaps are lost. At width 10, "  one
  // two" and "three four five" become "one two", "three four" and "five".
  std::string words;
  for (const std::string& line : lines) {
    for (std::size_t at = FirstNonBlank(line); at < line.size();) {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      if (!words.empty()) words.push_back(' ');
      words.append(line, at, end - at);
      at = end == line.size() ? end : end + FirstNonBlank(std::string_view(line).substr(end));
    }
  }
  return WrapLine(words, width);
}

std::string KeptOffDotCommands(std::string line) {
  if (!line.empty() && line.front() == '.') line.insert(line.begin(), ' ');
  return line;
}

// offDot is added to, not reset, so one counter can run over many lines.
std::vector<std::string> CourseLines(std::string_view line, std::size_t width, int& offDot) {
  std::vector<std::string> lines;
  for (std::string& piece : WrapLine(line, width)) {
    std::vector<std::string> pieces{piece};
    // Such a piece fills the width exactly and has no room for the added blank. At width 78 it is
    // cut again at 77, and what is left over becomes a line of its own.
    if (!piece.empty() && piece.front() == '.' && piece.size() >= width)
      pieces = WrapLine(piece, width - 1);
    for (std::string& p : pieces) {
      if (!p.empty() && p.front() == '.') ++offDot;
      lines.push_back(KeptOffDotCommands(std::move(p)));
    }
  }
  return lines;
}

std::string ContinuedTitle(std::string_view title) {
  // 60 less the 12 characters of " (continued)" leaves 48 for the title.
  const std::size_t room = kHeadingWidth - kContinued.size();
  if (title.size() > room) title = TrimBlanksRight(title.substr(0, room));
  return std::string(title) + std::string(kContinued);
}

std::string HeadingText(std::string_view text) {
  std::string heading(sys::TrimControls(text));
  std::replace(heading.begin(), heading.end(), '=', '-');
  while (!heading.empty() && (heading.back() == '\\' || heading.back() == ' ')) heading.pop_back();
  if (heading.size() > kHeadingWidth) heading = WrapLine(heading, kHeadingWidth).front();
  return heading;
}

std::vector<std::vector<std::string>> SplitPassage(const std::vector<std::string>& lines,
                                                   int maxWords) {
  std::vector<std::vector<std::string>> passages(1);
  int words = 0;
  for (const std::string& line : lines) {
    const int count = course::PassageWordCount(line);
    // A line is never divided: one with more than maxWords words gets a passage to itself. With a
    // maximum of 10, lines of 6, 3 and 4 words give passages of 9 and 4.
    if (words + count > maxWords && !passages.back().empty()) {
      passages.emplace_back();
      words = 0;
    }
    passages.back().push_back(line);
    words += count;
  }
  return passages;
}

std::string CourseText(std::span<const DraftLesson> lessons, const Requirements& r) {
  // The body is built first because the NUMBER line before it needs the total of its units.
  std::string body;
  int units = 0;
  for (const DraftLesson& lesson : lessons) {
    AppendLine(body, LessonLine(lesson, r));
    for (const DraftExercise& ex : lesson.exercises) {
      AppendExercise(body, ex);
      units += UnitsOf(ex);
    }
  }
  return ".NUMBER " + std::to_string(units) + std::string(kLineEnd) + body;
}

PartsOutcome SplitIntoParts(const std::vector<DraftLesson>& lessons, const Requirements& r,
                            const CourseLimits& limits) {
  PartsOutcome outcome;
  PartFiller filler(r, limits);
  for (std::size_t i = 0; i < lessons.size(); ++i) {
    const DraftLesson& lesson = lessons[i];
    const int number = int(i) + 1;
    const Load load = LessonLoad(lesson, r);
    // Closing the open part gives the lesson a second chance in an empty one. Only when that fails
    // too is it split by exercises.
    if (!filler.fits(load)) filler.close();
    if (filler.fits(load)) {
      filler.add(lesson, number, load);
      continue;
    }
    if (!AddByExercises(filler, lesson, number, r)) {
      outcome.failure = "an exercise of lesson " + std::to_string(number) + " (\"" + lesson.title +
                        "\") is larger than a course can hold";
      // The parts filled so far are dropped with the filler, so a failure comes with no parts.
      return outcome;
    }
  }
  outcome.parts = filler.take();
  return outcome;
}

// The size is tested before the text is stored, and the analysis must succeed before its lines are
// used to judge the passages.
std::optional<std::string> CheckCourseText(const std::string& text) {
  if (text.size() > sys::kMaxTextFileSize)
    return std::to_string(text.size()) + " bytes, more than " +
           std::to_string(sys::kMaxTextFileSize);
  const sys::StoredText stored = sys::MakeStoredText(text);
  int indexEntries = 0;
  for (int n = 1; n <= stored.lineCount(); ++n) {
    std::string line;
    if (!sys::GetStoredLine(stored, n, line))
      return "line " + std::to_string(n) + " is longer than " +
             std::to_string(sys::kMaxStoredLineLength) + " characters";
    const std::string_view word = course::CommandWord(line);
    if (course::IsDotLine(line) && (word == "LESSON" || word == "EXER")) ++indexEntries;
  }
  const course::AnalysisResult analysis = course::AnalyseCourseText(stored, 0);
  if (!analysis.ok) {
    std::string why = "the course analysis refuses it:";
    for (const course::AnalysisMessage& m : analysis.messages) why += " " + std::string(m.text);
    return why;
  }
  // Counted in the loop above but reported only here, so a refusal by the analysis is told first.
  if (indexEntries > 255)
    return std::to_string(indexEntries) +
           " lessons and exercises, more than the lesson index shows";
  const std::vector<course::PassageTooLong> tooLong =
      course::PassagesTooLongToJudge(stored, analysis.lines);
  if (!tooLong.empty()) return course::PassageTooLongNotice(tooLong.front());
  return std::nullopt;
}

}  // namespace course_import
