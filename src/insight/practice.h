// "Practise Weak Keys": a drill line made from the student's weakest keys,
// words of the current course that hold them and then pairs of the keys,
// typed like any drill with the next key lit and its results shown. The run
// goes into the journal only: the student file has no place for it and is
// not touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "insight/key_analysis.h"

namespace sys {
class Session;
}

namespace insight {

inline constexpr std::size_t kPracticeKeys = 5;
inline constexpr std::size_t kPracticeLength = 60;

// The weakest characters a drill can ask for (printable, not the blank),
// worst first, at most `count`.
std::vector<std::uint8_t> PracticeKeys(const KeyTable& table, std::size_t count = kPracticeKeys);

// The line: words holding the most of the keys first (each word once, up to
// two thirds of the length), then pairs of the keys (each key doubled, then
// every two of them both ways) until the length is reached. Empty without keys.
std::string PracticeLine(const std::vector<std::uint8_t>& keys,
                         const std::vector<std::string>& words,
                         std::size_t length = kPracticeLength);

// The words of the current course's drill lines, each once, in course order.
std::vector<std::string> CourseWords(const sys::Session& session);

// Builds the line from the journal (this course's weak keys, else those of
// all courses), lets the student type it and records it in the journal.
void PractiseWeakKeys(sys::Session& session);

}  // namespace insight
