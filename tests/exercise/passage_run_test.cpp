#include "exercise/passage_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/kept_text.h"
#include "exercise/difference_strips.h"
#include "exercise/word_analysis.h"
#include "passage_fixture.h"
#include "support/files.h"
#include "system/colour_slots.h"

namespace {

namespace key = platform::key;
using sys::colour::ProseSource;
using testsupport::PassageFixture;

class PassageRunTest : public PassageFixture {
 protected:
  platform::Attr prose(int slot) const { return session.config.colour(ProseSource, slot); }
  // The attribute a shown screen had at a cell.
  static platform::Attr attrAt(const platform::CellGrid& shown, int r, int c) {
    return shown[std::size_t(platform::cellIndex(r, c))].attr;
  }
  // The program's end arrives once, just before the first ESC still to come
  // is read: the text in hand is kept as the end keeps it.
  void endTheProgramBeforeTheNextEsc() {
    auto ended = std::make_shared<bool>(false);
    beforeEachKey([this, ended] {
      if (*ended || typed.empty() || typed.front() != key::Esc) return;
      editor::KeepUnsavedText(session);
      *ended = true;
    });
  }
};

const std::vector<std::string> kSource = {"The cat sat on the mat.", "A dog ran in the park.",
                                          "Birds sing every morning."};

TEST_F(PassageRunTest, ContinuousPassageWithOneSpellingErrorIsClassifiedAndRecorded) {
  beforeEachKey([this] { backend.setClock().advance(20); });  // a key every fifth of a second
  type("The cat sta on the mat.\rA dog ran in the park.\rBirds sing every morning.");
  type({key::Esc});
  type("xx");  // the strips' continue prompt, then the classification's
  ASSERT_TRUE(exercise::RunPassageExercise(session));

  // While typing: the source in its window with the first row lit.
  const std::string& first = snapshots.front();
  EXPECT_NE(snapshotRow(first, 2).find("Text to Type"), std::string::npos);
  EXPECT_EQ(snapshotRow(first, 3).substr(1, 23), kSource[0]);
  EXPECT_EQ(attrAt(shownScreens.front(), 3, 2), prose(sys::colour::prose_source_slot::Hilite));
  EXPECT_EQ(attrAt(shownScreens.front(), 4, 2), prose(sys::colour::Window));
  EXPECT_EQ(snapshotRow(first, 14).substr(1, 45), "WORD PROCESSING Mode - RETURN key is optional");
  EXPECT_NE(snapshotRow(first, 15).find("START AT ANY TIME"), std::string::npos);
  // After the first RETURN the light is on the second line.
  const std::size_t afterReturn = kSource[0].size() + 1;
  EXPECT_EQ(attrAt(shownScreens[afterReturn], 4, 2), prose(sys::colour::prose_source_slot::Hilite));
  EXPECT_EQ(attrAt(shownScreens[afterReturn], 3, 2), prose(sys::colour::Window));
  EXPECT_EQ(snapshotRow(snapshots[afterReturn], 16).substr(1, 23), "The cat sta on the mat.");

  // The strips: the misspelt word marked under the typed letters.
  const std::string& strips = snapshots[snapshots.size() - 2];
  EXPECT_EQ(snapshotRow(strips, 14).substr(1, 23), "The cat sat on the mat.");
  EXPECT_EQ(snapshotRow(strips, 15).substr(1, 11), "        XXX");
  EXPECT_EQ(snapshotRow(strips, 16).substr(1, 23), "The cat sta on the mat.");
  EXPECT_EQ(snapshotRow(strips, 18).substr(1, 22), kSource[1]);

  // The classification screen.
  const std::string& results = snapshots.back();
  EXPECT_EQ(snapshotRow(results, 14).substr(1, 77),
            "You have had 1 go at this exercise.                ERROR CLASSIFICATION      ");
  EXPECT_EQ(snapshotRow(results, 15).substr(46, 32), "Spelling ...................   1");
  EXPECT_EQ(snapshotRow(results, 16).substr(46, 32), "Word Transposition .........   0");
  EXPECT_EQ(snapshotRow(results, 16).substr(1, 32), "The exercise had 74 characters. ");
  EXPECT_EQ(snapshotRow(results, 17).substr(1, 26), "You typed 74 characters.  ");
  // 72 keys, a fifth of a second apart from the first: 14 s for 74 characters.
  EXPECT_EQ(snapshotRow(results, 18).substr(1, 43), "Your speed was 63 WPM and accuracy was 92% ");
  EXPECT_EQ(snapshotRow(results, 19).substr(1, 40), "Required speed 0 WPM and accuracy is 0% ");
  EXPECT_EQ(snapshotRow(results, 20).substr(1, 23), "Your fastest speed was ");
  EXPECT_EQ(snapshotRow(results, 23).substr(1, 26), "You completed this line OK");
  EXPECT_EQ(snapshotRow(results, 24).substr(60, 18), "Total Mistakes   1");

  const sys::StudentRecord& r = record(1);
  EXPECT_EQ(r.attempts, 1);
  EXPECT_EQ(r.lastMistakes, 1);
  EXPECT_EQ(r.totalMistakes, 1);
  EXPECT_EQ(r.totalCharacters, 74);
  EXPECT_EQ(r.lastSeconds, 14);
  EXPECT_EQ(r.lastWpm, 63);
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(session.course.currentLine, 2);  // completed: the course moves on
  EXPECT_TRUE(session.passage.stored);
  EXPECT_EQ(session.passage.counts[sys::ErrorCounter::Spelling], 1);
  EXPECT_EQ(session.passage.strips.size(), 3u);
  EXPECT_FALSE(session.exercise.active);
}

TEST_F(PassageRunTest, FrameNotesFollowTheSourceLine) {
  type("The cat sat on the mat.\rA dog ran in the park.\rBirds sing every morning.\r");
  type({key::Down, key::Up, key::Esc});
  type("xx");
  exercise::RunPassageExercise(session);
  const std::size_t lastReturn = 74 - 2 + 1 + 1;  // three lines and three RETURNs typed
  EXPECT_NE(snapshotRow(snapshots[lastReturn], 12).find("No More Text"), std::string::npos);
  EXPECT_EQ(attrAt(shownScreens[lastReturn], 5, 2), prose(sys::colour::prose_source_slot::Hilite));
  // Up moves the light back and the note says there is more.
  EXPECT_NE(snapshotRow(snapshots[lastReturn + 2], 12).find("More Text Follows"),
            std::string::npos);
  EXPECT_EQ(attrAt(shownScreens[lastReturn + 2], 4, 2),
            prose(sys::colour::prose_source_slot::Hilite));
}

TEST_F(PassageRunTest, BackspaceOverALineEndGoesBackToTheLineBefore) {
  type("The cat sat on the mat.\r");
  type({key::Backspace});
  type("\rA dog ran in the park.\rBirds sing every morning.");
  type({key::Esc});
  type("xx");
  exercise::RunPassageExercise(session);
  const std::size_t afterBackspace = kSource[0].size() + 2;
  EXPECT_EQ(attrAt(shownScreens[afterBackspace], 3, 2),
            prose(sys::colour::prose_source_slot::Hilite));
  EXPECT_EQ(snapshotRow(snapshots[afterBackspace], 17).substr(1, 5), "     ");
  EXPECT_EQ(session.passage.counts.total, 0);
  EXPECT_EQ(record(1).lastMistakes, 0);
}

TEST_F(PassageRunTest, WordProcessingModeWrapsTheWordThatReachesTheEdge) {
  std::string line1;
  for (int k = 0; k < 15; ++k) line1 += (k ? " abcd" : "abcd");  // 74 characters
  load(".NUMBER 1\r\n.LESSON Wrap =79 0 0 1\r\n.EXER\r\n.CONTINUOUS\r\n" + line1 +
       "\r\nefgh ij\r\n");
  setReturnNeeded(false);
  type(line1 + " efgh ij");
  type({key::Esc});
  type("xx");
  exercise::RunPassageExercise(session);
  const std::string& atEnd = snapshots[line1.size() + 8];  // when ESC was read
  EXPECT_EQ(snapshotRow(atEnd, 16).substr(1, 78), line1 + std::string(4, ' '));
  EXPECT_EQ(snapshotRow(atEnd, 17).substr(1, 8), "efgh ij ");
  EXPECT_EQ(attrAt(shownScreens[line1.size() + 8], 4, 2),
            prose(sys::colour::prose_source_slot::Hilite));
  EXPECT_EQ(session.passage.counts.total, 0);
}

TEST_F(PassageRunTest, ReturnNeededModeLetsALongLineRunOn) {
  std::string line1;
  for (int k = 0; k < 15; ++k) line1 += (k ? " abcd" : "abcd");
  load(".NUMBER 1\r\n.LESSON Wrap =79 0 0 1\r\n.EXER\r\n.CONTINUOUS\r\n" + line1 +
       "\r\nefgh ij\r\n");
  setReturnNeeded(true);
  type(line1 + " efgh ij");
  type({key::Esc});
  type("xx");
  exercise::RunPassageExercise(session);
  const std::string& atEnd = snapshots[line1.size() + 8];
  EXPECT_EQ(snapshotRow(atEnd, 14).substr(1, 27), "You must use the RETURN key");
  EXPECT_EQ(snapshotRow(atEnd, 16).substr(1, 78), line1 + " efg");
  EXPECT_EQ(snapshotRow(atEnd, 17).substr(1, 5), "h ij ");
  // The source light stays on the first line: no line end was typed.
  EXPECT_EQ(attrAt(shownScreens[line1.size() + 8], 3, 2),
            prose(sys::colour::prose_source_slot::Hilite));
}

TEST_F(PassageRunTest, TypingStopsAtTheBufferLimitAndIsStillAnalysed) {
  type(std::string(74 + 100, 'q'));
  for (int k = 0; k < 6; ++k) type({key::Esc});
  exercise::RunPassageExercise(session);
  EXPECT_TRUE(anySnapshotHas("Too many characters typed. Exercise Aborted."));
  EXPECT_EQ(record(1).attempts, 1);
  EXPECT_EQ(session.passage.typedLength, 174);
  EXPECT_GT(record(1).lastMistakes, 0);
}

// A typed text may hold more words than the word table of its source: the
// words beyond are left out, said once, and the rest is still analysed.
TEST_F(PassageRunTest, WordsBeyondTheTableAreLeftOutAndSaid) {
  load(".NUMBER 1\r\n.LESSON Short =79 0 0 1\r\n.EXER\r\n.CONTINUOUS\r\nabcdefghij\r\n");
  type("a b c d e f g h i");  // nine words; ten source characters give a table of 7
  type({key::Esc});
  type("mxx");  // the message, the strips, the classification
  ASSERT_TRUE(exercise::RunPassageExercise(session));
  int said = 0;
  for (const std::string& s : snapshots)
    said += s.find("Too many Words in string") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_EQ(record(1).attempts, 1);
  EXPECT_TRUE(session.passage.stored);
  // The seven typed words kept: the first against the source word, the six
  // after it a run of extra words.
  EXPECT_EQ(session.passage.counts[sys::ErrorCounter::Spelling], 1);
  EXPECT_EQ(session.passage.counts[sys::ErrorCounter::ExtraRuns], 2);
  EXPECT_EQ(session.passage.counts.total, 3);
  EXPECT_EQ(record(1).lastMistakes, 3);
}

// A program ended while a passage is typed keeps what was typed: the end's
// saving runs at a key read, as a hangup's does. After the run nothing is in
// hand.
TEST_F(PassageRunTest, ThePassageBeingTypedIsKeptWhenTheProgramEndsMeanwhile) {
  session.student.fileName = "LEE1.FGR";
  const std::string keptFile = session.dirs.student + "LEE1.FGK";
  type("The cat\rsat");
  type({key::Esc});
  type("xx");
  endTheProgramBeforeTheNextEsc();
  ASSERT_TRUE(exercise::RunPassageExercise(session));
  ASSERT_TRUE(std::filesystem::exists(keptFile));
  EXPECT_EQ(testsupport::ReadText(keptFile), "The cat\r\nsat");
  std::filesystem::remove(keptFile);
  editor::KeepUnsavedText(session);
  EXPECT_FALSE(std::filesystem::exists(keptFile));
}

// The letters of the national keyboards are typed into a passage as they
// arrive (code page 437 above 127), never refused with a beep.
TEST_F(PassageRunTest, TheLettersOfNationalKeyboardsAreTyped) {
  session.student.fileName = "LEE1.FGR";
  const std::string keptFile = session.dirs.student + "LEE1.FGK";
  const std::string typedText =
      "Gr\x81\xE1"
      "e \x84\x94\x82\xA4\x9C";  // Grüße äöéñ£
  type(typedText);
  type({key::Esc});
  type("xx");
  endTheProgramBeforeTheNextEsc();
  ASSERT_TRUE(exercise::RunPassageExercise(session));
  EXPECT_EQ(testsupport::ReadText(keptFile), typedText);
  std::filesystem::remove(keptFile);
}

TEST_F(PassageRunTest, NothingTypedRecordsNothing) {
  type({key::Esc});
  EXPECT_TRUE(exercise::RunPassageExercise(session));
  EXPECT_EQ(record(1).attempts, 0);
  EXPECT_FALSE(session.passage.stored);
  EXPECT_EQ(session.course.currentLine, 1);
}

// Corrects the first three lines of the faulty copy in the editor: each line
// is emptied from its end and typed again.
TEST_F(PassageRunTest, ProofReadingShowsInitialAndRemainingErrors) {
  session.course.currentLine = 2;
  course::SelectCurrentLine(session);
  for (int k = 0; k < 3; ++k) {
    type({key::End, key::CtrlHome});
    type(kSource[std::size_t(k)]);
    type({key::Down});
  }
  type({key::Esc});  // leaves the editor
  type({key::Esc});  // five strips do not fit: the viewer pages until ESC
  type("x");  // the classification's continue prompt
  ASSERT_TRUE(exercise::RunPassageExercise(session));

  EXPECT_NE(snapshots.front().find("Proof Reading"), std::string::npos);
  EXPECT_NE(snapshots.front().find("The cat sta on the mat."), std::string::npos);
  const std::string& results = snapshots.back();
  EXPECT_EQ(snapshotRow(results, 17).substr(1, 18), "Initial Errors: 5 ");
  EXPECT_EQ(snapshotRow(results, 18).substr(1, 34), "You have 2 mistake(s) remaining.  ");
  EXPECT_EQ(snapshotRow(results, 19).substr(46, 32), "Missing Words ..............   1");
  EXPECT_EQ(snapshotRow(results, 17).substr(46, 32), "Extra Words ................   1");
  EXPECT_EQ(snapshotRow(results, 15).substr(46, 32), "Spelling ...................   0");
  EXPECT_EQ(snapshotRow(results, 24).substr(60, 18), "Total Mistakes   2");
  EXPECT_EQ(record(2).lastMistakes, 2);
  EXPECT_EQ(record(2).fastestWpm, 0);
  EXPECT_EQ(session.passage.initialErrors, 5);
  EXPECT_EQ(session.passage.kind, sys::KindProof);
}

// A proof-reading passage of 9000 words left as it is: both analyses are
// refused, and the run is still recorded with the mistakes it had before.
TEST_F(PassageRunTest, TooManyWordsAreRefusedAndTheRunStillRecorded) {
  std::string passage;
  for (int line = 0; line < 450; ++line) {
    for (int k = 0; k < 20; ++k) passage += k ? " ab" : "ab";
    passage += "\r\n";
  }
  load(".NUMBER 1\r\n.LESSON Long =79 0 0 1\r\n.EXER\r\n.PROOF\r\n" + passage + ".WRONG\r\n" +
       passage);
  session.student.record(1).lastMistakes = 7;
  type("m");  // the first refusal's message
  type({key::Esc});  // leaves the editor
  type("m");  // the second refusal's message
  type("x");  // the classification's continue prompt
  exercise::RunPassageExercise(session);
  int refusals = 0;
  for (const std::string& s : snapshots)
    refusals += s.find("Too many words to analyse") != std::string::npos;
  EXPECT_EQ(refusals, 2);
  const sys::StudentRecord& r = record(1);
  EXPECT_EQ(r.attempts, 1);
  EXPECT_EQ(r.lastMistakes, 7);
  EXPECT_EQ(r.totalMistakes, 7);
  EXPECT_EQ(r.totalCharacters, std::int16_t(passage.size() - 2));
  EXPECT_FALSE(r.completed);
  EXPECT_FALSE(session.passage.stored);
  const std::string& results = snapshots.back();
  EXPECT_NE(results.find(exercise::kNotJudged), std::string::npos) << results;
  EXPECT_EQ(results.find("mistake(s) remaining"), std::string::npos) << results;
}

// A continuous passage over the analysable size typed in full: the analysis
// is refused, and the run is an attempt that is not completed. The results
// say that it could not be judged and show no accuracy or counts that would
// read as a faultless run.
TEST_F(PassageRunTest, APassageThatCannotBeJudgedIsAttemptedAndNotCompleted) {
  std::string line;
  for (int k = 0; k < 20; ++k) line += k ? " ab" : "ab";
  std::string passage, typing;
  for (int n = 0; n < 235; ++n) {  // 4700 words a text: 9400 together
    passage += line + "\r\n";
    typing += line + (n + 1 < 235 ? "\r" : "");
  }
  load(".NUMBER 1\r\n.LESSON Long =79 0 0 1\r\n.EXER\r\n.CONTINUOUS\r\n" + passage);
  type(typing);
  type({key::Esc});
  type("m");  // the refusal's message
  type("x");  // the results' continue prompt
  ASSERT_TRUE(exercise::RunPassageExercise(session));
  EXPECT_TRUE(anySnapshotHas("Too many words to analyse"));
  const sys::StudentRecord& r = record(1);
  EXPECT_EQ(r.attempts, 1);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(session.course.currentLine, 1) << "the course does not move on";
  const std::string& results = snapshots.back();
  EXPECT_NE(results.find(exercise::kNotJudged), std::string::npos) << results;
  for (const char* misleading : {"accuracy was", "Total Mistakes", "You completed this line OK"})
    EXPECT_EQ(results.find(misleading), std::string::npos) << misleading;
  EXPECT_NE(results.find("You typed 14333 characters"), std::string::npos) << results;
}

// The proof-reading passages of the shipped course each hold one mistake of
// each of the seven kinds their instructions name.
TEST(ShippedPassages, ProofReadingCopiesHoldOneMistakeOfEachKind) {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/courses/KEYS.CRS", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const sys::StoredText stored = sys::MakeStoredText(text);
  const course::AnalysisResult analysis = course::AnalyseCourseText(stored, 0);
  ASSERT_TRUE(analysis.ok);
  testsupport::HeadlessSession h;
  h.session.textStore.slots[0] = stored;
  int proofs = 0, continuous = 0;
  for (const sys::ExerciseLine& line : analysis.lines) {
    if (line.kind == sys::KindContinuous) {
      ++continuous;
      EXPECT_GT(exercise::LoadPassageTexts(h.session, line).source.size(), 200u);
    }
    if (line.kind != sys::KindProof) continue;
    ++proofs;
    const exercise::PassageTexts texts = exercise::LoadPassageTexts(h.session, line);
    const int prime = exercise::WordTablePrime(texts.source.size());
    const auto a = exercise::AnalysePassage(exercise::BuildWordList(texts.source, prime),
                                            exercise::BuildWordList(texts.faulty, prime));
    SCOPED_TRACE(texts.source.substr(0, 40));
    for (sys::ErrorCounter c : {sys::ErrorCounter::Spelling, sys::ErrorCounter::SpacingIncorrect,
                                sys::ErrorCounter::WordTransposition, sys::ErrorCounter::ExtraWords,
                                sys::ErrorCounter::JoinedWords, sys::ErrorCounter::MissingWords,
                                sys::ErrorCounter::SplitWords})
      EXPECT_EQ(a.counts[c], 1);
    EXPECT_EQ(a.counts.total, 7);
  }
  EXPECT_EQ(proofs, 3);
  EXPECT_GE(continuous, 4);
}

// The course's check of passage sizes counts words as the analysis does.
TEST(ShippedPassages, TheCourseCountsAPassagesWordsAsTheAnalysisDoes) {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/courses/KEYS.CRS", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const sys::StoredText stored = sys::MakeStoredText(text);
  const course::AnalysisResult analysis = course::AnalyseCourseText(stored, 0);
  ASSERT_TRUE(analysis.ok);
  EXPECT_TRUE(course::PassagesTooLongToJudge(stored, analysis.lines).empty());
  testsupport::HeadlessSession h;
  h.session.textStore.slots[0] = stored;
  std::vector<std::string> texts = {"  two  words \r\nand\r\n three \r\n"};
  for (const sys::ExerciseLine& line : analysis.lines) {
    if (line.kind != sys::KindContinuous && line.kind != sys::KindProof) continue;
    const exercise::PassageTexts passage = exercise::LoadPassageTexts(h.session, line);
    texts.push_back(passage.source);
    if (line.kind == sys::KindProof) texts.push_back(passage.faulty);
  }
  for (const std::string& t : texts) {
    const int prime = exercise::WordTablePrime(t.size());
    EXPECT_EQ(course::PassageWordCount(t), exercise::BuildWordList(t, prime).count()) << t;
  }
}

class StripViewerTest : public PassageFixture {};

TEST_F(StripViewerTest, MoreStripsThanFitPageOneStripAtATime) {
  for (int k = 1; k <= 5; ++k) {
    sys::DifferenceStrip strip;
    const std::string text = "strip " + std::to_string(k);
    for (std::size_t c = 0; c < text.size(); ++c)
      strip.rows[0][c] = platform::Cell{std::uint8_t(text[c]), 0x0A};
    session.passage.strips.push_back(strip);
  }
  session.passage.stored = true;
  type({key::PgDn, key::Down, key::PgDn, key::PgUp, key::Up, key::Up, key::Esc});
  exercise::ShowDifferenceStrips(session);
  const std::vector<std::string> tops = {"strip 1", "strip 2", "strip 3", "strip 3",
                                         "strip 2", "strip 1", "strip 1"};
  ASSERT_EQ(snapshots.size(), tops.size());
  for (std::size_t k = 0; k < tops.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(snapshotRow(snapshots[k], 14).substr(1, 7), tops[k]);
    // Three strips in the eleven rows, an empty row between them.
    EXPECT_EQ(snapshotRow(snapshots[k], 22).substr(1, 5), "strip");
    EXPECT_EQ(snapshotRow(snapshots[k], 17).substr(1, 5), "     ");
  }
  EXPECT_NE(snapshotRow(snapshots.front(), 25).find("PgDn,PgUp, \x18\x19"), std::string::npos);
  EXPECT_NE(snapshotRow(snapshots.front(), 25).find("Press F1 for HELP, ESC to STOP exercise"),
            std::string::npos);
}

TEST_F(StripViewerTest, StripsThatFitWaitForOneKey) {
  session.passage.strips.resize(2);
  type("x");
  exercise::ShowDifferenceStrips(session);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_NE(snapshotRow(snapshots.front(), 25).find("Any Other Key to CONTINUE"),
            std::string::npos);
}

// Display shows the stored strips and classification again; with none
// stored it shows nothing.
TEST_F(StripViewerTest, DisplayShowsTheStoredClassificationAgain) {
  exercise::DisplayPassageResult(session);
  EXPECT_TRUE(snapshots.empty());

  type("The cat sat on the mat.\rA dog ran in the park.\rBirds sing every morning.");
  type({key::Esc});
  type("xx");
  exercise::RunPassageExercise(session);
  session.course.currentLine = 1;
  course::SelectCurrentLine(session);
  const std::size_t before = snapshots.size();
  type("nxx");  // no printing, then the strips and the classification
  exercise::DisplayPassageResult(session);
  ASSERT_EQ(snapshots.size(), before + 3);
  EXPECT_NE(snapshotRow(snapshots[before], 14).find("Do you want to sent output to Printer(Y/N)?"),
            std::string::npos);
  EXPECT_EQ(snapshotRow(snapshots[before + 1], 14).substr(1, 23), kSource[0]);
  EXPECT_EQ(snapshotRow(snapshots[before + 2], 24).substr(60, 18), "Total Mistakes   0");
  EXPECT_EQ(snapshotRow(snapshots[before + 2], 23).substr(1, 26), "You completed this line OK");
}

// A completed run moves the student on to the next line; Display then still
// shows the figures of the line that was typed, not the empty record of the
// line now current.
TEST_F(StripViewerTest, DisplayAfterACompletedRunShowsTheFiguresOfTheTypedLine) {
  beforeEachKey([this] { backend.setClock().advance(20); });
  type("The cat sta on the mat.\rA dog ran in the park.\rBirds sing every morning.");
  type({key::Esc});
  type("xx");
  exercise::RunPassageExercise(session);
  ASSERT_EQ(session.course.currentLine, 2) << "the completed passage leads to the next line";
  const std::string afterRun = snapshots.back();
  beforeEachKey({});
  type("nxx");
  exercise::DisplayPassageResult(session);
  const std::string& shown = snapshots.back();
  for (int row = 14; row <= 24; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(snapshotRow(shown, row), snapshotRow(afterRun, row));
  }
  EXPECT_EQ(snapshotRow(shown, 14).substr(1, 35), "You have had 1 go at this exercise.");
}

}  // namespace
