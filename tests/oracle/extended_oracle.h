// SPDX-License-Identifier: MIT
// An independent model of the 80-bit extended arithmetic on MPFR, for
// expected values: 64-bit significands, round to nearest with ties to even,
// the extended exponent range with gradual underflow. It shares no code with
// the calculator's arithmetic and its powers of ten are computed afresh.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/extended/extended.h"

namespace orvalis::oracle {

// The fields of an extended value, comparable and printable in tests.
struct Bits {
  std::uint16_t signAndExponent = 0;
  std::uint64_t significand = 0;

  friend bool operator==(const Bits&, const Bits&) = default;
};
Bits BitsOf(Extended value);
Extended ExtendedOf(Bits bits);
std::string ToString(const Bits& bits);  // "3FFB CCCCCCCCCCCCCCCD"
void PrintTo(const Bits& bits, std::ostream* os);

// A value of the model. Operations round once to the extended format.
class Real {
 public:
  Real();
  explicit Real(long integer);
  Real(const Real& other);
  Real& operator=(const Real& other);
  ~Real();

  // The extended value nearest to the decimal number `decimal` ("0.001",
  // "5e-4940"); overflow gives infinity.
  static Real Nearest(const char* decimal);
  // 10^k rounded once.
  static Real PowerOfTen(unsigned long k);
  static Real FromBits(Bits bits);

  Bits bits() const;
  bool IsInfinite() const;
  mpfr_srcptr get() const { return value_; }
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

Real Multiply(const Real& a, const Real& b);
Real Divide(const Real& a, const Real& b);
Real Add(const Real& a, const Real& b);
Real RoundToInteger(const Real& a);  // ties to even

// The general layout with at most 15 digits, on the model: an 18-digit
// integer scaled in extended steps, rounded to 15 digits by the 16th.
std::string ModelFormat(Bits value, char mark);

// What a conversion gives: the result's bits, or the error's message.
struct ModelOutcome {
  std::optional<Bits> value;
  std::string message;
};
// `operation` is "v", "q" or "dt", with the texts in the order of the
// command line.
ModelOutcome ModelConvert(std::string_view operation, std::string_view first,
                          std::string_view second, char mark);

// The fixed reading steps (digits into one integer, then the table steps),
// on the model. Empty when the text is refused. `mark` is one ASCII byte.
std::optional<Bits> ModelParse(std::string_view text, char mark);

}  // namespace orvalis::oracle
