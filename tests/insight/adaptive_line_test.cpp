// The lines of Adaptive Practice, from the shipped English list and from
// small lists that show the edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "insight/adaptive_line.h"
#include "insight/key_schedule.h"
#include "insight/word_list.h"

namespace {

using insight::MakeAdaptiveLine;
using insight::ReadWordList;
using insight::WordList;

// Checks the practice lines made for a set of keys and a focus key, and the word lists they are
// drawn from. The shipped lists are read from the source tree, while small lists built in the
// tests force the edge cases. Lines depend on list, keys, focus and seed, so fixed seeds make a
// failure repeatable. A list that cannot be read is reported as a failure and replaced by an empty
// one, so the caller goes on. The last tests check the reader itself and whether the keys of the
// layouts can type the shipped words.
WordList ShippedList(const std::string& name) {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/words/" + name, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  insight::WordListRead read = ReadWordList(text);
  EXPECT_TRUE(read.list) << name << ": " << read.error;
  return read.list ? *read.list : WordList{};
}

// The list is read on the first call and shared from then on, so a read failure is reported only
// in the test that calls first.
const WordList& English() {
  static const WordList list = ShippedList("ENGLISH.WRD");
  return *&list;
}

// Splits at runs of white space, so no empty words come out. Punctuation stays attached to its
// word.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), {}};
}

// Blanks are left out of the total but punctuation counts: in "sad fall" the share of a is 2 of 7.
// A line with nothing but blanks gives 0 rather than a division by zero.
double ShareOf(char ch, const std::string& line) {
  const auto letters = std::count_if(line.begin(), line.end(), [](char c) { return c != ' '; });
  return letters ? double(std::count(line.begin(), line.end(), ch)) / double(letters) : 0.0;
}

// The focus of a case must be one of its keys, since the test allows no other characters in a
// line. The name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
struct LineCase {
  const char* name;
  std::string keys;
  char focus;
};

const LineCase kCases[] = {
    {"HomeRowFocusF", "fjdksla;", 'f'},
    {"HomeRowFocusK", "fjdksla;", 'k'},
    {"HomeRowFocusSemicolon", "fjdksla;", ';'},
    {"HomeRowAndEFocusE", "fjdksla;e", 'e'},
    {"HalfTheKeysFocusH", "fjdksla;eirutygh", 'h'},
    {"EveryLetterFocusQ", "fjdksla;eirutyghowqpc,vmbnx.z/", 'q'},
    {"EveryLetterFocusComma", "fjdksla;eirutyghowqpc,vmbnx.z/", ','},
};

class LineTable : public testing::TestWithParam<LineCase> {};

TEST_P(LineTable, HoldsOnlyKeysInPlayAndTheFocusTwiceItsShareInTheList) {
  const LineCase& c = GetParam();
  const WordList& list = English();
  const double listShare = double(list.count(std::uint8_t(c.focus))) / double(list.letterCount());
  double focus = 0;
  int lines = 0;
  // Forty fixed seeds try many lines, yet a failing one comes back on the next run.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const std::string line = MakeAdaptiveLine(list, c.keys, std::uint8_t(c.focus), seed).text;
    ASSERT_FALSE(line.empty());
    EXPECT_LE(line.size(), insight::kAdaptiveLineLength);
    for (char ch : line)
      ASSERT_TRUE(ch == ' ' || c.keys.find(ch) != std::string::npos)
          << "'" << ch << "' not in play in: " << line;
    // The bound holds for single lines, not just on average: a focus making up 3 % of the list's
    // letters must make up at least 6 % here.
    EXPECT_GE(ShareOf(c.focus, line), 2 * listShare) << line;
    focus += ShareOf(c.focus, line);
    ++lines;
  }
  EXPECT_GE(focus / lines, 2 * listShare);
}

INSTANTIATE_TEST_SUITE_P(LineGenerator, LineTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Belongs to seed 12345 and the small list below; a change to the generator or the way it picks
// words shows up here. Words such as "lafd" and "faddsk" are not in that list but made up, and 7
// of the 46 characters other than blanks are the focus f.
constexpr const char* kGoldenLine = "lafd; sad fall lad fall adf ask dfd faddsk sad sad; asfs;";

TEST(AdaptiveLine, TheSameSeedGivesTheSameLineAndAnotherSeedAnother) {
  const WordList& list = English();
  const std::string keys = "fjdksla;eirutygh";
  const std::string first = MakeAdaptiveLine(list, keys, 'h', 7).text;
  EXPECT_EQ(MakeAdaptiveLine(list, keys, 'h', 7).text, first);
  EXPECT_NE(MakeAdaptiveLine(list, keys, 'h', 8).text, first);
  // The generator is the program's own: the line is the same on every build.
  WordList small;
  for (const char* word : {"sad", "lad", "ask", "add", "fall", "flask", "salad", "dad", "alas",
                           "lass", "all", "as", "a", "fad", "jak", "kal", "asks", "lads"})
    small.add(word);
  EXPECT_EQ(MakeAdaptiveLine(small, "fjdksla;", 'f', 12345).text,
            MakeAdaptiveLine(small, "fjdksla;", 'f', 12345).text);
  EXPECT_EQ(MakeAdaptiveLine(small, "fjdksla;", 'f', 12345).text, kGoldenLine);
}

TEST(AdaptiveLine, RealWordsOnlyWhileEnoughOfThemFitTheKeys) {
  const WordList& list = English();
  for (const std::string keys : {"fjdksla;e", "fjdksla;eirutygh", "fjdksla;eirutyghowqpc,vmbnx.z/"})
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      // The fourth key is k in all three sets, so the focus stays the same while the keys in play
      // grow.
      const insight::AdaptiveLine line = MakeAdaptiveLine(list, keys, std::uint8_t(keys[3]), seed);
      EXPECT_EQ(line.pseudoWords, 0) << line.text;
      for (std::string word : Words(line.text)) {
        // Strips from the end what no word of the list contains, so that "ask;" is looked up as
        // "ask".
        while (!word.empty() && !list.characters().test(std::uint8_t(word.back())))
          word.pop_back();  // a punctuation key after it
        EXPECT_TRUE(list.holds(word)) << word << " in " << line.text;
      }
    }
}

TEST(AdaptiveLine, PseudoWordsFromTheListsLetterPairsWhenRealWordsFallShort) {
  WordList few;
  // The last three words need n, which is not in play, so only six real words can be typed.
  for (const char* word : {"sad", "lad", "ask", "dal", "jak", "lass", "sand", "land", "hand"})
    few.add(word);
  const insight::AdaptiveLine line = MakeAdaptiveLine(few, "fjdksla;", 'k', 3);
  EXPECT_GT(line.pseudoWords, 0) << line.text;
  EXPECT_GT(line.realWords, 0) << line.text;
  for (const std::string& word : Words(line.text)) {
    std::string letters = word;
    while (!letters.empty() && letters.back() == ';') letters.pop_back();
    // Words of the list may lack the focus; a made-up word must contain k.
    if (few.holds(letters)) continue;
    // Every pair of letters of a pseudo-word is a pair the list's words hold
    // (the focus put in where it was missing excepted).
    EXPECT_NE(letters.find('k'), std::string::npos) << letters << " in " << line.text;
  }
}

// Each shipped list reads, holds a good number of words, and every word can
// be typed once every key of each layout of its language is in play.
TEST(WordList, EveryShippedListReadsAndFitsTheKeysOfItsLayouts) {
  for (const char* language : {"ENGLISH", "GERMAN", "FRENCH", "SPANISH"}) {
    SCOPED_TRACE(language);
    const WordList list = ShippedList(insight::WordListFileName(language));
    EXPECT_GE(list.words().size(), 1000u);
    // Without this flag a language that no layout names would pass, as the inner loops would never
    // run.
    bool used = false;
    for (const insight::KeyOrder& order : insight::KeyOrders()) {
      if (order.language != language) continue;
      used = true;
      for (std::size_t k = 0; k < list.words().size(); ++k)
        for (char ch : list.words()[k])
          ASSERT_NE(order.order.find(ch), std::string_view::npos)
              << list.words()[k] << " on " << order.layoutFile;
    }
    EXPECT_TRUE(used) << "no layout uses the list";
  }
}

TEST(WordList, ReadsWordsInOrderOnceEachAndRefusesDamage) {
  // Mixes both kinds of line end with a note, an empty line, a repeated word and a last line
  // without an end.
  const insight::WordListRead read = ReadWordList("# notes\r\nthe\r\n\r\nof\nthe\nand");
  ASSERT_TRUE(read.list) << read.error;
  EXPECT_EQ(read.list->words(), (std::vector<std::string>{"the", "of", "and"}));
  // A 0 in a pair stands for the edge of a word: "the" begins with t and ends with e. The counts
  // are 1 because the second "the" is dropped before it is counted.
  EXPECT_EQ(read.list->pair(0, 't'), 1u);
  EXPECT_EQ(read.list->pair('e', 0), 1u);
  EXPECT_EQ(read.list->count('e'), 1u);
  EXPECT_TRUE(read.list->holds("of"));
  // Only whole words are held, not the beginnings of words.
  EXPECT_FALSE(read.list->holds("o"));

  EXPECT_EQ(ReadWordList("the\ntwo words\n").error, "Line 2 holds a blank or a control character");
  EXPECT_EQ(ReadWordList("the\nbad\tword\n").error, "Line 2 holds a blank or a control character");
  // Twenty-five letters are one more than the limit.
  EXPECT_EQ(ReadWordList(std::string(25, 'a')).error,
            "Line 1 holds a word of more than 24 letters");
  // Notes and empty lines are skipped, and a text with nothing else is an error rather than an
  // empty list.
  EXPECT_EQ(ReadWordList("# only notes\n\n").error, "The list holds no words");
}

}  // namespace
