// SPDX-License-Identifier: MIT
#include "core/conversions.h"

#include "core/format_number.h"
#include "core/parse_number.h"

namespace orvalis {

namespace {

// Both exact in every binary format.
constexpr Extended kSecondsPerHour = Extended::FromInteger(3600);
constexpr Extended kRhoC = Extended::FromInteger(4186);  // kJ/(m3·K) of water

// The error of a raised fault. An invalid operation (0 / 0) comes before a
// division by zero, which the unit never raises together with it anyway.
std::optional<ErrorKind> FirstFault(const Faults& faults) {
  if (faults.invalid) return ErrorKind::EInvalidOp;
  if (faults.divideByZero) return ErrorKind::EZeroDivide;
  if (faults.overflow) return ErrorKind::EOverflow;
  return std::nullopt;
}

// How the steps run. Unchecked, they run to the end and leave any fault
// raised; reading the faults after every step would cost more than the
// steps. Checked, every step is followed by its check, so the first step
// that fails ends the operation with its own error.
enum class Checks { kNone, kEachStep };

// The steps of one run of a formula. The first step that fails (a refused
// text; in a checked run, a raised fault) ends the run: the steps after it do
// nothing, and the run's error is that step's.
template <Checks kChecks>
class Steps {
 public:
  Steps(Arithmetic& arithmetic, char32_t decimalMark)
      : arithmetic_(arithmetic), decimalMark_(decimalMark) {}

  Extended Read(std::string_view text) {
    Extended value;
    if (Ended()) return value;
    const bool read = kChecks == Checks::kEachStep
                          ? ParseNumber(arithmetic_, text, decimalMark_, value)
                          : ReadNumber(arithmetic_, text, decimalMark_, value);
    if (!read) refused_ = text;
    return value;
  }

  Extended Multiply(Extended a, Extended b) {
    if (Ended()) return {};
    const Extended product = arithmetic_.Multiply(a, b);
    Check();
    return product;
  }

  Extended Divide(Extended dividend, Extended divisor) {
    if (Ended()) return {};
    const Extended quotient = arithmetic_.Divide(dividend, divisor);
    Check();
    return quotient;
  }

  bool Ended() const { return refused_.has_value() || fault_.has_value(); }

  // The outcome of the run: `value` written as text, or the run's error.
  ConversionOutcome Outcome(Extended value) const {
    ConversionOutcome outcome;
    if (refused_) {
      outcome.error = NotANumber(*refused_);
    } else if (fault_) {
      outcome.error = MathError(*fault_);
    } else {
      outcome.value = value;
      // Writing a value that an unchecked fault has spoilt is harmless and
      // raises no fault; that outcome is thrown away.
      outcome.text = FormatNumber(arithmetic_, value, decimalMark_);
    }
    return outcome;
  }

 private:
  void Check() {
    if constexpr (kChecks == Checks::kEachStep) fault_ = FirstFault(arithmetic_.RaisedFaults());
  }

  Arithmetic& arithmetic_;
  const char32_t decimalMark_;
  std::optional<std::string_view> refused_;
  std::optional<ErrorKind> fault_;
};

// (q × 3600) ÷ (y × 4186): V from Q and dT, and dT from Q and V.
struct HeatOverRhoC {
  template <typename Steps>
  Extended operator()(Steps& steps, std::string_view q, std::string_view y) const {
    const Extended heat = steps.Multiply(steps.Read(q), kSecondsPerHour);
    const Extended flowOrDifference = steps.Multiply(steps.Read(y), kRhoC);
    return steps.Divide(heat, flowOrDifference);
  }
};

// ((v × 4186) × dT) ÷ 3600: Q from V and dT.
struct VTimesRhoCTimesDT {
  template <typename Steps>
  Extended operator()(Steps& steps, std::string_view v, std::string_view dT) const {
    const Extended perKelvin = steps.Multiply(steps.Read(v), kRhoC);
    const Extended perHour = steps.Multiply(perKelvin, steps.Read(dT));
    return steps.Divide(perHour, kSecondsPerHour);
  }
};

// One arithmetic context from reading the first text to writing the result.
// The steps run unchecked first, and the result is written; when that leaves
// a fault raised, the steps run again, checked, from clear flags, so the
// error that comes out is that of the first failing step. A fault the caller
// left raised only costs that second run.
template <typename Formula>
ConversionOutcome Run(Formula formula, std::string_view first, std::string_view second,
                      char32_t decimalMark) {
  Arithmetic arithmetic;
  {
    Steps<Checks::kNone> unchecked(arithmetic, decimalMark);
    ConversionOutcome outcome = unchecked.Outcome(formula(unchecked, first, second));
    if (!arithmetic.RaisedFaults().Any()) return outcome;
  }
  arithmetic.TakeFaults();
  Steps<Checks::kEachStep> checked(arithmetic, decimalMark);
  return checked.Outcome(formula(checked, first, second));
}

}  // namespace

ConversionOutcome ComputeV(std::string_view q, std::string_view dT, char32_t decimalMark) {
  return Run(HeatOverRhoC{}, q, dT, decimalMark);
}

ConversionOutcome ComputeQ(std::string_view v, std::string_view dT, char32_t decimalMark) {
  return Run(VTimesRhoCTimesDT{}, v, dT, decimalMark);
}

ConversionOutcome ComputeDT(std::string_view q, std::string_view v, char32_t decimalMark) {
  return Run(HeatOverRhoC{}, q, v, decimalMark);
}

std::optional<Quantity> QuantityNamed(std::string_view word) {
  for (const Conversion& conversion : kConversions) {
    if (conversion.word == word || conversion.symbol == word) return conversion.quantity;
  }
  return std::nullopt;
}

std::string UnknownOperation(std::string_view word) {
  std::string message = "unknown operation '";
  message += word;
  message += "'; expected ";
  for (std::size_t i = 0; i < kConversions.size(); ++i) {
    if (i != 0) message += i + 1 == kConversions.size() ? " or " : ", ";
    message += kConversions[i].word;
  }
  return message;
}

ConversionOutcome Convert(Quantity quantity, std::string_view first, std::string_view second,
                          char32_t decimalMark) {
  return ConversionOf(quantity).compute(first, second, decimalMark);
}

}  // namespace orvalis
