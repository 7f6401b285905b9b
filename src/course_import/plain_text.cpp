/*
 * Turns the lines of a text into draft lessons in one pass. The lines are written in code page 437
 * and gathered into paragraphs; a one-line paragraph that reads as a chapter heading starts a new
 * chapter, and the others are fitted to the passage width, packed into passages and those into
 * lessons. One object keeps the open passage, the open lesson and the chapter title between calls,
 * so paragraphs must reach it in text order, and its finish must come last or the open passage and
 * lesson would be lost.
 */
#include "course_import/plain_text.h"

#include <algorithm>
#include <array>
#include <optional>

#include "system/trim.h"

namespace course_import {

namespace {

using Lines = std::vector<std::string>;

std::string Lower(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    // After the last word find gives npos, which min turns into the end of the line. The views
    // point into `line` and are valid only as long as its characters are.
    const std::size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// What may follow the word "Chapter": a number in digits, in Roman numerals
// or in English words.
bool IsChapterNumber(std::string_view word) {
  while (!word.empty() && (word.back() == '.' || word.back() == ':')) word.remove_suffix(1);
  if (word.empty()) return false;
  // Only the first character counts here, so "12" and "3rd" both pass.
  if (word.front() >= '0' && word.front() <= '9') return true;
  if (std::all_of(word.begin(), word.end(), [](char c) {
        return std::string_view("IVXLCDMivxlcdm").find(c) != std::string_view::npos;
      }))
    return true;
  static constexpr std::array<std::string_view, 30> kNumberWords = {
      "one",       "two",      "three",    "four",   "five",     "six",      "seven",   "eight",
      "nine",      "ten",      "eleven",   "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
      "seventeen", "eighteen", "nineteen", "twenty", "first",    "second",   "third",   "fourth",
      "fifth",     "sixth",    "seventh",  "eighth", "ninth",    "tenth"};
  const std::string lower = Lower(word);
  return std::find(kNumberWords.begin(), kNumberWords.end(), lower) != kNumberWords.end();
}

// Paragraphs: runs of lines that are not blank, as course text.
std::vector<Lines> Paragraphs(const std::vector<std::u32string>& lines, Cp437Writer& writer) {
  std::vector<Lines> paragraphs;
  bool open = false;
  for (const std::u32string& raw : lines) {
    std::string line = writer.line(raw);
    // Judged on the converted line, so a line of nothing but left-out characters, such as U+200B,
    // ends a paragraph too.
    if (sys::TrimControls(line).empty()) {
      open = false;
      continue;
    }
    // A paragraph is begun only by a line with text, so several blank lines in a row make no empty
    // paragraph.
    if (!open) paragraphs.emplace_back();
    open = true;
    paragraphs.back().push_back(std::move(line));
  }
  return paragraphs;
}

// A paragraph's lines as passage lines.
Lines PassageLines(const Lines& paragraph, PlainTextTally& tally) {
  bool flowed = false;
  Lines lines;
  for (const std::string& line : FlowParagraph(paragraph, kPassageWidth, &flowed))
    for (std::string& piece : CourseLines(line, kPassageWidth, tally.linesOffDot))
      lines.push_back(std::move(piece));
  if (flowed) ++tally.paragraphsRewrapped;
  return lines;
}

int WordsOf(const Lines& lines) {
  int words = 0;
  for (const std::string& line : lines) words += course::PassageWordCount(line);
  return words;
}

class LessonMaker {
 public:
  explicit LessonMaker(PlainTextTally& tally) : tally_(tally) {}

  void chapter(std::string_view heading) {
    closePassage();
    closeLesson();
    chapterTitle_ = HeadingText(heading);
    continued_ = false;
    ++tally_.chapters;
  }

  void paragraph(const Lines& lines) {
    ++tally_.paragraphs;
    if (lines.size() > kPassageLines) ++tally_.paragraphsCut;
    // A paragraph of 45 lines goes in as pieces of 20, 20 and 5. The last 5 stay open, so a
    // following paragraph of up to 15 lines can join them if the word limit allows.
    for (std::size_t from = 0; from < lines.size(); from += kPassageLines) {
      const Lines piece(lines.begin() + long(from),
                        lines.begin() + long(std::min(lines.size(), from + kPassageLines)));
      const bool fits = passage_.size() + piece.size() <= kPassageLines &&
                        words_ + WordsOf(piece) <= kMaxPassageWords;
      if (!fits) closePassage();
      passage_.insert(passage_.end(), piece.begin(), piece.end());
      words_ += WordsOf(piece);
    }
  }

  std::vector<DraftLesson> finish() {
    closePassage();
    closeLesson();
    return std::move(lessons_);
  }

 private:
  void closePassage() {
    if (passage_.empty()) return;
    // A full lesson is closed before the next title is made, because the title depends on the
    // lessons finished so far. 23 passages without a chapter heading make lessons of 10, 10 and 3.
    if (lesson_ && lesson_->exercises.size() >= kPassagesPerLesson) closeLesson();
    if (!lesson_) lesson_ = DraftLesson{lessonTitle(), {}};
    DraftExercise ex;
    ex.heading = HeadingText(passage_.front());
    ex.kind = sys::KindContinuous;
    // The lesson's title and the exercise's heading read the passage's first line, so both must be
    // made before this move.
    ex.lines = std::move(passage_);
    lesson_->exercises.push_back(std::move(ex));
    ++tally_.passages;
    passage_.clear();
    words_ = 0;
  }

  void closeLesson() {
    if (lesson_ && !lesson_->exercises.empty()) lessons_.push_back(std::move(*lesson_));
    lesson_.reset();
  }

  // The chapter's heading (continued when the chapter takes more than one
  // lesson), or the part's number and first words.
  std::string lessonTitle() {
    if (!chapterTitle_.empty()) {
      std::string title = continued_ ? ContinuedTitle(chapterTitle_) : chapterTitle_;
      continued_ = true;
      return title;
    }
    // The lesson being titled is not in `lessons_` yet: after two finished lessons this gives
    // "Part 3: ".
    return HeadingText("Part " + std::to_string(lessons_.size() + 1) + ": " +
                       std::string(sys::TrimControls(passage_.front())));
  }

  PlainTextTally& tally_;
  std::vector<DraftLesson> lessons_;
  std::optional<DraftLesson> lesson_;
  std::string chapterTitle_;
  bool continued_ = false;
  Lines passage_;
  int words_ = 0;
};

}  // namespace

bool IsChapterHeading(std::string_view line) {
  line = sys::TrimControls(line);
  if (line.size() > kHeadingWidth) return false;
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 2) return false;
  static constexpr std::array<std::string_view, 6> kChapterWords = {
      "chapter", "part", "book", "kapitel", "chapitre", "capitulo"};
  const std::string first = Lower(words[0]);
  // "Part Two: The Storm" passes by its first two words, "part" and "Two:"; "Part of the crew"
  // fails, as "of" is no number.
  return std::find(kChapterWords.begin(), kChapterWords.end(), first) != kChapterWords.end() &&
         IsChapterNumber(words[1]);
}

PlainTextConversion ConvertPlainText(const std::vector<std::u32string>& lines,
                                     Cp437Writer& writer) {
  PlainTextConversion out;
  LessonMaker maker(out.tally);
  for (const Lines& paragraph : Paragraphs(lines, writer)) {
    // Tested on the lines as they came, before any are flowed anew, so the heading must stand
    // alone between blank lines.
    if (paragraph.size() == 1 && IsChapterHeading(paragraph.front())) {
      maker.chapter(paragraph.front());
      continue;
    }
    maker.paragraph(PassageLines(paragraph, out.tally));
  }
  out.lessons = maker.finish();
  return out;
}

}  // namespace course_import
