// The adaptive key scheduler, from journal figures: the keys in play, the
// focus, and when the next key comes in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "insight/key_schedule.h"

namespace {

using insight::KeyOrderOf;
using insight::KeyPlan;
using insight::KeyScheduler;
using insight::KeyTarget;

// One key's figures in a run: strokes, of them wrong, hundredths a stroke.
sys::KeyFigures Key(char ch, std::uint32_t strokes, std::uint32_t wrong, std::uint32_t each) {
  return {std::uint8_t(ch), strokes - wrong, wrong, strokes * each, {}};
}

// A run with the same figures for every key of `keys`.
std::vector<sys::KeyFigures> Run(std::string_view keys, std::uint32_t strokes, std::uint32_t wrong,
                                 std::uint32_t each) {
  std::vector<sys::KeyFigures> run;
  for (char ch : keys) run.push_back(Key(ch, strokes, wrong, each));
  return run;
}

struct ScheduleCase {
  const char* name;
  std::vector<std::vector<sys::KeyFigures>> runs;  // oldest first
  KeyTarget target;
  std::string inPlay;
  char focus;
  char next;  // 0: none
};

const std::string kHome = "fjdksla;";
const std::string kUs = "fjdksla;eirutyghowqpc,vmbnx.z/";

std::vector<ScheduleCase> Cases() {
  std::vector<ScheduleCase> cases;
  cases.push_back({"NewStudentStartsWithTheHomeRow", {}, {}, kHome, 'f', 'e'});
  cases.push_back(
      {"HomeRowAtTheTargetBringsInE", {Run(kHome, 50, 2, 40)}, {}, kHome + "e", 'e', 'i'});
  cases.push_back({"FortyNineStrokesAreNotEnough", {Run(kHome, 49, 0, 20)}, {}, kHome, 'f', 'e'});
  cases.push_back({"OneKeyTooSlowHoldsBackTheNext",
                   {Run("fjdksla", 50, 0, 30), Run(";", 50, 0, 41)},
                   {},
                   kHome,
                   ';',
                   'e'});
  cases.push_back({"OneKeyBelowTheAccuracyHoldsBackTheNext",
                   {Run("fjdksl;", 50, 0, 30), Run("a", 50, 3, 30)},
                   {},
                   kHome,
                   'a',
                   'e'});
  // The old slow run of a falls out of the last 50 strokes.
  cases.push_back({"OnlyTheLastFiftyStrokesCount",
                   {Run("a", 100, 20, 90), Run(kHome, 50, 0, 30)},
                   {},
                   kHome + "e",
                   'e',
                   'i'});
  // 25 fast strokes and the newer half of an older slow run: 25*30 + 25*60.
  cases.push_back({"AnOlderRunCountsInProportion",
                   {Run("fjdsla;", 50, 0, 30), Run("k", 50, 0, 60), Run("k", 25, 0, 30)},
                   {},
                   kHome,
                   'k',
                   'e'});
  cases.push_back(
      {"ASlowerTargetLetsSlowerKeysIn", {Run(kHome, 50, 0, 55)}, {20, 95}, kHome + "e", 'e', 'i'});
  cases.push_back(
      {"AStricterAccuracyHoldsThemBack", {Run(kHome, 50, 1, 30)}, {30, 100}, kHome, 'f', 'e'});
  // Keys already typed at the target elsewhere come in one after another.
  cases.push_back({"KeysAlreadyMasteredComeInTogether",
                   {Run(kHome + "eir", 60, 0, 35)},
                   {},
                   kHome + "eiru",
                   'u',
                   't'});
  // A key once in play stays, though the keys before it fall behind.
  cases.push_back({"AKeyInPlayStaysWhenOthersFallBack",
                   {Run(kHome, 50, 0, 30), Run(kHome, 50, 10, 90)},
                   {},
                   kHome + "e",
                   'f',  // all equally weak: the first to come in
                   'i'});
  cases.push_back({"EveryKeyInPlayHasNoNext", {Run(kUs, 50, 0, 20)}, {}, kUs, 'f', 0});
  // The focus: the slowest over the target and the most wrong.
  cases.push_back({"TheFocusIsTheWeakestByTimeAndErrors",
                   {Run(kHome, 50, 0, 30), Run("e", 50, 3, 35), Run("d", 50, 2, 80)},
                   {},
                   kHome + "e",
                   'd',
                   'i'});
  return cases;
}

class ScheduleTable : public testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleTable, KeysInPlayFocusAndNext) {
  const ScheduleCase& c = GetParam();
  KeyScheduler schedule(KeyOrderOf("IBMPCRN.KEY"), c.target);
  for (const auto& run : c.runs) schedule.addRun(run);
  const KeyPlan plan = schedule.plan();
  EXPECT_EQ(plan.keys(), c.inPlay);
  EXPECT_EQ(char(plan.focus), c.focus);
  if (c.next) {
    ASSERT_TRUE(plan.next);
    EXPECT_EQ(char(*plan.next), c.next);
  } else {
    EXPECT_FALSE(plan.next);
  }
}

INSTANTIATE_TEST_SUITE_P(Scheduler, ScheduleTable, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyScheduler, TheStandingOfAKeyIsItsShareOfTheTarget) {
  KeyScheduler schedule(KeyOrderOf("IBMPCRN.KEY"), {});
  schedule.addRun({Key('f', 50, 0, 80), Key('j', 50, 5, 40), Key('d', 50, 0, 20)});
  const KeyPlan plan = schedule.plan();
  ASSERT_GE(plan.inPlay.size(), 3u);
  EXPECT_DOUBLE_EQ(plan.inPlay[0].speedShare, 0.5);  // 80 hundredths: half the speed
  EXPECT_DOUBLE_EQ(plan.inPlay[0].accuracyShare, 1.0);
  EXPECT_FALSE(plan.inPlay[0].reached);
  EXPECT_DOUBLE_EQ(plan.inPlay[1].speedShare, 1.0);
  EXPECT_NEAR(plan.inPlay[1].accuracyShare, 40.0 / 45.0, 1e-9);  // 90 % of 50..95
  EXPECT_TRUE(plan.inPlay[2].reached);
  EXPECT_EQ(plan.inPlay[3].speedShare, 0.0) << "k was never typed";
}

TEST(KeyOrders, UnknownLayoutsTakeTheUsOrderAndNamesIgnoreCase) {
  EXPECT_EQ(KeyOrderOf("ibmpcrn.key").order, kUs);
  EXPECT_EQ(KeyOrderOf("NOSUCH.KEY").order, kUs);
  EXPECT_EQ(KeyOrderOf("IBMPCRN.KEY").language, "ENGLISH");
}

// Every order starts with its home row and brings in each key once.
TEST(KeyOrders, StartWithTheHomeRowAndHoldEachKeyOnce) {
  for (const insight::KeyOrder& order : insight::KeyOrders()) {
    EXPECT_TRUE(order.order.starts_with(order.homeRow)) << order.layoutFile;
    std::string seen;
    for (char ch : order.order) {
      EXPECT_EQ(seen.find(ch), std::string::npos) << order.layoutFile << " repeats " << ch;
      seen += ch;
    }
  }
}

// The US order is the shipped beginner course's: its home-row lesson, then
// the keys its "New keys: x and y" lessons bring, in the course's order.
TEST(KeyOrders, TheUsOrderIsTheShippedCoursesOrder) {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/courses/KEYS.CRS", std::ios::binary);
  const std::string course((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(course.empty());
  const std::regex lesson(R"(\.LESSON New keys: (\S+) and (.+?) =)");
  const auto named = [](const std::string& word) {
    if (word == "comma") return std::string(",");
    if (word == "full stop") return std::string(".");
    if (word == "slash") return std::string("/");
    return word;
  };
  std::string order = "fjdksla;";  // the exercises of the home-row lesson
  for (auto it = std::sregex_iterator(course.begin(), course.end(), lesson);
       it != std::sregex_iterator(); ++it)
    order += named((*it)[1]) + named((*it)[2]);
  EXPECT_EQ(KeyOrderOf("IBMPCRN.KEY").order, order);
}

}  // namespace
