// SPDX-License-Identifier: MIT
// Every operation leaves the caller's floating-point mode as it was, whether
// it succeeds or fails, with no fault flag raised (a reading with no flag at
// all), and computes in its own fixed mode whatever the caller has set.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <string>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/exact_bits.h"
#include "core/format_number.h"
#include "core/parse_number.h"
#include "tests/oracle/extended_oracle.h"
#include "tests/x87_state.h"

namespace orvalis {
namespace {

[[maybe_unused]] std::optional<ErrorKind> KindOfFailure(const ConversionOutcome& outcome) {
  if (outcome.succeeded()) return std::nullopt;
  return outcome.error->kind;
}

#if defined(ORVALIS_TESTS_HAVE_X87)
using testing_x87::ClearExceptionFlags;
using testing_x87::ControlWord;
using testing_x87::ExceptionFlags;
using testing_x87::FaultFlags;
using testing_x87::SetControlWord;
#endif

// A caller that rounds towards zero and, on x87, keeps only a 53-bit
// significand, as some libraries set it.
class CallerMode : public testing::Test {
 protected:
  void SetUp() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TOWARDZERO);
#if defined(__x86_64__) || defined(__i386__)
    // Precision control bits 8-9 = 10: 53-bit significand.
    SetControlWord(static_cast<std::uint16_t>((ControlWord() & ~0x0300) | 0x0200));
    callerControlWord_ = ControlWord();
#endif
  }
  void TearDown() override {
#if defined(__x86_64__) || defined(__i386__)
    SetControlWord(0x037F);
#endif
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
  }

  // `mayStay`: the flags that the operation may leave raised, as any
  // arithmetic does; the caller masks them.
  void ExpectCallerModeIntact(int mayStay = 0) {
    EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~mayStay), 0);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(ControlWord(), callerControlWord_);
#endif
  }

 private:
  std::uint16_t callerControlWord_ = 0;
};

// What the operations give under the caller's mode, as text: a reading's 80
// bits, a written number, a conversion's result.
// Writing and converting may leave an inexact result's flag raised (and an
// underflow's); a reading leaves none.
constexpr int kNotFaults = FE_INEXACT | FE_UNDERFLOW;

struct SucceedingCall {
  const char* name;
  std::function<std::string()> call;
  std::string expected;
  int mayStay;
  friend void PrintTo(const SucceedingCall& c, std::ostream* os) { *os << c.name; }
};

class CallerModeAfterSuccess : public CallerMode,
                               public testing::WithParamInterface<SucceedingCall> {};

TEST_P(CallerModeAfterSuccess, GivesTheResultAndRestores) {
  const std::string result = GetParam().call();
  ExpectCallerModeIntact(GetParam().mayStay);
  EXPECT_EQ(result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EachOperation, CallerModeAfterSuccess,
    testing::Values(
        // 1 / 10 rounds up to ...CCCD at 64 bits; towards zero or at 53 bits it
        // would not: the bits guard the operation's own rounding.
        SucceedingCall{"ReadingRoundsToNearest",
                       [] { return ExactBits(ParseNumber("0,1", U',').value_or(Extended())); },
                       "3FFBCCCCCCCCCCCCCCCD", 0},
        // The text is the same in any mode; what is guarded is the caller's mode.
        SucceedingCall{
            "Formatting",
            [] { return FormatNumber(ParseNumber("0,1", U',').value_or(Extended()), U','); }, "0,1",
            kNotFaults},
        SucceedingCall{"Conversion", [] { return ComputeQ("2,5", "20", U',').text; },
                       "58,1388888888889", kNotFaults}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallerMode, RefusedReadingRestores) {
  EXPECT_EQ(ParseNumber("12.5", U','), std::nullopt);
  ExpectCallerModeIntact();
  EXPECT_EQ(ParseNumber("1E4933", U','), std::nullopt);  // overflowed inside
  ExpectCallerModeIntact();
}

struct FailingCall {
  const char* name;
  std::function<ConversionOutcome()> call;
  ErrorKind kind;
  friend void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.name; }
};

class CallerModeAfterError : public CallerMode, public testing::WithParamInterface<FailingCall> {};

TEST_P(CallerModeAfterError, Restores) {
  const ConversionOutcome outcome = GetParam().call();
  ExpectCallerModeIntact(kNotFaults);
  ASSERT_FALSE(outcome.succeeded());
  EXPECT_EQ(outcome.error->kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    EachErrorKind, CallerModeAfterError,
    testing::Values(
        FailingCall{"ConvertError", [] { return ComputeV("x", "1", U','); },
                    ErrorKind::EConvertError},
        FailingCall{"ZeroDivide", [] { return ComputeV("5", "0", U','); }, ErrorKind::EZeroDivide},
        FailingCall{"InvalidOp", [] { return ComputeDT("0", "0", U','); }, ErrorKind::EInvalidOp},
        FailingCall{"Overflow", [] { return ComputeQ("1E4929", "1", U','); },
                    ErrorKind::EOverflow}),
    [](const auto& info) { return std::string(info.param.name); });

#if (defined(__x86_64__) || defined(__i386__)) && \
    !(defined(ORVALIS_SOFT_FLOAT) && ORVALIS_SOFT_FLOAT)
// Raises the x87 unit's invalid, division-by-zero and overflow flags, as a
// caller's own long double arithmetic may leave them.
void RaiseX87FaultFlags() {
  volatile long double zero = 0.0L, one = 1.0L, largest = LDBL_MAX;
  volatile long double results[3];
  results[0] = one / zero;
  results[1] = zero / zero;
  results[2] = largest * largest;
  (void)results;
}

// Fault flags the caller left raised are not the operations' faults, and
// are cleared: the largest finite reading, a conversion that succeeds, one
// that divides by zero and one that reads no number, each after the flags
// were raised.
struct FlaggedCall {
  const char* name;
  std::function<void()> callAndCheck;
  friend void PrintTo(const FlaggedCall& c, std::ostream* os) { *os << c.name; }
};

class CallerFaultFlags : public testing::TestWithParam<FlaggedCall> {};

TEST_P(CallerFaultFlags, AreNotTakenForFaultsAndAreCleared) {
  RaiseX87FaultFlags();
  ASSERT_EQ(ExceptionFlags() & 0x0D, 0x0D);
  GetParam().callAndCheck();
  EXPECT_EQ(FaultFlags(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    RaisedBefore, CallerFaultFlags,
    testing::Values(
        FlaggedCall{
            "LargestReading",
            [] {
              EXPECT_EQ(
                  oracle::BitsOf(ParseNumber("1E4932", U',').value_or(Extended())).signAndExponent,
                  0x7FFE);
            }},
        FlaggedCall{"Conversion",
                    [] { EXPECT_EQ(ComputeV("100", "20", U',').text, "4,30004777830865"); }},
        FlaggedCall{
            "ZeroDivide",
            [] { EXPECT_EQ(KindOfFailure(ComputeV("5", "0", U',')), ErrorKind::EZeroDivide); }},
        FlaggedCall{
            "NotANumber",
            [] { EXPECT_EQ(KindOfFailure(ComputeV("x", "0", U',')), ErrorKind::EConvertError); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A caller that lets the inexact exception trap: an inexact result's flag,
// which stays raised where the caller masks it, is cleared before the
// caller's control word comes back, so the caller's next x87 instruction
// does not trap on it.
TEST(CallerWithInexactTrap, FindsNoFlagRaised) {
  ClearExceptionFlags();
  const std::uint16_t callerControlWord = ControlWord() & ~testing_x87::kInexactBit;
  SetControlWord(callerControlWord);
  const std::string text = ComputeV("100", "20", U',').text;
  const std::uint16_t controlWordAfter = ControlWord();
  const std::uint16_t flagsAfter = ExceptionFlags();
  SetControlWord(0x037F);
  EXPECT_EQ(text, "4,30004777830865");
  EXPECT_EQ(controlWordAfter, callerControlWord);
  EXPECT_EQ(flagsAfter, 0);
}
#endif

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
// A caller that lets faults trap still gets the errors, not a signal.
TEST(CallerWithTraps, FaultsBecomeErrorsNotSignals) {
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  const std::uint16_t callerControlWord = ControlWord();
  const std::optional<ErrorKind> zeroDivide = KindOfFailure(ComputeV("5", "0", U','));
  const std::optional<ErrorKind> invalid = KindOfFailure(ComputeV("0", "0", U','));
  const std::optional<ErrorKind> overflow = KindOfFailure(ComputeV("1E4929", "1", U','));
  const std::uint16_t controlWordAfter = ControlWord();
  const int flagsAfter = std::fetestexcept(FE_ALL_EXCEPT & ~kNotFaults);
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(zeroDivide, ErrorKind::EZeroDivide);
  EXPECT_EQ(invalid, ErrorKind::EInvalidOp);
  EXPECT_EQ(overflow, ErrorKind::EOverflow);
  EXPECT_EQ(controlWordAfter, callerControlWord);
  EXPECT_EQ(flagsAfter, 0);
}
#endif

}  // namespace
}  // namespace orvalis
