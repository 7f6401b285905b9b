// GNU Typist's lesson files ("script files"): lines of a command character,
// ":" in column 2 and the command's data; a blank in column 1 continues the
// command before. Comments ("#" in column 1) and blank lines are passed over.
// Read into commands, and converted into the lessons of a course.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "course_import/course_draft.h"
#include "course_import/text_mapping.h"

namespace course_import {

struct TypistCommand {
  char code = 0;  // the command character: B, T, I, D, d, S, s, *, G, Q, Y, N, K, M, E, F, X
  int line = 0;  // of the command in the file, from 1
  std::vector<std::u32string> data;  // the command's line, then each continuation line
};

struct TypistScript {
  std::vector<TypistCommand> commands;
  // The first line that is none of the above, with why; 0: none.
  int faultLine = 0;
  std::string fault;
};

TypistScript ReadTypistScript(const std::vector<std::u32string>& lines);

// What the conversion made and what it left out, by kind.
struct TypistTally {
  int lessons = 0;
  int drills = 0;
  int speedTests = 0;
  int tutorials = 0;  // T commands that became instructions
  int instructions = 0;  // I commands that became instructions
  // Commands a course file has no place for.
  int labels = 0;  // *
  int jumps = 0;  // G, Y, N and F (the label to go to on failure)
  int menus = 0;  // M, and K (a function key bound to a label)
  int questions = 0;  // Q
  int errorLimits = 0;  // E
  int exits = 0;  // X
  // Text that had no exercise to go with: tutorials or instructions with no
  // exercise after them in their lesson, banners with no exercise, drills or
  // speed tests with no text.
  int textWithoutExercise = 0;
  int bannersWithoutExercise = 0;
  int emptyExercises = 0;
  // Course lines that began with "." and were given a blank before it.
  int linesOffDot = 0;
  // Speed tests made into more than one passage to stay within the word analysis.
  int passagesSplit = 0;
  friend bool operator==(const TypistTally&, const TypistTally&) = default;
};

struct TypistConversion {
  std::vector<DraftLesson> lessons;
  TypistTally tally;
};

// The lessons of a script: each banner starts a lesson (exercises before the
// first one go into a lesson titled `firstTitle`); tutorials and instructions
// become the instructions of the exercise that follows; each drill is a drill
// exercise, each speed test a continuous passage.
TypistConversion ConvertTypistScript(const TypistScript& script, Cp437Writer& writer,
                                     std::string_view firstTitle);

}  // namespace course_import
