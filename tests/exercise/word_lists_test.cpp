#include "exercise/word_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using exercise::BuildWordList;
using exercise::WordTablePrime;

const std::string kSixWords = "The cat sat on the mat.";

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

}  // namespace
