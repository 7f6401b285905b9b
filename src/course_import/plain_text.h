// Any plain text as a course of continuous passages: paragraphs (separated
// by blank lines) grouped into passages of at most a screen, passages into
// lessons of chapter size, a chapter heading starting a lesson of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "course_import/course_draft.h"
#include "course_import/text_mapping.h"

namespace course_import {

// A passage fills at most the exercise window of a passage typed full
// screen; a lesson holds at most this many passages.
inline constexpr std::size_t kPassageLines = 20;
inline constexpr std::size_t kPassagesPerLesson = 10;

struct PlainTextTally {
  int paragraphs = 0;
  int chapters = 0;  // chapter headings, each the title of a lesson
  int passages = 0;
  int paragraphsCut = 0;  // longer than one passage, typed in several
  int paragraphsRewrapped = 0;  // a line wider than a passage: the words flowed anew
  int linesOffDot = 0;
  friend bool operator==(const PlainTextTally&, const PlainTextTally&) = default;
};

struct PlainTextConversion {
  std::vector<DraftLesson> lessons;
  PlainTextTally tally;
};

// A paragraph of one short line that names a chapter ("Chapter 12",
// "CHAPTER IV.", "Part Two: The Storm", "Kapitel 3").
bool IsChapterHeading(std::string_view line);

PlainTextConversion ConvertPlainText(const std::vector<std::u32string>& lines, Cp437Writer& writer);

}  // namespace course_import
