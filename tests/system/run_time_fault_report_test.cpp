// The session reports run-time faults in the message window: any key goes on
// with the operation skipped, Alt-E ends the program with the fault's code.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "dos/dos.h"
#include "dos/run_time_fault.h"
#include "support/headless_session.h"
#include "system/typing_speed.h"

namespace sys {
namespace {

namespace key = platform::key;
using testsupport::ProgramEnded;

class RunTimeFaultReportTest : public testsupport::SessionTest {
 protected:
  bool windowShows(const std::string& text) const {
    for (int row = 10; row <= 16; ++row)
      if (backend.rowText(row).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RunTimeFaultReportTest, TheFaultIsShownWithAltEOfferedAndTheProgramGoesOnOrEnds) {
  struct Case {
    const char* what;
    std::function<std::optional<std::int64_t>()> operation;
    const char* text;
    int code;
    std::optional<std::int64_t> skipped;  // what the operation gives after the window
  };
  const Case cases[] = {
      {"a division by zero", [] { return platform::checkedQuotient(10, 0); }, "Division by zero",
       200, std::nullopt},
      {"a sum out of range", [] { return platform::checkedSum<std::int16_t>(32767, 1); },
       "Range check error", 201, std::nullopt},
      {"a speed whose product does not fit",
       [] {
         return std::optional<std::int64_t>(
             WordsPerMinute(std::numeric_limits<std::int64_t>::max(), 10));
       },
       "Range check error", 201, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Any other key: the window closes and the operation is skipped.
    bool looked = false;
    beforeEachKey([&] {
      looked = true;
      EXPECT_TRUE(windowShows(c.text)) << screenText();
      EXPECT_TRUE(windowShows("Press Alt-E to Exit Fingerly, Any other key to continue"))
          << screenText();
    });
    type("x");
    const std::optional<std::int64_t> result = c.operation();
    EXPECT_TRUE(looked);
    EXPECT_EQ(result, c.skipped);
    EXPECT_EQ(platform::dos::pending().runtimeFault, 0) << "shown once";
    for (int row = 10; row <= 16; ++row)
      EXPECT_EQ(session.screen.readText(row, 1, 80).find(c.text), std::string::npos)
          << "the window is gone";

    // Alt-E: the program ends with the fault's code.
    beforeEachKey({});
    type({key::AltE});
    try {
      c.operation();
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.code, c.code);
    }
    platform::dos::pending() = {};
  }
}

TEST_F(RunTimeFaultReportTest, NoFaultShowsNothing) {
  const int presents = backend.presents();
  EXPECT_EQ(platform::checkedQuotient(1200, 30), 40);
  EXPECT_EQ(WordsPerMinute(100, 30), 40);
  EXPECT_EQ(backend.presents(), presents);
}

}  // namespace
}  // namespace sys
