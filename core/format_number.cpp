// SPDX-License-Identifier: MIT
#include "core/format_number.h"

#include <cstddef>
#include <string_view>

#include "core/decimal_form.h"
#include "core/unicode.h"

namespace orvalis {

namespace {

constexpr int kHighestFixedExponent = 15;
constexpr int kLowestFixedExponent = -3;

// Room for the longest text: a sign, 15 digits, a mark of up to four bytes,
// "E", a sign and four exponent digits.
constexpr std::size_t kBufferSize = 64;

class TextBuffer {
 public:
  void Put(char c) { text_[size_++] = c; }
  void Put(std::string_view s) {
    for (char c : s) Put(c);
  }
  void PutZeros(int count) {
    for (int k = 0; k < count; ++k) Put('0');
  }
  void PutInteger(int value) {
    if (value < 0) {
      Put('-');
      value = -value;
    }
    char digits[8];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count != 0) Put(digits[--count]);
  }
  std::string ToString() const { return std::string(text_, size_); }

 private:
  char text_[kBufferSize];
  std::size_t size_ = 0;
};

}  // namespace

std::string FormatNumber(Extended value, char32_t decimalMark) {
  Arithmetic arithmetic;
  return FormatNumber(arithmetic, value, decimalMark);
}

std::string FormatNumber(Arithmetic& arithmetic, Extended value, char32_t decimalMark) {
  const DecimalForm form = ToDecimalForm(arithmetic, value);
  switch (form.kind) {
    case DecimalForm::Kind::kNaN: return "NAN";
    case DecimalForm::Kind::kInfinity: return form.negative ? "-INF" : "INF";
    case DecimalForm::Kind::kZero: return "0";
    case DecimalForm::Kind::kFinite: break;
  }

  const Utf8Character mark(decimalMark);
  const std::string_view digits = form.digits;
  const int exponent = form.exponent;
  const int digitCount = static_cast<int>(digits.size());
  TextBuffer text;
  if (form.negative) text.Put('-');

  if (exponent > kHighestFixedExponent || exponent < kLowestFixedExponent) {
    // Scientific: one digit, the rest after the mark, "E" and the power.
    text.Put(digits[0]);
    if (digitCount > 1) {
      text.Put(mark.bytes());
      text.Put(digits.substr(1));
    }
    text.Put('E');
    text.PutInteger(exponent - 1);
  } else if (exponent <= 0) {
    // Below one: "0", the mark, the zeros after it, the digits.
    text.Put('0');
    text.Put(mark.bytes());
    text.PutZeros(-exponent);
    text.Put(digits);
  } else if (digitCount <= exponent) {
    // An integer: the digits, then zeros up to the units.
    text.Put(digits);
    text.PutZeros(exponent - digitCount);
  } else {
    // The integer digits, the mark, the fraction digits.
    text.Put(digits.substr(0, static_cast<std::size_t>(exponent)));
    text.Put(mark.bytes());
    text.Put(digits.substr(static_cast<std::size_t>(exponent)));
  }
  return text.ToString();
}

}  // namespace orvalis
