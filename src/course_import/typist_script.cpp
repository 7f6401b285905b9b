#include "course_import/typist_script.h"

#include <algorithm>
#include <optional>

namespace course_import {

namespace {

constexpr std::u32string_view kCommandCodes = U"BTIDdSs*GQYNKMEFX";

bool IsBlankLine(std::u32string_view line) {
  return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == U' ' || c == U'\t'; });
}

// Lines of a multi-line command as course lines: written in code page 437,
// cut to `width`, kept off the dot commands; empty lines are left out
// unless keepEmpty.
struct ShapedLines {
  std::vector<std::string> lines;
  int offDot = 0;
};
ShapedLines Shape(const std::vector<std::u32string>& data, Cp437Writer& writer, std::size_t width,
                  bool keepEmpty) {
  ShapedLines shaped;
  for (const std::u32string& raw : data) {
    const std::string line = writer.line(raw);
    if (line.empty()) {
      if (keepEmpty) shaped.lines.emplace_back();
      continue;
    }
    for (std::string& piece : CourseLines(line, width, shaped.offDot))
      shaped.lines.push_back(std::move(piece));
  }
  return shaped;
}

void TrimEmptyEnds(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const auto first = std::find_if(lines.begin(), lines.end(), [](auto& l) { return !l.empty(); });
  lines.erase(lines.begin(), first);
}

class Converter {
 public:
  Converter(Cp437Writer& writer, std::string_view firstTitle)
      : writer_(writer), firstTitle_(HeadingText(firstTitle)) {}

  void command(const TypistCommand& c) {
    switch (c.code) {
      case 'B': banner(c); break;
      case 'T': text(c, pendingTutorials_); break;
      case 'I': text(c, pendingInstructions_); break;
      case 'D':
      case 'd': drill(c); break;
      case 'S':
      case 's': speedTest(c); break;
      case '*': ++out_.tally.labels; break;
      case 'G':
      case 'Y':
      case 'N':
      case 'F': ++out_.tally.jumps; break;
      case 'M':
      case 'K': ++out_.tally.menus; break;
      case 'Q': ++out_.tally.questions; break;
      case 'E': ++out_.tally.errorLimits; break;
      case 'X': ++out_.tally.exits; break;
      default: break;
    }
  }

  TypistConversion finish() {
    closeLesson();
    dropPendingText();
    out_.tally.lessons = int(out_.lessons.size());
    return std::move(out_);
  }

 private:
  void banner(const TypistCommand& c) {
    // Text before the banner of a lesson with exercises ended that lesson;
    // in a lesson still without any it leads into the next one.
    if (lesson_ && !lesson_->exercises.empty()) dropPendingText();
    closeLesson();
    const std::string title = HeadingText(writer_.line(c.data.front()));
    lesson_ = DraftLesson{title.empty() ? DefaultTitle() : title, {}};
    fromBanner_ = true;
  }

  void text(const TypistCommand& c, int& pendingCount) {
    ShapedLines shaped = Shape(c.data, writer_, kInstructionWidth, true);
    TrimEmptyEnds(shaped.lines);
    out_.tally.linesOffDot += shaped.offDot;
    if (!pending_.empty() && !shaped.lines.empty()) pending_.emplace_back();
    pending_.insert(pending_.end(), shaped.lines.begin(), shaped.lines.end());
    ++pendingCount;
  }

  void drill(const TypistCommand& c) {
    ShapedLines shaped = Shape(c.data, writer_, kDrillWidth, false);
    if (shaped.lines.empty()) {
      ++out_.tally.emptyExercises;
      return;
    }
    out_.tally.linesOffDot += shaped.offDot;
    ++out_.tally.drills;
    for (std::size_t from = 0; from < shaped.lines.size(); from += kMaxDrillLines) {
      const std::size_t to = std::min(shaped.lines.size(), from + kMaxDrillLines);
      addExercise("Drill", sys::KindLines,
                  {shaped.lines.begin() + long(from), shaped.lines.begin() + long(to)});
    }
  }

  void speedTest(const TypistCommand& c) {
    ShapedLines shaped = Shape(c.data, writer_, kPassageWidth, false);
    if (shaped.lines.empty()) {
      ++out_.tally.emptyExercises;
      return;
    }
    out_.tally.linesOffDot += shaped.offDot;
    ++out_.tally.speedTests;
    const auto passages = SplitPassage(shaped.lines);
    if (passages.size() > 1) ++out_.tally.passagesSplit;
    for (const auto& passage : passages) addExercise("Speed test", sys::KindContinuous, passage);
  }

  void addExercise(std::string_view kind, sys::ExerciseKind exerciseKind,
                   std::vector<std::string> lines) {
    if (!lesson_) {
      lesson_ = DraftLesson{firstTitle_.empty() ? DefaultTitle() : firstTitle_, {}};
      fromBanner_ = false;
    }
    DraftExercise ex;
    ex.heading = std::string(kind) + " " + std::to_string(lesson_->exercises.size() + 1);
    ex.instructions = std::move(pending_);
    ex.kind = exerciseKind;
    ex.lines = std::move(lines);
    lesson_->exercises.push_back(std::move(ex));
    pending_.clear();
    out_.tally.tutorials += pendingTutorials_;
    out_.tally.instructions += pendingInstructions_;
    pendingTutorials_ = pendingInstructions_ = 0;
  }

  void closeLesson() {
    if (!lesson_) return;
    if (!lesson_->exercises.empty()) out_.lessons.push_back(std::move(*lesson_));
    else if (fromBanner_) ++out_.tally.bannersWithoutExercise;
    lesson_.reset();
  }

  void dropPendingText() {
    out_.tally.textWithoutExercise += pendingTutorials_ + pendingInstructions_;
    pendingTutorials_ = pendingInstructions_ = 0;
    pending_.clear();
  }

  std::string DefaultTitle() const { return "Lesson " + std::to_string(out_.lessons.size() + 1); }

  Cp437Writer& writer_;
  std::string firstTitle_;
  TypistConversion out_;
  std::optional<DraftLesson> lesson_;
  bool fromBanner_ = false;
  std::vector<std::string> pending_;  // instruction lines for the next exercise
  int pendingTutorials_ = 0;
  int pendingInstructions_ = 0;
};

}  // namespace

TypistScript ReadTypistScript(const std::vector<std::u32string>& lines) {
  TypistScript script;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u32string& line = lines[i];
    const int number = int(i) + 1;
    if (IsBlankLine(line) || line.front() == U'#') continue;
    const char32_t code = line.front();
    if (line.size() < 2 || line[1] != U':') {
      script.faultLine = number;
      script.fault = "no \":\" in column 2";
      return script;
    }
    std::u32string data = line.substr(2);
    if (code == U' ') {
      if (script.commands.empty()) {
        script.faultLine = number;
        script.fault = "a continuation line with no command before it";
        return script;
      }
      script.commands.back().data.push_back(std::move(data));
      continue;
    }
    if (kCommandCodes.find(code) == std::u32string_view::npos) {
      script.faultLine = number;
      script.fault = "\"" + Utf8Of(code) + "\" is no command";
      return script;
    }
    script.commands.push_back({char(code), number, {std::move(data)}});
  }
  return script;
}

TypistConversion ConvertTypistScript(const TypistScript& script, Cp437Writer& writer,
                                     std::string_view firstTitle) {
  Converter converter(writer, firstTitle);
  for (const TypistCommand& c : script.commands) converter.command(c);
  return converter.finish();
}

}  // namespace course_import
