#include "conversions.h"

#include "errors.h"
#include "format_number.h"
#include "parse_number.h"

namespace orvalis {

namespace {

// Both exact in every binary format.
constexpr Extended kSecondsPerHour = Extended::FromInteger(3600);
constexpr Extended kRhoC = Extended::FromInteger(4186);  // kJ/(m3·K) of water

// The one place where the faults of a step become errors. An invalid
// operation (0 / 0) comes before a division by zero, which the unit never
// raises together with it anyway.
void ThrowOnFault(const Arithmetic& arithmetic) {
  const Faults faults = arithmetic.RaisedFaults();
  if (faults.invalid) throw EInvalidOp();
  if (faults.divideByZero) throw EZeroDivide();
  if (faults.overflow) throw EOverflow();
}

// How the steps run. Unchecked, they run to the end and leave any fault
// raised; reading the faults after every step would cost more than the
// steps. Checked, every step is followed by its check, so the first step
// that fails ends the operation with its own error.
enum class Checks { kNone, kEachStep };

Extended Read(Arithmetic& arithmetic, Checks checks, std::string_view text, char32_t decimalMark) {
  return checks == Checks::kEachStep ? ParseNumber(arithmetic, text, decimalMark)
                                     : ReadNumber(arithmetic, text, decimalMark);
}

void Check(const Arithmetic& arithmetic, Checks checks) {
  if (checks == Checks::kEachStep) ThrowOnFault(arithmetic);
}

// (q × 3600) ÷ (y × 4186): V from Q and dT, and dT from Q and V.
Extended HeatOverRhoC(Arithmetic& arithmetic, Checks checks, std::string_view q, std::string_view y,
                      char32_t decimalMark) {
  // Step 1.
  const Extended heat = Read(arithmetic, checks, q, decimalMark);
  // Step 2.
  const Extended a = arithmetic.Multiply(heat, kSecondsPerHour);
  Check(arithmetic, checks);
  // Step 3.
  const Extended other = Read(arithmetic, checks, y, decimalMark);
  // Step 4.
  const Extended b = arithmetic.Multiply(other, kRhoC);
  Check(arithmetic, checks);
  // Step 5.
  const Extended quotient = arithmetic.Divide(a, b);
  Check(arithmetic, checks);
  return quotient;
}

// ((v × 4186) × dT) ÷ 3600: Q from V and dT.
Extended VTimesRhoCTimesDT(Arithmetic& arithmetic, Checks checks, std::string_view v,
                           std::string_view dT, char32_t decimalMark) {
  // Step 1.
  const Extended flow = Read(arithmetic, checks, v, decimalMark);
  // Step 2.
  const Extended a = arithmetic.Multiply(flow, kRhoC);
  Check(arithmetic, checks);
  // Step 3.
  const Extended difference = Read(arithmetic, checks, dT, decimalMark);
  // Step 4.
  const Extended p = arithmetic.Multiply(a, difference);
  Check(arithmetic, checks);
  // Step 5.
  const Extended q = arithmetic.Divide(p, kSecondsPerHour);
  Check(arithmetic, checks);
  return q;
}

using Steps = Extended (*)(Arithmetic&, Checks, std::string_view, std::string_view, char32_t);

// Runs the steps unchecked, and `then` on their result; when that ends with
// a fault raised, or with a refused text while a fault is raised, the steps
// run again, checked, from clear flags, so the error that comes out is that
// of the first failing step. A fault the caller left raised only costs that
// second run. `then` must raise no fault of its own.
template <typename Then>
auto Run(Steps steps, std::string_view first, std::string_view second, char32_t decimalMark,
         Then then) {
  Arithmetic arithmetic;
  try {
    auto result = then(arithmetic, steps(arithmetic, Checks::kNone, first, second, decimalMark));
    if (!arithmetic.TakeFaults().Any()) return result;
  } catch (const EConvertError&) {
    if (!arithmetic.TakeFaults().Any()) throw;
  }
  return then(arithmetic, steps(arithmetic, Checks::kEachStep, first, second, decimalMark));
}

Extended Value(Arithmetic&, Extended value) { return value; }

// Step 6 of each. Writing the text of a value that a fault has spoilt is
// harmless and never faults; the text is then thrown away.
auto Text(char32_t decimalMark) {
  return [decimalMark](Arithmetic& arithmetic, Extended value) {
    return FormatNumber(arithmetic, value, decimalMark);
  };
}

}  // namespace

// Each operation runs in one arithmetic context, from reading the first text
// to writing the result.

Extended VolumeFlow(std::string_view q, std::string_view dT, char32_t decimalMark) {
  return Run(HeatOverRhoC, q, dT, decimalMark, Value);
}

Extended HeatPower(std::string_view v, std::string_view dT, char32_t decimalMark) {
  return Run(VTimesRhoCTimesDT, v, dT, decimalMark, Value);
}

Extended TemperatureDifference(std::string_view q, std::string_view v, char32_t decimalMark) {
  return Run(HeatOverRhoC, q, v, decimalMark, Value);
}

std::string ComputeV(std::string_view q, std::string_view dT, char32_t decimalMark) {
  return Run(HeatOverRhoC, q, dT, decimalMark, Text(decimalMark));
}

std::string ComputeQ(std::string_view v, std::string_view dT, char32_t decimalMark) {
  return Run(VTimesRhoCTimesDT, v, dT, decimalMark, Text(decimalMark));
}

std::string ComputeDT(std::string_view q, std::string_view v, char32_t decimalMark) {
  return Run(HeatOverRhoC, q, v, decimalMark, Text(decimalMark));
}

}  // namespace orvalis
