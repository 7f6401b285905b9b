/*
 * Checks the figures worked out after a passage has been typed: completion and the updated record,
 * the accuracy shown, and the rows of the classification screen. Accuracy is reckoned in two ways,
 * over the typed length to decide completion and over the source length for display, so a passage
 * typed short can have two different values. The tests pass plain figures straight to the
 * functions and need no session or keys.
 */
#include "exercise/passage_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/configuration.h"

namespace {

using exercise::ComputePassageResults;
using exercise::PassageRun;

TEST(ComputePassageResults, CompletionNeedsNineTenthsTypedAndTheRequirements) {
  struct Case {
    const char* name;
    int typed, source, seconds, mistakes, wpm, accuracy;
    bool completed;
    int shownAccuracy;  // over the typed length, for completion
  };
  // Nine tenths of 500 is 450, so 440 fails even with no requirements. A word is five characters:
  // 5 mistakes in 500 characters are 5 in 100 words, 95 %. At 61 seconds the speed is 6000 / 61,
  // about 98, just under the 100 asked. More mistakes than words give 0, not a negative accuracy.
  const std::vector<Case> cases = {
      {"440 of 500 typed: under nine tenths", 440, 500, 60, 0, 0, 0, false, 100},
      {"450 of 500 typed", 450, 500, 60, 0, 0, 0, true, 100},
      {"three characters with two mistakes", 3, 3, 1, 2, 0, 0, true, 0},
      {"three characters with two mistakes, 10 % asked", 3, 3, 1, 2, 0, 10, false, 0},
      {"speed met exactly: 500 in 60 s is 100 WPM", 500, 500, 60, 5, 100, 95, true, 95},
      {"too slow", 500, 500, 61, 5, 100, 95, false, 95},
      {"more mistakes than words", 10, 10, 5, 3, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PassageRun run;
    run.typedLength = c.typed;
    run.sourceLength = c.source;
    run.seconds = c.seconds;
    // Without this the mistakes set below would not be used and no case could complete.
    run.analysed = true;
    run.mistakes = c.mistakes;
    const auto out = ComputePassageResults({}, run, c.wpm, c.accuracy, " 3-Apr-92");
    EXPECT_EQ(out.completed, c.completed);
    EXPECT_EQ(out.record.completed, c.completed);
    EXPECT_EQ(out.accuracy, c.shownAccuracy);
  }
}

// A refused analysis is an attempt: the record is updated with the mistakes
// it had, and the line is not completed, whatever the requirements.
TEST(ComputePassageResults, ARefusedAnalysisIsAnAttemptThatKeepsItsMistakesAndNeverCompletes) {
  sys::StudentRecord before;
  before.attempts = 2;
  before.lastMistakes = 7;
  before.totalMistakes = 20;
  before.totalCharacters = 1000;
  before.totalSeconds = 300;
  PassageRun run;
  run.typedLength = 520;
  run.sourceLength = 500;
  run.seconds = 60;
  run.fastestGroup = 40;
  run.analysed = false;
  run.mistakes = 99;  // not used: the analysis was refused
  // Requirements of 0 and 520 characters typed for a source of 500 leave the refusal as the one
  // reason not to complete.
  const auto out = ComputePassageResults(before, run, 0, 0, " 3-Apr-92");
  EXPECT_EQ(out.record.attempts, 3);
  EXPECT_EQ(out.record.lastDate, " 3-Apr-92");
  EXPECT_EQ(out.record.lastSeconds, 60);
  EXPECT_EQ(out.record.lastMistakes, 7);
  // The 7 mistakes of the run before stand in for this one and are added again: 20 + 7.
  EXPECT_EQ(out.record.totalMistakes, 27);
  // The total grows by the source length, 1000 + 500, and not by the 520 typed.
  EXPECT_EQ(out.record.totalCharacters, 1500);
  EXPECT_EQ(out.record.totalSeconds, 360);
  EXPECT_EQ(out.record.lastWpm, 104);  // 520 x 12 / 60
  EXPECT_EQ(out.record.fastestWpm, 150);  // 6000 / 40
  EXPECT_FALSE(out.completed) << "requirements of 0, yet not judged";
  EXPECT_FALSE(out.record.completed);
  run.fastestGroup = 0;  // proof reading has no fastest group
  EXPECT_EQ(ComputePassageResults(before, run, 0, 0, "").record.fastestWpm, 0);
}

TEST(ShownPassageAccuracy, IsOverTheSourceLength) {
  // 500 characters are 100 words, so 5 mistakes leave 95 %.
  EXPECT_EQ(exercise::ShownPassageAccuracy(500, 5), 95);
  EXPECT_EQ(exercise::ShownPassageAccuracy(500, 101), 0);
  EXPECT_EQ(exercise::ShownPassageAccuracy(4, 0), 100);
  // Four characters are less than one word, yet they must give a figure: 100 without mistakes, 0
  // with one.
  EXPECT_EQ(exercise::ShownPassageAccuracy(4, 1), 0);
}

TEST(ClassificationLines, PlaceTheCountsOverTheFigures) {
  const sys::Configuration config;
  // The lookup holds a reference to config, which therefore has to outlive it.
  const exercise::PromptLookup prompt = [&config](sys::Prompt p) { return config.prompt(p); };
  exercise::ClassificationFigures f;
  f.kind = sys::KindContinuous;
  f.attempts = 2;
  f.lastSeconds = 95;
  f.sourceLength = 500;
  f.typedLength = 480;
  f.lastWpm = 30;
  // A fastest speed of 0 leaves its row blank on the left, the seventh one expected below.
  f.fastestWpm = 0;
  f.requiredWpm = 25;
  f.requiredAccuracy = 95;
  f.lastMistakes = 3;
  f.completed = true;
  f.counts[sys::ErrorCounter::Spelling] = 2;
  f.counts[sys::ErrorCounter::MissingRuns] = 1;
  const auto lines = exercise::ClassificationLines(f, prompt);
  // Builds a row of 77 characters with the right part starting at a column counted from 1. For the
  // total, 59 blanks and 18 characters fill the row exactly. A left part longer than column - 1
  // would be cut.
  const auto pad = [](std::string left, const std::string& right, int column) {
    left.resize(std::size_t(column - 1), ' ');
    left += right;
    left.resize(77, ' ');
    return left;
  };
  // The 97 % shown comes from the source length: 3 mistakes in 500 / 5 = 100 words. Over the 480
  // typed it would be 93 of 96 words, 96 %.
  const std::vector<std::string> expected = {
      pad("You have had 2 goes at this exercise.", "ERROR CLASSIFICATION", 52),
      pad("You took 95 seconds", "Spelling ...................   2", 46),
      pad("The exercise had 500 characters.", "Word Transposition .........   0", 46),
      pad("You typed 480 characters.", "Extra Words ................   0", 46),
      pad("Your speed was 30 WPM and accuracy was 97%", "Joined Words ...............   0", 46),
      pad("Required speed 25 WPM and accuracy is 95%", "Missing Words ..............   0", 46),
      pad("", "Split Words ................   0", 46),
      pad("", "Spacing Incorrect ..........   0", 46),
      pad("", ">2 Consecutive Missing Words   1", 46),
      pad("You completed this line OK", ">2 Consecutive Extra Words .   0", 46),
      pad("", "Total Mistakes   3", 60),
  };
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(lines[k], expected[k]) << k + 1;

  f.kind = sys::KindProof;
  f.initialErrors = 5;
  f.lastMistakes = 2;
  const auto proof = exercise::ClassificationLines(f, prompt);
  // Only the first 45 characters are compared, because the counters begin at column 46 and the
  // kind of passage changes the left side.
  EXPECT_EQ(proof[3].substr(0, 45), pad("Initial Errors: 5", "", 46).substr(0, 45));
  EXPECT_EQ(proof[4].substr(0, 45), pad("You have 2 mistake(s) remaining.", "", 46).substr(0, 45));
  // These indexes count from 0. For proof reading, the rows of the required and the fastest speed
  // stay blank on the left.
  for (int k : {5, 6, 9})
    EXPECT_EQ(proof[std::size_t(k)].substr(0, 45), std::string(45, ' ')) << k + 1;
}

}  // namespace
