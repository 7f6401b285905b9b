#include "course/navigation.h"

#include "course/analysis.h"
#include "system/text_store.h"
#include "system/trim.h"

namespace course {

std::vector<LinePosition> PositionsOf(std::span<const sys::ExerciseLine> lines) {
  std::vector<LinePosition> positions;
  positions.reserve(lines.size());
  for (const auto& unit : lines)
    positions.push_back({unit.lesson, unit.exercise, unit.lineInExercise});
  return positions;
}

std::optional<FoundLine> FindLine(std::span<const LinePosition> positions, int lesson, int exercise,
                                  int line, int start) {
  // A start beyond the table is cut to its size, and a start of 0 or an empty table finds nothing.
  // Because the search runs downwards, a match with wildcards is the last line of that lesson or
  // exercise, so its numbers serve ChooseByNumbers as upper limits.
  for (int i = std::min<int>(start, int(positions.size())); i >= 1; --i) {
    const LinePosition& p = positions[i - 1];
    if (p.lesson == lesson && (exercise == 0 || p.exercise == exercise) &&
        (line == 0 || p.line == line))
      return FoundLine{i, p.exercise, p.line};
  }
  return std::nullopt;
}

void PriorLine(sys::CourseState& course) {
  if (course.currentLine > 1) --course.currentLine;
}

void NextLine(sys::CourseState& course) {
  if (course.currentLine < course.lineCount) ++course.currentLine;
}

void FirstLine(sys::CourseState& course) { course.currentLine = 1; }

void LastLine(sys::CourseState& course) {
  // An empty course keeps line 1, the only value the index may hold.
  course.currentLine = std::uint16_t(std::max<int>(course.lineCount, 1));
}

namespace {

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

sys::LessonIndex BuildLessonIndex(const sys::StoredText& text) {
  sys::LessonIndex index;
  int lesson = 0, exercise = 0;
  for (int n = 1; n <= text.lineCount() && index.entries.size() < kMaxIndexEntries; ++n) {
    std::string line = sys::StoredLineText(text, n);
    if (line.size() < 5 || line.front() != '.') continue;
    std::string_view word = std::string_view(line).substr(1, 4);
    std::string entry;
    std::string_view heading;
    if (word == "LESS") {
      ++lesson;
      exercise = 0;
      heading = line.size() > 7 ? std::string_view(line).substr(7) : std::string_view();
      entry = Padded(std::to_string(lesson) + ".0", 6);
    } else if (word == "EXER") {
      ++exercise;
      heading = std::string_view(line).substr(5);
      entry = Padded(std::to_string(lesson) + "." + std::to_string(exercise), 8);
    } else {
      continue;
    }
    heading = sys::TrimControls(heading);
    heading = heading.substr(0, heading.find('='));
    entry.append(heading);
    index.longest = std::max(index.longest, int(entry.size()));
    if (entry.size() > kMaxIndexEntryLength) entry.resize(kMaxIndexEntryLength);
    index.entries.push_back(std::move(entry));
  }
  return index;
}

IndexTarget TargetOfEntry(std::string_view entry) {
  IndexTarget target;
  std::size_t dot = entry.find('.');
  target.lesson = ReadWholeNumber(entry.substr(0, dot)).value_or(0);
  if (dot != std::string_view::npos) {
    std::string_view rest = entry.substr(dot + 1);
    // For "2.3     Title" the part after the dot is cut at its first blank, which leaves "3".
    target.exercise = ReadWholeNumber(rest.substr(0, rest.find(' '))).value_or(0);
  }
  // A lesson's own entry, such as "2.0", leads to the lesson's first exercise.
  if (target.exercise == 0) target.exercise = 1;
  return target;
}

std::string RangePrompt(const std::string& text, int high) {
  return text + " (1 to " + std::to_string(high) + ") ";
}

}  // namespace course
