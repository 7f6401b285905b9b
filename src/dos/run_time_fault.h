// Run-time faults: a division by zero, a value outside the range it must fit,
// a floating-point fault. Arithmetic that can fault goes through the checked
// forms here; a fault sets the pending fault code (dos::pending()) and calls
// the routine the program registered to report faults, which shows it and
// either returns (the program goes on, the faulting operation skipped) or
// ends the program. Without a routine the fault is only left pending.
//
//   if (auto speed = platform::checkedQuotient(characters * 12, seconds)) show(*speed);
//   // else: reported, nothing shown
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace platform {

namespace fault {
inline constexpr int DivisionByZero = 200;
inline constexpr int RangeCheck = 201;
inline constexpr int FloatOverflow = 205;
inline constexpr int FloatUnderflow = 206;
inline constexpr int FloatInvalid = 207;
}  // namespace fault

// The routine that reports a fault by its code. Empty: none.
using FaultReporter = std::function<void(int code)>;
void setFaultReporter(FaultReporter reporter);
bool hasFaultReporter();

// Leaves code pending and reports it. A fault met while one is being
// reported is left pending only.
void raiseRunTimeFault(int code);

// The fault code of a SIGFPE by its si_code: 200 for a division by zero, 201
// for an integer overflow or a subscript out of range, 205 and 206 for a
// floating-point overflow and underflow, 207 for any other.
int faultCodeOfSignal(int siCode);

// dividend / divisor, truncated toward zero; a divisor of 0 is a division by
// zero, a quotient that does not fit (the lowest value / -1) a range error.
std::optional<std::int64_t> checkedQuotient(std::int64_t dividend, std::int64_t divisor);

// value when T holds it, else a range error.
template <class T>
std::optional<T> checkedRange(std::int64_t value) {
  if (value < std::int64_t(std::numeric_limits<T>::min()) ||
      value > std::int64_t(std::numeric_limits<T>::max())) {
    raiseRunTimeFault(fault::RangeCheck);
    return std::nullopt;
  }
  return T(value);
}

// value when the arithmetic that made it did not overflow and T holds it,
// else a range error.
template <class T>
std::optional<T> checkedResult(bool overflowed, std::int64_t value) {
  if (overflowed) {
    raiseRunTimeFault(fault::RangeCheck);
    return std::nullopt;
  }
  return checkedRange<T>(value);
}

// a + b when T holds the sum, else a range error.
template <class T>
std::optional<T> checkedSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  const bool overflowed = __builtin_add_overflow(a, b, &sum);
  return checkedResult<T>(overflowed, sum);
}

// a * b when T holds the product, else a range error.
template <class T>
std::optional<T> checkedProduct(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  const bool overflowed = __builtin_mul_overflow(a, b, &product);
  return checkedResult<T>(overflowed, product);
}

}  // namespace platform
