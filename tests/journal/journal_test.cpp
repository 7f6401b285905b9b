// The run journal's lines and file: the record cases written and read back,
// the check that catches any changed byte, a torn or damaged file read as far
// as it holds records, and appends that keep the file readable whatever
// happened to it before, a kill in the middle included.
#include "journal/journal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "dos/dos.h"
#include "support/crc32_reference.h"
#include "support/temp_folder.h"

namespace {

using sys::JournalRun;

// A missing file reads as empty text, the same as a file of no bytes.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  // Truncates, so nothing of an earlier case is left behind. The temporary stream closes with the
  // statement, before the code under test opens the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The date, the place and the requirements shared by the cases. The kind is left for the caller to
// set, because a line without one is refused when read back.
JournalRun BaseRun() {
  JournalRun run;
  run.year = 2026;
  run.month = 12;
  run.day = 22;
  run.hour = 9;
  run.minute = 5;
  run.second = 7;
  run.course = "KEYS";
  run.lesson = 1;
  run.exercise = 2;
  run.line = 3;
  run.requiredWpm = 20;
  run.requiredAccuracy = 90;
  return run;
}

// A drill of "fj fj" twice where f was typed as d once and j as k once.
JournalRun DrillWithTwoWrongKeys() {
  JournalRun run = BaseRun();
  run.kind = "lines";
  run.characters = 10;
  run.seconds = 4;
  run.mistakes = 2;
  // The figures agree with each other: 10 characters in 4 seconds are 150 a minute, 30 words of
  // five, and 2 mistakes in 10 leave 80 %.
  run.wpm = 30;
  run.accuracy = 80;
  // The keys stand in character order, blank before f before j, the order in which a tally hands
  // them over.
  run.keys = {{' ', 3, 0, 90, {}}, {'f', 4, 1, 160, {{'d', 1}}}, {'j', 4, 1, 150, {{'k', 1}}}};
  return run;
}

JournalRun PassageWithAMissingWord() {
  JournalRun run = BaseRun();
  run.kind = "continuous";
  run.characters = 40;
  run.seconds = 12;
  run.mistakes = 1;
  run.wpm = 40;
  run.accuracy = 87;
  run.words = {{"quick", "", "missing"}};
  return run;
}

struct RecordCase {
  const char* name;
  JournalRun run;
  std::vector<std::string> written;  // parts of the line as a teacher reads them
};

std::vector<RecordCase> RecordCases() {
  JournalRun practice = BaseRun();
  practice.kind = "practice";
  practice.line = 0;
  practice.text = "jar jam fj jf";
  // The keys typed instead are out of order on purpose: the carriage return sorts before h, and
  // the line expected below has it first.
  practice.keys = {{'j', 6, 2, 300, {{'h', 1}, {'\r', 1}}}};

  JournalRun accents = BaseRun();
  accents.kind = "lines";
  // The literal is split because a hex escape takes in all hex digits that follow: joined, the A
  // would become part of the code.
  accents.course =
      "FRAN\x80"
      "AIS";  // Ç in code page 437
  // The quote and the backslash have to be escaped in JSON, once as the key and once as the key
  // typed instead. 0x82 goes the other way: one byte here, two bytes of UTF-8 in the line.
  accents.keys = {{'"', 1, 1, 20, {{'\\', 1}}}, {0x82, 2, 0, 30, {}}};  // " and é

  JournalRun proof = BaseRun();
  proof.kind = "proof";
  // An empty first part goes with an extra word and an empty second part with a missing one, so
  // empty strings must survive the trip.
  proof.words = {{"teh", "the", "spelling"}, {"", "and", "extra"}, {"to day", "today", "joined"}};

  // The first case spells out the line from its opening brace and so fixes the order of the
  // fields; the others look for the parts that are special to them.
  return {
      {"drill with two wrong keys",
       DrillWithTwoWrongKeys(),
       {"{\"v\":1,\"at\":\"2026-12-22T09:05:07\",\"course\":\"KEYS\",\"lesson\":1,\"exercise\":2,"
        "\"line\":3,"
        "\"kind\":\"lines\",\"chars\":10,\"seconds\":4,\"mistakes\":2,\"wpm\":30,\"accuracy\":80,"
        "\"requiredWpm\":20,\"requiredAccuracy\":90,",
        "\"keys\":[[\" \",3,0,90,{}],[\"f\",4,1,160,{\"d\":1}],[\"j\",4,1,150,{\"k\":1}]]"}},
      {"passage with a missing word",
       PassageWithAMissingWord(),
       {"\"kind\":\"continuous\"", "\"words\":[[\"quick\",\"\",\"missing\"]]"}},
      {"practice line with a control key typed",
       practice,
       {"\"line\":0", "\"text\":\"jar jam fj jf\"", "[\"j\",6,2,300,{\"\\u000d\":1,\"h\":1}]"}},
      {"code page 437 letters and JSON's own characters",
       accents,
       {"\"course\":\"FRANÇAIS\"", "[\"\\\"\",1,1,20,{\"\\\\\":1}]", "[\"é\",2,0,30,{}]"}},
      {"proof reading with three classes",
       proof,
       {"[\"teh\",\"the\",\"spelling\"],[\"\",\"and\",\"extra\"],[\"to "
        "day\",\"today\",\"joined\"]"}},
  };
}

TEST(JournalRecord, EveryCaseIsWrittenOnOneCheckedLineAndReadBackTheSame) {
  // Each case is copied, not referenced, since the loop sorts inside the record before comparing.
  for (RecordCase c : RecordCases()) {
    SCOPED_TRACE(c.name);
    // typedInstead is kept in character order.
    for (sys::KeyFigures& f : c.run.keys) std::sort(f.typedInstead.begin(), f.typedInstead.end());
    const std::string line = sys::EncodeJournalLine(c.run);
    ASSERT_TRUE(line.ends_with("\"}\n"));
    // The journal is read line by line, so a line break inside a record would split it. The
    // carriage return of the practice case is written as an escape.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    for (const std::string& part : c.written)
      EXPECT_NE(line.find(part), std::string::npos) << part << "\n" << line;
    // Searched from the end, since the check is the last field. It covers the bytes before the
    // comma that leads into it, and neither itself nor the closing brace.
    const std::size_t check = line.rfind(",\"check\":\"");
    ASSERT_NE(check, std::string::npos);
    // Eight hex digits and the terminating null. The padding to eight matters: a value with
    // leading zeros would otherwise give a shorter field.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", sys::Crc32(std::string_view(line).substr(0, check)));
    EXPECT_EQ(line.substr(check), std::string(",\"check\":\"") + hex + "\"}\n");

    // The decoder is given the line without its line end, as a reader that splits at line ends
    // would hand it over.
    const std::optional<JournalRun> back =
        sys::DecodeJournalLine(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(back);
    // Compares whole records, so a field that is written but not read back fails here even when no
    // written part names it.
    EXPECT_EQ(*back, c.run);
  }
}

TEST(JournalRecord, Crc32IsTheCheckOfZipAndPng) {
  EXPECT_EQ(sys::Crc32(""), 0u);
  // The standard check value of this CRC, which catches a wrong polynomial, bit order or final
  // inversion.
  EXPECT_EQ(sys::Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(sys::Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(JournalRecord, Crc32GivesTheSameValuesByEveryMethodAtAnyLengthAndAlignment) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(32);
  std::string bytes(1200, '\0');
  for (char& b : bytes) b = char(random());
  // As many bytes go in as come out, so the text keeps its 1200 bytes and the ranges below stay
  // valid.
  bytes.replace(300, 64, 64, '\xFF');  // runs of all ones and all zeros in the folded part
  bytes.replace(500, 64, 64, '\0');
  // Sixteen neighbouring starts meet each alignment within a 16-byte block. The lengths go 0, 1, 2
  // up to 8, then 10, 12 and on by about an eighth, so short ones are tried closely and long ones
  // without a test for each.
  for (std::size_t from = 0; from < 16; ++from)
    for (std::size_t length = 0; from + length <= bytes.size(); length += 1 + length / 8) {
      const std::string_view part = std::string_view(bytes).substr(from, length);
      // Both functions are held against a slow reference and not just against each other, so an
      // error they shared would show.
      const std::uint32_t expected = testsupport::Crc32BitByBit(part);
      ASSERT_EQ(sys::Crc32(part), expected) << "from " << from << ", " << length << " bytes";
      ASSERT_EQ(sys::Crc32WithTables(part), expected) << "from " << from << ", " << length;
    }
}

TEST(JournalRecord, AnyChangedByteMakesTheLineUnreadable) {
  std::string line = sys::EncodeJournalLine(DrillWithTwoWrongKeys());
  // Without the line end the loop touches nothing but the record itself.
  line.pop_back();
  for (std::size_t at = 0; at < line.size(); ++at) {
    std::string changed = line;
    // Flipping the lowest bit changes the byte whatever it was. Writing a fixed character could
    // leave a byte as it is, and the line would rightly be read.
    changed[at] = char(changed[at] ^ 0x01);
    EXPECT_FALSE(sys::DecodeJournalLine(changed)) << "byte " << at;
  }
}

TEST(JournalRecord, LinesThatHoldTheirCheckButNoRecordAreRefused) {
  // Takes a record without its closing brace and adds a check that fits. A refusal below is then
  // due to the fields and not to a failed check.
  auto checked = [](const std::string& body) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", sys::Crc32(body));
    return body + ",\"check\":\"" + hex + "\"}";
  };
  const std::string head = "{\"v\":1,\"at\":\"2026-12-22T09:05:07\",\"kind\":\"lines\"";
  // The control for the list that follows: the bare head is read, so what is added to it is what
  // gets a line refused.
  EXPECT_TRUE(sys::DecodeJournalLine(checked(head)));
  EXPECT_TRUE(sys::DecodeJournalLine(checked(head + ",\"later\":{\"a\":[1,2.5,true,null]}")))
      << "a field a later writer adds is passed over";
  // The first three leave out or change what a record needs, the version and the kind. The rest
  // keep a good head and add one bad part, so damage in a single field refuses the whole line.
  const std::vector<std::string> refused = {
      "{\"at\":\"2026-12-22T09:05:07\",\"kind\":\"lines\"",  // no version
      "{\"v\":2,\"at\":\"2026-12-22T09:05:07\",\"kind\":\"lines\"",  // a version not known
      "{\"v\":1,\"at\":\"2026-12-22T09:05:07\"",  // no kind
      head + ",\"at\":\"22 Dec\"",  // a date not read
      head + ",\"chars\":-4",  // a negative count
      head + ",\"keys\":[[\"ab\",1,0,0,{}]]",  // two characters as a key
      head + ",\"keys\":[[\"\\u20ac\",1,0,0,{}]]",  // not in code page 437
      head + ",\"keys\":[[\"a\",1,0,0]]",  // a key without its typed keys
      head + ",\"course\":\"K\\uD800\"",  // half a surrogate pair
      head + ",\"deep\":" + std::string(40, '[') + std::string(40, ']'),  // nested too deep
      head + "} junk",
  };
  for (const std::string& body : refused)
    EXPECT_FALSE(sys::DecodeJournalLine(checked(body))) << body;
}

// Expects the body without its closing brace, cut before the check field, and closes it after the
// new check.
std::string WithCheck(const std::string& body) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", sys::Crc32(body));
  return body + ",\"check\":\"" + hex + "\"}";
}

// A record read from any line, written again, reads as the same record: what
// the reader takes in, the writer keeps. Only a date or time with a part
// outside the digits the writer gives it (a sign, say) is not kept.
void ExpectWrittenAgainTheSame(const JournalRun& run, const std::string& what) {
  const auto twoDigits = [](int part) { return part >= 0 && part <= 99; };
  // Not a failure but a case left out: a year read as -26 from "-026" has no spelling in the
  // writer's four digits, so there is nothing to compare.
  if (run.year < 0 || run.year > 9999 || !twoDigits(run.month) || !twoDigits(run.day) ||
      !twoDigits(run.hour) || !twoDigits(run.minute) || !twoDigits(run.second))
    return;
  const std::string again = sys::EncodeJournalLine(run);
  const std::optional<JournalRun> reread =
      sys::DecodeJournalLine(again.substr(0, again.size() - 1));
  // A failed assert leaves this helper alone and not the test that called it, so a caller that
  // should stop has to ask for it.
  ASSERT_TRUE(reread.has_value()) << what << "\n" << again;
  EXPECT_EQ(*reread, run) << what << "\n" << again;
}

TEST(JournalRecord, LinesNearTheWritersFormAreReadOrRefused) {
  const std::string written = sys::EncodeJournalLine(DrillWithTwoWrongKeys());
  // The body up to the check, which each case changes before WithCheck adds a new one. It ends
  // with the list of keys, which is why cases can append a field to it or cut its last bracket.
  const std::string body = written.substr(0, written.rfind(",\"check\""));
  // Changes the first match alone. Text that is not found is reported, since the line would
  // otherwise go on unchanged and a case expecting a record would pass without testing anything.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string changed = body;
    const std::size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? changed : changed.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string body;
    bool record;  // whether the line is read as a record
    // Left false, it claims nothing: the record may differ from the drill, and the comparison is
    // skipped.
    bool asWritten = false;  // the record is the one written, spelled otherwise
  };
  // Several pairs sit on either side of a limit. A count of 4294967295 is the largest that 32 bits
  // hold and is read, one more is refused; a line number stops before 2147483648 and a figure
  // before 9223372036854775808. A number too large refuses the line instead of being cut down to
  // fit.
  const std::vector<Case> cases = {
      {"as written", body, true, true},
      {"blanks between the fields", replaced(",\"lesson\":1", " , \"lesson\" : 1 "), true, true},
      {"a field name spelled with an escape", replaced("\"lesson\"", "\"les\\u0073on\""), true,
       true},
      {"the fields in another order",
       replaced("\"lesson\":1,\"exercise\":2", "\"exercise\":2,\"lesson\":1"), true, true},
      {"a field given twice", replaced("\"line\":3", "\"line\":3,\"line\":4"), true},
      {"the keys given twice", body + ",\"keys\":[[\"x\",1,0,5,{}]]", true},
      {"a field not known", replaced("\"kind\"", "\"later\":[1,{\"a\":null}],\"kind\""), true,
       true},
      {"leading zeros", replaced("\"chars\":10", "\"chars\":0010"), true, true},
      {"a count of eight digits", replaced("[\" \",3,", "[\" \",12345678,"), true},
      {"a count of ten digits", replaced("[\" \",3,", "[\" \",4294967295,"), true},
      {"a count past 32 bits", replaced("[\" \",3,", "[\" \",4294967296,"), false},
      {"a figure of eight digits", replaced("\"chars\":10", "\"chars\":12345678"), true},
      {"a figure of nineteen digits", replaced("\"chars\":10", "\"chars\":1234567890123456789"),
       true},
      {"a figure past 63 bits", replaced("\"chars\":10", "\"chars\":9223372036854775808"), false},
      {"a line number past 31 bits", replaced("\"line\":3", "\"line\":2147483648"), false},
      {"a negative accuracy", replaced("\"accuracy\":80", "\"accuracy\":-20"), true},
      {"a negative count", replaced("\"chars\":10", "\"chars\":-10"), false},
      {"a fraction", replaced("\"chars\":10", "\"chars\":10.5"), false},
      {"a string for a number", replaced("\"chars\":10", "\"chars\":\"10\""), false},
      {"a number for a string", replaced("\"kind\":\"lines\"", "\"kind\":7"), false},
      {"an empty kind", replaced("\"kind\":\"lines\"", "\"kind\":\"\""), false},
      {"a date with a sign", replaced("2026-12-22", "-026-12-22"), true},
      {"a date with a letter", replaced("2026-12-22", "2026-1x-22"), false},
      {"a key character escaped", replaced("[\"f\",", "[\"\\u0066\","), true, true},
      {"a control key as the key", replaced("[\"f\",", "[\"\\u0008\","), true},
      {"a key character outside ASCII", replaced("[\"f\",", "[\"\xc3\xa9\","), true},
      {"invalid UTF-8 as the key", replaced("[\"f\",", "[\"\xc3\","), false},
      {"two characters as a key", replaced("[\"f\",", "[\"ff\","), false},
      {"a key with many typed instead",
       replaced("{\"d\":1}", "{\"a\":1,\"b\":22,\"c\":333,\"d\":4444,\"e\":55555}"), true},
      {"a key typed instead without its count", replaced("{\"d\":1}", "{\"d\":}"), false},
      {"a key entry cut short", replaced(",160,{\"d\":1}]", ",160]"), false},
      {"an empty list of keys", replaced(body.substr(body.find("\"keys\"")), "\"keys\":[]"), true},
      {"a trailing comma in the keys", replaced("]]", "],]"), false},
      {"keys nested too deep",
       replaced("\"kind\"", "\"x\":" + std::string(40, '[') + std::string(40, ']') + ",\"kind\""),
       false},
      {"a version not known", replaced("{\"v\":1", "{\"v\":2"), false},
      {"the version as 01", replaced("{\"v\":1", "{\"v\":01"), true, true},
      {"text after the last field", body + "]", false},
      {"the line cut after a key", body.substr(0, body.size() - 1), false},
  };
  const JournalRun drill = DrillWithTwoWrongKeys();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = WithCheck(c.body);
    const std::optional<JournalRun> run = sys::DecodeJournalLine(line);
    // An assert, because the lines below depend on it; a refused line that was expected to be
    // refused is done after the next check.
    ASSERT_EQ(run.has_value(), c.record) << line;
    if (!run) continue;
    if (c.asWritten) {
      EXPECT_EQ(*run, drill) << line;
    }
    // Also run for records that differ from the drill: whatever was read has to survive being
    // written.
    ExpectWrittenAgainTheSame(*run, c.name);
  }
}

// Lines of every record case changed at random, each given a check that
// holds so that their fields are read: each is refused or read as a record
// that the writer writes again unchanged.
TEST(JournalRecord, RandomlyChangedLinesAreReadOrRefused) {
  std::mt19937 random(2026);
  // Digits, JSON's own marks and the letters of escapes and exponents, so that many changes hit
  // the syntax. The two bytes of é are drawn singly and can leave invalid UTF-8.
  const std::string pieces = "0123456789,:[]{}\"\\ -.eu\t\xc3\xa9zK";
  std::vector<std::string> bodies;
  for (const RecordCase& c : RecordCases()) {
    const std::string line = sys::EncodeJournalLine(c.run);
    bodies.push_back(line.substr(0, line.rfind(",\"check\"")));
  }
  int records = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string body = bodies[random() % bodies.size()];
    for (int edits = 1 + int(random() % 3); edits > 0; --edits) {
      // The position may be one past the end. Inserting and erasing accept that, but the two
      // branches that look at body[at] have to test for it first. It is drawn anew for each edit,
      // as the length changes.
      const std::size_t at = random() % (body.size() + 1);
      const char piece = pieces[random() % pieces.size()];
      switch (random() % 4) {
        case 0:
          if (at < body.size()) body[at] = piece;
          break;
        case 1: body.insert(at, 1, piece); break;
        case 2: body.erase(at, 1 + random() % 3); break;
        default:
          // Puts a row of one to ten equal digits before a digit, which drives numbers across the
          // limits of 32 and 63 bits far more often than single characters would.
          if (at < body.size() && body[at] >= '0' && body[at] <= '9')
            body.insert(at, std::string(1 + random() % 10, char('0' + random() % 10)));
      }
    }
    const std::optional<JournalRun> run = sys::DecodeJournalLine(WithCheck(body));
    if (!run) continue;
    ++records;
    // The number of the change and the body go into the message, enough to try a failing line by
    // itself.
    ExpectWrittenAgainTheSame(*run, "change " + std::to_string(n) + ": " + body);
    // Stops at the first record that cannot be read back, as the assert inside the helper does not
    // end this loop.
    if (HasFatalFailure()) return;
  }
  // Guards the test itself: if nearly all lines were refused, the comparison above would hardly
  // run and the test would pass empty.
  EXPECT_GT(records, 1000) << "enough of the changed lines are records to write them again";
}

TEST(JournalRecord, KeyTallyGathersKeystrokesByTheCharacterExpected) {
  sys::KeyTally tally;
  // The arguments are the character expected, the one typed, whether it was right, and the
  // hundredths it took.
  tally.note('f', 'f', true, 0);
  tally.note('j', 'k', false, 40);
  tally.note('j', 'j', true, 30);
  tally.note(' ', ' ', true, 20);
  tally.note('f', 'g', false, 50);
  tally.note('f', 'd', false, 10);
  tally.note('f', 'g', false, 10);
  // The time of wrong strokes counts as well: f has 0 + 50 + 10 + 10 = 70 and j 40 + 30 = 70. A
  // wrong stroke is booked under the key expected, so k, d and g get no entry of their own.
  const std::vector<sys::KeyFigures> expected = {
      {' ', 1, 0, 20, {}},
      {'f', 1, 3, 70, {{'d', 1}, {'g', 2}}},
      {'j', 1, 1, 70, {{'k', 1}}},
  };
  EXPECT_EQ(tally.keys(), expected);
}

// The middle record is of another kind, so a test that gathers kinds sees which records were read
// and in what order.
std::string ThreeRecords() {
  return sys::EncodeJournalLine(DrillWithTwoWrongKeys()) +
         sys::EncodeJournalLine(PassageWithAMissingWord()) +
         sys::EncodeJournalLine(DrillWithTwoWrongKeys());
}

TEST(JournalText, ALastRecordCutAnywhereLeavesEveryEarlierRecordAndNoDamage) {
  const std::string text = ThreeRecords();
  // The search starts before the final line end, so it finds the one that closes the second
  // record; the third begins behind it.
  const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
  // Runs from one byte of the last record to all but its last two bytes. A cut at lastStart would
  // leave no tail, and one that takes the line end alone leaves a whole record, tried after the
  // loop.
  for (std::size_t cut = lastStart + 1; cut + 1 < text.size(); ++cut) {
    std::vector<std::string> kinds;
    const sys::JournalReadSummary s =
        sys::ReadJournalText(std::string_view(text).substr(0, cut),
                             [&](const JournalRun& r) { kinds.push_back(r.kind); });
    EXPECT_EQ(kinds, (std::vector<std::string>{"lines", "continuous"})) << "cut at " << cut;
    EXPECT_EQ(s.damaged, 0);
    EXPECT_TRUE(s.tornTail);
    // goodEnd is the offset behind the last whole line, here the start of the torn one.
    EXPECT_EQ(s.goodEnd, std::int64_t(lastStart));
  }
  // Only the line end lost: the record is whole and read.
  const sys::JournalReadSummary s =
      sys::ReadJournalText(std::string_view(text).substr(0, text.size() - 1), {});
  EXPECT_EQ(s.records, 3);
  EXPECT_FALSE(s.tornTail);
}

TEST(JournalText, DamagedLinesArePassedOverCountedAndTheRestRead) {
  std::string text = ThreeRecords();
  const std::size_t second = text.find('\n') + 1;
  // Done before the insertion below, which would shift the offset held in second.
  text[second + 20] = '#';  // the second record damaged
  text.insert(0, "not a record\n\n");  // a foreign line, and an empty one that is no damage
  int records = 0;
  const sys::JournalReadSummary s =
      sys::ReadJournalText(text, [&](const JournalRun&) { ++records; });
  EXPECT_EQ(records, 2);
  EXPECT_EQ(s.damaged, 2);
  // With the insertion the lines are: foreign, empty, record, damaged, record. The first and the
  // fourth count as damage, and the empty one still has a number of its own.
  EXPECT_EQ(s.firstDamagedLine, 1);
  EXPECT_FALSE(s.tornTail);
  // Damage further up does not hold goodEnd back: the text ends with a whole line, so all of it is
  // kept.
  EXPECT_EQ(s.goodEnd, std::int64_t(text.size()));
}

TEST(JournalText, ATextFedInPiecesOfAnySizeReadsAsWhole) {
  std::string text = ThreeRecords();
  text.insert(text.find('\n') + 1, "damaged\n");
  text += "{\"torn";
  std::vector<std::string> whole;
  const sys::JournalReadSummary all =
      sys::ReadJournalText(text, [&](const JournalRun& r) { whole.push_back(r.kind); });
  // Single bytes split each line and each line end; 300 leaves pieces that begin and end inside
  // records; the full size is one feed.
  for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(300), text.size()}) {
    std::vector<std::string> kinds;
    sys::JournalReader reader([&](const JournalRun& r) { kinds.push_back(r.kind); });
    for (std::size_t at = 0; at < text.size(); at += piece)
      reader.feed(std::string_view(text).substr(at, piece));
    // The reader can judge the last line only when told that no more follows: until then a torn
    // tail looks like a line still arriving.
    const sys::JournalReadSummary s = reader.finish();
    EXPECT_EQ(kinds, whole) << "pieces of " << piece;
    EXPECT_EQ((std::tuple{s.records, s.damaged, s.firstDamagedLine, s.tornTail, s.goodEnd}),
              (std::tuple{3, 1, 2, true, std::int64_t(text.size() - 6)}))
        << "pieces of " << piece;
  }
  EXPECT_EQ(all.records, 3);
}

TEST(JournalName, SitsBesideTheStudentFileUnderItsBaseName) {
  // The extension is replaced in the case of the name, .FGR by .FGJ and .fgr by .fgj. A name
  // without one gets .FGJ added.
  EXPECT_EQ(sys::JournalNameFor("SMITH1.FGR"), "SMITH1.FGJ");
  EXPECT_EQ(sys::JournalNameFor("lee2.fgr"), "lee2.fgj");
  EXPECT_EQ(sys::JournalNameFor("ODD"), "ODD.FGJ");
}

class JournalFile : public ::testing::Test {
 protected:
  JournalFile() { platform::dos::pending() = {}; }
  ~JournalFile() override { platform::dos::pending() = {}; }
  // Counts through the callback and passes the summary on when asked, so a test can set the two
  // against each other.
  int count(const std::string& text, sys::JournalReadSummary* summary = nullptr) {
    int n = 0;
    sys::JournalReadSummary s = sys::ReadJournalText(text, [&](const JournalRun&) { ++n; });
    if (summary) *summary = s;
    return n;
  }
  // Has to stay declared before path: members are initialised in this order, and path is built
  // from the folder.
  testsupport::TempFolder folder;
  std::string path = folder.path() + "LEE1.FGJ";
  std::string line = sys::EncodeJournalLine(DrillWithTwoWrongKeys());
};

TEST_F(JournalFile, AMissingJournalIsStartedAndLinesAreAppended) {
  std::string text;
  // A missing journal is a state of its own and not an error, which the last check of this test
  // confirms: no I/O result is left pending.
  EXPECT_EQ(sys::ReadJournalFile(path, text), sys::JournalFileState::Missing);
  ASSERT_TRUE(sys::AppendJournalLine(path, line));
  ASSERT_TRUE(sys::AppendJournalLine(path, line));
  EXPECT_EQ(ReadAll(path), line + line);
  EXPECT_EQ(sys::ReadJournalFile(path, text), sys::JournalFileState::Read);
  EXPECT_EQ(text, line + line);
  int records = 0;
  // The same file through the other overload, which feeds a reader and leaves finish to the
  // caller.
  sys::JournalReader reader([&](const JournalRun&) { ++records; });
  EXPECT_EQ(sys::ReadJournalFile(path, reader), sys::JournalFileState::Read);
  EXPECT_EQ(reader.finish().records, 2);
  EXPECT_EQ(records, 2);
  EXPECT_EQ(platform::dos::pending().ioResult, 0);
}

TEST_F(JournalFile, AnAppendAfterATornTailCutsOnlyTheTail) {
  struct Case {
    const char* name;
    std::string before;  // the file before the append
    std::string kept;  // what of it stays
  };
  const std::string whole = line + line;
  // A torn tail goes, with one exception: when the record is whole and lacks just its line end,
  // the append supplies it and the record stays. The long tail has its last line end more than one
  // read block back, so the search for it has to go on past the first block.
  const std::vector<Case> cases = {
      {"torn in the middle", whole + line.substr(0, line.size() / 2), whole},
      {"one byte of a line", whole + "{", whole},
      {"a whole record without its line end", whole + line.substr(0, line.size() - 1),
       whole + line},
      {"nothing but a torn line", line.substr(0, 30), ""},
      {"a tail longer than one read block", whole + std::string(10000, 'x'), whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(path, c.before);
    ASSERT_TRUE(sys::AppendJournalLine(path, line));
    EXPECT_EQ(ReadAll(path), c.kept + line);
    sys::JournalReadSummary s;
    // The lines are all of one length, so size divided by length is the number of records: with
    // two kept and one added, 3.
    EXPECT_EQ(count(ReadAll(path), &s), int((c.kept.size() + line.size()) / line.size()));
    EXPECT_EQ(s.damaged, 0);
    EXPECT_FALSE(s.tornTail);
  }
}

TEST_F(JournalFile, DamageInsideTheFileStaysAndNewLinesAreStillRead) {
  // The file ends with a whole line, so the append finds no tail to cut and must leave the garbage
  // in the middle alone.
  std::string damaged = line + "garbage\n" + line;
  WriteAll(path, damaged);
  ASSERT_TRUE(sys::AppendJournalLine(path, line));
  sys::JournalReadSummary s;
  EXPECT_EQ(count(ReadAll(path), &s), 3);
  EXPECT_EQ(s.damaged, 1);
  EXPECT_EQ(ReadAll(path), damaged + line) << "nothing written before is changed";
}

// Anything but a regular file is refused, and said as the student files and
// texts say it: a link (even one to nowhere), a FIFO (never blocked on) or a
// device is "Not a regular file", a folder is access denied.
TEST_F(JournalFile, OnlyARegularFileIsWrittenOrRead) {
  // The target of the link has known contents, so the end of the test can tell that nothing was
  // written through the link.
  const std::string outside = folder.file("outside.txt", "keep");
  std::filesystem::create_symlink(outside, path);
  const std::string dangling = folder.path() + "NOWHERE.FGJ";
  std::filesystem::create_symlink(folder.path() + "missing", dangling);
  const std::string fifo = folder.path() + "FIFO.FGJ";
  // Nobody holds the other end, so a plain open for reading or writing would wait forever and the
  // test would hang instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The path comes with a slash at its end, cut off in the table below so that the folder is met
  // under a plain file name.
  const std::string directory = folder.folder("DIR.FGJ");
  using platform::dos::code::AccessDenied;
  using platform::dos::code::NotRegularFile;
  struct Case {
    const char* what;
    std::string path;
    int code;
  } cases[] = {
      {"a link", path, NotRegularFile},
      {"a link to nowhere", dangling, NotRegularFile},
      {"a FIFO", fifo, NotRegularFile},
      {"/dev/null", "/dev/null", NotRegularFile},
      {"a folder", directory.substr(0, directory.size() - 1), AccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(sys::AppendJournalLine(c.path, line));
    // Asked after each of the three calls, so the append, the read into a string and the read
    // through a reader are each held to the same code.
    EXPECT_EQ(platform::dos::takeIoResult(), c.code);
    std::string text;
    EXPECT_EQ(sys::ReadJournalFile(c.path, text), sys::JournalFileState::Unreadable);
    EXPECT_EQ(platform::dos::takeIoResult(), c.code);
    sys::JournalReader reader({});
    EXPECT_EQ(sys::ReadJournalFile(c.path, reader), sys::JournalFileState::Unreadable);
    EXPECT_EQ(platform::dos::takeIoResult(), c.code);
  }
  EXPECT_EQ(ReadAll(outside), "keep");
  // The append must not create the target of the dangling link either.
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "missing"));
}

// A writer killed at random moments while it appends, now and then leaving
// half a line first as a write cut short by a crash would: every time, the
// journal it leaves reads without damage, and the next append joins it.
TEST_F(JournalFile, KillsAtRandomMomentsNeverLeaveAJournalThatCannotBeRead) {
  std::mt19937 random(18);
  // Up to 3 milliseconds, so a kill may come before the child's first append or after several. The
  // seed fixes the pauses but not where the child is when the signal arrives.
  std::uniform_int_distribution<int> microseconds(0, 3000);
  int before = 0;
  for (int kill = 0; kill < 200; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never gets back to the test's own code: it loops until it is killed, or leaves
      // by _exit when a write fails.
      for (int n = 0;; ++n) {
        // Each third round leaves half a line without a line end, which the append after it has to
        // cut. The file is not created here, so before the first append the open may fail and the
        // step is skipped.
        if (n % 3 == 2) {
          const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
          if (fd >= 0 && ::write(fd, line.data(), line.size() / 2) < 0) ::_exit(1);
          if (fd >= 0) ::close(fd);
        }
        sys::AppendJournalLine(path, line);
      }
    }
    ::usleep(useconds_t(microseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Fails if the child ended by itself, since then no kill was tested. The wait above also means
    // that the child is gone before the parent writes.
    ASSERT_TRUE(WIFSIGNALED(status));

    // Appends before reading, so the journal is judged after the repair: any torn tail the kill
    // left has been cut by then.
    ASSERT_TRUE(sys::AppendJournalLine(path, line)) << "after kill " << kill;
    std::string text;
    ASSERT_EQ(sys::ReadJournalFile(path, text), sys::JournalFileState::Read);
    sys::JournalReadSummary s;
    const int now = count(text, &s);
    ASSERT_EQ(s.damaged, 0) << "after kill " << kill;
    ASSERT_FALSE(s.tornTail);
    // Strictly more, even if the child was killed before it wrote anything, because the parent's
    // own append adds one record in each round.
    ASSERT_GT(now, before) << "every record read before is still read, the new one too";
    before = now;
  }
}

}  // namespace
