// SPDX-License-Identifier: MIT
#include "design/sheet_cells.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "core/errors.h"
#include "core/unicode.h"
#include "design/message_shortening.h"

namespace orvalis::design {

namespace {

// The spreadsheet's error of each of the window's errors.
SheetError ErrorOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::EConvertError: return SheetError::kValue;
    case ErrorKind::EZeroDivide: return SheetError::kDivisionByZero;
    case ErrorKind::EInvalidOp: return SheetError::kNumber;
    case ErrorKind::EOverflow: return SheetError::kNumber;
  }
  return SheetError::kNumber;
}

bool SameLetters(std::u16string_view text, std::u16string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char16_t c = text[k] >= u'a' && text[k] <= u'z' ? text[k] - u'a' + u'A' : text[k];
    if (c != upper[k]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> SheetArgumentText(const SheetCell& cell, char32_t decimalMark) {
  switch (cell.kind) {
    case SheetCell::Kind::kEmpty: return std::string("0");
    case SheetCell::Kind::kText:
      return cell.text.empty() ? std::string("0") : Utf8FromUtf16(cell.text);
    case SheetCell::Kind::kOther:
    case SheetCell::Kind::kError: return std::nullopt;
    case SheetCell::Kind::kNumber: break;
  }
#if defined(__wasm__)
  // The page hands every number over with the shortest text that gives it
  // back, as JavaScript writes it: to_chars' tables would more than treble
  // the module (bench/README.md gives the sizes).
  std::string text = Utf8FromUtf16(cell.text);
#else
  // The shortest digits that give back the double, in whichever of the
  // plain and the exponent form is shorter: at most 24 characters
  // ("-2.2250738585072014e-308").
  std::array<char, 32> digits;
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), cell.number);
  std::string text(digits.data(), written.ptr);
#endif
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, Utf8Character(decimalMark).bytes());
  }
  return text;
}

SheetOutcome SheetConversion(Quantity quantity, const SheetCell& first, const SheetCell& second,
                             char32_t decimalMark) {
  for (const SheetCell* cell : {&first, &second}) {
    if (cell->kind == SheetCell::Kind::kError) return {cell->error, {}, true};
  }
  return SheetConversionOfTexts(quantity, SheetArgumentText(first, decimalMark),
                                SheetArgumentText(second, decimalMark), decimalMark);
}

SheetOutcome SheetConversionOfTexts(Quantity quantity, const std::optional<std::string>& first,
                                    const std::optional<std::string>& second,
                                    char32_t decimalMark) {
  if (!first || !second) return {SheetError::kValue, {}};
  ConversionOutcome outcome = Convert(quantity, *first, *second, decimalMark);
  if (outcome.error) {
    // As the error box shows it: a message that quotes a text of megabytes
    // is shortened, so that no element of a range holds it whole.
    std::string& message = outcome.error->message;
    if (NeedsClosingPeriod(message)) message += '.';
    return {ErrorOf(outcome.error->kind), ShownMessageOfUtf8(message)};
  }
  return {std::nullopt, std::move(outcome.text)};
}

std::optional<double> SheetResultNumberAtOnce(std::string_view text, char32_t decimalMark) {
  // 10^0 to 10^22, each a double exactly: 5^22 < 2^53.
  static constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const Utf8Character mark(decimalMark);
  std::size_t k = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++k;
  std::uint64_t whole = 0;
  int digits = 0;
  int exponent = 0;
  bool point = false;
  bool anyDigit = false;
  while (k < text.size()) {
    if (text[k] >= '0' && text[k] <= '9') {
      if (whole != 0 || text[k] != '0') ++digits;
      if (digits > 15) return std::nullopt;
      whole = whole * 10 + static_cast<unsigned>(text[k] - '0');
      anyDigit = true;
      if (point) --exponent;
      ++k;
    } else if (!point && mark.StartsAt(text, k)) {
      point = true;
      k += mark.bytes().size();
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (k < text.size() && text[k] == 'E') {
    ++k;
    int sign = 1;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) sign = text[k++] == '-' ? -1 : 1;
    int written = 0;
    const std::size_t first = k;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9' && written < 1000; ++k) {
      written = written * 10 + (text[k] - '0');
    }
    if (k == first) return std::nullopt;
    exponent += sign * written;
  }
  if (k != text.size() || exponent < -22 || exponent > 22) return std::nullopt;
  const double number = exponent < 0 ? static_cast<double>(whole) / kExactPowersOfTen[-exponent]
                                     : static_cast<double>(whole) * kExactPowersOfTen[exponent];
  return negative ? -number : number;
}

#if !defined(__wasm__)
std::optional<double> SheetResultNumber(std::string_view text, char32_t decimalMark) {
  if (const std::optional<double> number = SheetResultNumberAtOnce(text, decimalMark)) return number;
  // A result is at most 26 bytes: a sign, 15 digits, a mark of up to 4
  // bytes, and an exponent of up to "E-4951". Read in place, every row of a
  // range is one.
  std::array<char, 32> plain;
  std::size_t size = 0;
  const Utf8Character mark(decimalMark);
  for (std::size_t k = 0; k < text.size(); ++size) {
    if (size == plain.size()) return std::nullopt;
    if (mark.StartsAt(text, k)) {
      plain[size] = '.';
      k += mark.bytes().size();
    } else {
      plain[size] = text[k++];
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + size, value);
  // from_chars refuses as out of range both what would be infinite and what
  // would round to zero: either shows a number that the window does not; and
  // so does a double below the least normal one, which has fewer bits the
  // smaller it is.
  if (error != std::errc() || end != plain.data() + size) return std::nullopt;
  if (value != 0 && std::fabs(value) < std::numeric_limits<double>::min()) return std::nullopt;
  return value;
}

SheetNumber SheetNumberOf(const SheetOutcome& outcome, char32_t decimalMark) {
  if (outcome.error) return {outcome.error};
  const std::optional<double> number = SheetResultNumber(outcome.text, decimalMark);
  if (!number) return {SheetError::kNumber};
  return {std::nullopt, *number};
}

SheetNumber SheetNumberAnswer(Quantity quantity, const SheetCell& first, const SheetCell& second,
                              char32_t decimalMark) {
  return SheetNumberOf(SheetConversion(quantity, first, second, decimalMark), decimalMark);
}
#endif

std::u16string SheetTextOf(const SheetOutcome& outcome) { return Utf16FromUtf8(outcome.text); }

std::u16string SheetTextAnswer(Quantity quantity, const SheetCell& first, const SheetCell& second,
                               char32_t decimalMark) {
  return SheetTextOf(SheetConversion(quantity, first, second, decimalMark));
}

bool SheetAsTextWanted(const SheetCell& third) {
  switch (third.kind) {
    case SheetCell::Kind::kNumber: return third.number != 0;
    case SheetCell::Kind::kText:
      return SameLetters(third.text, u"TRUE") || SameLetters(third.text, u"PRAVDA");
    default: return false;
  }
}

}  // namespace orvalis::design
