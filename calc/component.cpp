// SPDX-License-Identifier: MIT
// ORVALIS.V, ORVALIS.Q and ORVALIS.DT for LibreOffice Calc: a component of
// LibreOffice's binary UNO environment (binary_uno.h), so that one source
// serves Linux and Windows (where LibreOffice is built with MSVC and this
// with mingw-w64): no C++ interface, vtable or exception passes.
//
// Calc finds the functions' object through the factory LibreOffice's loader
// asks for, and calls it with no proxy between: the bridge hands Calc's call
// to the object it registered.
//
// What the functions compute, and every text, is add_in.h's; here they are
// only moved from and into the office's values. The two quantities arrive
// as arrays (a number, a text or one cell as 1 x 1), so that a range gives a
// result of its shape, counted before anything is made; the decimal mark is
// the office's (office_decimal_mark.h).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <uno/environment.h>

#include "calc/add_in.h"
#include "calc/binary_uno.h"
#include "calc/office_decimal_mark.h"
#include "calc/office_values.h"
#include "core/unicode.h"

#if defined(_WIN32)
#define ORVALIS_CALC_EXPORT extern "C" __declspec(dllexport)
#else
#define ORVALIS_CALC_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace orvalis::calc {
namespace {

using Kind = design::SheetCell::Kind;

// A return value of type string.
void Put(void* result, std::u16string_view text) {
  String string(text);
  *static_cast<rtl_uString**>(result) = string.release();
}

// The functions' object: the add-in.
class Functions {
 public:
  static constexpr std::span<const std::u16string_view> kInterfaces = kAddInInterfaces;

  explicit Functions(uno_Interface* context) : decimalMark_(context) {}

  bool Answer(Member member, void* result, void** arguments);

  Binary binary = BinaryOf(this);
  std::atomic<std::int32_t> references{1};

 private:
  void Compute(Quantity quantity, uno_Any* result, void** arguments);
  design::SheetLanguage Language() const {
    return static_cast<design::SheetLanguage>(language_.load(std::memory_order_relaxed));
  }

  OfficeDecimalMark decimalMark_;
  std::atomic<std::uint8_t> language_{static_cast<std::uint8_t>(design::SheetLanguage::kEnglish)};
  // The locale Calc set, for getLocale.
  std::mutex localeLock_;
  std::u16string locale_[3] = {u"en", u"US", u""};
};

void Functions::Compute(Quantity quantity, uno_Any* result, void** arguments) {
  const Cells first(*static_cast<uno_Sequence**>(arguments[0]));
  const Cells second(*static_cast<uno_Sequence**>(arguments[1]));
  const bool asText = design::SheetAsTextWanted(CellOf(*static_cast<const uno_Any*>(arguments[2])));
  const std::size_t rows =
      design::SheetResultExtent(first.rows(), second.rows(), design::SheetShapes::kCalc);
  const std::size_t columns =
      design::SheetResultExtent(first.columns(), second.columns(), design::SheetShapes::kCalc);
  if (rows == 0 || columns == 0 || (first.single() && second.single())) {
    // One value: an empty array is no number.
    const design::SheetCell none{Kind::kOther, 0, {}};
    const design::SheetCell a = rows == 0 || columns == 0 ? none : first.At(0, 0);
    const design::SheetCell b = rows == 0 || columns == 0 ? none : second.At(0, 0);
    const char32_t decimalMark = decimalMark_.Get();
    if (asText) {
      String text(design::SheetTextAnswer(quantity, a, b, decimalMark));
      uno_type_any_construct(result, &text.get(), SimpleType(typelib_TypeClass_STRING), nullptr);
    } else {
      PutDouble(result, CalcNumber(design::SheetNumberAnswer(quantity, a, b, decimalMark)));
    }
    return;
  }
  if (const std::optional<std::uint32_t> refused = ResultRefused(rows, columns, asText)) {
    PutDouble(result, ErrorValue(*refused));
    return;
  }
  const char32_t decimalMark = decimalMark_.Get();
  const ArgumentTexts firstTexts(first, decimalMark);
  const ArgumentTexts secondTexts(second, decimalMark);
  std::optional<std::string> scratch[2];
  auto outcome = [&](std::size_t r, std::size_t c) {
    return design::SheetConversionOfTexts(quantity, firstTexts.At(r, c, scratch[0]),
                                          secondTexts.At(r, c, scratch[1]), decimalMark);
  };
  if (asText) {
    Array array("[][]string", "[]string", rows, columns);
    std::uint64_t bytes = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      rtl_uString** row = array.Row<rtl_uString*>(r);
      for (std::size_t c = 0; c < columns; ++c) {
        String text(design::SheetTextOf(outcome(r, c)));
        bytes += ResultTextBytes(View(text.get()).size());
        if (bytes > kResultTextBytesMax) {
          PutDouble(result, ErrorValue(kMatrixSize));
          return;
        }
        rtl_uString_assign(&row[c], text.get());
      }
    }
    array.Give(result);
  } else {
    Array array("[][]double", "[]double", rows, columns);
    for (std::size_t r = 0; r < rows; ++r) {
      double* row = array.Row<double>(r);
      for (std::size_t c = 0; c < columns; ++c) {
        row[c] = CalcNumber(design::SheetNumberOf(outcome(r, c), decimalMark));
      }
    }
    array.Give(result);
  }
}

bool Functions::Answer(Member member, void* result, void** arguments) {
  auto text = [&](std::size_t k) { return View(*static_cast<rtl_uString**>(arguments[k])); };
  auto index = [&](std::size_t k) { return *static_cast<const sal_Int32*>(arguments[k]); };
  if (const std::optional<Quantity> quantity = FunctionOf(member)) {
    Compute(*quantity, static_cast<uno_Any*>(result), arguments);
    return true;
  }
  switch (member) {
    case Member::kGetTypes: {
      static typelib_TypeDescriptionReference* const typesType =
          Type(typelib_TypeClass_SEQUENCE, "[]type");
      static typelib_TypeDescriptionReference* const* const types = [] {
        static typelib_TypeDescriptionReference* held[std::size(kAddInInterfaces)];
        for (std::size_t k = 0; k < std::size(kAddInInterfaces); ++k) {
          held[k] = Type(typelib_TypeClass_INTERFACE,
                         orvalis::Utf8FromUtf16(kAddInInterfaces[k]).c_str());
        }
        return held;
      }();
      PutSequence(result, typesType, const_cast<typelib_TypeDescriptionReference**>(types),
                  std::size(kAddInInterfaces));
      return true;
    }
    case Member::kGetImplementationId: {
      // None: the office's introspection tells objects apart by their types.
      static typelib_TypeDescriptionReference* const bytesType =
          Type(typelib_TypeClass_SEQUENCE, "[]byte");
      PutSequence(result, bytesType, nullptr, 0);
      return true;
    }
    case Member::kGetImplementationName:
    case Member::kGetServiceName: Put(result, kImplementationName); return true;
    case Member::kSupportsService:
      *static_cast<sal_Bool*>(result) = text(0) == kAddInService || text(0) == kImplementationName;
      return true;
    case Member::kGetSupportedServiceNames: {
      static typelib_TypeDescriptionReference* const stringsType =
          Type(typelib_TypeClass_SEQUENCE, "[]string");
      String names[] = {String(kAddInService), String(kImplementationName)};
      rtl_uString* elements[] = {names[0].get(), names[1].get()};
      PutSequence(result, stringsType, elements, std::size(elements));
      return true;
    }
    case Member::kSetLocale: {
      if (!SameSize("com.sun.star.lang.Locale", sizeof(Locale))) return true;
      const auto& locale = *static_cast<const Locale*>(arguments[0]);
      language_.store(static_cast<std::uint8_t>(LanguageOf(View(locale.language))),
                      std::memory_order_relaxed);
      const std::lock_guard lock(localeLock_);
      locale_[0] = View(locale.language);
      locale_[1] = View(locale.country);
      locale_[2] = View(locale.variant);
      return true;
    }
    case Member::kGetLocale: {
      if (!SameSize("com.sun.star.lang.Locale", sizeof(Locale))) return false;
      const std::lock_guard lock(localeLock_);
      String parts[] = {String(locale_[0]), String(locale_[1]), String(locale_[2])};
      *static_cast<Locale*>(result) = {parts[0].release(), parts[1].release(), parts[2].release()};
      return true;
    }
    case Member::kGetProgrammaticFuntionName:
      Put(result, ProgrammaticFunctionName(text(0)));
      return true;
    case Member::kGetDisplayFunctionName: Put(result, DisplayFunctionName(text(0))); return true;
    case Member::kGetFunctionDescription:
      Put(result, FunctionDescription(text(0), Language()));
      return true;
    case Member::kGetDisplayArgumentName:
      Put(result, DisplayArgumentName(text(0), index(1), Language()));
      return true;
    case Member::kGetArgumentDescription:
      Put(result, ArgumentDescription(text(0), index(1), Language()));
      return true;
    case Member::kGetProgrammaticCategoryName:
    case Member::kGetDisplayCategoryName: Put(result, kCategory); return true;
    default: return false;
  }
}

// The factory LibreOffice's loader asks for: it makes the functions' object.
struct Factory {
  static constexpr std::span<const std::u16string_view> kInterfaces = kFactoryInterfaces;

  bool Answer(Member member, void* result, void** arguments) {
    if (member != Member::kCreateInstanceWithContext &&
        member != Member::kCreateInstanceWithArgumentsAndContext) {
      return false;
    }
    // The context is the last argument of either.
    const std::size_t context = member == Member::kCreateInstanceWithContext ? 0 : 1;
    auto* functions = new Functions(*static_cast<uno_Interface**>(arguments[context]));
    *static_cast<uno_Interface**>(result) = &functions->binary.binary;
    return true;
  }

  Binary binary = BinaryOf(this);
  std::atomic<std::int32_t> references{1};
};

}  // namespace
}  // namespace orvalis::calc

// The environment the library's objects live in: binary UNO.
ORVALIS_CALC_EXPORT void SAL_CALL component_getImplementationEnvironment(const char** name,
                                                                         uno_Environment**) {
  *name = "uno";
}

// The factory of the one implementation, held for the loader, or null for
// any other name.
ORVALIS_CALC_EXPORT void* SAL_CALL component_getFactory(const char* implementation, void*, void*) {
  using namespace orvalis::calc;
  try {
    if (orvalis::Utf16FromUtf8(implementation) != kImplementationName) return nullptr;
    return &(new Factory)->binary.binary;
  } catch (...) {
    return nullptr;
  }
}
