#include "exercise/word_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using exercise::AlignEntry;
using exercise::AnalysePassage;
using exercise::BuildWordList;
using exercise::ErrorClass;
using exercise::PassageAnalysis;
using exercise::WordTablePrime;
using sys::ErrorCounter;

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
  int total;
};

const std::string kSixWords = "The cat sat on the mat.";
const std::string kRhythm = "Keep a steady rhythm at the keys and relax.";
const std::string kRepeats = "the cat and the cat and the dog";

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
    const auto s = BuildWordList(p.source, 17), t = BuildWordList(p.typed, 17);
    ASSERT_EQ(s.hash(p.word), t.hash(p.word));
    const PassageAnalysis a = AnalysePassage(s, t);
    EXPECT_EQ(a.counts, oneSlip);
    EXPECT_EQ(AnalysePassage(s, t, exercise::AnalysisDetail::CountsOnly).counts, oneSlip);
    for (const AlignEntry& e : a.entries)
      EXPECT_EQ(e.errorClass == ErrorClass::Spelling, e.source == p.word) << e.source;
  }
}

TEST(AnalysePassage, SwappedPairMarksItsFirstWordAndMatchesTheSecond) {
  const PassageAnalysis a = Analyse(kSixWords, "The cat on sat the mat.");
  const std::vector<AlignEntry> expected = {
      {1, 1, 4, ErrorClass::Match},         {2, 2, 4, ErrorClass::Match},
      {3, 3, 4, ErrorClass::Transposition}, {4, 4, 4, ErrorClass::Match},
      {5, 5, 4, ErrorClass::Match},         {6, 6, 5, ErrorClass::Match},
  };
  EXPECT_EQ(a.entries, expected);
}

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
  for (int k = 0; k < 9000; ++k) passage += (k % 12 == 11) ? "word\r\n" : "word ";
  passage.resize(passage.size() - 1);
  const PassageAnalysis full = Analyse(passage, passage);
  EXPECT_TRUE(full.refused);
  EXPECT_EQ(full.counts, sys::ErrorCounts{});
  EXPECT_TRUE(full.entries.empty());

  // 4680 words on each side is just within the limit.
  std::string half;
  for (int k = 0; k < 4680; ++k) half += "w" + std::to_string(k % 97) + " ";
  EXPECT_FALSE(Analyse(half, half).refused);
}

// Every word of both texts is used once, in order, whatever the texts hold.
void ExpectWellFormed(const std::string& source, const std::string& typed) {
  const int prime = WordTablePrime(source.size());
  const auto s = BuildWordList(source, prime), t = BuildWordList(typed, prime);
  const PassageAnalysis a = AnalysePassage(s, t);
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
  EXPECT_EQ(lastT, t.count());
  EXPECT_LE(lastS, s.count());
  for (int c : a.counts.counts) {
    EXPECT_GE(c, 0);
    sum += c;
  }
  EXPECT_EQ(sum, a.counts.total);
}

TEST(AnalysePassage, UsesEveryTypedWordOnceInOrder) {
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

TEST(BuildWordList, CutsWordsWithTheirBlanksOrLineEnd) {
  const auto list = BuildWordList("  The cat  sat   \r\non\r\n\r\nthe mat.", 17);
  ASSERT_EQ(list.count(), 6);
  const std::vector<std::string> words = {"The ", "cat  ", "sat\r",
                                          "on\r", "the ",  std::string("mat.\0", 5)};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(list.word(k), words[std::size_t(k - 1)]) << k;
    EXPECT_EQ(list.entry(k).index, k);
  }
  EXPECT_EQ(list.entry(3).offset, 11);
  // The blanks before the line end were cut off in the text.
  EXPECT_EQ(list.text().substr(11, 8), "sat\r\r\r\r\n");
}

TEST(BuildWordList, WordsSharingAHashAreNotUnique) {
  const int prime = WordTablePrime(kSixWords.size());
  const auto once = BuildWordList(kSixWords, prime);
  EXPECT_TRUE(once.entry(1).unique);  // The
  EXPECT_TRUE(once.entry(5).unique);  // the
  // cat and mat. share a hash in a table this small: neither can anchor.
  EXPECT_EQ(once.entry(2).hash, once.entry(6).hash);
  EXPECT_FALSE(once.entry(2).unique);
  // "the" at the end of a line hashes as "the " does.
  const auto twice = BuildWordList("The cat sat on the\r\nthe mat.", prime);
  EXPECT_TRUE(twice.entry(1).unique);  // The
  EXPECT_FALSE(twice.entry(5).unique);  // the
  EXPECT_FALSE(twice.entry(6).unique);  // the
  EXPECT_EQ(twice.entry(5).next, 6);
  EXPECT_EQ(twice.head(twice.entry(6).hash), 5);
}

TEST(BuildWordList, KeepsNoMoreWordsThanItsPrime) {
  const auto list = BuildWordList("a b c d e f g h", 5);
  EXPECT_EQ(list.count(), 5);
  EXPECT_TRUE(list.overflowed());
  EXPECT_FALSE(BuildWordList("a b c d e", 5).overflowed());
}

TEST(WordTablePrime, IsTheSmallestPrimeAboveHalfTheLength) {
  const std::vector<std::pair<std::size_t, int>> cases = {
      {0, 2}, {1, 2}, {4, 3}, {5, 3}, {20, 11}, {23, 13}, {500, 251}, {65520, 32771}};
  for (auto [length, prime] : cases) EXPECT_EQ(WordTablePrime(length), prime) << length;
}

// Without its entries the analysis counts the same: the run counters, which
// look at the entries before, included.
TEST(AnalysePassage, CountsAloneAreTheFullAnalysisCounts) {
  std::vector<std::pair<std::string, std::string>> pairs = {
      {kSixWords, "The the mat."},
      {kSixWords, "The cat cat cat cat sat on the mat."},
      {kRhythm, "Keep a steady rhythm a at the keys and relax."},
      {"a b a b a b", "b a b a b a b"},
  };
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

// The same words, chains and uniqueness whether the text is copied or taken
// over, and whatever the size of the table (one past 16-bit word numbers too).
TEST(BuildWordList, ChainsHoldForEveryTableSize) {
  const std::string text = "The cat sat on the\r\nthe mat.";
  for (const int prime : {17, 65521, 70001}) {
    SCOPED_TRACE(prime);
    const auto copied = BuildWordList(text, prime);
    const auto taken = exercise::BuildWordListInPlace(std::string(text), prime);
    ASSERT_EQ(copied.count(), 7);
    ASSERT_EQ(taken.count(), 7);
    EXPECT_EQ(taken.text(), copied.text());
    for (int k = 1; k <= 7; ++k) {
      EXPECT_EQ(taken.word(k), copied.word(k));
      EXPECT_EQ(taken.entry(k).hash, copied.entry(k).hash);
      EXPECT_EQ(taken.entry(k).next, copied.entry(k).next);
      EXPECT_EQ(taken.entry(k).unique, copied.entry(k).unique);
    }
    EXPECT_EQ(copied.entry(5).next, 6);
    EXPECT_EQ(copied.head(copied.entry(6).hash), 5);
    EXPECT_FALSE(copied.entry(5).unique);
    EXPECT_TRUE(copied.entry(1).unique);
    EXPECT_EQ(copied.entry(1).next, 0);
  }
}

// The hash of a word: each character doubles the 32-bit sum and adds its
// code, NUL and CR counting as a blank; the sum as a signed number, modulo P,
// plus 1. Long blank runs (past the 32 doublings that clear the sum) and long
// words (a negative sum) included.
TEST(BuildWordList, HashesEveryCharacterOfTheWord) {
  const auto hashOf = [](const std::string& word, int prime) {
    std::uint32_t sum = 0;
    for (char c : word) sum = sum * 2u + ((c == '\0' || c == '\r') ? 32u : std::uint8_t(c));
    const int rest = int(std::int32_t(sum) % prime);
    return (rest < 0 ? rest + prime : rest) + 1;
  };
  const std::vector<std::string> words = {"cat ",
                                          "cat" + std::string(30, ' '),
                                          "cat" + std::string(31, ' '),
                                          "cat" + std::string(32, ' '),
                                          "cat" + std::string(70, ' '),
                                          "\xFF\xFE\xFD\xFC\xFB\xFA ",
                                          std::string(40, 'w') + " ",
                                          std::string(31, 'w') + " ",
                                          "\xFF" + std::string(24, 'z') + " ",
                                          std::string(25, '!') + " "};
  // Small and large tables, the largest a passage gets and past it: the
  // remainder is the same however it is worked out.
  for (const int prime : {2, 3, 101, 12073, 32771, 65521, 70001, 1000003}) {
    for (const std::string& word : words) {
      SCOPED_TRACE(testing::Message() << prime << ": " << word.size());
      const auto list = BuildWordList(word + "next", prime);
      ASSERT_EQ(list.count(), 2);
      EXPECT_EQ(list.word(1), word);
      EXPECT_EQ(list.entry(1).hash, hashOf(word, prime));
    }
  }
}

// The cut done the plain way, a character at a time, to hold the word lists
// to: words, their offsets and hashes, and the text with the blanks before
// each line end turned into CRs.
struct PlainCut {
  std::string text;
  std::vector<std::string> words;
  std::vector<int> offsets, hashes;
  bool overflowed = false;
};

PlainCut CutPlainly(std::string text, int prime) {
  const auto isSeparator = [](char c) { return c == '\0' || c == '\r' || c == ' '; };
  PlainCut cut;
  const std::size_t end = text.size();
  text.push_back('\0');
  std::size_t pos = 0;
  for (;;) {
    while (pos < end && (isSeparator(text[pos]) || text[pos] == '\n')) ++pos;
    if (pos >= end) break;
    std::size_t letters = pos;
    while (!isSeparator(text[letters])) ++letters;
    std::size_t blanks = letters;
    while (text[blanks] == ' ') ++blanks;
    std::size_t length = blanks - pos;
    if (text[blanks] == '\r' || text[blanks] == '\0') {
      for (std::size_t k = letters; k < blanks; ++k) text[k] = '\r';
      length = letters - pos + 1;
    }
    if (int(cut.words.size()) < prime) {
      const std::string word = text.substr(pos, length);
      std::uint32_t sum = 0;
      for (char c : word) sum = sum * 2u + (isSeparator(c) ? 32u : std::uint8_t(c));
      const int rest = int(std::int32_t(sum) % prime);
      cut.words.push_back(word);
      cut.offsets.push_back(int(pos));
      cut.hashes.push_back((rest < 0 ? rest + prime : rest) + 1);
    } else {
      cut.overflowed = true;
    }
    pos += length;
  }
  cut.text = text;
  return cut;
}

void ExpectCutPlainly(const std::string& text, int prime) {
  const PlainCut plain = CutPlainly(text, prime);
  std::map<int, std::vector<int>> byHash;  // word numbers, in order
  for (std::size_t i = 0; i < plain.hashes.size(); ++i)
    byHash[plain.hashes[i]].push_back(int(i) + 1);
  const auto copied = BuildWordList(text, prime);
  const auto taken = exercise::BuildWordListInPlace(std::string(text), prime);
  for (const exercise::WordList* list : {&copied, &taken}) {
    ASSERT_EQ(list->count(), int(plain.words.size()));
    EXPECT_EQ(list->overflowed(), plain.overflowed);
    EXPECT_EQ(list->text(), plain.text);
    for (int k = 1; k <= list->count(); ++k) {
      SCOPED_TRACE(k);
      const std::size_t i = std::size_t(k - 1);
      const exercise::WordEntry entry = list->entry(k);
      ASSERT_EQ(list->word(k), plain.words[i]);
      EXPECT_EQ(entry.offset, plain.offsets[i]);
      EXPECT_EQ(entry.length, int(plain.words[i].size()));
      ASSERT_EQ(entry.hash, plain.hashes[i]);
      EXPECT_EQ(list->hash(k), entry.hash);
      EXPECT_EQ(list->length(k), entry.length);
      // The first word of its hash heads it, the next one follows it, and a
      // word is unique when no other has its hash.
      const std::vector<int>& same = byHash[entry.hash];
      const auto next = std::upper_bound(same.begin(), same.end(), k);
      EXPECT_EQ(list->head(entry.hash), same.front());
      EXPECT_EQ(entry.next, next == same.end() ? 0 : *next);
      EXPECT_EQ(entry.unique, same.size() == 1);
      EXPECT_EQ(list->unique(k), same.size() == 1);
    }
  }
}

// Texts that try the cut where it is done many characters at a time: words
// and blank runs across the 64-character steps and past 16, 32 and 64
// letters, line ends with and without CR, stray NULs, line feeds inside and
// before words, characters above 127, and the end of the text anywhere.
TEST(BuildWordList, CutsAsThePlainCutDoes) {
  const std::string nul(1, '\0');
  const std::vector<std::string> texts = {
      "",
      "a",
      " ",
      "\r\n\r\n",
      "\n\n\n",
      nul + nul + "a" + nul + "b" + nul,
      "cat",
      "cat ",
      "cat   ",
      "cat \r\nmat",
      "cat   \r\n  mat  \r\n",
      "cat\rmat\r",
      "cat\nmat",
      "\ncat \n\nmat\n",
      " \n\n cat\n\n\r\n\nmat",
      "a\n\nb \n c",
      "caf\xE9 na\xEFve \xFF\xFE\xFD\x80 \x81",
      std::string(16, 'x') + " " + std::string(17, 'y') + " " + std::string(15, 'z'),
      std::string(31, 'w') + " " + std::string(32, 'w') + " " + std::string(33, 'w'),
      std::string(63, 'q') + " " + std::string(64, 'q') + " " + std::string(65, 'q') + "\r\n",
      std::string(200, 'l') + std::string(70, ' ') + "m",
      "a" + std::string(130, ' ') + "b" + std::string(127, ' ') + "\r\nc",
      std::string(60, 'k') + std::string(10, ' ') + "\r\n" + std::string(66, ' ') + "k",
      "one two three four five six seven eight nine ten eleven twelve thirteen",
      std::string(100, '\n') + "x" + std::string(100, '\n') + "y",
  };
  for (const int prime : {2, 7, 101, 70001}) {
    for (const std::string& text : texts) {
      // Every placement against the 64-character steps, by blanks before it.
      for (std::size_t lead = 0; lead <= 65; ++lead) {
        SCOPED_TRACE(testing::Message() << prime << ", " << lead << " blanks, then " << text);
        ExpectCutPlainly(std::string(lead, ' ') + text, prime);
      }
    }
  }
}

// Random texts made mostly of separators, line feeds and short words, with
// now and then a long word or blank run; seeded, so a failure repeats.
TEST(BuildWordList, CutsRandomTextsAsThePlainCutDoes) {
  std::mt19937 random(20261222);
  const auto below = [&random](int n) { return int(random() % unsigned(n)); };
  const std::string pieces[] = {" ", "  ", "\r\n", "\n", "\r", std::string(1, '\0'), "\xE9"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int size = below(round % 10 == 0 ? 1000 : 150);
    while (int(text.size()) < size) {
      const int kind = below(12);
      if (kind < 5) {
        const int letters = 1 + below(below(8) == 0 ? 80 : 8);
        for (int k = 0; k < letters; ++k)
          text.push_back(below(20) == 0 ? '\n' : char('a' + below(26)));
      } else if (kind < 7) {
        text.append(std::size_t(1 + below(below(6) == 0 ? 70 : 3)), ' ');
      } else {
        text += pieces[below(int(std::size(pieces)))];
      }
    }
    const int primes[] = {2, 5, 97, exercise::WordTablePrime(text.size()), 70001};
    const int prime = primes[below(int(std::size(primes)))];
    SCOPED_TRACE(testing::Message() << "round " << round << ", P " << prime);
    ExpectCutPlainly(text, prime);
    if (HasFatalFailure()) return;
  }
}

// A text past 65535 characters keeps words of any length and offset.
TEST(BuildWordList, CutsATextPastSixteenBitOffsets) {
  std::string text;
  for (int k = 0; text.size() < 70000; ++k) text += (k % 9 == 0 ? "word\r\n" : "wo rd ");
  text += std::string(300, 'z') + "   ";
  ExpectCutPlainly(text, exercise::WordTablePrime(text.size()));
  ExpectCutPlainly(std::string(70000, 'y'), 101);
}

TEST(SimilarWord, AcceptsOneSlipAndNoMore) {
  struct Pair {
    const char* source;
    const char* typed;
    bool similar;
  };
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
  EXPECT_TRUE(exercise::SameWord("cat ", std::string("cat\0", 4)));
  EXPECT_FALSE(exercise::SameWord("cat ", "cat  "));
  EXPECT_FALSE(exercise::SameWord("cat ", "Cat "));
  EXPECT_TRUE(exercise::SpacingOnly("cat ", "cat  "));
  EXPECT_FALSE(exercise::SpacingOnly("cat ", "cats "));
}

}  // namespace
