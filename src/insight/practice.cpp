/*
 * Picks the student's weakest typeable keys from the journal tables, builds one line of course
 * words and key pairs around them, has it typed and records the run in the journal.
 * PractiseWeakKeys drives this: PracticeKeys chooses the keys, CourseWords gathers words from the
 * stored course text, PracticeLine joins the two, and local helpers draw the screens before and
 * after typing. The same key list goes to both screens, so the results name the keys the header
 * announced.
 */
#include "insight/practice.h"

#include <algorithm>
#include <set>

#include "exercise/exercise_window.h"
#include "exercise/line_drill.h"
#include "insight/journal_tables.h"
#include "journal/student_journal.h"
#include "system/session.h"
#include "system/text_store.h"
#include "system/typing_speed.h"

namespace insight {
namespace {

// Longer words never enter the line; at the default length all words together get only 40
// characters.
constexpr std::size_t kLongestWord = 15;

// Accepts bytes 33 to 126, which leaves out the blank, control characters and everything from 127
// up. Both the keys and the characters of course words must pass it.
bool Typeable(std::uint8_t ch) { return ch > ' ' && ch <= '~'; }

// Counts how many different keys occur in the word, not how often: for the keys e and s, "assess"
// gives 2. Case matters, so the key a is not found in "A".
int KeysIn(std::string_view word, const std::vector<std::uint8_t>& keys) {
  int n = 0;
  for (std::uint8_t key : keys)
    if (word.find(char(key)) != std::string_view::npos) ++n;
  return n;
}

// Adds a group with a blank before it while the line has room.
bool Append(std::string& line, std::string_view group, std::size_t length) {
  // The blank counts too: a line of 38 and a group of 2 need 41, so at a limit of 40 the group is
  // refused and the line stays unchanged.
  const std::size_t needed = line.empty() ? group.size() : line.size() + 1 + group.size();
  if (needed > length) return false;
  if (!line.empty()) line += ' ';
  line += group;
  return true;
}

// For a and b the result is aa, bb, ab, ba. In general n keys give n * n entries, 25 for five
// keys, and a single key still gives its doubled form.
std::vector<std::string> Pairs(const std::vector<std::uint8_t>& keys) {
  std::vector<std::string> pairs;
  for (std::uint8_t key : keys) pairs.push_back(std::string(2, char(key)));
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      pairs.push_back(std::string{char(keys[i]), char(keys[j])});
      pairs.push_back(std::string{char(keys[j]), char(keys[i])});
    }
  return pairs;
}

void ShowNotice(sys::Session& session, const std::string& text) {
  session.messages.text = text;
  session.messages.isError = false;
  session.messages.show();
}

std::string KeyList(const std::vector<std::uint8_t>& keys) {
  std::string list;
  for (std::uint8_t key : keys) list += (list.empty() ? "" : " ") + std::string(1, char(key));
  return list;
}

void ShowPracticeHeader(const sys::Session& session, const std::vector<std::uint8_t>& keys,
                        const std::string& line, int repetitions) {
  platform::Screen& screen = session.screen;
  exercise::SelectExerciseTextWindow(session);
  screen.clearWindow();
  const platform::Rect in = exercise::ExerciseInside(session);
  const platform::Attr text = screen.textAttr();
  screen.writeString(in.y1, in.x1, "Practice of your weak keys: " + KeyList(keys), text);
  screen.writeString(
      in.y1 + 2, in.x1,
      "Type this line " + std::to_string(repetitions) + (repetitions == 1 ? " time" : " times"),
      text);
  // Only the display is cut to the window; the caller hands the whole line to the drill.
  screen.writeString(in.y1 + 4, in.x1, line.substr(0, std::size_t(in.width())), text);
}

// The results of the practice line: its figures as a drill shows them.
void ShowPracticeResults(const sys::Session& session, const std::vector<std::uint8_t>& keys,
                         const exercise::LineRun& run, std::int64_t characters, std::int64_t wpm,
                         int accuracy) {
  platform::Screen& screen = session.screen;
  const exercise::PromptLookup p = exercise::PromptsOf(session);
  exercise::SelectExerciseTextWindow(session);
  screen.clearWindow();
  screen.writeLine("Practice of your weak keys: " + KeyList(keys));
  screen.writeLine(p(sys::Prompt::ThereWere) + std::to_string(characters) +
                   p(sys::Prompt::CharactersTyped));
  screen.writeLine(p(sys::Prompt::YouTook) + std::to_string(run.seconds) + p(sys::Prompt::Seconds));
  screen.writeLine(p(sys::Prompt::YouHad) + std::to_string(run.mistakes) +
                   p(sys::Prompt::Mistakes));
  screen.writeLine();
  screen.writeLine(p(sys::Prompt::YourSpeedWas) + std::to_string(wpm) +
                   p(sys::Prompt::WpmAndAccuracyWas) + std::to_string(accuracy) + "%");
  const std::int64_t fastest = sys::StoredSpeed(sys::FastestWordsPerMinute(run.fastestGroup));
  if (fastest > 0)
    screen.writeLine(p(sys::Prompt::YourFastestSpeedWas) + std::to_string(fastest) +
                     p(sys::Prompt::Wpm));
  screen.writeLine();
  screen.writeLine("Kept in your journal; your progress in the course is as it was.");
}

}  // namespace

std::vector<std::uint8_t> PracticeKeys(const KeyTable& table, std::size_t count) {
  std::vector<std::uint8_t> keys;
  // Ranks up to 256 characters and filters afterwards. Asking for just `count` could come up short
  // when the blank or a control key is among the weakest.
  for (const RankedKey& key : WeakestKeys(table, 256))
    if (Typeable(key.ch) && keys.size() < count) keys.push_back(key.ch);
  return keys;
}

std::string PracticeLine(const std::vector<std::uint8_t>& keys,
                         const std::vector<std::string>& words, std::size_t length) {
  // Without this return the pair list would be empty and the modulo below would divide by zero.
  if (keys.empty()) return {};
  std::vector<std::pair<int, std::string>> chosen;  // keys held, word; in course order
  std::set<std::string> seen;
  for (const std::string& word : words) {
    if (word.empty() || word.size() > kLongestWord || !seen.insert(word).second) continue;
    if (const int held = KeysIn(word, keys); held > 0) chosen.emplace_back(held, word);
  }
  // The sort must be stable: words holding equally many keys then stay in course order.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string line;
  // At length 60 the words may fill 40 characters. The first word that does not fit ends the loop,
  // even if a shorter one follows.
  for (const auto& [held, word] : chosen)
    if (!Append(line, word, length * 2 / 3)) break;
  const std::vector<std::string> pairs = Pairs(keys);
  // Append works inside the condition, and its refusal ends the loop; the modulo starts the pairs
  // again when they run out. Each pair adds 3 characters: after 40 characters of words, six pairs
  // reach 58 and a seventh would need 61.
  for (std::size_t k = 0; Append(line, pairs[k % pairs.size()], length); ++k) {
  }
  return line;
}

// A word that comes up twice is listed twice here; PracticeLine drops the repeat. One untypeable
// character leaves the whole word out.
std::vector<std::string> CourseWords(const sys::Session& session) {
  std::vector<std::string> words;
  for (const sys::ExerciseLine& line : session.course.lines) {
    if (line.kind != sys::KindLines && line.kind != sys::KindPlainLines) continue;
    std::string text;
    if (!sys::GetStoredLine(session, sys::kCourseTextSlot, line.textLine, text)) continue;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t start = text.find_first_not_of(' ', at);
      if (start == std::string::npos) break;
      // For the last word find gives npos, the largest size, and min turns that into the end of
      // the text.
      const std::size_t end = std::min(text.find(' ', start), text.size());
      const std::string word = text.substr(start, end - start);
      if (std::all_of(word.begin(), word.end(), [](char c) { return Typeable(std::uint8_t(c)); }))
        words.push_back(word);
      at = end;
    }
  }
  return words;
}

void PractiseWeakKeys(sys::Session& session) {
  if (!session.main.exercise) return;
  const JournalTables tables = ReadJournalTables(session);
  std::vector<std::uint8_t> keys = PracticeKeys(tables.thisCourse);
  // With nothing ranked in this course the keys come from all courses, but the words still come
  // from the current one.
  if (keys.empty()) keys = PracticeKeys(tables.allCourses);
  if (keys.empty()) {
    ShowNotice(session, "No weak keys yet: type a few drills first");
    return;
  }
  const std::string line = PracticeLine(keys, CourseWords(session));
  const sys::ExerciseLine* current = session.course.current();
  // Without a current line the text is typed once; a line asking for 5 repetitions is held to 3,
  // one asking for 0 gets 1.
  const int repetitions = std::clamp<int>(current ? current->repetitions : 1, 1, 3);
  ShowPracticeHeader(session, keys, line, repetitions);
  const std::optional<exercise::TypedDrill> typed =
      exercise::TypeDrillLine(session, line, repetitions, false);
  // Comes before the check on the result, so the exercise is also ended when no typed drill came
  // back. That case leaves no journal entry.
  exercise::EndExercise(session);
  if (!typed) return;
  const exercise::LineRun& run = typed->run;
  // Takes the repetitions the run reports, not the number asked for: 58 characters run 3 times
  // make 174.
  const std::int64_t characters = std::int64_t(run.lineLength) * std::max(run.repetitions, 1);
  const std::int64_t wpm = sys::StoredSpeed(sys::WordsPerMinute(characters, run.seconds));
  const int accuracy = sys::LineAccuracy(characters, run.mistakes);
  sys::JournalRun entry = sys::NewJournalRun(session);
  entry.kind = sys::run_kind::Practice;
  entry.line = 0;
  // The line is built from the journal's figures and can differ at the next practice, so the entry
  // carries the text itself.
  entry.text = line;
  entry.characters = characters;
  entry.seconds = run.seconds;
  entry.mistakes = run.mistakes;
  entry.wpm = wpm;
  entry.accuracy = accuracy;
  entry.keys = typed->keys;
  sys::AddToJournal(session, entry);
  ShowPracticeResults(session, keys, run, characters, wpm, accuracy);
  exercise::ShowContinuePrompt(session);
}

}  // namespace insight
