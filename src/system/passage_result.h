// The stored error classification of the last passage run: the nine counts
// of the word analysis and their total, the errors the faulty copy of a
// proof-reading passage held, the figures of the run, and the difference
// strips (source, markers and typed text, word under word). The exercise
// engine fills it after an analysis; the "Display" command and the
// statistics show or print it again; every command that changes the current
// line discards it (exercise::DiscardPassageResult). It lives in the system
// library only because the session holds it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "system/course_model.h"
#include "terminal/cells.h"

namespace sys {

// The counters of one analysis, in the order the analysis keeps them.
enum class ErrorCounter : std::uint8_t {
  Spelling,
  SpacingIncorrect,
  WordTransposition,
  ExtraWords,
  JoinedWords,
  MissingWords,
  SplitWords,
  MissingRuns,  // ">2 Consecutive Missing Words"
  ExtraRuns,  // ">2 Consecutive Extra Words"
};
inline constexpr int kErrorCounterCount = 9;

struct ErrorCounts {
  std::array<int, kErrorCounterCount> counts{};
  int total = 0;  // the analysis' mistakes: what becomes LastMistakes

  int operator[](ErrorCounter c) const { return counts[std::size_t(c)]; }
  int& operator[](ErrorCounter c) { return counts[std::size_t(c)]; }
  friend bool operator==(const ErrorCounts&, const ErrorCounts&) = default;
};

// One strip of the difference display: three rows of cells (source
// characters, marker letters, typed characters). A cell never written holds
// character 0 and shows as a blank.
inline constexpr int kStripCells = 80;
inline constexpr int kStripRows = 3;
struct DifferenceStrip {
  std::array<std::array<platform::Cell, kStripCells>, kStripRows> rows;

  DifferenceStrip() {
    for (auto& row : rows) row.fill(platform::Cell{0, 0});
  }
};

struct PassageResult {
  bool stored = false;  // a classification of the last run is kept
  ExerciseKind kind = KindContinuous;
  ErrorCounts counts;
  int initialErrors = 0;  // proof-reading: the mistakes the faulty copy held
  int sourceLength = 0;  // S
  int typedLength = 0;  // T
  bool completed = false;  // the run met the completion rule
  // The course line the run was typed on (0: none): a completed run has moved
  // the student on, and the figures shown again are still this line's.
  std::uint16_t line = 0;
  std::vector<DifferenceStrip> strips;

  void discard() { *this = PassageResult{}; }
};

}  // namespace sys
