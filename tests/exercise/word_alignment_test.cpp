/*
 * Checks how a typed passage is compared with its source word by word, and how each difference is
 * classed and counted. Both texts become word lists built with the same table prime;
 * AnalysePassage pairs the lists into entries and error counts, or refuses when there are too many
 * words. One table of cases fixes the exact counts and serves again to show that counting without
 * entries agrees. Other tests pin the entries themselves, the rules that hold for awkward texts,
 * and the comparison of single words.
 */
#include "exercise/word_alignment.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using exercise::AlignEntry;
using exercise::AnalysePassage;
using exercise::BuildWordList;
using exercise::ErrorClass;
using exercise::PassageAnalysis;
using exercise::WordTablePrime;
using sys::ErrorCounter;

// The prime is chosen from the source and used for both lists: hashes from tables of different
// sizes could not be compared.
PassageAnalysis Analyse(const std::string& source, const std::string& typed) {
  const int prime = WordTablePrime(source.size());
  return AnalysePassage(BuildWordList(source, prime), BuildWordList(typed, prime));
}

struct Expected {
  ErrorCounter counter;
  int count;
};

struct Case {
  const char* name;
  std::string source;
  std::string typed;
  std::vector<Expected> counts;  // every counter not listed is 0
  // Written out rather than summed from the counts, so the total kept by the analysis is tested on
  // its own.
  int total;
};

// Case counts, so "The" and "the" are different words and each of the six occurs once.
const std::string kSixWords = "The cat sat on the mat.";
// Holds both "a" and "at", which pass as similar words; the case with an extra "a" before "at"
// depends on that.
const std::string kRhythm = "Keep a steady rhythm at the keys and relax.";
// Here "dog" is the one word that occurs once; the others have to be matched by their position.
const std::string kRepeats = "the cat and the cat and the dog";

// A single extra or missing word costs 1 and two extra words cost 2, but a run of three goes to
// the run counter and costs 2 as well: "The the mat." leaves out cat, sat and on, giving
// MissingRuns 2. Source words after the last typed one are not charged, so "The cat" alone gives
// 0. A blank and a line end are equal between words, and blanks before a line end in the source
// are free, while a doubled blank inside a line is one SpacingIncorrect.
std::vector<Case> Cases() {
  return {
      {"typed exactly", kSixWords, kSixWords, {}, 0},
      {"sat and on swapped",
       kSixWords,
       "The cat on sat the mat.",
       {{ErrorCounter::WordTransposition, 1}},
       1},
      {"sat typed s t a", kSixWords, "The cat sta on the mat.", {{ErrorCounter::Spelling, 1}}, 1},
      {"two blanks after cat",
       kSixWords,
       "The cat  sat on the mat.",
       {{ErrorCounter::SpacingIncorrect, 1}},
       1},
      {"cat and sat run together",
       kSixWords,
       "The catsat on the mat.",
       {{ErrorCounter::JoinedWords, 1}},
       1},
      {"a blank inside cat",
       kSixWords,
       "The c at sat on the mat.",
       {{ErrorCounter::SplitWords, 1}},
       1},
      {"without sat", kSixWords, "The cat on the mat.", {{ErrorCounter::MissingWords, 1}}, 1},
      {"without cat, sat and on", kSixWords, "The the mat.", {{ErrorCounter::MissingRuns, 2}}, 2},
      {"The typed in lower case",
       kSixWords,
       "the cat sat on the mat.",
       {{ErrorCounter::Spelling, 1}},
       1},
      {"one extra word at the end",
       kSixWords,
       "The cat sat on the mat. Yes",
       {{ErrorCounter::ExtraWords, 1}},
       1},
      {"three extra words in a row",
       kSixWords,
       "The cat sat on red red red the mat.",
       {{ErrorCounter::ExtraRuns, 2}},
       2},
      {"the full stop left out",
       kSixWords,
       "The cat sat on the mat",
       {{ErrorCounter::Spelling, 1}},
       1},
      {"a line end typed as a blank", "The cat sat\r\non the mat.", kSixWords, {}, 0},
      {"a blank typed as a line end", kSixWords, "The cat sat\r\non the mat.", {}, 0},
      {"blanks before a line end", kSixWords, "The cat sat   \r\non the mat.", {}, 0},
      {"only the start typed", kSixWords, "The cat", {}, 0},
      {"one extra short word before its longer twin",
       kRhythm,
       "Keep a steady rhythm a at the keys and relax.",
       {{ErrorCounter::ExtraWords, 1}},
       1},
      // The word typed after "cat" repeats the source word before it: no
      // swap, and "cat" itself, typed right, is charged with nothing.
      {"a word missing before a repeat of the word before it",
       "I fed the cat and the dog.",
       "I fed the cat the dog.",
       {{ErrorCounter::MissingWords, 1}},
       1},
      {"a word typed as the word before its neighbour",
       "the cat and the dog",
       "the cat the the dog",
       {{ErrorCounter::Spelling, 1}},
       1},
      {"one letter missing from a word",
       kRhythm,
       "Keep a steady rhytm at the keys and relax.",
       {{ErrorCounter::Spelling, 1}},
       1},
      // Words typed in step, none of them found once only: each is matched
      // where it stands, up to the slip.
      {"repeated words typed exactly", kRepeats, kRepeats, {}, 0},
      {"a slip after repeated words typed in step",
       kRepeats,
       "the cat and the cat and teh dog",
       {{ErrorCounter::Spelling, 1}},
       1},
      {"a swap among repeated words",
       "and the cat and the dog",
       "and the and cat the dog",
       {{ErrorCounter::WordTransposition, 1}},
       1},
      {"a repeated word missing",
       "the cat the cat the cat the dog",
       "the cat the cat the the dog",
       {{ErrorCounter::MissingWords, 1}},
       1},
      {"two repeated words typed twice",
       kRepeats,
       "the cat and the cat the cat and the dog",
       {{ErrorCounter::ExtraWords, 2}},
       2},
      {"the first word wrong",
       kSixWords,
       "Teh cat sat on the mat.",
       {{ErrorCounter::Spelling, 1}},
       1},
      {"the last word wrong",
       kSixWords,
       "The cat sat on the mit.",
       {{ErrorCounter::Spelling, 1}},
       1},
  };
}

TEST(AnalysePassage, ClassifiesEveryKindOfDifference) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const PassageAnalysis a = Analyse(c.source, c.typed);
    ASSERT_FALSE(a.refused);
    // Starts with all counters at 0, so the comparison of the whole struct also catches a charge
    // to a counter the case does not list.
    sys::ErrorCounts expected;
    for (const Expected& e : c.counts) expected[e.counter] = e.count;
    expected.total = c.total;
    EXPECT_EQ(a.counts, expected);
  }
}

// Words of the same hash and length are told apart by their letters, the
// first and the last before the blank too: in words of up to eight letters,
// in longer words and near the end of the text. Typed in step among repeated words,
// which cannot anchor. In a table of 17, "a" and "r" (17 apart) make words
// of the same hash; "bc" and "ca" have the same hash in every table.
TEST(AnalysePassage, TellsWordsOfTheSameHashApartByEveryLetter) {
  struct Pair {
    std::string source, typed;
    int word;  // the word typed wrong, the same in both
  };
  const std::vector<Pair> pairs = {
      {"a b ba a b ba dog", "a b br a b ba dog", 3},
      {"a b xxxxxxxa a b xxxxxxxa dog", "a b xxxxxxxr a b xxxxxxxa dog", 3},
      {"a b xxxxxxxxxa a b xxxxxxxxxa dog", "a b xxxxxxxxxr a b xxxxxxxxxa dog", 3},
      {"a b ba a b ba c", "a b ba a b br c", 6},
      {"a b bc a b bc dog", "a b ca a b bc dog", 3},
      {"a b bcxxxxxxxx a b bcxxxxxxxx dog", "a b caxxxxxxxx a b bcxxxxxxxx dog", 3},
  };
  sys::ErrorCounts oneSlip;
  oneSlip[ErrorCounter::Spelling] = oneSlip.total = 1;
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.typed);
    // The prime is forced to 17 instead of taken from the length, because "a" and "r" collide
    // there: 97 and 114 both leave 12.
    const auto s = BuildWordList(p.source, 17), t = BuildWordList(p.typed, 17);
    // Guards the test itself: without equal hashes the words would differ before their letters
    // were ever looked at.
    ASSERT_EQ(s.hash(p.word), t.hash(p.word));
    const PassageAnalysis a = AnalysePassage(s, t);
    EXPECT_EQ(a.counts, oneSlip);
    EXPECT_EQ(AnalysePassage(s, t, exercise::AnalysisDetail::CountsOnly).counts, oneSlip);
    // Comparing the two conditions checks both directions: the wrong word is marked as misspelt,
    // and no other entry is.
    for (const AlignEntry& e : a.entries)
      EXPECT_EQ(e.errorClass == ErrorClass::Spelling, e.source == p.word) << e.source;
  }
}

// An entry holds the source word's number, the typed word's number, a length and the class. The
// length counts the character after the word and is the larger of the two sides: 4 for "sat "
// against "on ". Marking just the first word of the pair keeps a swap at one error.
TEST(AnalysePassage, SwappedPairMarksItsFirstWordAndMatchesTheSecond) {
  const PassageAnalysis a = Analyse(kSixWords, "The cat on sat the mat.");
  const std::vector<AlignEntry> expected = {
      {1, 1, 4, ErrorClass::Match},         {2, 2, 4, ErrorClass::Match},
      {3, 3, 4, ErrorClass::Transposition}, {4, 4, 4, ErrorClass::Match},
      {5, 5, 4, ErrorClass::Match},         {6, 6, 5, ErrorClass::Match},
  };
  EXPECT_EQ(a.entries, expected);
}

// A number of 0 means the entry has no word on that side. "catsat " is entered at source word 2
// with length 7, and "sat " follows as {3, 0, 4}; for the split word, "at " follows as {0, 3, 3}.
// These second halves are classed as matches so that the slip is charged once.
TEST(AnalysePassage, JoinedAndSplitWordsGetAnEntryForTheirSecondHalf) {
  const std::vector<AlignEntry> joined = {
      {1, 1, 4, ErrorClass::Match}, {2, 2, 7, ErrorClass::Joined}, {3, 0, 4, ErrorClass::Match},
      {4, 3, 3, ErrorClass::Match}, {5, 4, 4, ErrorClass::Match},  {6, 5, 5, ErrorClass::Match},
  };
  EXPECT_EQ(Analyse(kSixWords, "The catsat on the mat.").entries, joined);
  const std::vector<AlignEntry> split = {
      {1, 1, 4, ErrorClass::Match}, {2, 2, 4, ErrorClass::Split}, {0, 3, 3, ErrorClass::Match},
      {3, 4, 4, ErrorClass::Match}, {4, 5, 3, ErrorClass::Match}, {5, 6, 4, ErrorClass::Match},
      {6, 7, 5, ErrorClass::Match},
  };
  EXPECT_EQ(Analyse(kSixWords, "The c at sat on the mat.").entries, split);
}

// Each missing word still gets its own entry, with typed 0, although the three together cost 2.
// Entry 0 is "The", so cat, sat and on are entries 1 to 3.
TEST(AnalysePassage, MissingRunOfThreeIsChargedTwice) {
  const PassageAnalysis a = Analyse(kSixWords, "The the mat.");
  ASSERT_EQ(a.entries.size(), 6u);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(a.entries[std::size_t(k)].errorClass, ErrorClass::Missing);
    EXPECT_EQ(a.entries[std::size_t(k)].typed, 0);
  }
}

TEST(AnalysePassage, RefusesMoreWordsThanTheLimit) {
  std::string passage;
  // Every twelfth word ends a line, so the long passage holds both kinds of word ending.
  for (int k = 0; k < 9000; ++k) passage += (k % 12 == 11) ? "word\r\n" : "word ";
  passage.resize(passage.size() - 1);
  const PassageAnalysis full = Analyse(passage, passage);
  EXPECT_TRUE(full.refused);
  // A refused analysis has zero counts and no entries, the same counts as a faultless passage; a
  // caller has to look at refused first.
  EXPECT_EQ(full.counts, sys::ErrorCounts{});
  EXPECT_TRUE(full.entries.empty());

  // 4680 words on each side is just within the limit.
  std::string half;
  // The remainder gives 97 different words, each repeated many times, so being accepted does not
  // depend on the words being unique.
  for (int k = 0; k < 4680; ++k) half += "w" + std::to_string(k % 97) + " ";
  EXPECT_FALSE(Analyse(half, half).refused);
}

// Every word of both texts is used once, in order, whatever the texts hold.
void ExpectWellFormed(const std::string& source, const std::string& typed) {
  const int prime = WordTablePrime(source.size());
  const auto s = BuildWordList(source, prime), t = BuildWordList(typed, prime);
  const PassageAnalysis a = AnalysePassage(s, t);
  // Word numbers start at 1, so 0 serves both as "no word yet" here and as "no word on this side"
  // in an entry.
  int lastS = 0, lastT = 0, sum = 0;
  for (const AlignEntry& e : a.entries) {
    if (e.source != 0) {
      EXPECT_EQ(e.source, lastS + 1);
      lastS = e.source;
    }
    if (e.typed != 0) {
      EXPECT_EQ(e.typed, lastT + 1);
      lastT = e.typed;
    }
    EXPECT_TRUE(e.source != 0 || e.typed != 0);
  }
  // Typed words must all be used, but source words may be left over: a student who stops early
  // leaves the rest of the passage without entries.
  EXPECT_EQ(lastT, t.count());
  EXPECT_LE(lastS, s.count());
  for (int c : a.counts.counts) {
    EXPECT_GE(c, 0);
    sum += c;
  }
  // The total has to be the sum of the single counters, so a charge entered in one place but not
  // the other is caught.
  EXPECT_EQ(sum, a.counts.total);
}

TEST(AnalysePassage, UsesEveryTypedWordOnceInOrder) {
  // The last pair gives its length of 5 explicitly because the texts contain a zero character;
  // built from a plain literal they would end there, the first as "a". The empty texts cover a
  // word list without words on either side.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {kSixWords, "mat. the on sat cat The"},
      {kSixWords, "The The The The"},
      {kSixWords, ""},
      {"", "The cat"},
      {"a a a a a a", "a a b a a"},
      {"a b a b a b", "b a b a b a b"},
      {kRhythm, "keys the at a rhythm steady a Keep"},
      {"x y\r\n\r\n  z", "\r\n x\r\ny   z  "},
      {std::string("a\0b c", 5), std::string("a b\0c", 5)},
  };
  for (const auto& [source, typed] : pairs) {
    SCOPED_TRACE(source + " / " + typed);
    ExpectWellFormed(source, typed);
  }
}

// Without its entries the analysis counts the same: the run counters, which
// look at the entries before, included.
TEST(AnalysePassage, CountsAloneAreTheFullAnalysisCounts) {
  // The first two pairs each hold a run of three, missing or extra, where the charge depends on
  // the words before and so must work without stored entries.
  std::vector<std::pair<std::string, std::string>> pairs = {
      {kSixWords, "The the mat."},
      {kSixWords, "The cat cat cat cat sat on the mat."},
      {kRhythm, "Keep a steady rhythm a at the keys and relax."},
      {"a b a b a b", "b a b a b a b"},
  };
  // The expected counts of these cases are not needed here; the full analysis is the yardstick.
  for (const Case& c : Cases()) pairs.emplace_back(c.source, c.typed);
  for (const auto& [source, typed] : pairs) {
    SCOPED_TRACE(source + " / " + typed);
    const int prime = WordTablePrime(source.size());
    const auto s = BuildWordList(source, prime), t = BuildWordList(typed, prime);
    const PassageAnalysis full = AnalysePassage(s, t);
    const PassageAnalysis counts = AnalysePassage(s, t, exercise::AnalysisDetail::CountsOnly);
    EXPECT_EQ(counts.counts, full.counts);
    EXPECT_EQ(counts.refused, full.refused);
    EXPECT_TRUE(counts.entries.empty());
  }
}

TEST(SimilarWord, AcceptsOneSlipAndNoMore) {
  struct Pair {
    const char* source;
    const char* typed;
    bool similar;
  };
  // The words carry their closing blank, as in a word list. A changed letter, two neighbours
  // swapped or one letter left out is accepted. An added letter passes at the end, as in "cats ",
  // but not inside the word, as in "caat ". Two letters missing or changed are too many: "c " and
  // "cxx " both fail against "cat ".
  const std::vector<Pair> pairs = {
      {"cat ", "cut ", true},   {"sat ", "sta ", true},      {"cat ", "ct ", true},
      {"cat ", "at ", true},    {"cat ", "ca ", true},       {"cat ", "cats ", true},
      {"cat ", "caat ", false}, {"cat ", "dog ", false},     {"sat ", "on ", false},
      {"the ", "at ", false},   {"at ", "a ", true},         {"cat ", "cxx ", false},
      {"cat ", "c ", false},    {"steady ", "stedy ", true},
  };
  for (const Pair& p : pairs)
    EXPECT_EQ(exercise::SimilarWord(p.source, p.typed), p.similar) << p.source << "/" << p.typed;
}

TEST(SameWord, BlankAndLineEndAgree) {
  EXPECT_TRUE(exercise::SameWord("cat ", "cat\r"));
  // The length of 4 is needed to keep the zero character, which ends a word just as a blank or
  // line end does.
  EXPECT_TRUE(exercise::SameWord("cat ", std::string("cat\0", 4)));
  EXPECT_FALSE(exercise::SameWord("cat ", "cat  "));
  EXPECT_FALSE(exercise::SameWord("cat ", "Cat "));
  // The doubled blank that SameWord turns down is accepted here, which separates a spacing error
  // from a misspelt word; an added letter such as the "s" of "cats " is not spacing.
  EXPECT_TRUE(exercise::SpacingOnly("cat ", "cat  "));
  EXPECT_FALSE(exercise::SpacingOnly("cat ", "cats "));
}

}  // namespace
