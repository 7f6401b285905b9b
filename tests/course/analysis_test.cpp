/*
 * Feeds small course texts, held in memory, to the course analysis and compares the whole outcome:
 * acceptance, messages in order, and the exercise lines built. The texts become a stored text
 * first, and AnalyseCourseText takes that together with the line count stored earlier. The heading
 * tests call the joining and then the value parsing directly, since the analysis reports just the
 * finished values. The passage tests run the analysis first, because the check for overlong
 * passages works on its exercise lines. Tests share no state, and most are tables of named cases
 * whose name is printed on failure.
 */
#include "course/analysis.h"

#include <gtest/gtest.h>

#include <random>

#include "course_text.h"

namespace {

using course::AnalyseCourseText;
using course::AnalysisMessage;
using course::AnalysisResult;
using testsupport::Text;
namespace message = course::message;

// Returns a copy, so a call on a temporary result, as in Texts(AnalyseCourseText(...)), leaves
// nothing dangling.
std::vector<AnalysisMessage> Texts(const AnalysisResult& result) { return result.messages; }

// One text that must be refused, with everything the caller can observe about the refusal.
struct FailureCase {
  const char* name;
  sys::StoredText text;
  // 0 stands for no earlier count: texts declaring 1 or more lines pass with it. Any other value
  // must equal the declared number, so 40 against a declared 41 is refused.
  int storedLineCount;
  // Compared as a whole vector, so order and number of messages count as well.
  std::vector<AnalysisMessage> messages;
  // Tells whether the result takes the place of the earlier exercise lines, which happens even on
  // failure once the first line has been accepted.
  bool linesReplaced;
};

// The cases fall into three groups. A fault in the first line, including a stored count that
// disagrees, gives a single message and leaves the lines unreplaced. A fault further down gives
// its own message followed by AnalysisFailed, with the lines replaced. A text read to its end with
// fewer lines than declared, such as 11 for 12, gives CountDiffers alone, also with the lines
// replaced.
TEST(AnalyseCourse, EveryFailureShowsItsMessages) {
  const std::vector<FailureCase> cases = {
      {"first line is text", Text({"Hello", ".NUMBER 1"}), 0, {message::FirstLineNotDot}, false},
      {"first line is empty", Text({"", ".NUMBER 1"}), 0, {message::FirstLineNotDot}, false},
      {"first line is no NUMBER",
       Text({".LESSON 1", ".NUMBER 1"}),
       0,
       {message::NumberMissing},
       false},
      {"two blanks before the number",
       Text({".NUMBER  1", ".LESSON", ".EXER", ".LINES", "a"}),
       0,
       {message::NumberMissing},
       false},
      {"number missing", Text({".NUMBER"}), 0, {message::NumberMissing}, false},
      {"number unreadable", Text({".NUMBER 1x"}), 0, {message::NumberMissing}, false},
      {"number lower case command", Text({".number 1"}), 0, {message::NumberMissing}, false},
      {"stored count 40, file declares 41",
       Text({".NUMBER 41"}),
       40,
       {message::IncompatiblyModified},
       false},
      {"instructions after text",
       Text({".NUMBER 1", ".LESSON", ".EXER", "text", ".INSTR", ".LINES", "a"}),
       0,
       {message::InstructionsMisplaced, message::AnalysisFailed},
       true},
      {"second instructions in an exercise",
       Text({".NUMBER 1", ".LESSON", ".EXER", ".INSTR", "do this", ".INSTR", ".LINES", "a"}),
       0,
       {message::InstructionsMisplaced, message::AnalysisFailed},
       true},
      {"instructions before any exercise",
       Text({".NUMBER 0", ".INSTR"}),
       0,
       {message::InstructionsMisplaced, message::AnalysisFailed},
       true},
      {"13 drill lines for 12 declared",
       Text({".NUMBER 12", ".LESSON", ".EXER", ".LINES", "1", "2", "3", "4", "5", "6", "7", "8",
             "9", "10", "11", "12", "13"}),
       0,
       {message::TooManyLines, message::AnalysisFailed},
       true},
      {"too many passages",
       Text({".NUMBER 1", ".LESSON", ".EXER", ".CONTINUOUS", "x", ".PROOF", "y"}),
       0,
       {message::TooManyLines, message::AnalysisFailed},
       true},
      {"unknown command",
       Text({".NUMBER 1", ".LESSON", ".EXERCISE", ".LINES", "a"}),
       0,
       {message::UnrecognisedCommand, message::AnalysisFailed},
       true},
      {"three dots",
       Text({".NUMBER 0", "..."}),
       0,
       {message::UnrecognisedCommand, message::AnalysisFailed},
       true},
      {"lone dot",
       Text({".NUMBER 0", "."}),
       0,
       {message::UnrecognisedCommand, message::AnalysisFailed},
       true},
      {"unknown command on the last line",
       Text({".NUMBER 0", ".END"}),
       0,
       {message::UnrecognisedCommand, message::AnalysisFailed},
       true},
      {"11 drill lines for 12 declared",
       Text({".NUMBER 12", ".LESSON", ".EXER", ".LINES", "1", "2", "3", "4", "5", "6", "7", "8",
             "9", "10", "11"}),
       0,
       {message::CountDiffers},
       true},
  };
  for (const auto& c : cases) {
    AnalysisResult result = AnalyseCourseText(c.text, c.storedLineCount);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_EQ(Texts(result), c.messages) << c.name;
    EXPECT_EQ(result.linesReplaced, c.linesReplaced) << c.name;
    // Each message in these cases must be tied to a prompt, not just carry a text of its own.
    for (const auto& m : result.messages) EXPECT_TRUE(m.prompt.has_value()) << c.name;
  }
}

TEST(AnalyseCourse, TooManyLinesFailsOnTheThirteenthWithTwelveBuilt) {
  AnalysisResult result =
      AnalyseCourseText(Text({".NUMBER 12", ".LESSON", ".EXER", ".LINES", "1", "2", "3", "4", "5",
                              "6", "7", "8", "9", "10", "11", "12", "13"}),
                        0);
  EXPECT_EQ(result.lines.size(), 12u);
  EXPECT_EQ(result.lines.back().textLine, 16);
}

struct AcceptedCase {
  const char* name;
  sys::StoredText text;
  // Number of exercise lines the analysis must build, which is not the number of text lines: a
  // passage counts as one however long it is.
  std::size_t lines;
};

TEST(AnalyseCourse, AcceptedStructures) {
  const std::vector<AcceptedCase> cases = {
      {"two-dot lines between exercise and instructions",
       Text({".NUMBER 1", ".LESSON", ".EXER", "..", ".. a remark", ".INSTR", "Do it.", ".LINES",
             "a"}),
       1},
      {"lines block ended by an empty line",
       Text({".NUMBER 2", ".LESSON", ".EXER", ".LINES", "a", "b", "", "not a drill", "nor this"}),
       2},
      {"lines block ended by an exercise line",
       Text({".NUMBER 3", ".LESSON", ".EXER", ".PLAINLINES", "a", "b", ".EXER", ".LINES", "c"}), 3},
      {"empty continuous passage",
       Text({".NUMBER 2", ".LESSON", ".EXER", ".CONTINUOUS", ".EXER", ".CONTINUOUS", "text"}), 2},
      {"proof with its wrong copy",
       Text({".NUMBER 1", ".LESSON", ".EXER", ".PROOF", "The cat.", ".WRONG", "Teh cat."}), 1},
      {"declares and holds no lines", Text({".NUMBER 0"}), 0},
      {"dot command on the last line",
       Text({".NUMBER 1", ".LESSON", ".EXER", ".LINES", "a", ".EXER"}), 1},
      {"lines block at the end of the file",
       Text({".NUMBER 2", ".LESSON", ".EXER", ".LINES", "a", "b"}), 2},
      {"number followed by a remark",
       Text({".NUMBER 1 lines in all", ".LESSON", ".EXER", ".LINES", "a"}), 1},
      {"plus sign", Text({".NUMBER +1", ".LESSON", ".EXER", ".LINES", "a"}), 1},
  };
  for (const auto& c : cases) {
    AnalysisResult result = AnalyseCourseText(c.text, 0);
    EXPECT_TRUE(result.ok) << c.name;
    EXPECT_TRUE(result.messages.empty()) << c.name;
    EXPECT_EQ(result.lines.size(), c.lines) << c.name;
  }
}

// The counterpart of the 40 against 41 case: a nonzero stored count equal to the declared number
// does not stop the analysis.
TEST(AnalyseCourse, StoredCountThatMatchesIsAccepted) {
  EXPECT_TRUE(AnalyseCourseText(Text({".NUMBER 1", ".LESSON", ".EXER", ".LINES", "a"}), 1).ok);
}

// Checks the complete table for one course that mixes lessons, exercises and kinds. The numbers
// beside the text are the 1-based line numbers that the expected entries refer to, so inserting a
// line means renumbering both.
TEST(AnalyseCourse, ExerciseLineTableOfAFixtureCourse) {
  sys::StoredText text = Text({
      ".NUMBER 5",  // 1
      ".LESSON Home row =60 15 90 3",  // 2
      ".EXER Left hand",  // 3
      "..",  // 4
      ".INSTR",  // 5
      "Use the home keys.",  // 6
      ".LINES",  // 7
      "asdf",  // 8
      "fdsa",  // 9
      ".EXER Both hands",  // 10
      ".CONTINUOUS",  // 11
      "A short passage.",  // 12
      ".LESSON Proof \\",  // 13
      "=0 200 -1 0",  // 14
      ".EXER",  // 15
      ".INSTR",  // 16
      "Correct it.",  // 17
      ".PROOF",  // 18
      "The cat sat.",  // 19
      ".WRONG",  // 20
      "Teh cat sat.",  // 21
      ".PLAINLINES",  // 22
      "plain",  // 23
  });
  AnalysisResult result = AnalyseCourseText(text, 0);
  ASSERT_TRUE(result.ok);
  using sys::ExerciseLine;
  // The arguments follow the order of the ExerciseLine fields, with repetitions before accuracy,
  // whereas a heading gives accuracy before repetitions. "=60 15 90 3" therefore appears below as
  // 60, then 15, 3, 90.
  auto unit = [](int lesson, int columnLimit, int lessonLine, int wpm, int reps, int accuracy,
                 int exercise, int instructions, int exerLine, int lineInExercise, int textLine,
                 sys::ExerciseKind kind) {
    return ExerciseLine{std::uint8_t(lesson),     std::uint8_t(columnLimit),
                        std::int16_t(lessonLine), std::int16_t(wpm),
                        std::int16_t(reps),       std::int16_t(accuracy),
                        std::uint8_t(exercise),   std::int16_t(instructions),
                        std::int16_t(exerLine),   std::uint8_t(lineInExercise),
                        std::int16_t(textLine),   kind};
  };
  const std::vector<ExerciseLine> expected = {
      unit(1, 60, 2, 15, 3, 90, 1, 6, 3, 1, 8, sys::KindLines),
      unit(1, 60, 2, 15, 3, 90, 1, 6, 3, 2, 9, sys::KindLines),
      unit(1, 60, 2, 15, 3, 90, 2, 0, 10, 1, 12, sys::KindContinuous),
      unit(2, 79, 13, 20, 1, 50, 1, 17, 15, 1, 19, sys::KindProof),
      unit(2, 79, 13, 20, 1, 50, 1, 17, 15, 2, 23, sys::KindPlainLines),
  };
  // Has to stop the test on a mismatch, since the loop indexes both vectors by the expected size.
  ASSERT_EQ(result.lines.size(), expected.size());
  // Compared field by field so that a failure names the field, with the trace giving the entry.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ExerciseLine& got = result.lines[i];
    const ExerciseLine& want = expected[i];
    SCOPED_TRACE("exercise line " + std::to_string(i + 1));
    EXPECT_EQ(got.lesson, want.lesson);
    EXPECT_EQ(got.columnLimit, want.columnLimit);
    EXPECT_EQ(got.lessonLine, want.lessonLine);
    EXPECT_EQ(got.requiredWpm, want.requiredWpm);
    EXPECT_EQ(got.repetitions, want.repetitions);
    EXPECT_EQ(got.requiredAccuracy, want.requiredAccuracy);
    EXPECT_EQ(got.exercise, want.exercise);
    EXPECT_EQ(got.instructionsLine, want.instructionsLine);
    EXPECT_EQ(got.exerLine, want.exerLine);
    EXPECT_EQ(got.lineInExercise, want.lineInExercise);
    EXPECT_EQ(got.textLine, want.textLine);
    EXPECT_EQ(got.kind, want.kind);
  }
}

struct HeadingCase {
  const char* name;
  sys::StoredText text;  // line 1 is the lesson line
  // In heading order: column limit, words per minute, accuracy, repetitions.
  course::LessonValues values;
};

// An empty or unreadable field counts as 0, which stays 0 for speed and accuracy but becomes 79
// for the column limit and 1 for repetitions. Out of range values fall back to 79, 20, 50 and 1.
// The column limit is cut to its low byte before the range check, so 300 gives 300 - 256 = 44 and
// is accepted. 99999 does not fit 16 bits and so reads as 0 instead of falling back to 20.
TEST(LessonHeading, JoiningAndFields) {
  using V = course::LessonValues;
  const std::vector<HeadingCase> cases = {
      {"single blanks", Text({".LESSON Home =79 20 90 3"}), V{79, 20, 90, 3}},
      {"first field directly after =", Text({".LESSON Home =40 20 90 3"}), V{40, 20, 90, 3}},
      {"blank after = empties field 1", Text({".LESSON Home = 20 90 3"}), V{79, 20, 90, 3}},
      {"two blanks empty a field", Text({".LESSON Home =40  90 3"}), V{40, 0, 90, 3}},
      {"no = leaves all fields empty", Text({".LESSON Home row"}), V{79, 0, 0, 1}},
      {"unreadable fields count as 0", Text({".LESSON H =x1 2y ?? z"}), V{79, 0, 0, 1}},
      {"out of range fields", Text({".LESSON H =80 101 101 101"}), V{79, 20, 50, 1}},
      {"negative fields", Text({".LESSON H =-1 -1 -1 -1"}), V{79, 20, 50, 1}},
      {"column limit takes the low byte", Text({".LESSON H =300 0 0 100"}), V{44, 0, 0, 100}},
      {"overflowing number is unreadable", Text({".LESSON H =40 99999 20 2"}), V{40, 0, 20, 2}},
      {"text after field 4 ignored", Text({".LESSON H =40 30 80 2 and more"}), V{40, 30, 80, 2}},
      {"joined with backslash", Text({".LESSON Home row \\", "=50 25 95 4"}), V{50, 25, 95, 4}},
      {"joined without backslash", Text({".LESSON Home row =", "50 25 95 4"}), V{50, 25, 95, 4}},
      {"text line joined to a heading ending in a blank",
       Text({".LESSON Home row ", "=50 25 95 4"}), V{50, 25, 95, 4}},
      {"continuations chained with backslashes",
       Text({".LESSON Home\\", "  row  \\  ", "=50\\", "25 95 4", "=1 1 1 1"}), V{50, 25, 95, 4}},
      {"empty line ends the joining", Text({".LESSON Home \\", "", "=50 25 95 4"}), V{79, 0, 0, 1}},
      {"dot line ends the joining", Text({".LESSON Home \\", ".EXER =50 25 95 4"}), V{79, 0, 0, 1}},
      {"continuation trimmed of control characters", Text({".LESSON Home \\", "\t=50 25 95 4\x01"}),
       V{50, 25, 95, 4}},
  };
  for (const auto& c : cases) {
    // Joining and parsing are checked together here, and the joined heading is printed on failure
    // to show which of the two steps went wrong.
    std::string heading = course::JoinLessonHeading(c.text, 1);
    EXPECT_EQ(course::ParseLessonValues(heading), c.values) << c.name << ": \"" << heading << "\"";
  }
}

// Pins the exact blanks, because a doubled blank would empty a field. A backslash and the blanks
// before it become one blank, continuations are trimmed, and a blank follows each of them. Without
// a backslash nothing is put between the first line and the next, hence "Homenext". The blank
// after .LESSON is kept.
TEST(LessonHeading, JoinedTextIsAsBuilt) {
  EXPECT_EQ(course::JoinLessonHeading(Text({".LESSON Home  \\", " row\\", "=1 2 3 4"}), 1),
            " Home row =1 2 3 4 ");
  EXPECT_EQ(course::JoinLessonHeading(Text({".LESSON Home", "next"}), 1), " Homenext ");
  EXPECT_EQ(course::JoinLessonHeading(Text({".LESSON"}), 1), "");
}

// The blank after "=" empties the first field, so the column limit falls back to 79 and the
// numbers move along by one: 70 is the speed, 30 the accuracy and 95 the repetitions. The final 2
// is a fifth field and is ignored.
TEST(AnalyseCourse, HeadingValuesReachTheExerciseLines) {
  // A lesson line followed directly by a text line takes its values from it.
  AnalysisResult result = AnalyseCourseText(
      Text({".NUMBER 1", ".LESSON Two ", "= 70 30 95 2", ".EXER", ".LINES", "a"}), 0);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.lines[0].columnLimit, 79);
  EXPECT_EQ(result.lines[0].requiredWpm, 70);
  EXPECT_EQ(result.lines[0].requiredAccuracy, 30);
  EXPECT_EQ(result.lines[0].repetitions, 95);
}

// Lesson and exercise stay 0 when no .LESSON or .EXER came first, but the line within the exercise
// still starts at 1. The other values equal those of a heading without fields.
TEST(AnalyseCourse, LinesBeforeAnyLessonGetNeutralValues) {
  AnalysisResult result = AnalyseCourseText(Text({".NUMBER 1", ".LINES", "a"}), 0);
  ASSERT_TRUE(result.ok);
  const sys::ExerciseLine& unit = result.lines[0];
  EXPECT_EQ(unit.lesson, 0);
  EXPECT_EQ(unit.exercise, 0);
  EXPECT_EQ(unit.lineInExercise, 1);
  EXPECT_EQ(unit.columnLimit, 79);
  EXPECT_EQ(unit.repetitions, 1);
  EXPECT_EQ(unit.requiredWpm, 0);
}

// --- Bad input: refused with a clear message, never a crash.

TEST(AnalyseCourse, DeclaredCountsOutsideTheLimitsAreRefused) {
  // 1986 is the first number above the limit. 32768 and -32769 lie just outside 16 bits, and the
  // last one does not fit 32 bits either, so a conversion that wrapped could turn them into
  // acceptable counts.
  for (const char* number : {"-5", "5000", "1986", "32768", "-32769", "99999999999"}) {
    AnalysisResult result = AnalyseCourseText(Text({std::string(".NUMBER ") + number}), 0);
    EXPECT_FALSE(result.ok) << number;
    EXPECT_EQ(Texts(result), std::vector<AnalysisMessage>{message::NumberMissing}) << number;
    EXPECT_FALSE(result.linesReplaced) << number;
  }
  // The other side of the limit: 1985 is accepted as a number, and the text then fails merely
  // because it holds no lines.
  EXPECT_EQ(Texts(AnalyseCourseText(Text({".NUMBER 1985"}), 0)),
            std::vector<AnalysisMessage>{message::CountDiffers});
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Lengths run from
// 0 to 3999, which can include the empty text.
TEST(AnalyseCourse, RandomBytesAreRefused) {
  std::mt19937 random(1234);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(std::size_t(random() % 4000), '\0');
    for (char& c : bytes) c = char(random());
    // A leading dot could lead to a different message, so it is replaced to keep one expected
    // outcome for all rounds.
    if (!bytes.empty() && bytes[0] == '.') bytes[0] = 'x';
    AnalysisResult result = AnalyseCourseText(sys::MakeStoredText(bytes), 0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Texts(result), std::vector<AnalysisMessage>{message::FirstLineNotDot});
  }
}

TEST(AnalyseCourse, NulBytesAreRefused) {
  AnalysisResult zeros = AnalyseCourseText(sys::MakeStoredText(std::string(5000, '\0')), 0);
  EXPECT_EQ(Texts(zeros), std::vector<AnalysisMessage>{message::FirstLineNotDot});

  std::string withNul = testsupport::Lines({".NUMBER 1", ".LESSON", ".EXER", ".LINES", "a"});
  // ".NUMBER 1" is nine characters long, so index 9 puts the NUL between the digit and the CR LF.
  // The number must not be read as if it ended at the NUL.
  withNul.insert(9, 1, '\0');  // ".NUMBER 1\0"
  AnalysisResult inNumber = AnalyseCourseText(sys::MakeStoredText(withNul), 0);
  EXPECT_EQ(Texts(inNumber), std::vector<AnalysisMessage>{message::NumberMissing});

  std::string inCommand = testsupport::Lines({".NUMBER 1", ".LES", ".EXER", ".LINES", "a"});
  // The explicit length 4 keeps the leading NUL, which a plain literal would lose along with
  // everything after it. The line becomes ".LES", NUL, "SON" and must not pass for .LESSON.
  inCommand.insert(inCommand.find(".LES") + 4, std::string("\0SON", 4));
  AnalysisResult nulCommand = AnalyseCourseText(sys::MakeStoredText(inCommand), 0);
  EXPECT_EQ(Texts(nulCommand),
            (std::vector<AnalysisMessage>{message::UnrecognisedCommand, message::AnalysisFailed}));
}

// The line number within an exercise is stored in a byte, so the 256th drill line of one exercise
// cannot be numbered. 256 lines are declared to match, which keeps TooManyLines from being the
// reason, and the 255 lines that fit remain in the result.
TEST(AnalyseCourse, NumbersThatWouldNotFitAByteAreRefused) {
  std::vector<std::string> lines = {".NUMBER 256", ".LESSON", ".EXER", ".LINES"};
  for (int i = 0; i < 256; ++i) lines.push_back("x");
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  AnalysisResult result = AnalyseCourseText(sys::MakeStoredText(bytes), 0);
  ASSERT_EQ(result.messages.size(), 2u);
  EXPECT_EQ(result.messages[0], message::NumberTooLarge);
  EXPECT_EQ(result.messages[1], message::AnalysisFailed);
  EXPECT_EQ(result.lines.size(), 255u);
}

// Lines ended by a lone CR take one byte each, so a file within the store's
// size can hold more lines than the table's 16-bit line numbers reach.
TEST(AnalyseCourse, ExerciseLinesPastLine32767AreRefused) {
  // The lone CRs push the one drill line down to a chosen depth. It is the last line of the text,
  // so its number must equal the line count.
  auto courseAfter = [](int loneCrs) {
    return sys::MakeStoredText(".NUMBER 1\r\n" + std::string(std::size_t(loneCrs), '\r') +
                               "\r\n.LESSON\r\n.EXER\r\n.INSTR\r\nRead this\r\n.LINES\r\n"
                               "abc\r\n");
  };
  sys::StoredText within = courseAfter(30000);
  AnalysisResult accepted = AnalyseCourseText(within, 0);
  ASSERT_TRUE(accepted.ok);
  ASSERT_EQ(accepted.lines.size(), 1u);
  EXPECT_EQ(accepted.lines[0].textLine, within.lineCount());
  // Reading the text back through the stored number shows that the number still points at the
  // drill line.
  EXPECT_EQ(sys::StoredLineText(within, accepted.lines[0].textLine), "abc");

  sys::StoredText beyond = courseAfter(40000);
  // Guards the premise of the refusal: if lone CRs stopped counting as line ends, the rest would
  // test nothing. In 16 bits a line number of 40000 would wrap to -25536.
  ASSERT_GT(beyond.lineCount(), 32767);
  AnalysisResult refused = AnalyseCourseText(beyond, 0);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(Texts(refused),
            (std::vector<AnalysisMessage>{message::LineNumberTooLarge, message::AnalysisFailed}));
  EXPECT_TRUE(refused.lines.empty());
}

TEST(AnalyseCourse, OverlongLinesReadAsAbsent) {
  // Were this line skipped instead of ending the block, "after" would be a second drill line and
  // exceed the declared 1.
  std::string longDrill(300, 'a');
  // The over-long line ends the block like an empty line.
  AnalysisResult result = AnalyseCourseText(
      Text({".NUMBER 1", ".LESSON", ".EXER", ".LINES", "ok", longDrill, "after"}), 0);
  EXPECT_TRUE(result.ok);
  // An over-long first line is no dot line.
  EXPECT_EQ(Texts(AnalyseCourseText(Text({"." + longDrill}), 0)),
            std::vector<AnalysisMessage>{message::FirstLineNotDot});
}

}  // namespace

namespace {

// Lines of `words` words "ab", twenty to a line.
std::string PassageOf(int words) {
  std::string text;
  // A line break goes before each twentieth word except the first, and a blank before the others.
  // 41 words give lines of 20, 20 and 1. A full line has 59 characters, far below the 300 that the
  // analysis reads as absent.
  for (int w = 0; w < words; ++w) text += std::string(w % 20 == 0 ? (w ? "\r\n" : "") : " ") + "ab";
  return text + "\r\n";
}

// A run of blanks separates words once, and line ends and NUL bytes separate them too. The last
// text needs its explicit length 3, or it would end at the NUL.
TEST(PassagesTooLongToJudge, CountsWordsAsTheAnalysisDoes) {
  EXPECT_EQ(course::PassageWordCount(""), 0);
  EXPECT_EQ(course::PassageWordCount("The cat  sat."), 3);
  EXPECT_EQ(course::PassageWordCount("  a\r\nb c \r\n"), 3);
  EXPECT_EQ(course::PassageWordCount(std::string("a\0b", 3)), 2);
}

// A passage typed in full is compared with its source: beyond half the words
// the analysis takes, no run of it could be judged; a proof-reading passage
// is compared with its copy first. Drill lines are never too long.
TEST(PassagesTooLongToJudge, FindsThePassagesNoRunCouldBeJudgedOn) {
  struct Case {
    const char* what;
    std::string kind;
    int words, wrongWords;
    std::vector<course::PassageTooLong> found;
  };
  // A passage is held to this limit by itself. A proof-reading passage and its copy are also held
  // to a joint limit of 9360 words: 4000 + 5360 just fits, while 4000 + 5400 = 9400 is reported
  // with the sum.
  const int half = course::kMostJudgedPassageWords;
  const Case cases[] = {
      {"a continuous passage of the most words", ".CONTINUOUS", half, 0, {}},
      {"one word more", ".CONTINUOUS", half + 1, 0, {{5, half + 1, half}}},
      {"a proof-reading passage too long itself", ".PROOF", half + 1, 10, {{5, half + 1, half}}},
      {"a proof-reading copy too long beside it", ".PROOF", 4000, 5400, {{5, 9400, 9360}}},
      {"a proof-reading passage that fits", ".PROOF", 4000, 5360, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text =
        ".NUMBER 2\r\n.LESSON Long =79 0 0 1\r\n.EXER\r\n" + c.kind + "\r\n" + PassageOf(c.words);
    if (c.kind == ".PROOF") text += ".WRONG\r\n" + PassageOf(c.wrongWords);
    // A long drill line in each case, which must never turn up among the findings.
    text += ".EXER\r\n.LINES\r\n" + std::string(200, 'a') + "\r\n";
    const sys::StoredText stored = sys::MakeStoredText(text);
    const course::AnalysisResult analysis = AnalyseCourseText(stored, 0);
    // The lines of this analysis are the input of the check below, so it has to succeed first.
    ASSERT_TRUE(analysis.ok);
    EXPECT_EQ(course::PassagesTooLongToJudge(stored, analysis.lines), c.found);
  }
  EXPECT_EQ(course::PassageTooLongNotice({7, 4700, 4680}),
            "Passage at line 7 has 4700 words: over 4680 a run cannot be judged");
}

}  // namespace
