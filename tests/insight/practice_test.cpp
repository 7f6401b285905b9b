// The practice line: made from the weakest keys a drill can type, words of
// the course holding most of them first, then pairs of the keys.
#include <gtest/gtest.h>

#include "insight/practice.h"
#include "support/headless_session.h"
#include "system/text_store.h"

namespace {

bool Holds(const std::string& line, char key) { return line.find(key) != std::string::npos; }

TEST(PracticeLine, WordsWithTheMostWeakKeysComeFirstThenPairsOfTheKeys) {
  // Rank goes by different weak keys, not by letters: "jeff" has three weak letters but two keys,
  // the same as "fjord", so course order decides. "jar" stands twice in the list and is used once.
  const std::vector<std::string> words = {
      "cat", "jar", "fjord", "jar", "jeff", "dog", "kjfjfjfjfjfjfjfjf"};
  const std::string line = insight::PracticeLine({'j', 'f'}, words);
  EXPECT_EQ(line.substr(0, 19), "fjord jeff jar jj f") << line;
  EXPECT_EQ(line, "fjord jeff jar jj ff jf fj jj ff jf fj jj ff jf fj jj ff jf");
  EXPECT_LE(line.size(), insight::kPracticeLength);
  EXPECT_FALSE(Holds(line, 'c')) << "a word without a weak key is left out";
  EXPECT_FALSE(Holds(line, 'k')) << "so is a word too long for a practice line";
}

TEST(PracticeLine, EveryKeyIsInTheLineWhateverTheWords) {
  struct Case {
    std::vector<std::uint8_t> keys;
    std::vector<std::string> words;
  };
  // The first case has no words, so pairs must fill the line; in the last, no word holds the
  // semicolon, so it has to come from the pairs.
  const std::vector<Case> cases = {
      {{'q'}, {}},
      {{'a', 's', 'd', 'f', 'g'},
       {"sad", "gas", "fad", "dash", "glass", "flags", "saga", "gadfly", "fads"}},
      {{';', 'p'}, {"pop", "pup", "pip", "pep", "pap"}},
  };
  for (const Case& c : cases) {
    const std::string line = insight::PracticeLine(c.keys, c.words);
    EXPECT_LE(line.size(), insight::kPracticeLength) << line;
    // A pair and its blank take three characters, so a line four short of the limit would still
    // have had room for one.
    EXPECT_GT(line.size(), insight::kPracticeLength - 4) << line;
    for (std::uint8_t key : c.keys)
      EXPECT_TRUE(Holds(line, char(key))) << char(key) << " in " << line;
    EXPECT_EQ(line.find("  "), std::string::npos);
  }
  EXPECT_EQ(insight::PracticeLine({}, {"jar"}), "");
}

TEST(PracticeKeys, AreTheWeakestADrillCanAskFor) {
  // The blank and 0x82 are wrong 9 times in 10, worse than j at 5 in 10, and are still left out; s
  // has no errors and is no weak key.
  insight::KeyTable table;
  for (const sys::KeyFigures& f :
       std::vector<sys::KeyFigures>{{' ', 1, 9, 0, {}},  // the blank: never practised
                                    {0x82, 1, 9, 0, {}},  // é: not typed in a drill
                                    {'j', 5, 5, 0, {}},
                                    {'f', 8, 2, 0, {}},
                                    {'d', 9, 1, 0, {}},
                                    {'s', 10, 0, 0, {}}})
    table.add(f);
  EXPECT_EQ(insight::PracticeKeys(table), (std::vector<std::uint8_t>{'j', 'f', 'd'}));
  EXPECT_EQ(insight::PracticeKeys(table, 2), (std::vector<std::uint8_t>{'j', 'f'}));
}

TEST(CourseWords, AreTheWordsOfTheDrillLinesInCourseOrder) {
  testsupport::HeadlessSession h;
  // Text lines count from 1 with the directives included, so 2, 4 and 5 below are the three lines
  // of words. The double blank must not give an empty word, and the repeated "fjord" stays, since
  // dropping repeats is left to PracticeLine.
  h.session.textStore.slots[0] =
      sys::MakeStoredText(".LINES\r\njar  fjord\r\n.CONTINUOUS\r\npassage words\r\nfjord jeff\r\n");
  auto line = [](int textLine, sys::ExerciseKind kind) {
    sys::ExerciseLine l;
    l.textLine = std::int16_t(textLine);
    l.kind = kind;
    return l;
  };
  h.session.course.lines = {line(2, sys::KindLines), line(4, sys::KindContinuous),
                            line(5, sys::KindPlainLines)};
  h.session.course.lineCount = 3;
  EXPECT_EQ(insight::CourseWords(h.session),
            (std::vector<std::string>{"jar", "fjord", "fjord", "jeff"}));
}

}  // namespace
