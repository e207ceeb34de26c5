// SPDX-License-Identifier: MIT
#include "calc/add_in.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "core/decimal_mark.h"
#include "core/unicode.h"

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
    {u"com.sun.star.sheet.XAddIn::getProgrammaticFuntionName", Member::kGetProgrammaticFuntionName},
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

// Compares the whole word after converting it from UTF-8 to UTF-16, so case counts. The none given
// for an unknown name is what makes the Function Wizard's texts that start from a programmatic
// name come out empty.
std::optional<Quantity> FunctionNamed(std::u16string_view programmaticName) {
  for (const Conversion& conversion : kConversions) {
    if (orvalis::Utf16FromUtf8(conversion.word) == programmaticName) return conversion.quantity;
  }
  return std::nullopt;
}

}  // namespace

bool Answers(std::span<const std::u16string_view> interfaces, std::u16string_view name) {
  // XInterface stands in none of the interface lists, so it is accepted apart from them; without
  // this a query for it would be answered with an empty any.
  return name == u"com.sun.star.uno.XInterface" ||
         std::find(interfaces.begin(), interfaces.end(), name) != interfaces.end();
}

Member MemberOf(std::u16string_view typeName) {
  const std::size_t separator = typeName.find(u"::");
  if (separator == std::u16string_view::npos) return Member::kUnknown;
  // The search starts past both colons of "::", so it stops at the colon that opens a suffix:
  // "com.sun.star.lang.XLocalizable::setLocale:@0,3:com.sun.star.sheet.XAddIn" is cut before
  // ":@0,3". With no suffix, find gives npos and substr keeps the whole name.
  const std::u16string_view name = typeName.substr(0, typeName.find(u':', separator + 2));
  for (const auto& [memberName, member] : kMembers) {
    if (memberName == name) return member;
  }
  return Member::kUnknown;
}

// Dispatch asks this once something was thrown: a member with a quantity then gives an error
// number, any other raises an exception. A new function member therefore needs a case here as well
// as its row in kMembers.
std::optional<Quantity> FunctionOf(Member member) {
  switch (member) {
    case Member::kV: return Quantity::kV;
    case Member::kQ: return Quantity::kQ;
    case Member::kDT: return Quantity::kDT;
    default: return std::nullopt;
  }
}

double ErrorValue(std::uint32_t code) {
  // The low 32 bits of the NaN are zero, so the OR puts the code there unchanged: 538, which is
  // 0x21A, gives 0x7FF800000000021A.
  return std::bit_cast<double>(std::uint64_t{0x7FF8000000000000} | code);
}

std::optional<std::uint32_t> ResultRefused(std::uint64_t rows, std::uint64_t columns,
                                          bool asText) {
  // Each extent is below 2^31, as a sequence's length is, so the product
  // is exact.
  const std::uint64_t elements = rows * columns;
  // The limit itself still passes. 100,000 rows by 16,384 columns make 1,638,400,000 elements,
  // beyond 89,478,485, and are refused.
  if (elements > kCalcMatrixElementsMax) return kMatrixSize;
  // A usual text takes 8 + 8 + 2 * 17 = 50 bytes, so at most 1,073,741,824 / 50 = 21,474,836 texts
  // pass, about a quarter of the elements numbers may have.
  if (asText && elements > kResultTextBytesMax / ResultTextBytes(kUsualResultUnits)) {
    return kMatrixSize;
  }
  return std::nullopt;
}

double CalcNumber(const design::SheetNumber& number) {
  if (!number.error) return number.number;
  return ErrorValue(design::SheetErrorValueOf(*number.error).calcCode);
}

char32_t DecimalMarkOfHalf(std::u16string_view half) {
  // The size is tested first, as front and back of an empty view are undefined. "0,5" leaves ","
  // for the core's rule, "05" leaves an empty separator, and ".5" gives the fallback.
  if (half.size() < 2 || half.front() != u'0' || half.back() != u'5') return kFallbackDecimalMark;
  return DecimalMarkFromSeparator(CodePointsFromUtf16(half.substr(1, half.size() - 2)));
}

design::SheetLanguage LanguageOf(std::u16string_view localeLanguage) {
  return localeLanguage == u"cs" ? design::SheetLanguage::kCzech : design::SheetLanguage::kEnglish;
}

std::u16string ProgrammaticFunctionName(std::u16string_view displayName) {
  for (const design::SheetFunction& function : design::kSheetFunctions) {
    // The way back from DisplayFunctionName: the quantity links the name shown to the user with
    // the conversion's word.
    if (orvalis::Utf16FromUtf8(function.name) == displayName) {
      return orvalis::Utf16FromUtf8(ConversionOf(function.quantity).word);
    }
  }
  return {};
}

std::u16string DisplayFunctionName(std::u16string_view programmaticName) {
  const std::optional<Quantity> quantity = FunctionNamed(programmaticName);
  return quantity ? orvalis::Utf16FromUtf8(design::SheetFunctionOf(*quantity).name)
                  : std::u16string();
}

std::u16string FunctionDescription(std::u16string_view programmaticName,
                                   design::SheetLanguage language) {
  const std::optional<Quantity> quantity = FunctionNamed(programmaticName);
  if (!quantity) return {};
  // The language serves as an index, so SheetLanguage's values must keep the order of the texts in
  // description and in kCalcOverAColumn.
  const std::size_t l = static_cast<std::size_t>(language);
  const design::SheetFunction& function = design::SheetFunctionOf(*quantity);
  // The parts are joined in UTF-8 and converted once at the end. No space is put between them, so
  // the texts before and after the function's name must bring their own.
  std::string description(function.description[l]);
  description += design::kCalcOverAColumn[l].before;
  description += function.name;
  description += design::kCalcOverAColumn[l].after;
  return orvalis::Utf16FromUtf8(description);
}

std::u16string DisplayArgumentName(std::u16string_view programmaticName, std::int32_t argument,
                                   design::SheetLanguage language) {
  const std::optional<Quantity> quantity = FunctionNamed(programmaticName);
  // The argument is signed and has to be tested before the cast, which would turn -1 into the
  // largest size_t. Arguments count from 0, so 0, 1 and 2 pass.
  if (!quantity || argument < 0 || argument > 2) return {};
  return orvalis::Utf16FromUtf8(
      design::SheetArgument(*quantity, static_cast<std::size_t>(argument), language).name);
}

std::u16string ArgumentDescription(std::u16string_view programmaticName, std::int32_t argument,
                                   design::SheetLanguage language) {
  const std::optional<Quantity> quantity = FunctionNamed(programmaticName);
  // The same bounds as in DisplayArgumentName, so that an argument with a name also has its
  // description looked up.
  if (!quantity || argument < 0 || argument > 2) return {};
  return orvalis::Utf16FromUtf8(
      design::SheetArgument(*quantity, static_cast<std::size_t>(argument), language).description);
}

}  // namespace orvalis::calc
