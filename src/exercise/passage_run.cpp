#include "exercise/passage_run.h"

#include <algorithm>
#include <memory>

#include "course/analysis.h"
#include "course/course.h"
#include "editor/run_editor.h"
#include "exercise/difference_strips.h"
#include "exercise/exercise_report.h"
#include "exercise/exercise_window.h"
#include "exercise/line_judge.h"
#include "exercise/word_analysis.h"
#include "journal/student_journal.h"
#include "student/student_file.h"
#include "system/colour_slots.h"
#include "system/session.h"
#include "system/stopwatch.h"
#include "system/text_store.h"
#include "terminal/keys.h"

namespace exercise {

// The course checks passages against the analysis' own limit.
static_assert(course::kMostAnalysedWords == kMaxAnalysedWords);

namespace {

namespace key = platform::key;
using sys::colour::ProseSource;

constexpr std::uint8_t kEsc = 27, kReturn = 13, kBackspace = 8;
// A stored line end is two characters and counts as two towards the length limit and the groups of
// five.
constexpr std::string_view kLineEnd = "\r\n";
// Typing may run this far past the source passage's length.
constexpr std::size_t kTypedMargin = 100;

const char kTooManyWords[] = "Too many words to analyse";
const char kTooManyWordsInString[] = "Too many Words in string ";
const char kTooManyCharacters[] = "Too many characters typed. Exercise Aborted.";

void ShowMessage(sys::Session& session, const std::string& text) {
  session.messages.text = text;
  session.messages.show();
}

// The "Text to Type " window: the source passage, one course line per row,
// with the line being typed lit and a note on the bottom frame line.
class SourceWindow {
 public:
  // Keeps a reference to the lines, so the caller's vector must outlive the window.
  SourceWindow(sys::Session& session, const std::vector<std::string>& lines)
      : session_(session), lines_(lines) {}
  ~SourceWindow() { close(); }
  SourceWindow(const SourceWindow&) = delete;
  SourceWindow& operator=(const SourceWindow&) = delete;

  // False when the window cannot be created or displayed. After a failed display window_ is still
  // set, and the destructor disposes of it. The note about more text appears at once just when the
  // passage has more lines than the window has rows.
  bool open() {
    const sys::Configuration& c = session_.config;
    platform::WindowSpec spec;
    spec.rect = {1, 2, 80, 12};
    spec.windowAttr = c.colour(ProseSource, sys::colour::Window);
    spec.frameAttr = c.colour(ProseSource, sys::colour::Border);
    spec.headerAttr = c.colour(ProseSource, sys::colour::Title);
    spec.header = c.prompt(sys::Prompt::TextToType);
    window_ = session_.windows.create(spec);
    if (!window_ || !session_.windows.display(*window_)) return false;
    draw();
    if (int(lines_.size()) > rows()) note(sys::Prompt::MoreTextFollows);
    return true;
  }
  // Clearing window_ makes a second call harmless, which matters because the destructor calls
  // close() too.
  void close() {
    if (!window_) return;
    session_.windows.dispose(*window_);
    window_ = nullptr;
  }

  void next() {
    if (!window_) return;
    if (current_ + 1 >= int(lines_.size())) {
      note(sys::Prompt::NoMoreText);
      return;
    }
    ++current_;
    if (current_ - top_ >= rows()) ++top_;  // the lit last row stays; the text moves up
    draw();
    note(sys::Prompt::MoreTextFollows);
  }
  void previous() {
    if (!window_ || current_ == 0) return;
    --current_;
    if (current_ < top_) top_ = current_;
    draw();
    note(sys::Prompt::MoreTextFollows);
  }

 private:
  // Reads the window, so it may be called just while one is open; next() and previous() check for
  // that first.
  int rows() const { return window_->inside().height(); }
  void draw() {
    const platform::Rect in = window_->inside();
    const sys::Configuration& c = session_.config;
    for (int r = 0; r < in.height(); ++r) {
      const int index = top_ + r;
      std::string text = index < int(lines_.size()) ? lines_[std::size_t(index)] : std::string();
      // Padding to the full width wipes what a longer line left in this row, and rows past the end
      // of the passage come out blank.
      text.resize(std::size_t(in.width()), ' ');
      const platform::Attr attr =
          index == current_ ? c.colour(ProseSource, sys::colour::prose_source_slot::Hilite)
                            : c.colour(ProseSource, sys::colour::Window);
      session_.screen.writeString(in.y1 + r, in.x1, text, attr);
    }
  }
  void note(sys::Prompt text) {
    const platform::Rect& r = window_->rect();
    // The note lies on the bottom frame line, so the frame is redrawn first; otherwise the tail of
    // a longer note would remain behind a shorter one.
    session_.windows.drawFrame(*window_);
    session_.screen.writeString(r.y2, r.x1 + 2, session_.config.prompt(text),
                                session_.config.colour(ProseSource, sys::colour::Select));
  }

  sys::Session& session_;
  const std::vector<std::string>& lines_;
  platform::Window* window_ = nullptr;
  int current_ = 0;  // the passage line being typed
  int top_ = 0;  // the passage line in the window's first row
};

// The typed text and its picture in the typing rows of the exercise window:
// lines end at a stored CR LF, and a line longer than a row goes on in the
// next one.
class TypingPad {
 public:
  // firstRow is the 1-based row of the exercise window where typing begins, below the
  // instructions. A window 12 rows high with firstRow 3 leaves 12 - 3 + 1 = 10 typing rows, and at
  // least one row is kept.
  TypingPad(sys::Session& session, int firstRow) : session_(session), firstRow_(firstRow) {
    const platform::Rect in = ExerciseInside(session);
    width_ = in.width();
    rows_ = std::max(1, in.height() - firstRow + 1);
  }

  const std::string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }

  void append(char ch) { text_.push_back(ch); }
  void appendLineEnd() { text_ += kLineEnd; }
  // Removes the last character; a line end goes as a whole. True when a line
  // end was removed.
  bool removeLast() {
    if (text_.ends_with(kLineEnd)) {
      text_.resize(text_.size() - 2);
      return true;
    }
    if (!text_.empty()) text_.pop_back();
    return false;
  }
  // After a character that filled its row: the word it ends moves to the next
  // row behind a stored line end, unless it fills the whole row. True when it
  // moved.
  bool wrapWord() {
    const std::size_t lineStart = currentLineStart();
    const std::size_t length = text_.size() - lineStart;
    if (length == 0 || length % std::size_t(width_) != 0) return false;
    if (text_.size() >= 2 && text_[text_.size() - 2] == '\n') return false;
    std::size_t start = text_.size();
    while (start > lineStart && text_[start - 1] != ' ') --start;
    if (text_.size() - start >= std::size_t(width_)) return false;
    text_.insert(start, kLineEnd);
    return true;
  }

  // Lays out the whole text afresh and shows its last rows, so an insertion by wrapWord() or a
  // removed line end needs no special drawing.
  void draw() {
    std::vector<std::string> rows(1);
    for (std::size_t k = 0; k < text_.size(); ++k) {
      if (text_.compare(k, 2, kLineEnd) == 0) {
        rows.emplace_back();
        ++k;
        continue;
      }
      // A new row is opened when a further character needs it, not when the row fills, so a full
      // row followed by a line end does not leave an empty row between them.
      if (int(rows.back().size()) == width_) rows.emplace_back();
      rows.back().push_back(text_[k]);
    }
    // A full last row puts the cursor at the start of the next one.
    if (int(rows.back().size()) == width_) rows.emplace_back();
    const int cursorRow = int(rows.size()) - 1;
    // Keeps the cursor's row in view: with 10 typing rows and the cursor on row 12, counted from
    // 0, top is 3 and rows 3 to 12 are shown.
    const int top = std::max(0, cursorRow - rows_ + 1);
    const platform::Rect in = ExerciseInside(session_);
    for (int r = 0; r < rows_; ++r) {
      std::string row = top + r < int(rows.size()) ? rows[std::size_t(top + r)] : std::string();
      row.resize(std::size_t(width_), ' ');
      session_.screen.writeString(in.y1 + firstRow_ - 1 + r, in.x1, row,
                                  session_.screen.textAttr());
    }
    // The cursor is placed relative to the window, while the rows above are written with the
    // window's own origin added.
    session_.screen.gotoXY(int(rows.back().size()) + 1, firstRow_ + cursorRow - top);
  }

 private:
  std::size_t currentLineStart() const {
    const std::size_t end = text_.rfind(kLineEnd);
    return end == std::string::npos ? 0 : end + 2;
  }

  sys::Session& session_;
  int firstRow_;
  int width_ = 78;
  int rows_ = 1;
  std::string text_;
};

// Timing of groups of five stored characters, read after every key.
class GroupTimer {
 public:
  explicit GroupTimer(sys::ExerciseClock& clock) : clock_(clock) {}
  void afterKey(std::size_t stored) {
    if (stored % 5 != 0) return;
    const std::int32_t reading = clock_.ElapsedHundredths();
    fastest_ = std::min(fastest_, reading - groupReading_);
    groupReading_ = reading;
  }
  std::int32_t fastest() const { return fastest_; }

 private:
  sys::ExerciseClock& clock_;
  std::int32_t groupReading_ = 0;
  std::int32_t fastest_ = 2147483647;
};

// Reads the keys of a continuous passage until ESC or the buffer is full;
// returns the typed text.
std::string TypeContinuousPassage(sys::Session& session, SourceWindow* source,
                                  std::size_t sourceLength, sys::ExerciseClock& clock,
                                  std::int32_t& fastestGroup) {
  platform::Screen& screen = session.screen;
  const sys::BasicDefaults settings = session.config.settings();
  const bool fullScreen = session.flags.fullScreenMode;
  TypingPad pad(session, fullScreen ? 4 : 3);
  GroupTimer timer(clock);
  const std::size_t limit = sourceLength + kTypedMargin;
  bool started = false;
  // What was typed outlives the program if it is ended meanwhile.
  session.exercise.textInHand = [&pad]() -> std::optional<std::string> { return pad.text(); };
  struct Release {
    sys::ExerciseState& state;
    ~Release() { state.textInHand = nullptr; }
  } release{session.exercise};
  pad.draw();
  for (;;) {
    const platform::KeyWord k = session.ReadKeyWithHelp();
    if (!started) {
      clock.StartExerciseClock();
      started = true;
    }
    const std::uint8_t ch = platform::keyChar(k);
    bool done = false;
    if (platform::isExtended(k)) {
      if (k == key::Up && source) source->previous();
      else if (k == key::Down && source) source->next();
      else if (k != key::Up && k != key::Down) sys::ErrorBeep(screen, settings);
    } else if (ch == kEsc) {
      done = true;
    } else if ((ch >= 32 && ch <= 126) || IsNationalLetter(ch)) {
      pad.append(char(ch));
      if (!settings.returnNeeded && ch != ' ' && pad.wrapWord() && source) source->next();
    } else if (ch == kBackspace) {
      if (pad.removeLast() && source) source->previous();
    } else if (ch == kReturn) {
      pad.appendLineEnd();
      if (source) source->next();
    } else {
      sys::ErrorBeep(screen, settings);
    }
    pad.draw();
    timer.afterKey(pad.size());
    if (done) break;
    if (pad.size() >= limit) {
      ShowMessage(session, kTooManyCharacters);
      break;
    }
  }
  fastestGroup = timer.fastest();
  return pad.text();
}

// The analysis of a finished text against the source word list; keeps the
// classification in the session unless the texts are refused.
PassageAnalysis AnalyseAndStore(sys::Session& session, const WordList& source,
                                const std::string& text, const sys::ExerciseLine& line,
                                std::vector<sys::JudgedWord>* judged = nullptr) {
  // Both word lists are built with the same prime, which the callers derive from the length of the
  // source text.
  const WordList typed = BuildWordList(text, source.prime());
  if (typed.overflowed()) ShowMessage(session, kTooManyWordsInString);
  PassageAnalysis analysis = AnalysePassage(source, typed);
  // A refusal returns before session.passage is touched, so whatever it held stays as it was.
  if (analysis.refused) {
    ShowMessage(session, kTooManyWords);
    return analysis;
  }
  sys::PassageResult& stored = session.passage;
  // Taken before discard() and put back afterwards: the second analysis of a proof run, made on
  // the corrected text, must keep the error count of the first.
  const int initialErrors = stored.initialErrors;
  stored.discard();
  stored.stored = true;
  stored.kind = line.kind;
  stored.counts = analysis.counts;
  stored.initialErrors = line.kind == sys::KindProof ? initialErrors : 0;
  stored.strips = BuildDifferenceStrips(analysis, source, typed, StripColoursOf(session));
  // The list of wrong words is wanted for the journal of the finished run; the first look at a
  // faulty copy passes no list.
  if (judged) *judged = WordsJudgedWrong(analysis, source, typed);
  return analysis;
}

// Analyses the finished text, shows the strips and finishes the run.
void AnalyseAndFinish(sys::Session& session, const WordList& source, const std::string& text,
                      std::size_t sourceLength, std::int32_t seconds, std::int32_t fastestGroup,
                      const sys::ExerciseLine& line) {
  PassageRun run;
  const PassageAnalysis analysis = AnalyseAndStore(session, source, text, line, &run.judgedWords);
  run.typedLength = int(text.size());
  run.sourceLength = int(sourceLength);
  run.seconds = seconds;
  run.fastestGroup = fastestGroup;
  // A refused analysis still finishes the run. The flag tells ComputePassageResults() to leave the
  // mistake count alone, and the list of wrong words stays empty.
  run.analysed = !analysis.refused;
  run.mistakes = analysis.counts.total;
  FinishPassageRun(session, run);
}

// False means that the source window could not be opened. Leaving without typing anything returns
// true, but nothing is analysed or recorded.
bool RunContinuous(sys::Session& session, const sys::ExerciseLine& line,
                   const PassageTexts& texts) {
  platform::Screen& screen = session.screen;
  const WordList source = BuildWordList(texts.source, WordTablePrime(texts.source.size()));
  std::unique_ptr<SourceWindow> window;
  if (!session.flags.fullScreenMode) {
    window = std::make_unique<SourceWindow>(session, texts.sourceLines);
    if (!window->open()) return false;
  }
  ShowExerciseStatus(session);
  SelectExerciseTextWindow(session);
  screen.clearWindow();
  const bool returnNeeded = session.config.settings().returnNeeded;
  screen.writeLine(session.config.prompt(returnNeeded ? sys::Prompt::MustUseReturn
                                                      : sys::Prompt::WordProcessingMode));
  screen.writeLine(session.config.prompt(sys::Prompt::StartAtAnyTime));
  if (session.flags.fullScreenMode) screen.writeLine();
  screen.setCursorShape(platform::CursorShape::Normal);
  // Drops keys pressed before the typing rows were ready, since the first key read starts the
  // clock and may enter the text.
  screen.flushKeys();

  sys::ExerciseClock clock(screen.clock());
  std::int32_t fastestGroup = 2147483647;
  const std::string typed =
      TypeContinuousPassage(session, window.get(), texts.source.size(), clock, fastestGroup);
  // Read before the analysis and the screens, so their time does not count. Part seconds are
  // dropped: 1299 hundredths give 12.
  const std::int32_t seconds = clock.ElapsedHundredths() / 100;
  if (!typed.empty())
    AnalyseAndFinish(session, source, typed, texts.source.size(), seconds, fastestGroup, line);
  screen.setCursorShape(platform::CursorShape::Hidden);
  return true;
}

bool RunProof(sys::Session& session, const sys::ExerciseLine& line, const PassageTexts& texts) {
  const WordList source = BuildWordList(texts.source, WordTablePrime(texts.source.size()));
  // The faulty copy is judged first, as if it had been typed.
  const PassageAnalysis initial = AnalyseAndStore(session, source, texts.faulty, line);
  // Set after the analysis because AnalyseAndStore() carries over the count that was there before,
  // which belongs to an earlier run.
  session.passage.initialErrors = initial.refused ? 0 : initial.counts.total;

  std::string corrected = texts.faulty;
  editor::EditorRequest request;
  request.title = " Proof Reading ";
  request.bufferSize = texts.faulty.size() + 101;
  request.proofMode = true;
  request.text = &corrected;
  sys::ExerciseClock clock(session.screen.clock());
  // Started before the editor opens, so unlike in continuous typing the time spent reading before
  // the first key counts.
  clock.StartExerciseClock();
  const editor::EditorOutcome outcome = editor::RunEditor(session, request);
  if (!outcome.started) {
    // The faulty copy has already been stored as a result; without an editing run it must not
    // remain as one.
    session.passage.discard();
    return false;
  }
  const std::int32_t seconds = clock.ElapsedHundredths() / 100;
  // The text ends at the first null character, if there is one, so nothing behind it is judged.
  if (const std::size_t end = corrected.find('\0'); end != std::string::npos) corrected.resize(end);
  if (!corrected.empty())
    AnalyseAndFinish(session, source, corrected, texts.source.size(), seconds, 0, line);
  session.screen.setCursorShape(platform::CursorShape::Hidden);
  return true;
}

// Passage lines: from `first` up to the next line that begins with ".".
int CollectLines(const sys::Session& session, int first, std::vector<std::string>& lines) {
  int n = first;
  std::string text;
  while (sys::GetStoredLine(session, sys::kCourseTextSlot, n, text) && !text.starts_with('.')) {
    lines.push_back(text);
    ++n;
  }
  return n;
}

// Line ends go between lines and not after the last, so "ab" and "cd" give 6 characters. This
// length is the source length that the results work with.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) text += kLineEnd;
    text += lines[k];
  }
  return text;
}

ClassificationFigures FiguresOf(const sys::Session& session) {
  ClassificationFigures f;
  const sys::PassageResult& p = session.passage;
  f.kind = p.kind;
  f.sourceLength = p.sourceLength;
  f.typedLength = p.typedLength;
  f.initialErrors = p.initialErrors;
  f.completed = p.completed;
  // Shown before its classification is given up, a refused analysis keeps none.
  f.judged = p.stored;
  f.counts = p.counts;
  const sys::CourseState& course = session.course;
  const int n = p.line != 0 ? p.line : course.currentLine;
  if (n >= 1 && n <= int(course.lines.size()) && n <= course.lineCount) {
    const sys::ExerciseLine& line = course.lines[std::size_t(n - 1)];
    f.requiredWpm = line.requiredWpm;
    f.requiredAccuracy = line.requiredAccuracy;
  }
  if (session.student.hasCourse() && n >= 1 && n <= int(session.student.current().records.size())) {
    const sys::StudentRecord& r = session.student.record(n);
    f.attempts = r.attempts;
    f.lastSeconds = r.lastSeconds;
    f.lastWpm = r.lastWpm;
    f.fastestWpm = r.fastestWpm;
    f.lastMistakes = r.lastMistakes;
  }
  return f;
}

}  // namespace

PassageTexts LoadPassageTexts(const sys::Session& session, const sys::ExerciseLine& line) {
  PassageTexts texts;
  const int after = CollectLines(session, line.textLine, texts.sourceLines);
  texts.source = JoinLines(texts.sourceLines);
  if (line.kind == sys::KindProof) {
    std::vector<std::string> faulty;
    std::string dotLine;
    // The faulty copy follows the "." line that ends the source. When the stored text ends without
    // such a line, the faulty copy stays empty.
    if (sys::GetStoredLine(session, sys::kCourseTextSlot, after, dotLine))
      CollectLines(session, after + 1, faulty);
    texts.faulty = JoinLines(faulty);
  }
  return texts;
}

bool RunPassageExercise(sys::Session& session) {
  const sys::ExerciseLine* current = session.course.current();
  if (!current || !session.main.exercise) return true;
  // A copy, because FinishPassageRun() can move the course to another line before the run returns
  // here.
  const sys::ExerciseLine line = *current;
  const PassageTexts texts = LoadPassageTexts(session, line);
  session.exercise.active = true;
  const bool ran = line.kind == sys::KindProof ? RunProof(session, line, texts)
                                               : RunContinuous(session, line, texts);
  // Both kinds of run come back through here, so the flag is cleared after a failed start as well.
  session.exercise.active = false;
  return ran;
}

void FinishPassageRun(sys::Session& session, const PassageRun& run) {
  const sys::ExerciseLine* line = session.course.current();
  const sys::CourseState& course = session.course;
  const std::uint16_t typedLine = course.currentLine;
  const sys::StudentRecord* record = course::LineRecord(session.student, typedLine);
  if (!line || !record) {
    if (run.analysed) ShowDifferenceStrips(session);
    return;
  }
  sys::JournalRun entry = sys::NewJournalRun(session);  // before the course moves on
  const PassageOutcome outcome = ComputePassageResults(
      *record, run, line->requiredWpm, line->requiredAccuracy, session.calendar.shortDate);
  course::StoreLineRecord(session, typedLine, outcome.record);
  sys::PassageResult& stored = session.passage;
  stored.sourceLength = run.sourceLength;
  stored.typedLength = run.typedLength;
  stored.completed = outcome.completed;
  stored.line = typedLine;

  // The run and the line it leads to are on disk before any of its screens
  // waits for a key: it survives the terminal closing there. The screens
  // still show the line that was typed, which stays current until then.
  const std::uint16_t nextLine =
      outcome.completed ? std::uint16_t(LineAfterRun(typedLine, course.lineCount, true))
                        : typedLine;
  // The journal follows the student file: it never holds a run the student
  // file could not take.
  const bool written = course::WriteCourseProgress(session, nextLine);
  entry.characters = run.typedLength;
  entry.seconds = outcome.record.lastSeconds;
  entry.mistakes = outcome.record.lastMistakes;
  entry.wpm = outcome.record.lastWpm;
  entry.accuracy = ShownPassageAccuracy(run.sourceLength, outcome.record.lastMistakes);
  entry.words = run.judgedWords;
  if (written) sys::AddToJournal(session, entry);

  if (run.analysed) ShowDifferenceStrips(session);
  if (!stored.stored) {
    // A refused analysis shows no counts; the kind still chooses the texts.
    stored.kind = line->kind;
    stored.counts = {};
  }
  ShowClassification(session);
  if (!stored.stored) stored.discard();
  course::GoToLine(session, nextLine);
}

void DiscardPassageResult(sys::Session& session) { session.passage.discard(); }

void ShowClassification(sys::Session& session) {
  if (!session.main.exercise) return;
  platform::Screen& screen = session.screen;
  SelectExerciseTextWindow(session);
  screen.clearWindow();
  const auto lines = ClassificationLines(FiguresOf(session), PromptsOf(session));
  const platform::Rect in = ExerciseInside(session);
  // Leaves out the last line, which holds just the total and is drawn separately below.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    std::string line = lines[k].substr(0, std::size_t(in.width()));
    screen.writeString(in.y1 + int(k), in.x1, line, screen.textAttr());
  }
  // The total is drawn straight onto its row, in the window's own colour.
  if (in.height() >= kClassificationLines) {
    const std::string& last = lines.back();
    // Skipping the leading blanks means that the row is written from the total onwards and its
    // left part is left untouched. The total is clipped at the window's right edge, and dropped if
    // it would start beyond it.
    const std::size_t from = last.find_first_not_of(' ');
    if (from != std::string::npos && int(from) < in.width())
      screen.writeString(in.y1 + kClassificationLines - 1, in.x1 + int(from),
                         last.substr(from, std::size_t(in.width()) - from),
                         session.config.colour(sys::colour::MainDisplay, sys::colour::Window));
  }
  // Comes before the prompt, so the printing does not wait for the student's key.
  PrintClassification(session, lines);
  ShowContinuePrompt(session);
}

void DisplayPassageResult(sys::Session& session) { DisplayPassageReport(session); }

}  // namespace exercise
