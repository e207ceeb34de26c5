// SPDX-License-Identifier: MIT
// What the Calc add-in does, free of LibreOffice, so that it runs and is
// tested natively and under Wine without an office: which member a call is
// for, Calc's error values, the decimal mark from what LibreOffice's number
// formatter writes, and the Function Wizard's texts; what a function gives
// for a sheet's values is every spreadsheet's (design/sheet_cells.h). The
// component (component.cpp) only moves these between LibreOffice's binary
// UNO structures and the functions here.
//
// Texts are UTF-16, as LibreOffice's strings are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/conversions.h"
#include "design/sheet_cells.h"
#include "design/sheet_functions.h"

namespace orvalis::calc {

// The one implementation the library holds, and the service Calc looks
// for among add-ins. Its name and the members' names (v, q, dt) are what a
// saved sheet stores of a formula.
inline constexpr std::u16string_view kImplementationName = u"cz.orvalis.calc.Functions";
inline constexpr std::u16string_view kAddInService = u"com.sun.star.sheet.AddIn";
// The Function Wizard's category, by its programmatic name.
inline constexpr std::u16string_view kCategory = u"Add-In";

// The interfaces the functions' object answers to, beyond XInterface; all
// of them listed by its XTypeProvider, through which Calc's introspection
// finds the functions.
inline constexpr std::u16string_view kAddInInterfaces[] = {
    u"com.sun.star.lang.XTypeProvider", u"com.sun.star.lang.XServiceInfo",
    u"com.sun.star.lang.XServiceName",  u"com.sun.star.sheet.XAddIn",
    u"com.sun.star.lang.XLocalizable",  u"cz.orvalis.calc.XOrvalis",
};
inline constexpr std::u16string_view kFactoryInterfaces[] = {
    u"com.sun.star.lang.XSingleComponentFactory",
};
inline constexpr std::u16string_view kListenerInterfaces[] = {
    u"com.sun.star.lang.XEventListener",
    u"com.sun.star.util.XChangesListener",
};

// Whether an object answering to `interfaces` (and XInterface) answers to
// the interface named `name`.
bool Answers(std::span<const std::u16string_view> interfaces, std::u16string_view name);

// The members the library's objects answer, each of one interface.
enum class Member : std::uint8_t {
  kUnknown,
  // XInterface
  kQueryInterface,
  kAcquire,
  kRelease,
  // XTypeProvider
  kGetTypes,
  kGetImplementationId,
  // XServiceInfo
  kGetImplementationName,
  kSupportsService,
  kGetSupportedServiceNames,
  // XServiceName
  kGetServiceName,
  // XLocalizable
  kSetLocale,
  kGetLocale,
  // XAddIn
  kGetProgrammaticFuntionName,
  kGetDisplayFunctionName,
  kGetFunctionDescription,
  kGetDisplayArgumentName,
  kGetArgumentDescription,
  kGetProgrammaticCategoryName,
  kGetDisplayCategoryName,
  // XOrvalis: the functions
  kV,
  kQ,
  kDT,
  // XSingleComponentFactory
  kCreateInstanceWithContext,
  kCreateInstanceWithArgumentsAndContext,
  // XEventListener, XChangesListener
  kDisposing,
  kChangesOccurred,
};

// The member a call is for, from the type name of its description:
// "cz.orvalis.calc.XOrvalis::v", or for a member reached through an
// interface that inherits it, that name with a suffix,
// "com.sun.star.lang.XLocalizable::setLocale:@0,3:com.sun.star.sheet.XAddIn".
Member MemberOf(std::u16string_view typeName);

// The quantity a function member computes; none for any other member.
std::optional<Quantity> FunctionOf(Member member);

// Calc's error values, FormulaError's codes as a cell's error shows them
// (those of the spreadsheets' errors are design::kSheetErrorValues'); a
// function gives one as a NaN whose low 32 bits are the code (what
// LibreOffice's CreateDoubleError makes, the quiet NaN 0x7FF8000000000000
// with the code in the low word).
inline constexpr std::uint32_t kMatrixSize = 538;  // Err:538, a matrix too large
double ErrorValue(std::uint32_t code);

// The most elements Calc lets a matrix have: it assumes 1 GiB at 12 bytes
// an element (ScMatrix's limit as LibreOffice 7.4 sets it), 89,478,485
// elements, so that Calc refuses its own
// =SUMPRODUCT(A2:A100001*B1:XFD1) with Err:538.
inline constexpr std::uint64_t kCalcMatrixElementsMax = 0x40000000 / 12;

// The most memory a result of texts may take of the office's: the same
// 1 GiB. Each element takes its slot in its row and its string's head and
// units (ResultTextBytes); a usual result's 16 units ("4,30004777830865")
// bound how many elements are let through before any is computed.
inline constexpr std::uint64_t kResultTextBytesMax = 0x40000000;
inline constexpr std::size_t kUsualResultUnits = 16;
constexpr std::uint64_t ResultTextBytes(std::size_t units) {
  // A slot is a pointer; a string, two 32-bit counts and its units with a
  // closing 0; the empty string is shared and takes none.
  return 8 + (units == 0 ? 0 : 8 + 2 * (std::uint64_t{units} + 1));
}

// Calc's error for a result of `rows` x `columns` elements, counted before
// anything is made: Err:538 beyond Calc's own limit for a matrix, and for a
// result of texts beyond what kResultTextBytesMax lets usual results take;
// none for a result that may be made.
std::optional<std::uint32_t> ResultRefused(std::uint64_t rows, std::uint64_t columns,
                                          bool asText);

// A function's number as Calc takes it: the double, or the error value.
double CalcNumber(const design::SheetNumber& number);

// The decimal mark of a number formatter that writes 0.5 as `half`
// ("0,5"): what lies between the 0 and the 5, by the core's rule for a
// separator of the regional settings.
char32_t DecimalMarkOfHalf(std::u16string_view half);

// The Function Wizard's texts, in the language of the add-in's locale
// (Czech for "cs", English for any other). Each is empty for a name that is
// no function's or an argument that is not there.
design::SheetLanguage LanguageOf(std::u16string_view localeLanguage);
std::u16string ProgrammaticFunctionName(std::u16string_view displayName);
std::u16string DisplayFunctionName(std::u16string_view programmaticName);
std::u16string FunctionDescription(std::u16string_view programmaticName,
                                   design::SheetLanguage language);
std::u16string DisplayArgumentName(std::u16string_view programmaticName, std::int32_t argument,
                                   design::SheetLanguage language);
std::u16string ArgumentDescription(std::u16string_view programmaticName, std::int32_t argument,
                                   design::SheetLanguage language);

}  // namespace orvalis::calc
