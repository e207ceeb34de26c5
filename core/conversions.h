// The three heat-transport conversions: V [m3/hod], Q [kW] and dT [K] of a
// water circuit, tied by V = Q · 3600 / (dT · 4186).
//
// Each takes the two given quantities as texts, exactly as typed, and returns
// the third as text. The steps run in a fixed order, which decides the last
// bits of the result and which error comes first: the first text is read and
// multiplied before the second is read. Errors: EConvertError for a text that
// is not a number, EZeroDivide, EInvalidOp (zero divided by zero) and
// EOverflow.
#pragma once

#include <string>
#include <string_view>

#include "extended.h"

namespace orvalis {

// The results as extended values, before they are written as text.
Extended VolumeFlow(std::string_view q, std::string_view dT, char32_t decimalMark);
Extended HeatPower(std::string_view v, std::string_view dT, char32_t decimalMark);
Extended TemperatureDifference(std::string_view q, std::string_view v, char32_t decimalMark);

// The results as the text the window shows.

// V = (Q × 3600) ÷ (dT × 4186)
std::string ComputeV(std::string_view q, std::string_view dT, char32_t decimalMark);
// Q = ((V × 4186) × dT) ÷ 3600
std::string ComputeQ(std::string_view v, std::string_view dT, char32_t decimalMark);
// dT = (Q × 3600) ÷ (V × 4186)
std::string ComputeDT(std::string_view q, std::string_view v, char32_t decimalMark);

}  // namespace orvalis
