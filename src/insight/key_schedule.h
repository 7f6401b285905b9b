// "Adaptive Practice": which keys a student practises. Keys come in one at a
// time in the order of the layout's beginner course, home row first; the
// next one comes in when every key in play has reached the target over its
// last strokes. The journal's runs are replayed oldest first, so a key once
// brought in stays in play, and the focus is the weakest key in play.
//
//   KeyScheduler schedule(KeyOrderOf(layoutFile), KeyTarget{});
//   for (each journal run, oldest first) schedule.addRun(run.keys);
//   const KeyPlan plan = schedule.plan();  // plan.focus, plan.next ...
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"

namespace insight {

// The order keys come in on one layout, and the language of its words.
struct KeyOrder {
  std::string_view layoutFile;  // the layout file, as the configuration names it
  std::string_view language;  // the word list's name: "ENGLISH" reads ENGLISH.WRD
  std::string_view homeRow;  // the keys a new student starts with
  std::string_view order;  // every key in the order it comes in, home row first
};

// Every layout with an order of its own; the first is the US layout's.
std::span<const KeyOrder> KeyOrders();
// The order of a layout file (case does not matter); the US order for one
// that has none of its own.
const KeyOrder& KeyOrderOf(std::string_view layoutFile);

// What every key in play must reach before the next comes in.
struct KeyTarget {
  int wpm = 30;  // key speed: 5 strokes a word
  int accuracy = 95;  // percent of strokes right
  // The most hundredths a stroke may take on average: 40 at 30 WPM.
  double hundredthsPerStroke() const { return 1200.0 / double(wpm < 1 ? 1 : wpm); }
};
inline constexpr int kLowestTargetWpm = 5, kHighestTargetWpm = 150;
inline constexpr int kLowestTargetAccuracy = 50, kHighestTargetAccuracy = 100;
// The strokes a key is judged on: its latest.
inline constexpr double kRecentStrokes = 50;

// A key's latest strokes (at most kRecentStrokes; an older run that reaches
// past them counts in proportion).
struct RecentStrokes {
  double strokes = 0, wrong = 0, hundredths = 0;
  double hundredthsPerStroke() const { return strokes > 0 ? hundredths / strokes : 0; }
  double accuracy() const { return strokes > 0 ? 100.0 * (strokes - wrong) / strokes : 0; }
};

// How far a key in play is toward the target.
struct KeyStanding {
  std::uint8_t ch = 0;
  RecentStrokes recent;
  bool reached = false;  // a full count of strokes at the target speed and accuracy
  double speedShare = 0;  // 0 to 1 of the target speed (0: not typed)
  double accuracyShare = 0;  // 0 to 1 of the target accuracy, counted from 50 %
  double weakness = 0;  // the higher, the weaker (see KeyScheduler::plan)
};

struct KeyPlan {
  std::vector<KeyStanding> inPlay;  // in the order they came in
  std::uint8_t focus = 0;  // the weakest key in play
  std::optional<std::uint8_t> next;  // the key to come; none when all are in play
  std::string keys() const;  // the keys in play as one text
};

class KeyScheduler {
 public:
  KeyScheduler(const KeyOrder& order, KeyTarget target);

  // One run's keystrokes, newer than every run added before. Brings in the
  // next keys while every key in play has reached the target.
  void addRun(const std::vector<sys::KeyFigures>& keys);
  // The keys in play, each one's standing, the focus and the next key. The
  // focus is the key with the highest weakness: its time per stroke over the
  // target's plus its error rate over the target's, and three for a key not
  // yet typed its full count of strokes (less for the strokes it has); of
  // equals, the one with the fewest strokes, then the first to come in.
  KeyPlan plan() const;
  std::size_t keysInPlay() const { return inPlay_; }
  const KeyTarget& target() const { return target_; }
  RecentStrokes recent(std::uint8_t ch) const;

 private:
  struct Stretch {
    double strokes, wrong, hundredths;
  };
  KeyStanding standingOf(std::uint8_t ch) const;
  void bringInReachedKeys();

  KeyOrder order_;
  KeyTarget target_;
  std::size_t inPlay_ = 0;
  std::array<std::deque<Stretch>, 256> stretches_{};  // newest first, enough for the count
};

}  // namespace insight
