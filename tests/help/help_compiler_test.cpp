// The help compiler on small sources: directives and their placement, the
// layout of text into window lines, cross-references, warnings, the tables,
// the coding and the summary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "help/help_compiler.h"
#include "help_support.h"

namespace {

using help::MessageKind;
using help_test::HelpFolder;
using help_test::U16At;
using help_test::U32At;

// A stands on both sides of highlighted text. A cross-reference is D, the topic number, E, the
// text shown, E. They are strings of their own because a hex escape takes in all hex digits after
// it: "\x04" and "12" written as one literal would be a single escape.
const std::string A = "\x01", D = "\x04", E = "\x05";

// --- Directives.

struct DirectiveCase {
  const char* what;
  std::vector<std::string> source;
  const char* error;  // "" when the source compiles
  // Counted from 1, comment lines included; 0 when no error is expected.
  std::uint32_t line;  // the line the error names
};

TEST(HelpCompilerDirectives, WordsNumbersAndPlacement) {
  // TOPICS and NOINDEXED pass although letters follow the known word, while LINES and PAGES do
  // not: LINE and PAGE must match whole. A missing number is "expected", an unreadable one
  // "Invalid". 40000 is refused because it is above 32767, the largest signed 16-bit number.
  const DirectiveCase cases[] = {
      {"lower-case word with a name", {"!topic 7 Colours and screens", "x"}, "", 0},
      {"blank after the mark", {"! TOPIC 7", "x"}, "", 0},
      {"TOPICS is TOPIC", {"!TOPICS 3 Name", "x"}, "", 0},
      {"plus sign", {"!TOPIC +12 x"}, "", 0},
      {"NOINDEXED is NOINDEX", {"!TOPIC 1 A", "!NOINDEXED"}, "", 0},
      {"Width before the first topic", {"!Width 60", "!TOPIC 1 A"}, "", 0},
      {"LINES is not LINE", {"!TOPIC 1 A", "!LINES"}, "ERROR: Unrecognized directive", 2},
      {"PAGES is not PAGE", {"!TOPIC 1 A", "!PAGES"}, "ERROR: Unrecognized directive", 2},
      {"no word at all", {"!TOPIC 1 A", "!   "}, "ERROR: Unrecognized directive", 2},
      {"three letters", {"!TOPIC 1 A", "!TOP 2"}, "ERROR: Unrecognized directive", 2},
      {"TOPIC without number", {"!TOPIC"}, "ERROR: Topic number expected", 1},
      {"number with letters", {"!TOPIC 12abc Name"}, "ERROR: Invalid Topic number specified", 1},
      {"beyond 16 bits signed", {"!TOPIC 40000"}, "ERROR: Invalid Topic number specified", 1},
      {"topic 0", {"!TOPIC 0 Zero"}, "ERROR: Topic number 0 is not allowed", 1},
      {"WIDTH without number", {"!WIDTH", "!TOPIC 1"}, "ERROR: Width expected", 1},
      {"WIDTH not a number", {"!WIDTH wide", "!TOPIC 1"}, "ERROR: Invalid Width specified", 1},
      {"WIDTH after a topic",
       {"!TOPIC 1 A", "!WIDTH 60"},
       "ERROR: WIDTH statement must precede first help topic",
       2},
      {"INDEX before a topic",
       {"!INDEX 4", "!TOPIC 1 A"},
       "ERROR: INDEX statement must follow TOPIC statement",
       1},
      {"INDEX without number", {"!TOPIC 1 A", "!INDEX"}, "ERROR: Index number expected", 2},
      {"INDEX not a number",
       {"!TOPIC 1 A", "!INDEX 1.5"},
       "ERROR: Invalid Index number specified",
       2},
      {"NOINDEX before a topic",
       {"!NOINDEX", "!TOPIC 1 A"},
       "ERROR: NOINDEX statement must follow TOPIC statement",
       1},
      {"comment lines are not directives", {";!LINES", "!TOPIC 1 A", "; !WIDTH x"}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that a help file from an earlier case cannot be mistaken for
    // the output of this one.
    HelpFolder folder;
    bool ok = folder.compile(c.source);
    EXPECT_EQ(ok, std::string(c.error).empty());
    EXPECT_EQ(folder.firstMessage(), c.error);
    if (!ok) {
      // A single message, because the first error ends the run.
      ASSERT_EQ(folder.output.messages.size(), 1u);
      EXPECT_EQ(folder.output.messages[0].kind, MessageKind::Error);
      EXPECT_EQ(folder.output.messages[0].line, c.line);
      EXPECT_EQ(folder.output.messages[0].sourceLine, c.source[c.line - 1]);
      EXPECT_FALSE(folder.hlpExists()) << "an error erases the output";
    }
  }
}

TEST(HelpCompilerDirectives, TopicNamesAndWidth) {
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!Width 60", "!topic 7 Colours and screens  ", "x", "! TOPIC 3", "y",
                              "!TOPICS 5 " + std::string(90, 'n')}));
  auto file = folder.open();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->header().width, 60);
  EXPECT_EQ(file->header().highestTopic, 7);
  // The longest name kept, 80 characters, and one byte more; the records of all topics have this
  // size.
  EXPECT_EQ(file->header().nameSize, 81) << "names are cut to 80 characters";
  EXPECT_EQ(file->topicName(7), "Colours and screens  ") << "trailing blanks are kept";
  EXPECT_EQ(file->topicName(3), "");
  EXPECT_EQ(file->topicName(5), std::string(80, 'n'));
  // A topic without a name is opened by number but is not in the index.
  EXPECT_EQ(folder.topicText(3), "y ");
  for (const auto& entry : file->readIndex()) EXPECT_NE(entry.topic, 3);
}

TEST(HelpCompilerDirectives, WidthIsStoredInOneByte) {
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!WIDTH 300", "!TOPIC 1 A", "x"}));
  // 300 leaves 44 in the byte, and the compiler accepts it without an error.
  EXPECT_EQ(folder.open()->header().width, 300 % 256);
}

// --- Layout.

struct LayoutCase {
  // The text area is four columns narrower than !WIDTH, so the 14 used below gives 10. In the
  // expanded text CR ends a window line and form feed a page. A blank follows a word unless the
  // word ends at or beyond the margin.
  const char* what;
  std::vector<std::string> text;  // the lines of topic 1, laid out to 10 columns
  std::string expanded;
};

TEST(HelpCompilerLayout, BlanksIndentedLinesAndLongWords) {
  // In "aaaa bbbb cccc" two words with their blanks fill 4 + 1 + 4 + 1 = 10 columns, so cccc
  // starts a new line. An empty line writes two line ends when the column is above 0, one to
  // finish the line and one for the blank line, but just one at column 0. A word longer than the
  // margin is never split: it gets a line of its own and sticks out.
  const LayoutCase cases[] = {
      {"one line", {"one two"}, "one two "},
      {"lines join into a paragraph", {"one", "two"}, "one two "},
      {"an empty line leaves one blank line", {"one", "", "two"}, "one \r\rtwo "},
      {"two empty lines leave two", {"one", "", "", "two"}, "one \r\r\rtwo "},
      {"an empty line at column 0", {"", "two"}, "\rtwo "},
      {"indented line starts a new line", {"one", "  two"}, "one \r  two "},
      {"blank-only line", {"one", "   ", "two"}, "one \r   two "},
      {"filled to 10 columns", {"aaaa bbbb cccc"}, "aaaa bbbb \rcccc "},
      {"a word exactly to the margin", {"aaaa bbbbb"}, "aaaa bbbbb"},
      {"a long word on a line of its own", {"ab cdefghijklmn op"}, "ab \rcdefghijklmn\rop "},
      {"a long word first is not broken", {"cdefghijklmn"}, "cdefghijklmn"},
      {"blanks beyond the margin are dropped", {"aaaaaaaaa      b"}, "aaaaaaaaa \rb "},
      {"TAB is one ordinary character", {"a\tb"}, "a\tb "},
      {"highlights take no column", {A + "aaaa" + A + " bbbb cc"}, A + "aaaa" + A + " bbbb \rcc "},
      {"LINE ends the window line", {"a", "!LINE", "b"}, "a \rb "},
      {"PAGE breaks the page",
       {"a", "!PAGE", "b"},
       "a \x0c"
       "b "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HelpFolder folder;
    std::vector<std::string> source{"!WIDTH 14", "!TOPIC 1 One"};
    source.insert(source.end(), c.text.begin(), c.text.end());
    ASSERT_TRUE(folder.compile(source)) << folder.firstMessage();
    EXPECT_EQ(folder.topicText(1), c.expanded);
    // A word that sticks out over the margin is no reason for a warning.
    EXPECT_TRUE(folder.output.messages.empty());
  }
}

TEST(HelpCompilerLayout, DefaultWidthFillsThirtySixColumns) {
  HelpFolder folder;
  std::string word40(40, 'w');
  ASSERT_TRUE(folder.compile({"!TOPIC 1 A", std::string(30, 'a') + " bbbbb c", word40 + " d"}));
  // 30 letters, a blank and 5 letters make exactly 36 columns, so no blank follows bbbbb. The word
  // of 40 is wider than the line, stands alone and has no blank either.
  EXPECT_EQ(folder.topicText(1), std::string(30, 'a') + " bbbbb\rc \r" + word40 + "\rd ");
  EXPECT_EQ(folder.open()->header().width, 40);
}

TEST(HelpCompilerLayout, TextBeforeTheFirstTopicAndLongLines) {
  HelpFolder folder;
  // This compile has to fail: !WIDTH comes after a topic. The same text with the width moved to
  // the top follows below.
  ASSERT_TRUE(folder.compile({"intro", "!TOPIC 2 Two", "body", "!TOPIC 1 One", "!WIDTH 200",
                              std::string(300, 'x')}) == false);
  EXPECT_EQ(folder.firstMessage(), "ERROR: WIDTH statement must precede first help topic");

  ASSERT_TRUE(folder.compile(
      {"!WIDTH 255", "intro", "!TOPIC 2 Two", "body", "!TOPIC 1 One", std::string(300, 'x')}));
  // Text before the first !TOPIC goes to the topic that comes first in the source, here 2, not to
  // the lowest number.
  EXPECT_EQ(folder.topicText(2), "intro body ");
  // The 255 characters kept are wider than the 251 columns that !WIDTH 255 gives, so no blank
  // follows them.
  EXPECT_EQ(folder.topicText(1), std::string(255, 'x')) << "a line is read to 255 characters";
}

// What a line loses beyond its 255th character is said, with the line.
TEST(HelpCompilerWarnings, ALineOverTwoHundredAndFiftyFiveCharactersIsCutWithAWarning) {
  struct Case {
    std::size_t length;
    bool warned;
  } cases[] = {{255, false}, {256, true}, {1000, true}};
  for (const Case& c : cases) {
    HelpFolder folder;
    // "word " takes 5 characters and the x's fill up to the wanted length. Of 256 characters 250
    // x's are kept, as many as of 255 or 1000.
    const std::string longLine = "word " + std::string(c.length - 5, 'x');
    ASSERT_TRUE(folder.compile({"!WIDTH 255", "!TOPIC 1 One", "first", longLine, "last"}))
        << c.length;
    const std::string text = folder.topicText(1);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), std::min<long>(long(c.length), 255) - 5)
        << c.length;
    // The text after the cut is dropped, not carried over as a line of its own, and the next
    // source line follows as usual.
    EXPECT_TRUE(text.starts_with("first word ") && text.ends_with("last ")) << text;
    if (!c.warned) {
      EXPECT_TRUE(folder.output.messages.empty()) << c.length;
      continue;
    }
    ASSERT_EQ(folder.output.messages.size(), 1u) << c.length;
    const auto& m = folder.output.messages.front();
    EXPECT_EQ(m.kind, MessageKind::Warning);
    EXPECT_EQ(m.text, "WARNING: Line longer than 255 characters; the rest is left out");
    EXPECT_EQ(m.line, 4u);
    // The warning shows the line as cut, not as it stands in the source.
    EXPECT_EQ(m.sourceLine, longLine.substr(0, 255));
  }
  // Such warnings count with the others: the eighth ends the run.
  HelpFolder eight;
  std::vector<std::string> source = {"!TOPIC 1 One"};
  for (int i = 0; i < 8; ++i) source.push_back(std::string(300, 'y'));
  EXPECT_FALSE(eight.compile(source));
  EXPECT_EQ(eight.output.messages.size(), 8u);
  EXPECT_FALSE(eight.hlpExists());
}

TEST(HelpCompilerLayout, LineEndsOfAnyKindAndCtrlZ) {
  HelpFolder folder;
  // The four lines end in LF, CR LF, CR and CR LF, and Ctrl-Z ends the source whatever comes after
  // it. The literal is split behind \x1a because the "a" and "f" of "after" are hex digits and
  // would be taken into the escape.
  folder.writeRaw(
      "!TOPIC 1 A\nunix\r\nDOS\rold Mac\r\n\x1a"
      "after the end\r\n");
  ASSERT_TRUE(folder.compileWritten());
  EXPECT_EQ(folder.topicText(1), "unix DOS old Mac ");
}

// --- Cross-references.

TEST(HelpCompilerCrossReferences, NumbersBecomeTwoBytes) {
  // The digits become the topic number in two bytes, low byte first: 300 is 1 * 256 + 44, stored
  // as 44 (a comma) and 1; 999 is 3 * 256 + 231, stored as E7 and 03. Strings with a zero byte are
  // built with their length, since the zero would otherwise end them.
  struct Case {
    const char* what;
    std::string line;
    std::string expanded;
  } cases[] = {
      {"two words of 3 and 7 columns", D + "12" + E + "see Colours" + E,
       D + std::string("\x0c\x00", 2) + E + "see Colours" + E + " "},
      {"topic 300 is 44 and 1", D + "300" + E + "x" + E, D + ",\x01" + E + "x" + E + " "},
      {"a topic that does not exist", D + "999" + E + "x" + E, D + "\xe7\x03" + E + "x" + E + " "},
      {"number up to the end of the word", D + "7 x" + E,
       D + std::string("\x07\x00", 2) + " x" + E + " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HelpFolder folder;
    ASSERT_TRUE(folder.compile({"!TOPIC 1 A", c.line})) << folder.firstMessage();
    EXPECT_EQ(folder.topicText(1), c.expanded);
    // A reference to topic 999, which does not exist, passes without a warning.
    EXPECT_TRUE(folder.output.messages.empty());
  }
}

// !WIDTH 15 leaves 11 columns, and "see Colours" needs 3 + 1 + 7 = 11. A single digit counted as a
// column would push Colours to the next line.
TEST(HelpCompilerCrossReferences, DigitsTakeNoColumn) {
  HelpFolder folder;
  // "see" and "Colours" are 3 and 7 columns: both fit 10 columns with a blank
  // between only when the digits count for nothing.
  ASSERT_TRUE(folder.compile({"!WIDTH 15", "!TOPIC 1 A", D + "12345" + E + "see Colours" + E}));
  EXPECT_EQ(folder.topicText(1).find('\r'), std::string::npos);
}

TEST(HelpCompilerCrossReferences, InvalidNumbers) {
  // Nothing at all, letters, a digit with a letter behind it, and a number that does not fit 16
  // bits all give the same error.
  for (std::string number : {"", "ab", "1x", "70000"}) {
    SCOPED_TRACE(number);
    HelpFolder folder;
    EXPECT_FALSE(folder.compile({"!TOPIC 1 A", "see " + D + number + E + "x" + E}));
    EXPECT_EQ(folder.firstMessage(), "ERROR: Invalid cross-reference topic number");
    EXPECT_EQ(folder.output.messages[0].line, 2u);
    EXPECT_FALSE(folder.hlpExists());
  }
}

TEST(HelpCompilerCrossReferences, StraddlingALineBreakWarnsAndStillWorks) {
  HelpFolder folder;
  // 10 columns: "aaaaa" and "see" fit, "Colours" goes to the next line.
  ASSERT_TRUE(
      folder.compile({"!WIDTH 14", "!TOPIC 1 A", "aaaaa " + D + "12" + E + "see Colours" + E}));
  ASSERT_EQ(folder.output.messages.size(), 1u);
  EXPECT_EQ(folder.output.messages[0].kind, MessageKind::Warning);
  EXPECT_EQ(folder.output.messages[0].text, "WARNING: Cross-reference straddles line break");
  EXPECT_EQ(folder.output.messages[0].line, 3u);
  // The line end is stored inside the reference, between the two E marks, and the reference keeps
  // its number and its whole text.
  EXPECT_EQ(folder.topicText(1),
            "aaaaa " + D + std::string("\x0c\x00", 2) + E + "see \rColours" + E + " ");
  EXPECT_NE(folder.output.screen.find("<clear>\r\n"), std::string::npos)
      << "after warnings the count's line is cleared";
}

TEST(HelpCompilerCrossReferences, AnOpenReferenceRunsIntoTheNextTopics) {
  HelpFolder folder;
  // Topic 1 never closes its reference, and !TOPIC does not close it either. The empty line after
  // "one" ends two window lines in topic 2, and both are counted as lying inside the reference.
  ASSERT_TRUE(folder.compile({"!TOPIC 1 A", D + "2" + E + "open", "!TOPIC 2 B", "one", "", "two"}));
  ASSERT_EQ(folder.output.messages.size(), 2u) << "the empty line ends two window lines";
}

// Every warning is a window line ended inside reference text: each empty
// line below ends one while the reference is open.
std::vector<std::string> SourceWithWarnings(int warnings) {
  // For 7 warnings the first empty line gives 2 and the loop adds 5 more empty lines with one
  // each. The least it can make is 2, whatever smaller number is asked for.
  std::vector<std::string> source{"!TOPIC 1 A", D + "1" + E + "open"};
  source.push_back("");  // column above 0: two line ends, two warnings
  for (int i = 2; i < warnings; ++i) source.push_back("");
  // Closes the reference, so that the end of the topic adds no warning to the count.
  source.push_back(E + "closed");
  return source;
}

TEST(HelpCompilerWarnings, EightEndTheRunSevenDoNot) {
  HelpFolder seven;
  EXPECT_TRUE(seven.compile(SourceWithWarnings(7)));
  EXPECT_EQ(seven.output.messages.size(), 7u);
  EXPECT_TRUE(seven.hlpExists());

  HelpFolder eight;
  EXPECT_FALSE(eight.compile(SourceWithWarnings(8)));
  EXPECT_EQ(eight.output.messages.size(), 8u);
  for (const auto& m : eight.output.messages) EXPECT_EQ(m.kind, MessageKind::Warning);
  EXPECT_FALSE(eight.hlpExists()) << "the eighth warning erases the output";
}

// --- Topics and tables.

TEST(HelpCompilerTopics, DuplicateNumbersAreRefused) {
  HelpFolder folder;
  EXPECT_FALSE(folder.compile({"!TOPIC 1 A", "a", "!TOPIC 2 B", "b", "!TOPIC 1 C", "c"}));
  EXPECT_EQ(folder.firstMessage(), "ERROR: Duplicate help topic number");
  // The error names the second !TOPIC 1, not the first.
  EXPECT_EQ(folder.output.messages[0].line, 5u);
  EXPECT_FALSE(folder.hlpExists());
}

TEST(HelpCompilerTopics, NumbersAbove10920DoNotFitTheIndex) {
  HelpFolder fits;
  // An index entry takes 6 bytes and 10920 * 6 = 65520 just fits. One topic more makes 65526,
  // which is refused although it is below 65536: the true limit of a table is 65520 bytes.
  EXPECT_TRUE(fits.compile({"!TOPIC 10920 Last", "x"}));
  EXPECT_EQ(fits.open()->header().highestTopic, 10920);

  struct Case {
    const char* number;
    const char* error;
  } cases[] = {
      {"10921", "ERROR: File index array exceeds 64K"},
      // -1 is 65535: even one-byte name records are too many.
      {"-1", "ERROR: Topic name array exceeds 64K"},
  };
  // With -1 both tables are too big, and the message is about the names, so the name table is
  // checked before the index.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    HelpFolder folder;
    EXPECT_FALSE(folder.compile({std::string("!TOPIC ") + c.number + " Big", "x"}));
    EXPECT_EQ(folder.firstMessage(), c.error);
    EXPECT_FALSE(folder.hlpExists()) << "a refused source leaves no half-made help file";
  }
}

TEST(HelpCompilerTopics, NamesTooLongForTheNameTable) {
  HelpFolder folder;
  // 81-byte records for 809 topics pass 65520 bytes.
  EXPECT_FALSE(folder.compile({"!TOPIC 809 " + std::string(80, 'n')}));
  EXPECT_EQ(folder.firstMessage(), "ERROR: Topic name array exceeds 64K");
}

TEST(HelpCompilerTopics, NoTopicsAtAll) {
  HelpFolder folder;
  EXPECT_FALSE(folder.compile({"just text", ";and a comment"}));
  ASSERT_EQ(folder.output.messages.size(), 1u);
  // A notice, not an error: no line is to blame. The run still fails and leaves no help file.
  EXPECT_EQ(folder.output.messages[0].kind, MessageKind::Notice);
  EXPECT_EQ(folder.output.messages[0].text, "No help topics specified");
  EXPECT_FALSE(folder.hlpExists());
}

TEST(HelpCompilerTopics, GapsAndEmptyTopics) {
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!TOPIC 1 One", "a", "!TOPIC 5 Five", "!TOPIC 2 Two"}));
  std::vector<std::uint8_t> b = folder.hlpBytes();
  auto file = folder.open();
  const help::HelpHeader& h = file->header();
  EXPECT_EQ(h.highestTopic, 5);
  for (std::uint16_t missing : {3, 4}) {
    // The entry of topic n stands at (n - 1) * 6 in the index: four bytes for where its text
    // starts, then two for its compressed length. A number without a topic has all bits set in
    // both.
    std::size_t entry = h.fileIndexOffset() + (missing - 1u) * 6;
    EXPECT_EQ(U32At(b, entry), 0xFFFFFFFFu);
    EXPECT_EQ(U16At(b, entry + 4), 0xFFFF);
    EXPECT_EQ(folder.topicText(missing), "<none>");
    EXPECT_EQ(file->topicName(missing), "");
  }
  // A topic followed directly by another is only its end mark.
  EXPECT_EQ(folder.topicText(5), "");
  EXPECT_EQ(folder.topicText(2), "");
  // Topics follow each other in source order, each on a whole byte.
  std::uint32_t start1 = U32At(b, h.fileIndexOffset());
  // Topic 5 has its entry at 4 * 6 = 24 and its length at 28; topic 2 has them at 6 and 10. The
  // source order is 1, 5, 2, so topic 2 starts where 5 ends.
  std::uint32_t start5 = U32At(b, h.fileIndexOffset() + 24);
  std::uint32_t start2 = U32At(b, h.fileIndexOffset() + 6);
  EXPECT_EQ(start1, h.textOffset());
  EXPECT_EQ(start5, start1 + U16At(b, h.fileIndexOffset() + 4));
  EXPECT_EQ(start2, start5 + U16At(b, h.fileIndexOffset() + 28));
  // The last topic ends with the file: nothing is stored behind the text.
  EXPECT_EQ(start2 + U16At(b, h.fileIndexOffset() + 10), b.size());
}

TEST(HelpCompilerTopics, TheIndexIsSortedByKeyThenName) {
  HelpFolder folder;
  ASSERT_TRUE(
      folder.compile({"!TOPIC 1 zebra", "!TOPIC 2 Apple", "!TOPIC 3 banana", "!TOPIC 4 Cherry",
                      "!INDEX 2", "!TOPIC 5 Date", "!INDEX 5", "!INDEX 1", "!TOPIC 6 apple pie",
                      "!TOPIC 7 Hidden", "!INDEX 3", "!NOINDEX", "!TOPIC 8", "!TOPIC 9 app"}));
  auto file = folder.open();
  std::vector<std::string> names;
  for (const auto& entry : file->readIndex()) names.push_back(entry.name);
  // Topics with an !INDEX number come first, in the order of these numbers: Date with 1, Cherry
  // with 2. Date has two such lines and the last one counts; with 5 it would stand after Cherry.
  // The others follow by name, ignoring case, and a shorter name goes before a longer one that
  // starts with it. !NOINDEX keeps Hidden out although it has a number.
  EXPECT_EQ(names, (std::vector<std::string>{"Date", "Cherry", "app", "Apple", "apple pie",
                                             "banana", "zebra"}));
  EXPECT_EQ(file->header().namedTopics, 7);
  // Behind the index: the NOINDEX topic, then the topic without a name.
  std::vector<std::uint8_t> b = folder.hlpBytes();
  // The map has two bytes for each topic, so the seven topics of the index fill bytes 0 to 13 and
  // the rest start at 14.
  EXPECT_EQ(U16At(b, file->header().sortedMapOffset() + 14), 7);
  EXPECT_EQ(U16At(b, file->header().sortedMapOffset() + 16), 8);
}

TEST(HelpCompilerTopics, SummaryOfThreeTopics) {
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!TOPIC 1 Short", "Some text here.", "!TOPIC 2 Elevenchars",
                              "!NOINDEX", "More text.", "!TOPIC 3 Third", "!NOINDEX", "End."}));
  const std::string& s = folder.output.screen;
  EXPECT_EQ(s.rfind("Help Compiler.\r\n\r\n", 0), 0u);
  // The sizes come from the three topics: 3 * 2 bytes of sorted map, 3 * 6 of index and 3 * 12 of
  // names, where 12 is "Elevenchars" and one byte. Two topics have !NOINDEX, which leaves one
  // named topic.
  for (const char* line :
       {"     8 total lines in help file\r\n", "     3 entries in help index\r\n",
        "     1 named topics\r\n", "     6 bytes in sorted topic map\r\n",
        "    18 bytes in help index\r\n", "    36 bytes in topic name table\r\n"})
    EXPECT_NE(s.find(line), std::string::npos) << line;
  auto file = folder.open();
  EXPECT_EQ(file->header().nameSize, 12);
  char largest[64];
  std::snprintf(largest, sizeof largest, "%6u bytes in largest topic (topic 1)\r\n",
                unsigned(file->header().biggestTopic));
  EXPECT_NE(s.find(largest), std::string::npos) << s;
  // 16 characters and the end mark make 17; the other 64 are a margin the compiler adds to the
  // size of the largest topic.
  EXPECT_EQ(file->header().biggestTopic, 64 + 17) << "\"Some text here. \" and its end mark";
  EXPECT_NE(s.find(" compression factor\r\n\r\n"), std::string::npos);
  EXPECT_EQ(folder.output.pauses, 1);
}

TEST(HelpCompilerTopics, ProgressEverySixteenthLine) {
  HelpFolder folder;
  std::vector<std::string> source{"!TOPIC 1 A"};
  for (int i = 0; i < 40; ++i) source.push_back("line");
  ASSERT_TRUE(folder.compile(source));
  // The source has 41 lines and is read twice, so the counts 16 and 32 come once for each pass.
  EXPECT_EQ(folder.output.counts, (std::vector<std::uint32_t>{16, 32, 16, 32}));
}

// --- Coding.

TEST(HelpCompilerCoding, HalfBytesOverTheFifteenCommonest) {
  HelpFolder folder;
  // Topic 2 makes the blank, "e" and "t" the commonest characters, and more
  // than fifteen different characters occur, so the end mark is escaped.
  // Topic 1 is "e t" alone: at 3 columns no blank follows it.
  ASSERT_TRUE(folder.compile({"!WIDTH 7", "!TOPIC 1 A", "e t", "!TOPIC 2 B",
                              "                    eeeeeeeeeeee tttttttttt", "abcdfghijklmnopq"}));
  std::vector<std::uint8_t> b = folder.hlpBytes();
  auto file = folder.open();
  const help::HelpHeader& h = file->header();
  EXPECT_EQ(h.charTable[0], ' ');
  EXPECT_EQ(h.charTable[1], 'e');
  EXPECT_EQ(h.charTable[2], 't');
  std::uint32_t start = U32At(b, h.fileIndexOffset());
  // Three half-bytes for "e t" and three for the escaped end mark fill exactly three bytes.
  ASSERT_EQ(U16At(b, h.fileIndexOffset() + 4), 3);
  // Each byte is read low half first. 01 gives 1 and 0, the table places of "e" and the blank. F2
  // gives 2 for "t", then F, which says that a character outside the table follows in two
  // half-bytes. 00 is that character, the end mark.
  EXPECT_EQ(b[start], 0x01);
  EXPECT_EQ(b[start + 1], 0xF2);
  EXPECT_EQ(b[start + 2], 0x00);
}

TEST(HelpCompilerCoding, EndMarkAloneIsOneOrTwoBytes) {
  HelpFolder few;  // few characters: the table is filled with code 0
  ASSERT_TRUE(few.compile({"!TOPIC 1 A", "!TOPIC 2 B", "ab"}));
  auto b = few.hlpBytes();
  auto file = few.open();
  // Empty places of the table hold 0, which is also the end mark, so the mark is found there and
  // takes one half-byte, filled up to a whole byte.
  EXPECT_EQ(U16At(b, file->header().fileIndexOffset() + 4), 1);

  HelpFolder many;
  ASSERT_TRUE(many.compile({"!TOPIC 1 A", "!TOPIC 2 B", "abcdefghijklmnopqrstuvwxyz"}));
  b = many.hlpBytes();
  file = many.open();
  // With the table full of letters the end mark is escaped: three half-bytes, filled up to two
  // bytes.
  EXPECT_EQ(U16At(b, file->header().fileIndexOffset() + 4), 2);
}

TEST(HelpCompilerCoding, ALargestTopicOfRareCharactersIsReadBack) {
  // Topic 1 makes blank, line end and a to m the fifteen common characters;
  // topic 2, the largest, is mostly characters that cost three half-bytes,
  // so its compressed bytes outnumber its expanded ones and the margin.
  std::vector<std::string> source{"!TOPIC 1 Common"};
  for (int i = 0; i < 3; ++i)
    source.push_back("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm");
  source.push_back("!TOPIC 2 Rare");
  std::vector<std::string> words;
  // 16 words of 8 letters, three times over, make 384 letters. At three half-bytes each they take
  // 576 bytes, more than the same letters with their blanks, line ends, end mark and the margin of
  // 64 need when expanded.
  for (int round = 0; round < 3; ++round)
    for (int c = 128; c < 256; c += 8) {
      std::string word;
      for (int k = 0; k < 8; ++k) word.push_back(char(c + k));
      words.push_back(word);
      source.push_back(word);
    }
  HelpFolder folder;
  ASSERT_TRUE(folder.compile(source));
  auto file = folder.open();
  ASSERT_TRUE(file);
  const auto b = folder.hlpBytes();
  // Makes sure the source still brings about the case. If coding or margin changed, the test could
  // otherwise pass without trying it.
  ASSERT_GT(U16At(b, file->header().fileIndexOffset() + 6 + 4), file->header().biggestTopic)
      << "the case in question: more compressed bytes than the topic buffer holds";
  const std::string text = folder.topicText(2);
  ASSERT_NE(text, "<none>");
  std::size_t at = 0;
  for (const auto& word : words) {
    // The search goes on from the start of the word just found. Neighbouring words differ, so it
    // cannot stop at the same place again.
    at = text.find(word, at);
    ASSERT_NE(at, std::string::npos) << "every word, in order";
  }
}

TEST(HelpCompilerCoding, CharacterTableTiesGoToTheLowerCode) {
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!TOPIC 1 A", "ba"}));
  auto file = folder.open();
  // Counts: a 1, b 1, CR 1; the blanks written by the layout are not counted.
  const auto& t = file->header().charTable;
  // All three occur once, so CR (13) goes before a (97) and b (98), although b comes first in the
  // source. The blank after the word is not in the table and yet is read back below.
  EXPECT_EQ(t[0], '\r');
  EXPECT_EQ(t[1], 'a');
  EXPECT_EQ(t[2], 'b');
  EXPECT_EQ(t[3], 0);
  EXPECT_EQ(folder.topicText(1), "ba ");
}

// --- Files.

TEST(HelpCompilerFiles, TheResultIsReadOnlyAndCanBeRewritten) {
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!TOPIC 1 A", "first"}));
  struct stat st {};
  ASSERT_EQ(::stat(folder.hlpPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  // The second run has to replace the read-only file that the first one left.
  ASSERT_TRUE(folder.compile({"!TOPIC 1 A", "second"}));
  EXPECT_EQ(folder.topicText(1), "second ");
  EXPECT_TRUE(folder.output.failedFiles.empty());
}

// Every entry of the folder, so that a temporary file left behind shows.
std::vector<std::string> FolderEntries(const HelpFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.folder))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order; sorting makes the names comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HelpCompilerFiles, TheOldHelpFileStaysUntilANewOneIsFinished) {
  const std::vector<std::string> good = {"!TOPIC 1 A", "old"};
  struct Case {
    const char* what;
    std::vector<std::string> source;
    bool compiles;
  } cases[] = {
      {"a good source", {"!TOPIC 1 A", "new"}, true},
      {"an error in pass 1", {"!TOPIC 1 A", "x", "!WIDTH 40"}, false},
      {"an error in pass 2", {"!TOPIC 1 A", "x", "see " + D + "ab" + E + "x" + E}, false},
      {"no topics", {"only text"}, false},
      {"tables too big", {"!TOPIC 10921 Big", "x"}, false},
      {"eight warnings", SourceWithWarnings(8), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HelpFolder folder;
    ASSERT_TRUE(folder.compile(good));
    const std::vector<std::uint8_t> old = folder.hlpBytes();
    ASSERT_FALSE(old.empty());
    // A running tutor holding the old file open keeps reading it whatever happens.
    std::ifstream reader(folder.hlpPath(), std::ios::binary);

    EXPECT_EQ(folder.compile(c.source), c.compiles);
    // Checked for the good source too: whatever is written on the way to the new file must be gone
    // by the end.
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"FINGERLY.HLP", "FINGERLY.TXT"}))
        << "no temporary file is left";
    struct stat st {};
    ASSERT_EQ(::stat(folder.hlpPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u) << "the help file is read-only";
    if (c.compiles) {
      EXPECT_EQ(folder.topicText(1), "new ");
    } else {
      EXPECT_EQ(folder.hlpBytes(), old) << "the old help file stays byte for byte";
    }
    // Nothing was read from the stream before the compile. It can still give the old bytes because
    // a new file takes over the name; writing into the old file would change what an open reader
    // sees.
    const std::vector<std::uint8_t> held(std::istreambuf_iterator<char>(reader), {});
    EXPECT_EQ(held, old);
    EXPECT_TRUE(folder.output.failedFiles.empty());
  }
}

// A disk that fills up during the run: the failure is said once, however
// many blocks are refused after it, and the old help file stays as it was.
TEST(HelpCompilerFiles, AFullDiskIsReportedOnceAndLeavesTheOldHelpFile) {
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!TOPIC 1 A", "old"}));
  const std::vector<std::uint8_t> old = folder.hlpBytes();
  // Enough varied text for a score of 4096-byte blocks.
  std::vector<std::string> source;
  // A fixed seed gives the same text on each run. The unsigned product wraps at 32 bits, which is
  // well defined.
  std::uint32_t seed = 7;
  for (int topic = 1; topic <= 200; ++topic) {
    source.push_back("!TOPIC " + std::to_string(topic) + " Topic" + std::to_string(topic));
    std::string text;
    for (int i = 0; i < 400; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Of 60 values 26 give a small letter, 26 a capital and 8 a blank. So many different
      // characters keep most of them out of the table of fifteen.
      const unsigned pick = (seed >> 16) % 60;
      text += pick < 26 ? char('a' + pick) : pick < 52 ? char('A' + pick - 26) : ' ';
    }
    // 200 topics of 400 characters are 80,000. Even at half a byte each that is about 40,000
    // bytes, well over the limit of 16,384. Pieces of 200 stay below the 255 at which a line is
    // cut.
    for (std::size_t at = 0; at < text.size(); at += 200) source.push_back(text.substr(at, 200));
  }
  folder.writeSource(source);
  // The child's files may not grow beyond 16 KB: its writes fail as on a full disk.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The limit is set in a child process because it would hold for all later tests here. Writing
  // past it sends SIGXFSZ, which ends a process by default; when it is ignored the write fails
  // with an error, and that is the case wanted.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      16384, 16384
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The child makes no assertions, since its results would be lost with it. It passes on one
    // number instead: how many failures were reported, at most 99, because 100 stands for a wrong
    // outcome. _exit leaves without running destructors or exit handlers, so the child does not
    // clean up what belongs to the parent.
    const bool compiled = folder.compileWritten();
    const auto& failed = folder.output.failedFiles;
    const bool namesTheHelpFile = !failed.empty() && failed.front() == folder.hlpPath();
    ::_exit(compiled || !namesTheHelpFile ? 100 : int(std::min<std::size_t>(failed.size(), 99)));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // False if a signal ended the child; the exit status would then mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "reports of the help file (100: compiled, or not named)";
  EXPECT_EQ(folder.hlpBytes(), old);
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"FINGERLY.HLP", "FINGERLY.TXT"}));
}

// Records like RecordingOutput, and rewrites the source once the first pass
// has read it, as an editor saving it during the run would.
class SourceRewritingOutput final : public help::CompilerOutput {
 public:
  // Keeps a reference to the folder, which must therefore outlive this object.
  SourceRewritingOutput(HelpFolder& folder, std::vector<std::string> next)
      : folder_(folder), next_(std::move(next)) {}
  void write(std::string_view text) override { recorded.write(text); }
  void clearToEndOfLine() override {}
  void progress(std::uint32_t) override {}
  // The change is timed by this call, which comes when the first pass has measured the source and
  // before the second reads it again. Another call would write the same lines once more and do no
  // harm.
  void endProgress() override { folder_.writeSource(next_); }
  void message(MessageKind kind, const std::string& text, const std::string& sourceLine,
               std::uint32_t line) override {
    recorded.message(kind, text, sourceLine, line);
  }
  void fileFailed(const std::string& fileName) override { recorded.fileFailed(fileName); }
  void pause() override {}

  help_test::RecordingOutput recorded;

 private:
  HelpFolder& folder_;
  std::vector<std::string> next_;
};

TEST(HelpCompilerFiles, ASourceChangedBetweenThePassesIsRefused) {
  // Tables sized for topic 1 must not take topic 5000, nor its name.
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!TOPIC 1 A", "old"}));
  const std::vector<std::uint8_t> old = folder.hlpBytes();
  folder.writeSource({"!TOPIC 1", "x"});
  SourceRewritingOutput output(folder, {"!TOPIC 1", "x", "!TOPIC 5000 A long name", "y"});
  EXPECT_FALSE(help::CompileHelp(folder.sourcePath(), output));
  ASSERT_FALSE(output.recorded.messages.empty());
  EXPECT_EQ(output.recorded.messages[0].text,
            "ERROR: The help source changed while it was compiled");
  EXPECT_EQ(output.recorded.messages[0].line, 3u);
  EXPECT_EQ(folder.hlpBytes(), old) << "the old help file stays";
}

TEST(HelpCompilerFiles, MissingSourceAndSameNames) {
  HelpFolder folder;
  help_test::RecordingOutput output;
  EXPECT_FALSE(help::CompileHelp(folder.folder + "NONE.TXT", output));
  // A source that cannot be opened is reported through fileFailed, with its full name, and no
  // output file is made.
  EXPECT_EQ(output.failedFiles, std::vector<std::string>{folder.folder + "NONE.TXT"});
  EXPECT_FALSE(std::filesystem::exists(folder.folder + "NONE.HLP"));

  // The output name is the source name with the extension HLP, so here the two are equal. No such
  // file exists in the folder: the names are enough to refuse it.
  EXPECT_FALSE(help::CompileHelp(folder.folder + "HELP.HLP", output));
  EXPECT_EQ(output.messages.back().text, "Input and output filenames must differ");
}

TEST(HelpCompilerFiles, OutputNames) {
  EXPECT_EQ(help::HelpFileNameFor("dir/FINGERLY.TXT"), "dir/FINGERLY.HLP");
  // The dot belongs to the folder, not to the file name, so HLP is added and nothing is replaced.
  EXPECT_EQ(help::HelpFileNameFor("dir.x/help"), "dir.x/help.HLP");
  // Just the last extension is replaced; "a.b" is the name.
  EXPECT_EQ(help::HelpFileNameFor("a.b.txt"), "a.b.HLP");

  // A help file already there is named as it is spelt, as the tutor finds it.
  HelpFolder folder;
  ASSERT_TRUE(folder.compile({"!TOPIC 1 A", "x"}));
  // The folder holds FINGERLY.HLP, and its spelling wins over the small letters of the source
  // name.
  EXPECT_EQ(help::HelpFileNameFor(folder.folder + "fingerly.txt"), folder.hlpPath());
  // The stream is a temporary that closes at the end of this statement, so the text is in the file
  // before the compiler looks at it.
  std::ofstream(folder.folder + "help.hlp") << "!TOPIC 1 A\r\n";
  help_test::RecordingOutput output;
  EXPECT_FALSE(help::CompileHelp(folder.folder + "help.hlp", output))
      << "a source that is its own help file";
  ASSERT_EQ(output.messages.size(), 1u);
  EXPECT_EQ(output.messages[0].text, "Input and output filenames must differ");
}

}  // namespace
