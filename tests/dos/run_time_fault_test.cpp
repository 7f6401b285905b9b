/*
 * Checks arithmetic that yields an empty optional and a fault code where plain C++ would overflow,
 * divide by zero or lose the value. A fault is first stored in pending().runtimeFault and then
 * passed to the reporter, if one is set. The fixture installs a reporter that records the codes
 * and can run a further action from inside the report, which lets a test raise a fault during a
 * fault. The last test maps the codes of arithmetic signals to the same set of faults.
 */
#include "dos/run_time_fault.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "dos/dos.h"

namespace platform {
namespace {

constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();

// Each test with a reporter of its own that notes the codes it is given.
class RunTimeFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dos::pending() = {};
    setFaultReporter([this](int code) {
      reported.push_back(code);
      // Runs while the report is still in progress, so a fault raised here is a nested one.
      if (inside) inside();
    });
  }
  void TearDown() override {
    // The reporter captures this, so it must be removed before the fixture object is destroyed.
    setFaultReporter({});
    dos::pending() = {};
  }
  std::vector<int> reported;
  std::function<void()> inside;  // run while a fault is reported
};

TEST_F(RunTimeFaultTest, CheckedArithmeticGivesTheResultOrReportsTheFault) {
  struct Case {
    const char* what;
    std::function<std::optional<std::int64_t>()> operation;
    std::optional<std::int64_t> result;
    int fault;  // 0: none
  };
  // The limits are tested on both sides: 32760 + 7 = 32767 still fits 16 bits, one more does not.
  // The lowest 64-bit value divided by -1 would be one above the highest, so it is a range fault
  // although the divisor is not zero.
  const Case cases[] = {
      {"a quotient", [] { return checkedQuotient(1200, 30); }, 40, 0},
      {"a quotient truncated toward zero", [] { return checkedQuotient(-7, 2); }, -3, 0},
      {"a division by zero", [] { return checkedQuotient(5, 0); }, std::nullopt,
       fault::DivisionByZero},
      {"zero divided by zero", [] { return checkedQuotient(0, 0); }, std::nullopt,
       fault::DivisionByZero},
      {"the lowest value divided by -1", [] { return checkedQuotient(kLowest, -1); }, std::nullopt,
       fault::RangeCheck},
      {"a 16-bit value in range", [] { return checkedRange<std::int16_t>(-32768); }, -32768, 0},
      {"a 16-bit value out of range", [] { return checkedRange<std::int16_t>(32768); },
       std::nullopt, fault::RangeCheck},
      {"a byte below range", [] { return checkedRange<std::uint8_t>(-1); }, std::nullopt,
       fault::RangeCheck},
      {"a 16-bit sum at the top", [] { return checkedSum<std::int16_t>(32760, 7); }, 32767, 0},
      {"a 16-bit sum past the top", [] { return checkedSum<std::int16_t>(32760, 8); }, std::nullopt,
       fault::RangeCheck},
      {"a 64-bit sum that overflows", [] { return checkedSum<std::int64_t>(kHighest, 1); },
       std::nullopt, fault::RangeCheck},
      {"a 32-bit product", [] { return checkedProduct<std::int32_t>(32767, 12); }, 393204, 0},
      {"a 64-bit product that overflows",
       [] { return checkedProduct<std::int64_t>(kHighest / 2, 3); }, std::nullopt,
       fault::RangeCheck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reported.clear();
    // Cleared per case, as a fault stays pending and would otherwise be seen by the next case that
    // expects none.
    dos::pending().runtimeFault = 0;
    EXPECT_EQ(c.operation(), c.result);
    if (c.fault) {
      EXPECT_EQ(reported, std::vector<int>{c.fault});
      EXPECT_EQ(dos::pending().runtimeFault, c.fault) << "left pending for the reporter to read";
    } else {
      EXPECT_TRUE(reported.empty());
      EXPECT_EQ(dos::pending().runtimeFault, 0);
    }
  }
}

TEST_F(RunTimeFaultTest, AFaultWhileOneIsReportedIsOnlyLeftPending) {
  inside = [] { EXPECT_FALSE(checkedQuotient(1, 0)); };
  // 300 does not fit 8 bits, so RangeCheck is reported; during that report 1 / 0 raises
  // DivisionByZero. The nested fault replaces the pending code but does not call the reporter
  // again, which could otherwise recurse without end.
  EXPECT_FALSE(checkedRange<std::int8_t>(300));
  EXPECT_EQ(reported, std::vector<int>{fault::RangeCheck});
  EXPECT_EQ(dos::pending().runtimeFault, fault::DivisionByZero);
  // Reported again once the first report is over.
  inside = {};
  EXPECT_FALSE(checkedQuotient(1, 0));
  EXPECT_EQ(reported, (std::vector<int>{fault::RangeCheck, fault::DivisionByZero}));
}

TEST_F(RunTimeFaultTest, WithoutAReporterTheFaultIsLeftPending) {
  // An empty function takes the reporter away; the checked call must cope with that and still
  // return no value.
  setFaultReporter({});
  EXPECT_FALSE(hasFaultReporter());
  EXPECT_FALSE(checkedQuotient(1, 0));
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(dos::pending().runtimeFault, fault::DivisionByZero);
}

TEST(FaultCodeOfSignal, EachKindOfArithmeticSignalHasItsFault) {
  struct Case {
    int siCode;
    int fault;
  };
  // SI_USER marks a signal sent by a process, not raised by arithmetic; it falls under
  // FloatInvalid.
  const Case cases[] = {
      {FPE_INTDIV, fault::DivisionByZero}, {FPE_FLTDIV, fault::DivisionByZero},
      {FPE_INTOVF, fault::RangeCheck},     {FPE_FLTSUB, fault::RangeCheck},
      {FPE_FLTOVF, fault::FloatOverflow},  {FPE_FLTUND, fault::FloatUnderflow},
      {FPE_FLTINV, fault::FloatInvalid},   {FPE_FLTRES, fault::FloatInvalid},
      {SI_USER, fault::FloatInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.siCode);
    EXPECT_EQ(faultCodeOfSignal(c.siCode), c.fault);
  }
}

}  // namespace
}  // namespace platform
