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
void ThrowOnFault(Arithmetic& arithmetic) {
  const Faults faults = arithmetic.TakeFaults();
  if (faults.invalid) throw EInvalidOp();
  if (faults.divideByZero) throw EZeroDivide();
  if (faults.overflow) throw EOverflow();
}

// (q × 3600) ÷ (y × 4186): V from Q and dT, and dT from Q and V.
Extended HeatOverRhoC(std::string_view q, std::string_view y, char32_t decimalMark) {
  Arithmetic arithmetic;
  // Step 1.
  const Extended heat = ParseNumber(q, decimalMark);
  // Step 2.
  const Extended a = arithmetic.Multiply(heat, kSecondsPerHour);
  ThrowOnFault(arithmetic);
  // Step 3.
  const Extended other = ParseNumber(y, decimalMark);
  // Step 4.
  const Extended b = arithmetic.Multiply(other, kRhoC);
  ThrowOnFault(arithmetic);
  // Step 5.
  const Extended quotient = arithmetic.Divide(a, b);
  ThrowOnFault(arithmetic);
  return quotient;
}

}  // namespace

Extended VolumeFlow(std::string_view q, std::string_view dT, char32_t decimalMark) {
  return HeatOverRhoC(q, dT, decimalMark);
}

Extended TemperatureDifference(std::string_view q, std::string_view v, char32_t decimalMark) {
  return HeatOverRhoC(q, v, decimalMark);
}

Extended HeatPower(std::string_view v, std::string_view dT, char32_t decimalMark) {
  Arithmetic arithmetic;
  // Step 1.
  const Extended flow = ParseNumber(v, decimalMark);
  // Step 2.
  const Extended a = arithmetic.Multiply(flow, kRhoC);
  ThrowOnFault(arithmetic);
  // Step 3.
  const Extended difference = ParseNumber(dT, decimalMark);
  // Step 4.
  const Extended p = arithmetic.Multiply(a, difference);
  ThrowOnFault(arithmetic);
  // Step 5.
  const Extended q = arithmetic.Divide(p, kSecondsPerHour);
  ThrowOnFault(arithmetic);
  return q;
}

// Step 6 of each.
std::string ComputeV(std::string_view q, std::string_view dT, char32_t decimalMark) {
  return FormatNumber(VolumeFlow(q, dT, decimalMark), decimalMark);
}

std::string ComputeQ(std::string_view v, std::string_view dT, char32_t decimalMark) {
  return FormatNumber(HeatPower(v, dT, decimalMark), decimalMark);
}

std::string ComputeDT(std::string_view q, std::string_view v, char32_t decimalMark) {
  return FormatNumber(TemperatureDifference(q, v, decimalMark), decimalMark);
}

}  // namespace orvalis
