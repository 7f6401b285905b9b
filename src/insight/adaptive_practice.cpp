/*
 * Runs an endless loop of single drill lines. PractiseOneLine asks the schedule which keys are in
 * play, has a line made for them, lets the student type it, stores the run in the journal and the
 * schedule, then shows the results and waits for a key. Practice carries the state from line to
 * line, and the journal is read back once, before the first line. The loop ends when the student
 * leaves with Esc or when no line can be made. The header rows, bars and heat steps are worked out
 * by functions that need no session, apart from the drawing.
 */
#include "insight/adaptive_practice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "dos/dos.h"
#include "dos/whole_file.h"
#include "exercise/exercise_window.h"
#include "exercise/line_drill.h"
#include "insight/adaptive_line.h"
#include "insight/key_analysis.h"
#include "insight/word_list.h"
#include "journal/student_journal.h"
#include "keyboard/keyboard.h"
#include "system/typing_speed.h"
#include "terminal/keys.h"

namespace insight {
namespace {

namespace key = platform::key;

// Rows count from 1 at the top of the exercise window, hence the "- 1" where they are added to
// in.y1. The header fills rows 1 to 4.
constexpr int kLineRow = 5;  // the drill's own row for the line
constexpr int kResultsRow = 8;  // below the typed line; the choices take the last row
constexpr std::size_t kLargestWordList = 1 << 20;
constexpr int kWpmStep = 5;

// Pads with blanks or cuts to the width, so that a row written over an older one leaves none of
// its text behind. A negative width counts as 0, since the cast to an unsigned size would
// otherwise ask for a huge string.
std::string Fitted(std::string text, int width) {
  text.resize(std::size_t(std::max(width, 0)), ' ');
  return text;
}

// What the activity keeps from line to line: the journal's keystrokes (and
// those typed since), so that a new target replays them all. The schedule is
// replayed only when the target changes; a new line's run is added to it.
struct Practice {
  KeyOrder order;
  // NextLineOrTarget changes this in place; schedule() notices the difference at its next call.
  KeyTarget target;
  std::vector<std::vector<sys::KeyFigures>> runs;  // oldest first
  // Empty until the first call of schedule(), so runs may be put straight into `runs` before that.
  std::optional<KeyScheduler> replayed;
  // Rebuilds the scheduler when there is none yet or its target differs from the current one. The
  // keys in play depend on the target all the way through the history, so every run is added
  // again, and a harder target can leave fewer keys in play than before. The reference goes stale
  // at the next rebuild; take what is needed from it at once.
  const KeyScheduler& schedule() {
    if (!replayed || replayed->target().wpm != target.wpm ||
        replayed->target().accuracy != target.accuracy) {
      replayed.emplace(order, target);
      for (const auto& run : runs) replayed->addRun(run);
    }
    return *replayed;
  }
  // Stores the run for later replays and brings an existing scheduler up to date. Before the first
  // schedule() there is none, and the replay picks the run up from the list.
  void addRun(const std::vector<sys::KeyFigures>& keys) {
    runs.push_back(keys);
    if (replayed) replayed->addRun(keys);
  }
};

// Returns the list, or shows an error message and returns nothing. An oversized file is reported
// without being parsed.
std::optional<WordList> LoadWordList(sys::Session& session, std::string_view language) {
  const std::string name = WordListFileName(language);
  const std::string path = platform::dos::resolveNoCase(session.dirs.program, name);
  // One byte more than the limit is asked for, so that a file of 1048577 bytes or more can be told
  // from one of exactly 1048576, which is still accepted.
  const platform::dos::FileStart file = platform::dos::readFileStart(path, kLargestWordList + 1);
  std::string error;
  if (file.outcome != platform::dos::FileStart::Outcome::Read) error = "Cannot read the word list";
  else if (file.bytes.size() > kLargestWordList) error = "The word list is longer than 1 MB";
  WordListRead read;
  if (error.empty()) {
    read = ReadWordList(file.bytes);
    error = read.error;
  }
  if (read.list) return std::move(read.list);
  session.messages.text = error;
  session.messages.fileName = session.dirs.program + name;
  session.messages.isError = true;
  session.messages.show();
  return std::nullopt;
}

// Writes the header rows, dropping those that don't fit the window's height, then writes the focus
// key again in the highlight colour.
void DrawHeader(sys::Session& session, const KeyPlan& plan, const KeyTarget& target) {
  platform::Screen& screen = session.screen;
  const platform::Rect in = exercise::ExerciseInside(session);
  const platform::Attr text = screen.textAttr();
  const platform::Attr marked =
      session.config.colour(sys::colour::MainDisplay, sys::colour::main_display_slot::Hilite);
  const std::vector<std::string> rows = AdaptiveHeaderRows(plan, target, in.width());
  for (std::size_t r = 0; r < rows.size() && int(r) < in.height(); ++r)
    screen.writeString(in.y1 + int(r), in.x1, rows[r], text);
  // The column must agree with AdaptiveHeaderRows: a label of six characters, then two columns per
  // key. The third key (k = 2) stands at 6 + 2 * 2 = 10 columns from the left edge.
  for (std::size_t k = 0; k < plan.inPlay.size(); ++k)
    if (plan.inPlay[k].ch == plan.focus && 6 + 2 * int(k) < in.width())
      screen.writeString(in.y1, in.x1 + 6 + 2 * int(k), std::string(1, char(plan.focus)), marked);
}

// The keys in play in the heat map's colours, the focus lit, the next marked.
void PaintProgress(sys::Session& session, const KeyPlan& plan) {
  if (!session.flags.keyboardShown || session.flags.fullScreenMode) return;
  const bool colour = session.config.colourScreen();
  const keyboard::KeyColours colours = keyboard::KeyColoursOf(session.config);
  const sys::KeyboardState& state = session.keyboard;
  for (const KeyStanding& key : plan.inPlay) {
    const sys::KeyRecord& r = state.keyMap[key.ch];
    if (!r.hasKey() || r.row < 1 || r.row > platform::kScreenRows) continue;
    // Columns count from 1, so a key in the last column still has room for one character; a longer
    // label is cut at the screen's edge.
    const std::size_t room = std::size_t(platform::kScreenCols - r.column + 1);
    session.screen.writeString(r.row, r.column, std::string_view(r.label).substr(0, room),
                               HeatAttr(AdaptiveStep(key), colours.forClass(r.keyClass), colour));
  }
  // The focus and the next key are painted after the heat colours, which would otherwise cover the
  // light on the focus.
  keyboard::KeyPainter painter = keyboard::Keys(session);
  painter.LightKeys(std::string(1, char(plan.focus)));
  if (plan.next) painter.MarkKeys(std::string(1, char(*plan.next)));
}

// Takes the progress colours off again, under the same conditions as PaintProgress puts them on.
void RestoreKeyboard(sys::Session& session) {
  if (!session.flags.keyboardShown || session.flags.fullScreenMode) return;
  keyboard::RedrawKeys(session);
}

// Turns a typed line into a journal record. The characters must be set before the speed and
// accuracy, which are computed from them.
sys::JournalRun JournalEntry(sys::Session& session, const std::string& line,
                             const exercise::TypedDrill& typed) {
  const exercise::LineRun& run = typed.run;
  sys::JournalRun entry = sys::NewJournalRun(session);
  entry.kind = sys::run_kind::Practice;
  entry.line = 0;
  entry.text = line;
  // Widened before multiplying, so that the product is formed in 64 bits. A count of repetitions
  // below 1 is taken as 1.
  entry.characters = std::int64_t(run.lineLength) * std::max(run.repetitions, 1);
  entry.seconds = run.seconds;
  entry.mistakes = run.mistakes;
  entry.wpm = sys::StoredSpeed(sys::WordsPerMinute(entry.characters, run.seconds));
  entry.accuracy = sys::LineAccuracy(entry.characters, run.mistakes);
  // These figures are what the schedule is rebuilt from the next time; a run without them is
  // passed over there.
  entry.keys = typed.keys;
  return entry;
}

// A prompt as a clause of a longer line: without the full stop that ends it
// as a line of its own.
std::string AsClause(std::string prompt) {
  if (prompt.ends_with('.')) prompt.pop_back();
  return prompt;
}

// Writes up to three rows from kResultsRow down and leaves out those below the window. Empty news
// still writes a row of blanks, which wipes older text.
void ShowResults(sys::Session& session, const sys::JournalRun& entry, const std::string& news) {
  platform::Screen& screen = session.screen;
  const exercise::PromptLookup p = exercise::PromptsOf(session);
  const platform::Rect in = exercise::ExerciseInside(session);
  const platform::Attr text = screen.textAttr();
  const std::string rows[] = {
      p(sys::Prompt::ThereWere) + std::to_string(entry.characters) +
          AsClause(p(sys::Prompt::CharactersTyped)) + ", " + std::to_string(entry.seconds) +
          p(sys::Prompt::Seconds) + ", " + std::to_string(entry.mistakes) +
          p(sys::Prompt::Mistakes),
      p(sys::Prompt::YourSpeedWas) + std::to_string(entry.wpm) + p(sys::Prompt::WpmAndAccuracyWas) +
          std::to_string(entry.accuracy) + "%",
      news,
  };
  int row = kResultsRow;
  for (const std::string& line : rows)
    if (row <= in.height())
      screen.writeString(in.y1 + row++ - 1, in.x1, Fitted(line, in.width()), text);
}

void ShowChoices(sys::Session& session) {
  const platform::Rect in = exercise::ExerciseInside(session);
  session.screen.writeString(
      in.y2, in.x1,
      Fitted("Enter: next line   +/-: speed target   </>: accuracy target   Esc: back", in.width()),
      session.screen.textAttr());
}

// What the student chose between lines: false to leave.
bool NextLineOrTarget(sys::Session& session, Practice& practice) {
  // Stays here while the target is being changed, drawing the header anew after each change, and
  // leaves on Esc or on a key that is none of the four target keys. At a limit the target keeps
  // its value, so schedule() needs no replay.
  for (;;) {
    const platform::KeyWord k = session.ReadKeyWithHelp();
    const std::uint8_t ch = platform::keyChar(k);
    KeyTarget& t = practice.target;
    if (k == key::Esc || ch == 27) return false;
    if (ch == '+') t.wpm = std::min(t.wpm + kWpmStep, kHighestTargetWpm);
    else if (ch == '-') t.wpm = std::max(t.wpm - kWpmStep, kLowestTargetWpm);
    else if (ch == '>') t.accuracy = std::min(t.accuracy + 1, kHighestTargetAccuracy);
    else if (ch == '<') t.accuracy = std::max(t.accuracy - 1, kLowestTargetAccuracy);
    else return true;
    DrawHeader(session, practice.schedule().plan(), t);
  }
}

// Names the keys that came into play through the last line, or gives an empty string. Both plans
// must come from the same target: then keys are only added at the end, and those past the old size
// are the new ones. With 8 keys before and 9 after, the ninth alone is named.
std::string NewsOf(const KeyPlan& before, const KeyPlan& after) {
  if (after.inPlay.size() <= before.inPlay.size()) return {};
  std::string keys;
  for (std::size_t k = before.inPlay.size(); k < after.inPlay.size(); ++k)
    keys += std::string(keys.empty() ? "" : " ") + KeyName(after.inPlay[k].ch);
  return "Every key reached the target: new " +
         std::string(after.inPlay.size() - before.inPlay.size() == 1 ? "key " : "keys ") + keys;
}

// One line shown, typed and recorded; false when the student left with Esc.
bool PractiseOneLine(sys::Session& session, Practice& practice, const WordList& list,
                     std::uint64_t seed) {
  // Kept as a copy, for comparison with the plan after the line has been typed.
  const KeyPlan plan = practice.schedule().plan();
  const std::string line = MakeAdaptiveLine(list, plan.keys(), plan.focus, seed).text;
  if (line.empty()) {
    // Only a list that holds none of the keys' letters leaves nothing to type.
    session.messages.text = "The word list has no letters of the keys in play";
    session.messages.isError = true;
    session.messages.show();
    return false;
  }
  platform::Screen& screen = session.screen;
  exercise::SelectExerciseTextWindow(session);
  screen.clearWindow();
  DrawHeader(session, plan, practice.target);
  const platform::Rect in = exercise::ExerciseInside(session);
  // The line shown is cut to the window's width, while the full line goes to the drill and the
  // journal.
  screen.writeString(in.y1 + kLineRow - 1, in.x1, line.substr(0, std::size_t(in.width())),
                     screen.textAttr());
  const std::optional<exercise::TypedDrill> typed =
      exercise::TypeDrillLine(session, line, 1, false);
  exercise::EndExercise(session);
  // A line that gives no result is neither put in the journal nor added to the schedule.
  if (!typed) return false;
  const sys::JournalRun entry = JournalEntry(session, line, *typed);
  sys::AddToJournal(session, entry);
  // Must come before the next plan, so that the header, the news and the keyboard colours take in
  // the line just typed.
  practice.addRun(typed->keys);
  const KeyPlan after = practice.schedule().plan();
  exercise::SelectExerciseTextWindow(session);
  DrawHeader(session, after, practice.target);
  ShowResults(session, entry, NewsOf(plan, after));
  ShowChoices(session);
  PaintProgress(session, after);
  const bool goOn = NextLineOrTarget(session, practice);
  // Done before leaving as well as before the next line, so that the heat colours don't stay on
  // the keyboard picture.
  RestoreKeyboard(session);
  return goOn;
}

}  // namespace

char BarOf(double share, bool typed) {
  if (!typed) return '-';
  // The small tolerance lets a share that rounding left just below 1 show as full. A full bar
  // doesn't mean that the key is reached, which also takes enough recent keystrokes.
  if (share >= 1.0 - 1e-9) return char(219);
  if (share >= 0.75) return char(178);
  if (share >= 0.5) return char(177);
  return char(176);
}

int AdaptiveStep(const KeyStanding& key) {
  if (key.reached) return 0;
  // The worse of the two shares decides. A share of 0.6 gives 4 - floor(2.4) = 2. An unreached key
  // with both shares at 1 would come to 0, so the clamp holds it at 1 and step 0 stays for reached
  // keys.
  const double share = std::min(key.speedShare, key.accuracyShare);
  return std::clamp(4 - int(std::floor(share * 4.0)), 1, 4);
}

std::vector<std::string> AdaptiveHeaderRows(const KeyPlan& plan, const KeyTarget& target,
                                            int width) {
  // The labels are all six characters long and each key adds two more to every row, which keeps
  // the bars and the mark below their key. DrawHeader relies on the same spacing.
  std::string keys = "Keys  ", speed = "Speed ", right = "Right ", mark = "      ";
  for (const KeyStanding& key : plan.inPlay) {
    const bool typed = key.recent.strokes > 0;
    // The braces make a string of these two characters; parentheses would mean a number of blanks.
    keys += std::string{char(key.ch), ' '};
    speed += std::string{BarOf(key.speedShare, typed), ' '};
    right += std::string{BarOf(key.accuracyShare, typed), ' '};
    mark += key.ch == plan.focus ? "^ " : "  ";
  }
  keys += plan.next ? " next: " + KeyName(*plan.next) : " all in play";
  speed += " " + std::to_string(target.wpm) + " WPM";
  right += " " + std::to_string(target.accuracy) + "% right";
  mark += " focus: " + KeyName(plan.focus);
  return {Fitted(keys, width), Fitted(speed, width), Fitted(right, width), Fitted(mark, width)};
}

void RunAdaptivePractice(sys::Session& session) {
  if (!session.main.exercise) return;
  const KeyOrder& order = KeyOrderOf(keyboard::ShownLayoutFile(session));
  const std::optional<WordList> list = LoadWordList(session, order.language);
  if (!list) return;
  // The scheduler starts empty and is built by the first schedule(), after the journal has been
  // read.
  Practice practice{order, KeyTarget{}, {}, std::nullopt};
  sys::ReadStudentJournal(session, [&](const sys::JournalRun& run) {
    // Runs of any kind and course count as long as they have key figures, so ordinary exercises
    // also help to bring keys into play.
    if (!run.keys.empty()) practice.runs.push_back(run.keys);
  });
  // The clock gives a new start for each session and the loop adds one per line, because an equal
  // seed with equal keys would give the same line again.
  std::uint64_t seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  while (PractiseOneLine(session, practice, *list, seed++)) {
  }
  exercise::SelectExerciseTextWindow(session);
  session.screen.clearWindow();
  exercise::ShowExerciseStatus(session);
}

}  // namespace insight
