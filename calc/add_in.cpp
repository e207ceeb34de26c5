// SPDX-License-Identifier: MIT
#include "calc/add_in.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <utility>

#include "core/decimal_mark.h"
#include "core/utf8_character.h"
#include "design/utf16.h"

namespace orvalis::calc {

namespace {

// Each member by its interface's name and its own; the functions first,
// as every call of a cell asks for one.
constexpr std::pair<std::u16string_view, Member> kMembers[] = {
    {u"cz.orvalis.calc.XOrvalis::v", Member::kV},
    {u"cz.orvalis.calc.XOrvalis::q", Member::kQ},
    {u"cz.orvalis.calc.XOrvalis::dt", Member::kDT},
    {u"com.sun.star.uno.XInterface::queryInterface", Member::kQueryInterface},
    {u"com.sun.star.uno.XInterface::acquire", Member::kAcquire},
    {u"com.sun.star.uno.XInterface::release", Member::kRelease},
    {u"com.sun.star.lang.XTypeProvider::getTypes", Member::kGetTypes},
    {u"com.sun.star.lang.XTypeProvider::getImplementationId", Member::kGetImplementationId},
    {u"com.sun.star.lang.XServiceInfo::getImplementationName", Member::kGetImplementationName},
    {u"com.sun.star.lang.XServiceInfo::supportsService", Member::kSupportsService},
    {u"com.sun.star.lang.XServiceInfo::getSupportedServiceNames",
     Member::kGetSupportedServiceNames},
    {u"com.sun.star.lang.XServiceName::getServiceName", Member::kGetServiceName},
    {u"com.sun.star.lang.XLocalizable::setLocale", Member::kSetLocale},
    {u"com.sun.star.lang.XLocalizable::getLocale", Member::kGetLocale},
    {u"com.sun.star.sheet.XAddIn::getProgrammaticFuntionName",
     Member::kGetProgrammaticFuntionName},
    {u"com.sun.star.sheet.XAddIn::getDisplayFunctionName", Member::kGetDisplayFunctionName},
    {u"com.sun.star.sheet.XAddIn::getFunctionDescription", Member::kGetFunctionDescription},
    {u"com.sun.star.sheet.XAddIn::getDisplayArgumentName", Member::kGetDisplayArgumentName},
    {u"com.sun.star.sheet.XAddIn::getArgumentDescription", Member::kGetArgumentDescription},
    {u"com.sun.star.sheet.XAddIn::getProgrammaticCategoryName",
     Member::kGetProgrammaticCategoryName},
    {u"com.sun.star.sheet.XAddIn::getDisplayCategoryName", Member::kGetDisplayCategoryName},
    {u"com.sun.star.lang.XSingleComponentFactory::createInstanceWithContext",
     Member::kCreateInstanceWithContext},
    {u"com.sun.star.lang.XSingleComponentFactory::createInstanceWithArgumentsAndContext",
     Member::kCreateInstanceWithArgumentsAndContext},
    {u"com.sun.star.lang.XEventListener::disposing", Member::kDisposing},
    {u"com.sun.star.util.XChangesListener::changesOccurred", Member::kChangesOccurred},
};

// The calc error of each of the window's errors.
std::uint32_t ErrorCode(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::EConvertError: return kNoValue;
    case ErrorKind::EZeroDivide: return kDivisionByZero;
    case ErrorKind::EInvalidOp: return kIllegalFPOperation;
    case ErrorKind::EOverflow: return kIllegalFPOperation;
  }
  return kIllegalFPOperation;
}

// The conversion of one row, or none when a cell holds what no text gives.
std::optional<ConversionOutcome> ConvertCells(Quantity quantity, const Cell& first,
                                              const Cell& second, char32_t decimalMark) {
  const std::optional<std::string> a = ArgumentText(first, decimalMark);
  const std::optional<std::string> b = ArgumentText(second, decimalMark);
  if (!a || !b) return std::nullopt;
  return Convert(quantity, *a, *b, decimalMark);
}

// The double nearest to a result the window writes, or none beyond the
// doubles' range.
std::optional<double> NearestDouble(std::string_view text, char32_t decimalMark) {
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
  // would round to zero: either shows a number that the window does not.
  if (error != std::errc() || end != plain.data() + size) return std::nullopt;
  return value;
}

bool SameLetters(std::u16string_view text, std::u16string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char16_t c = text[k] >= u'a' && text[k] <= u'z' ? text[k] - u'a' + u'A' : text[k];
    if (c != upper[k]) return false;
  }
  return true;
}

std::optional<Quantity> FunctionNamed(std::u16string_view programmaticName) {
  for (const Conversion& conversion : kConversions) {
    if (design::Utf16FromUtf8(conversion.word) == programmaticName) return conversion.quantity;
  }
  return std::nullopt;
}

}  // namespace

bool Answers(std::span<const std::u16string_view> interfaces, std::u16string_view name) {
  return name == u"com.sun.star.uno.XInterface" ||
         std::find(interfaces.begin(), interfaces.end(), name) != interfaces.end();
}

Member MemberOf(std::u16string_view typeName) {
  const std::size_t separator = typeName.find(u"::");
  if (separator == std::u16string_view::npos) return Member::kUnknown;
  const std::u16string_view name = typeName.substr(0, typeName.find(u':', separator + 2));
  for (const auto& [memberName, member] : kMembers) {
    if (memberName == name) return member;
  }
  return Member::kUnknown;
}

std::optional<Quantity> FunctionOf(Member member) {
  switch (member) {
    case Member::kV: return Quantity::kV;
    case Member::kQ: return Quantity::kQ;
    case Member::kDT: return Quantity::kDT;
    default: return std::nullopt;
  }
}

double ErrorValue(std::uint32_t code) {
  return std::bit_cast<double>(std::uint64_t{0x7FF8000000000000} | code);
}

std::optional<std::string> ArgumentText(const Cell& cell, char32_t decimalMark) {
  switch (cell.kind) {
    case Cell::Kind::kEmpty: return std::string("0");
    case Cell::Kind::kText:
      // Calc hands an empty cell of a range over as an empty text.
      return cell.text.empty() ? std::string("0") : design::Utf8FromUtf16(cell.text);
    case Cell::Kind::kOther: return std::nullopt;
    case Cell::Kind::kNumber: break;
  }
  // The shortest digits that give back the double, in whichever of the
  // plain and the exponent form is shorter: at most 24 characters
  // ("-2.2250738585072014e-308").
  std::array<char, 32> digits;
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), cell.number);
  std::string text(digits.data(), written.ptr);
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, Utf8Character(decimalMark).bytes());
  }
  return text;
}

double NumberAnswer(Quantity quantity, const Cell& first, const Cell& second,
                    char32_t decimalMark) {
  const std::optional<ConversionOutcome> outcome =
      ConvertCells(quantity, first, second, decimalMark);
  if (!outcome) return ErrorValue(kNoValue);
  if (outcome->error) return ErrorValue(ErrorCode(outcome->error->kind));
  return NearestDouble(outcome->text, decimalMark).value_or(ErrorValue(kIllegalFPOperation));
}

std::u16string TextAnswer(Quantity quantity, const Cell& first, const Cell& second,
                          char32_t decimalMark) {
  const std::optional<ConversionOutcome> outcome =
      ConvertCells(quantity, first, second, decimalMark);
  if (!outcome) return {};
  if (outcome->error) return design::Utf16FromUtf8(WithClosingPeriod(outcome->error->message));
  return design::Utf16FromUtf8(outcome->text);
}

bool AsTextWanted(const Cell& third) {
  switch (third.kind) {
    case Cell::Kind::kNumber: return third.number != 0;
    case Cell::Kind::kText:
      return SameLetters(third.text, u"TRUE") || SameLetters(third.text, u"PRAVDA");
    default: return false;
  }
}

char32_t DecimalMarkOfHalf(std::u16string_view half) {
  if (half.size() < 2 || half.front() != u'0' || half.back() != u'5') return kFallbackDecimalMark;
  const std::u16string_view separator = half.substr(1, half.size() - 2);
  std::u32string codePoints;
  for (std::size_t k = 0; k < separator.size(); ++k) {
    char32_t c = separator[k];
    if (design::IsHighSurrogate(separator[k]) && k + 1 < separator.size() &&
        design::IsLowSurrogate(separator[k + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (separator[++k] - 0xDC00);
    }
    codePoints += c;
  }
  return DecimalMarkFromSeparator(codePoints);
}

design::SheetLanguage LanguageOf(std::u16string_view localeLanguage) {
  return localeLanguage == u"cs" ? design::SheetLanguage::kCzech : design::SheetLanguage::kEnglish;
}

std::u16string ProgrammaticFunctionName(std::u16string_view displayName) {
  for (const design::SheetFunction& function : design::kSheetFunctions) {
    if (design::Utf16FromUtf8(function.name) == displayName) {
      return design::Utf16FromUtf8(ConversionOf(function.quantity).word);
    }
  }
  return {};
}

std::u16string DisplayFunctionName(std::u16string_view programmaticName) {
  const std::optional<Quantity> quantity = FunctionNamed(programmaticName);
  return quantity ? design::Utf16FromUtf8(design::SheetFunctionOf(*quantity).name)
                  : std::u16string();
}

std::u16string FunctionDescription(std::u16string_view programmaticName,
                                   design::SheetLanguage language) {
  const std::optional<Quantity> quantity = FunctionNamed(programmaticName);
  if (!quantity) return {};
  return design::Utf16FromUtf8(
      design::SheetFunctionOf(*quantity).description[static_cast<std::size_t>(language)]);
}

std::u16string DisplayArgumentName(std::u16string_view programmaticName, std::int32_t argument,
                                   design::SheetLanguage language) {
  const std::optional<Quantity> quantity = FunctionNamed(programmaticName);
  if (!quantity || argument < 0 || argument > 2) return {};
  return design::Utf16FromUtf8(
      design::SheetArgument(*quantity, static_cast<std::size_t>(argument), language).name);
}

std::u16string ArgumentDescription(std::u16string_view programmaticName, std::int32_t argument,
                                   design::SheetLanguage language) {
  const std::optional<Quantity> quantity = FunctionNamed(programmaticName);
  if (!quantity || argument < 0 || argument > 2) return {};
  return design::Utf16FromUtf8(
      design::SheetArgument(*quantity, static_cast<std::size_t>(argument), language).description);
}

}  // namespace orvalis::calc
