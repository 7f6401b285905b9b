/*
 * Turns the lines of a typing script into commands, then walks those commands once, in order, to
 * build lessons and a tally of what was kept or left out. Reading stops at the first line that
 * fits no rule and hands back the commands before it together with the fault. The converter first
 * looks ahead for banners that merely lead to a jump; after that it carries the open lesson, the
 * text waiting for the next exercise and the finished lessons from command to command. finish()
 * has to follow run(), because it closes the last lesson and counts the leftovers.
 */
#include "course_import/typist_script.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "dos/cp437.h"

namespace course_import {

namespace {

constexpr std::u32string_view kCommandCodes = U"BTIDdSs*GQYNKMEFX";

// An empty line is blank too, since all_of holds for no characters; ReadTypistScript relies on
// that before it calls front().
bool IsBlankLine(std::u32string_view line) {
  return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == U' ' || c == U'\t'; });
}

// Lines of a multi-line command as course lines: written in code page 437,
// within `width`, kept off the dot commands. Drill lines are cut each by
// itself; the paragraphs of texts and speed tests (runs of lines that are
// not empty) flow anew where a line is too wide, and empty lines between
// them are kept when keepEmpty.
struct ShapedLines {
  std::vector<std::string> lines;
  int offDot = 0;
};
ShapedLines Shape(const std::vector<std::u32string>& data, Cp437Writer& writer, std::size_t width,
                  bool drill, bool keepEmpty) {
  ShapedLines shaped;
  std::vector<std::string> paragraph;
  auto closeParagraph = [&] {
    for (const std::string& line : FlowParagraph(paragraph, width))
      for (std::string& piece : CourseLines(line, width, shaped.offDot))
        shaped.lines.push_back(std::move(piece));
    paragraph.clear();
  };
  for (const std::u32string& raw : data) {
    std::string line = writer.line(raw);
    // Drill lines skip the paragraph step, so their breaks stay where the script has them; empty
    // pieces are dropped.
    if (drill) {
      for (std::string& piece : CourseLines(line, width, shaped.offDot))
        if (!piece.empty()) shaped.lines.push_back(std::move(piece));
    } else if (!line.empty()) {
      paragraph.push_back(std::move(line));
    } else {
      closeParagraph();
      if (keepEmpty) shaped.lines.emplace_back();
    }
  }
  // The last paragraph has no empty line after it that would close it.
  closeParagraph();
  return shaped;
}

void TrimEmptyEnds(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // If all lines were empty, the loop above leaves none, first equals end() and the erase does
  // nothing.
  const auto first = std::find_if(lines.begin(), lines.end(), [](auto& l) { return !l.empty(); });
  lines.erase(lines.begin(), first);
}

// Needs at least one data entry, which ReadTypistScript gives to each command. Trailing blanks go,
// so that "G:MENU " and "*:MENU" meet under one key; leading blanks stay part of the label.
std::u32string LabelOf(const TypistCommand& c) {
  std::u32string label = c.data.front();
  while (!label.empty() && (label.back() == U' ' || label.back() == U'\t')) label.pop_back();
  return label;
}

// Banners set on the way to a lesson: a banner followed (labels and
// function keys aside) by a jump, as the menus of a series reach each of
// its lessons. Such a banner titles the lesson at the jump's label.
struct BannerStubs {
  std::vector<bool> isStub;  // by command
  std::map<std::u32string, std::size_t> titleAt;  // label -> its banner command
};
// For the codes B, *, K, G the banner at 0 is a stub: the scan passes 1 and 2 and stops at the
// jump at 3, whose label becomes the key. With a T or D in between, the banner stays an ordinary
// one.
BannerStubs FindBannerStubs(const std::vector<TypistCommand>& commands) {
  BannerStubs stubs;
  stubs.isStub.assign(commands.size(), false);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].code != 'B') continue;
    std::size_t next = i + 1;
    while (next < commands.size() && (commands[next].code == '*' || commands[next].code == 'K'))
      ++next;
    if (next == commands.size() || commands[next].code != 'G') continue;
    stubs.isStub[i] = true;
    // emplace keeps the first banner for a label; a later one is still marked as a stub but gives
    // no title.
    stubs.titleAt.emplace(LabelOf(commands[next]), i);
  }
  return stubs;
}

class Converter {
 public:
  // Commands and writer are held by reference and must outlive the converter.
  Converter(const std::vector<TypistCommand>& commands, Cp437Writer& writer,
            std::string_view firstTitle)
      : commands_(commands),
        stubs_(FindBannerStubs(commands)),
        writer_(writer),
        firstTitle_(HeadingText(firstTitle)) {}

  void run() {
    for (std::size_t i = 0; i < commands_.size(); ++i) command(i);
  }

  void command(std::size_t index) {
    const TypistCommand& c = commands_[index];
    switch (c.code) {
      case 'B':
        // A stub is passed over here; label() brings in its title once the target of its jump is
        // reached.
        if (!stubs_.isStub[index]) banner(c, true);
        break;
      case 'T': text(c, pendingTutorials_); break;
      case 'I': text(c, pendingInstructions_); break;
      case 'D':
      case 'd': drill(c); break;
      case 'S':
      case 's': speedTest(c); break;
      case '*': label(c); break;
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

  // Moves the result out, so it is good for one call. Closing the open lesson comes first, or
  // tally.lessons would miss it.
  TypistConversion finish() {
    closeLesson();
    // A stub still unused here has a label that never turned up, so its title went nowhere.
    for (const auto& [label, stub] : stubs_.titleAt)
      if (!usedStubs_.count(stub)) ++out_.tally.bannersWithoutExercise;
    dropPendingText();
    out_.tally.lessons = int(out_.lessons.size());
    return std::move(out_);
  }

 private:
  // A banner starts a lesson; a lesson still without exercises takes the
  // banner's title instead. Text before the banner of a lesson with
  // exercises ended that lesson; in one without any it leads into the next.
  void banner(const TypistCommand& c, bool inLine) {
    const std::string title = HeadingText(writer_.line(c.data.front()));
    if (lesson_ && lesson_->exercises.empty()) {
      // B:One, B:Two, D:... makes one lesson titled Two and counts One as lost. A title that came
      // in through a label, on either side of the exchange, is not counted here.
      if (fromBanner_ && inLine) ++out_.tally.bannersWithoutExercise;
    } else {
      if (lesson_) dropPendingText();
      closeLesson();
    }
    // defaultTitle() counts finished lessons, so closeLesson() has to run before it: with two
    // stored, a banner without text gives "Lesson 3".
    lesson_ = DraftLesson{title.empty() ? defaultTitle() : title, {}};
    fromBanner_ = inLine;
  }

  void label(const TypistCommand& c) {
    ++out_.tally.labels;
    const auto stub = stubs_.titleAt.find(LabelOf(c));
    // insert() reports false for a stub already used, so a label that stands twice in the script
    // starts one lesson, not two.
    if (stub == stubs_.titleAt.end() || !usedStubs_.insert(stub->second).second) return;
    banner(commands_[stub->second], false);
  }

  // pendingCount is the counter for the caller's kind of text. It reaches the tally when an
  // exercise takes the text, or when the text is dropped.
  void text(const TypistCommand& c, int& pendingCount) {
    ShapedLines shaped = Shape(c.data, writer_, kInstructionWidth, false, true);
    TrimEmptyEnds(shaped.lines);
    out_.tally.linesOffDot += shaped.offDot;
    // One empty line parts two text commands; the ends were trimmed above, so the gap does not
    // grow.
    if (!pending_.empty() && !shaped.lines.empty()) pending_.emplace_back();
    pending_.insert(pending_.end(), shaped.lines.begin(), shaped.lines.end());
    ++pendingCount;
  }

  void drill(const TypistCommand& c) {
    ShapedLines shaped = Shape(c.data, writer_, kDrillWidth, true, false);
    if (shaped.lines.empty()) {
      ++out_.tally.emptyExercises;
      return;
    }
    out_.tally.linesOffDot += shaped.offDot;
    ++out_.tally.drills;
    // A long drill becomes several exercises but counts as one in tally.drills. Were the limit 10,
    // 23 lines would give 10, 10 and 3. The waiting instructions go to the first part, as
    // addExercise empties them.
    for (std::size_t from = 0; from < shaped.lines.size(); from += kMaxDrillLines) {
      const std::size_t to = std::min(shaped.lines.size(), from + kMaxDrillLines);
      addExercise("Drill", sys::KindLines,
                  {shaped.lines.begin() + long(from), shaped.lines.begin() + long(to)});
    }
  }

  void speedTest(const TypistCommand& c) {
    ShapedLines shaped = Shape(c.data, writer_, kPassageWidth, false, false);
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
      lesson_ = DraftLesson{firstTitle_.empty() ? defaultTitle() : firstTitle_, {}};
      fromBanner_ = false;
    }
    DraftExercise ex;
    // The number is the place in the lesson, across both kinds: a speed test after one drill is
    // "Speed test 2".
    ex.heading = std::string(kind) + " " + std::to_string(lesson_->exercises.size() + 1);
    ex.instructions = std::move(pending_);
    ex.kind = exerciseKind;
    ex.lines = std::move(lines);
    lesson_->exercises.push_back(std::move(ex));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly for the next
    // exercise.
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

  std::string defaultTitle() const { return "Lesson " + std::to_string(out_.lessons.size() + 1); }

  const std::vector<TypistCommand>& commands_;
  const BannerStubs stubs_;
  // Indexes into commands_ of the stubs whose label has been met.
  std::set<std::size_t> usedStubs_;
  Cp437Writer& writer_;
  std::string firstTitle_;
  TypistConversion out_;
  std::optional<DraftLesson> lesson_;
  // True if the open lesson's title came from a banner at its own place in the script, not through
  // a label or firstTitle_.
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
    // The blank test comes first because front() needs a character. Blanks alone are skipped,
    // while " :" is a continuation with empty data, which is how a text gets an empty line.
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
    // Membership also makes the cast to char below exact, since the codes in the list are ASCII.
    if (kCommandCodes.find(code) == std::u32string_view::npos) {
      script.faultLine = number;
      script.fault = "\"" + platform::encodeUtf8(code) + "\" is no command";
      return script;
    }
    script.commands.push_back({char(code), number, {std::move(data)}});
  }
  return script;
}

TypistConversion ConvertTypistScript(const TypistScript& script, Cp437Writer& writer,
                                     std::string_view firstTitle) {
  Converter converter(script.commands, writer, firstTitle);
  converter.run();
  return converter.finish();
}

}  // namespace course_import
