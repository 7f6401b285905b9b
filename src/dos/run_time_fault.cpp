/*
 * Records a fault as pending and passes its code to one registered reporter, kept in a single
 * process-wide state. checkedQuotient tests its operands first, so a division that could trap is
 * reported and not executed.
 */
#include "dos/run_time_fault.h"

#include <signal.h>

#include "dos/dos.h"

namespace platform {
namespace {

// The program's one reporting routine: faults come from anywhere, the fault
// signal included, so it is reached without being handed along.
struct Reporting {
  FaultReporter reporter;
  bool busy = false;
};
Reporting& reporting() {
  static Reporting r;
  return r;
}

}  // namespace

void setFaultReporter(FaultReporter reporter) { reporting().reporter = std::move(reporter); }

bool hasFaultReporter() { return bool(reporting().reporter); }

void raiseRunTimeFault(int code) {
  dos::pending().runtimeFault = code;
  Reporting& r = reporting();
  // The pending code is set before this test, so a nested fault, or one without a reporter, still
  // leaves its mark.
  if (!r.reporter || r.busy) return;
  r.busy = true;
  // A destructor clears busy, so a reporter that leaves by an exception does not silence later
  // faults.
  struct Done {
    Reporting& r;
    ~Done() { r.busy = false; }
  } done{r};
  r.reporter(code);
}

int faultCodeOfSignal(int siCode) {
  switch (siCode) {
    case FPE_INTDIV:
    case FPE_FLTDIV: return fault::DivisionByZero;
    case FPE_INTOVF:
    case FPE_FLTSUB: return fault::RangeCheck;
    case FPE_FLTOVF: return fault::FloatOverflow;
    case FPE_FLTUND: return fault::FloatUnderflow;
    default: return fault::FloatInvalid;
  }
}

std::optional<std::int64_t> checkedQuotient(std::int64_t dividend, std::int64_t divisor) {
  if (divisor == 0) {
    raiseRunTimeFault(fault::DivisionByZero);
    return std::nullopt;
  }
  if (divisor == -1 && dividend == std::numeric_limits<std::int64_t>::min()) {
    raiseRunTimeFault(fault::RangeCheck);
    return std::nullopt;
  }
  return dividend / divisor;
}

}  // namespace platform
