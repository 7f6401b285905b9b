/*
 * Decides from the recent keystrokes which keys of a layout's course order are in play and which
 * one needs practice most. addRun files each run's figures per character and then lets
 * bringInReachedKeys extend the keys in play; plan() gives the result. Both judge a key through
 * standingOf, which works on the figures from recent(). Runs must be added oldest first, since the
 * latest one added counts as the newest.
 */
#include "insight/key_schedule.h"

#include <algorithm>
#include <cmath>

#include "dos/letter_case.h"

namespace insight {
namespace {

// Code page 437 letters of the national layouts.
#define CP437_A_UMLAUT "\x84"
// The letters are separate literals because a hex escape takes in all hex digits that follow:
// "\x94" written together with "eirut" would swallow the e. Adjacent literals are joined after the
// escapes have been read.
#define CP437_O_UMLAUT "\x94"
#define CP437_U_UMLAUT "\x81"
#define CP437_SHARP_S "\xE1"
#define CP437_E_ACUTE "\x82"
#define CP437_E_GRAVE "\x8A"
#define CP437_A_GRAVE "\x85"
#define CP437_C_CEDILLA "\x87"
#define CP437_N_TILDE "\xA4"
#define CP437_A_ACUTE "\xA0"
#define CP437_I_ACUTE "\xA1"
#define CP437_O_ACUTE "\xA2"
#define CP437_U_ACUTE "\xA3"
#define CP437_E_CIRCUMFLEX "\x88"
#define CP437_A_CIRCUMFLEX "\x83"
#define CP437_I_CIRCUMFLEX "\x8C"
#define CP437_O_CIRCUMFLEX "\x93"
#define CP437_U_CIRCUMFLEX "\x96"
#define CP437_U_GRAVE "\x97"
#define CP437_E_DIAERESIS "\x89"
#define CP437_I_DIAERESIS "\x8B"

// The US order is the shipped KEYS course's: the home row from the
// forefingers out, then the lessons' pairs of new keys. The others follow
// the same progression on their own keyboards: reaches up from the home row
// first, then sideways, then down, the national letters last.
constexpr KeyOrder kOrders[] = {
    {"IBMPCRN.KEY", "ENGLISH", "fjdksla;", "fjdksla;eirutyghowqpc,vmbnx.z/"},
    {"UK.KEY", "ENGLISH", "fjdksla;", "fjdksla;eirutyghowqpc,vmbnx.z/"},
    {"GERMAN.KEY", "GERMAN", "fjdksla" CP437_O_UMLAUT,
     "fjdksla" CP437_O_UMLAUT "eirutzghowqpc,vmbnx.y-" CP437_A_UMLAUT CP437_U_UMLAUT CP437_SHARP_S},
    {"FRENCH.KEY", "FRENCH", "fjdksqlm",
     "fjdksqlmeirutyghozapc,v;bnxw" CP437_E_ACUTE CP437_E_GRAVE CP437_A_GRAVE CP437_C_CEDILLA
         CP437_E_CIRCUMFLEX CP437_A_CIRCUMFLEX CP437_I_CIRCUMFLEX CP437_O_CIRCUMFLEX
             CP437_U_CIRCUMFLEX CP437_U_GRAVE CP437_E_DIAERESIS CP437_I_DIAERESIS},
    {"SPANISH.KEY", "SPANISH", "fjdksla" CP437_N_TILDE,
     "fjdksla" CP437_N_TILDE "eirutyghowqpc,vmbnx.z-" CP437_A_ACUTE CP437_E_ACUTE CP437_I_ACUTE
         CP437_O_ACUTE CP437_U_ACUTE CP437_U_UMLAUT},
    {"DVORAK.KEY", "ENGLISH", "uhetonas", "uhetonasidgcyfrplbmwvkjxqz,.'"},
    {"COLEMAK.KEY", "ENGLISH", "tnsearoi", "tnsearoidhfuplgjwycm,vbkx.z/q;"},
};

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first, since std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return platform::upperCase(std::uint8_t(x)) == platform::upperCase(std::uint8_t(y));
         });
}

// The error rate the target allows, in percent; a little above none for a
// target of 100 %, so that a single mistake weighs heavily but finitely.
double AllowedErrorPercent(const KeyTarget& target) {
  // A target of 98 % allows 2 %. The lower limit of 0.5 also keeps standingOf from dividing by
  // zero at 100 %.
  return std::max(100.0 - target.accuracy, 0.5);
}

}  // namespace

std::span<const KeyOrder> KeyOrders() { return kOrders; }

const KeyOrder& KeyOrderOf(std::string_view layoutFile) {
  for (const KeyOrder& order : kOrders)
    if (SameName(order.layoutFile, layoutFile)) return order;
  // An unknown layout gets the first order of the table.
  return kOrders[0];
}

std::string KeyPlan::keys() const {
  std::string text;
  for (const KeyStanding& key : inPlay) text += char(key.ch);
  return text;
}

// Starts with as many keys of the order as the home row has, so an order must begin with its home
// row. The minimum keeps the count inside the order.
KeyScheduler::KeyScheduler(const KeyOrder& order, KeyTarget target)
    : order_(order), target_(target), inPlay_(std::min(order.homeRow.size(), order.order.size())) {
  bringInReachedKeys();
}

void KeyScheduler::addRun(const std::vector<sys::KeyFigures>& keys) {
  for (const sys::KeyFigures& key : keys) {
    const double strokes = double(key.right) + double(key.wrong);
    // A stretch without strokes would make recent() divide by zero.
    if (strokes <= 0) continue;
    std::deque<Stretch>& stretches = stretches_[key.ch];
    stretches.push_front({strokes, double(key.wrong), double(key.hundredths)});
    // The oldest stretch goes once the newer ones hold the full count.
    double total = 0;
    for (const Stretch& s : stretches) total += s.strokes;
    // Drops old stretches while the rest still hold the full count; the newest one stays in any
    // case. With stretches of 60 %, 50 % and 30 % of the count, newest first, the last goes
    // because 110 % remain, and the second stays because 60 % would be too few.
    while (stretches.size() > 1 && total - stretches.back().strokes >= kRecentStrokes) {
      total -= stretches.back().strokes;
      stretches.pop_back();
    }
  }
  bringInReachedKeys();
}

RecentStrokes KeyScheduler::recent(std::uint8_t ch) const {
  RecentStrokes recent;
  for (const Stretch& s : stretches_[ch]) {
    // The stretch that goes past the full count is taken in proportion. After one of 60 % of the
    // count, a second of 50 % gives 40 / 50 = 0.8 of its strokes, mistakes and time.
    const double share = std::min(1.0, (kRecentStrokes - recent.strokes) / s.strokes);
    recent.strokes += s.strokes * share;
    recent.wrong += s.wrong * share;
    recent.hundredths += s.hundredths * share;
    if (share < 1.0) break;
  }
  return recent;
}

KeyStanding KeyScheduler::standingOf(std::uint8_t ch) const {
  KeyStanding standing;
  standing.ch = ch;
  standing.recent = recent(ch);
  const RecentStrokes& r = standing.recent;
  const double allowedTime = target_.hundredthsPerStroke();
  // Whole strokes: a proportion of an older run never quite makes the count.
  const bool fullCount = r.strokes + 1e-6 >= kRecentStrokes;
  // Needs the full count as well as speed and accuracy, so a few quick strokes don't pass a key.
  // The tolerances absorb rounding from the proportions.
  standing.reached = fullCount && r.hundredthsPerStroke() <= allowedTime + 1e-9 &&
                     r.accuracy() + 1e-9 >= double(target_.accuracy);
  // A key without recent strokes keeps the default shares.
  if (r.strokes > 0) {
    standing.speedShare =
        r.hundredthsPerStroke() <= 0 ? 1.0 : std::min(1.0, allowedTime / r.hundredthsPerStroke());
    const double floor = double(kLowestTargetAccuracy);
    const double room = std::max(double(target_.accuracy) - floor, 1.0);
    // The accuracy share runs from 0 at the lowest target that can be set to 1 at the current
    // target. The room is at least 1, so that a target at that lowest value doesn't divide by
    // zero.
    standing.accuracyShare = std::clamp((r.accuracy() - floor) / room, 0.0, 1.0);
  }
  const double errorPercent = r.strokes > 0 ? 100.0 * r.wrong / r.strokes : 0;
  const double untyped = std::max(0.0, kRecentStrokes - r.strokes) / kRecentStrokes;
  // Time and errors are each measured against what the target allows, so a key exactly at a 98 %
  // target with a full count comes to 1 + 1 = 2. The last term is 3 for an untyped key and falls
  // to 0 as the count fills, which draws the focus to new keys.
  standing.weakness = r.hundredthsPerStroke() / allowedTime +
                      errorPercent / AllowedErrorPercent(target_) + 3.0 * untyped;
  return standing;
}

// Adds keys one at a time while all those in play are reached. A key just added is tested too, so
// several can join at once if they were typed enough before. The count never shrinks: a key stays
// in play even if its figures get worse later.
void KeyScheduler::bringInReachedKeys() {
  while (inPlay_ < order_.order.size()) {
    for (std::size_t k = 0; k < inPlay_; ++k)
      if (!standingOf(std::uint8_t(order_.order[k])).reached) return;
    ++inPlay_;
  }
}

KeyPlan KeyScheduler::plan() const {
  KeyPlan plan;
  for (std::size_t k = 0; k < inPlay_; ++k)
    plan.inPlay.push_back(standingOf(std::uint8_t(order_.order[k])));
  // Points into plan.inPlay, which must be complete by now, as further growth could move its
  // elements. Nearly equal weaknesses go to the key with fewer recent strokes, and a full tie to
  // the one earlier in the order.
  const KeyStanding* weakest = nullptr;
  for (const KeyStanding& key : plan.inPlay) {
    if (!weakest || key.weakness > weakest->weakness + 1e-9 ||
        (std::abs(key.weakness - weakest->weakness) <= 1e-9 &&
         key.recent.strokes < weakest->recent.strokes))
      weakest = &key;
  }
  if (weakest) plan.focus = weakest->ch;
  // Stays unset once the whole order is in play.
  if (inPlay_ < order_.order.size()) plan.next = std::uint8_t(order_.order[inPlay_]);
  return plan;
}

}  // namespace insight
