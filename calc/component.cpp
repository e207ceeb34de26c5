// SPDX-License-Identifier: MIT
// ORVALIS.V, ORVALIS.Q and ORVALIS.DT for LibreOffice Calc: a component of
// LibreOffice's binary UNO environment ("uno"), the C-level interface that
// LibreOffice's own bridges speak. Only C structures, C function pointers and
// the C functions of sal and cppu cross between it and the office, so one
// source serves Linux and Windows (where LibreOffice is built with MSVC and
// this with mingw-w64): no C++ interface, vtable or exception passes.
//
// Each object is a uno_Interface whose dispatcher answers the members by
// their names (add_in.h says which). Calc finds the functions' object
// through the factory LibreOffice's loader asks for, and calls it with no
// proxy between: the bridge hands Calc's call to the object it registered.
//
// What the functions compute, and every text, is add_in.h's; here they are
// only moved from and into the office's values. The two quantities arrive
// as arrays (a number, a text or one cell as 1 x 1), so that a range gives a
// result of its shape; the decimal mark is the one LibreOffice's number
// formatter writes, asked once and again after the locale setting changes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <rtl/ustring.h>
#include <sal/types.h>
#include <typelib/typedescription.h>
#include <uno/any2.h>
#include <uno/data.h>
#include <uno/dispatcher.h>
#include <uno/environment.h>
#include <uno/sequence2.h>

#include "calc/add_in.h"
#include "core/decimal_mark.h"
#include "core/unicode.h"

#if defined(_WIN32)
#define ORVALIS_CALC_EXPORT extern "C" __declspec(dllexport)
#else
#define ORVALIS_CALC_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace orvalis::calc {
namespace {

static_assert(sizeof(sal_Unicode) == sizeof(char16_t), "UNO strings are UTF-16");

// --- Values of the binary environment ---------------------------------------

// A string of the office's, owned.
class String {
 public:
  String() { rtl_uString_new(&text_); }
  explicit String(std::u16string_view text) {
    rtl_uString_newFromStr_WithLength(&text_, reinterpret_cast<const sal_Unicode*>(text.data()),
                                      static_cast<sal_Int32>(text.size()));
  }
  String(const String&) = delete;
  String& operator=(const String&) = delete;
  ~String() { rtl_uString_release(text_); }

  rtl_uString*& get() { return text_; }
  // Gives the string away, as a return value takes it.
  rtl_uString* release() {
    rtl_uString* text = text_;
    text_ = nullptr;
    rtl_uString_new(&text_);
    return text;
  }

 private:
  rtl_uString* text_ = nullptr;
};

std::u16string_view View(const rtl_uString* text) {
  return {reinterpret_cast<const char16_t*>(text->buffer), static_cast<std::size_t>(text->length)};
}

// A type of the office's, by class and name; held for the process, as the
// office holds its types.
typelib_TypeDescriptionReference* Type(typelib_TypeClass typeClass, const char* name) {
  typelib_TypeDescriptionReference* type = nullptr;
  typelib_typedescriptionreference_newByAsciiName(&type, typeClass, name);
  return type;
}

typelib_TypeDescriptionReference* SimpleType(typelib_TypeClass typeClass) {
  return *typelib_static_type_getByTypeClass(typeClass);
}

// Whether the office lays out a structure as this library does: sizes are
// checked before a structure of the office's is read or written.
bool SameSize(const char* name, std::size_t size) {
  typelib_TypeDescription* description = nullptr;
  String typeName(orvalis::Utf16FromUtf8(name));
  typelib_typedescription_getByName(&description, typeName.get());
  if (description == nullptr) return false;
  const bool same = static_cast<std::size_t>(description->nSize) == size;
  typelib_typedescription_release(description);
  return same;
}

// com.sun.star.lang.Locale, com.sun.star.beans.PropertyValue and
// com.sun.star.uno.RuntimeException, as the binary environment lays them out.
struct Locale {
  rtl_uString* language;
  rtl_uString* country;
  rtl_uString* variant;
};
struct PropertyValue {
  rtl_uString* name;
  sal_Int32 handle;
  uno_Any value;
  sal_Int32 state;
};
struct RuntimeException {
  rtl_uString* message;
  uno_Interface* context;
};

// Raises a RuntimeException with `message` from a dispatcher, into the
// caller's any `slot`.
void Raise(uno_Any** exception, uno_Any* slot, std::u16string_view message) {
  static typelib_TypeDescriptionReference* const type =
      Type(typelib_TypeClass_EXCEPTION, "com.sun.star.uno.RuntimeException");
  String text(message);
  RuntimeException raised{text.get(), nullptr};
  uno_type_any_construct(slot, &raised, type, nullptr);
  *exception = slot;
}

// One value of an argument, as a sheet's value of design/sheet_cells.h. A
// text stays the argument's, which outlives the cell.
using Kind = design::SheetCell::Kind;

design::SheetCell CellOf(const uno_Any& value) {
  const void* data = value.pData;
  switch (value.pType->eTypeClass) {
    case typelib_TypeClass_VOID: return {};
    case typelib_TypeClass_DOUBLE: return {Kind::kNumber, *static_cast<const double*>(data), {}};
    case typelib_TypeClass_FLOAT: return {Kind::kNumber, *static_cast<const float*>(data), {}};
    case typelib_TypeClass_BOOLEAN:
      return {Kind::kNumber, *static_cast<const sal_Bool*>(data) ? 1.0 : 0.0, {}};
    case typelib_TypeClass_BYTE:
      return {Kind::kNumber, double(*static_cast<const sal_Int8*>(data)), {}};
    case typelib_TypeClass_SHORT:
      return {Kind::kNumber, double(*static_cast<const sal_Int16*>(data)), {}};
    case typelib_TypeClass_UNSIGNED_SHORT:
      return {Kind::kNumber, double(*static_cast<const sal_uInt16*>(data)), {}};
    case typelib_TypeClass_LONG:
      return {Kind::kNumber, double(*static_cast<const sal_Int32*>(data)), {}};
    case typelib_TypeClass_UNSIGNED_LONG:
      return {Kind::kNumber, double(*static_cast<const sal_uInt32*>(data)), {}};
    case typelib_TypeClass_HYPER:
      return {Kind::kNumber, double(*static_cast<const sal_Int64*>(data)), {}};
    case typelib_TypeClass_UNSIGNED_HYPER:
      return {Kind::kNumber, double(*static_cast<const sal_uInt64*>(data)), {}};
    case typelib_TypeClass_STRING:
      return {Kind::kText, 0, View(*static_cast<rtl_uString* const*>(data))};
    default: return {Kind::kOther, 0, {}};
  }
}

// An argument of sequence<sequence<any>>: rows of cells.
class Cells {
 public:
  explicit Cells(const uno_Sequence* rows) : rows_(rows) {
    columns_ = rows_->nElements > 0 ? Row(0)->nElements : 0;
  }
  std::size_t rows() const { return static_cast<std::size_t>(rows_->nElements); }
  std::size_t columns() const { return static_cast<std::size_t>(columns_); }
  bool single() const { return rows() == 1 && columns() == 1; }

  design::SheetCell At(std::size_t row, std::size_t column) const {
    const uno_Sequence* cells = Row(row);
    if (column >= static_cast<std::size_t>(cells->nElements)) return {Kind::kOther, 0, {}};
    return CellOf(reinterpret_cast<const uno_Any*>(cells->elements)[column]);
  }

 private:
  const uno_Sequence* Row(std::size_t row) const {
    return reinterpret_cast<uno_Sequence* const*>(rows_->elements)[row];
  }

  const uno_Sequence* rows_;
  sal_Int32 columns_;
};

// A result of `rows` x `columns` elements, each set once by `put(row,
// column, slot)`, into the any `result` as sequence<sequence<T>>.
template <class T, class Put>
void PutArray(uno_Any* result, const char* rowType, const char* arrayType, std::size_t rows,
              std::size_t columns, Put put) {
  // The descriptions themselves, held for the call: a row is made for each
  // row of a range.
  typelib_TypeDescriptionReference* const arrayReference =
      Type(typelib_TypeClass_SEQUENCE, arrayType);
  typelib_TypeDescriptionReference* const rowReference = Type(typelib_TypeClass_SEQUENCE, rowType);
  typelib_TypeDescription* array = nullptr;
  typelib_TypeDescription* row = nullptr;
  typelib_typedescriptionreference_getDescription(&array, arrayReference);
  typelib_typedescriptionreference_getDescription(&row, rowReference);
  uno_Sequence* whole = nullptr;
  // All given back, the array too if `put` fails to allocate.
  struct Owner {
    uno_Sequence*& whole;
    typelib_TypeDescriptionReference* references[2];
    typelib_TypeDescription* descriptions[2];
    ~Owner() {
      if (whole != nullptr) uno_destructData(&whole, descriptions[0], nullptr);
      for (auto* description : descriptions) typelib_typedescription_release(description);
      for (auto* reference : references) typelib_typedescriptionreference_release(reference);
    }
  } owner{whole, {arrayReference, rowReference}, {array, row}};
  if (!uno_sequence_construct(&whole, array, nullptr, static_cast<sal_Int32>(rows), nullptr)) {
    throw std::bad_alloc();
  }
  for (std::size_t r = 0; r < rows; ++r) {
    uno_Sequence** slot = reinterpret_cast<uno_Sequence**>(whole->elements) + r;
    uno_destructData(slot, row, nullptr);
    *slot = nullptr;
    if (!uno_sequence_construct(slot, row, nullptr, static_cast<sal_Int32>(columns), nullptr)) {
      // An empty row, which needs no memory, keeps the array whole to be given back.
      uno_sequence_construct(slot, row, nullptr, 0, nullptr);
      throw std::bad_alloc();
    }
    T* elements = reinterpret_cast<T*>((*slot)->elements);
    for (std::size_t c = 0; c < columns; ++c) put(r, c, elements[c]);
  }
  uno_type_any_construct(result, &whole, arrayReference, nullptr);
}

// --- Calls out, into the office -----------------------------------------------

// An interface of the binary environment, held.
class Interface {
 public:
  Interface() = default;
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;
  Interface(Interface&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
  Interface& operator=(Interface&& other) noexcept {
    std::swap(held_, other.held_);
    return *this;
  }
  ~Interface() {
    if (held_ != nullptr) held_->release(held_);
  }

  // Holds `object`, acquiring it.
  static Interface Hold(uno_Interface* object) {
    Interface held;
    if (object != nullptr) object->acquire(object);
    held.held_ = object;
    return held;
  }

  uno_Interface* get() const { return held_; }
  // Where a call returns an interface, which is then held.
  uno_Interface** out() { return &held_; }
  explicit operator bool() const { return held_ != nullptr; }
  // Gives the hold up to the caller.
  uno_Interface* release() { return std::exchange(held_, nullptr); }

 private:
  uno_Interface* held_ = nullptr;
};

// Calls `member` ("com.sun.star.util.XNumberFormatter::convertNumberToString")
// on `object`, an interface of the member's own: the return value goes to
// `result`, unconstructed until then, and the arguments come from `arguments`
// as the dispatch takes them. False, with nothing in `result`, when there is
// no object, the member is unknown or the call raised an exception (which is
// dropped).
bool Call(uno_Interface* object, std::string_view member, void* result, void** arguments) {
  if (object == nullptr) return false;
  typelib_TypeDescription* description = nullptr;
  String name(orvalis::Utf16FromUtf8(member));
  typelib_typedescription_getByName(&description, name.get());
  if (description == nullptr) return false;
  uno_Any exception;
  uno_Any* raised = &exception;
  object->pDispatcher(object, description, result, arguments, &raised);
  typelib_typedescription_release(description);
  if (raised == nullptr) return true;
  uno_any_destruct(raised, nullptr);
  return false;
}

// `object` as its interface named `name`, or none.
Interface Query(uno_Interface* object, const char* name) {
  typelib_TypeDescriptionReference* type = Type(typelib_TypeClass_INTERFACE, name);
  void* arguments[] = {&type};
  uno_Any answer;
  Interface queried;
  if (Call(object, "com.sun.star.uno.XInterface::queryInterface", &answer, arguments)) {
    if (answer.pType->eTypeClass == typelib_TypeClass_INTERFACE) {
      queried = Interface::Hold(*static_cast<uno_Interface**>(answer.pData));
    }
    uno_any_destruct(&answer, nullptr);
  }
  typelib_typedescriptionreference_release(type);
  return queried;
}

// A new instance of `service`, as its interface named `name`, or none.
Interface Create(uno_Interface* context, const char* service, const char* name) {
  Interface manager;
  if (!Call(context, "com.sun.star.uno.XComponentContext::getServiceManager", manager.out(),
            nullptr)) {
    return {};
  }
  String serviceName(orvalis::Utf16FromUtf8(service));
  void* arguments[] = {&serviceName.get(), &context};
  Interface created;
  if (!Call(manager.get(), "com.sun.star.lang.XMultiComponentFactory::createInstanceWithContext",
            created.out(), arguments)) {
    return {};
  }
  return Query(created.get(), name);
}

// The decimal mark LibreOffice's locale setting gives (Tools - Options -
// Language Settings - Languages - Locale setting, the system's where it
// says Default): the one with which the number formatter writes 0.5 in the
// standard format, as Calc shows a number.
char32_t FormattersDecimalMark(uno_Interface* context) {
  if (!SameSize("com.sun.star.lang.Locale", sizeof(Locale))) return kFallbackDecimalMark;
  Interface supplier = Create(context, "com.sun.star.util.NumberFormatsSupplier",
                              "com.sun.star.util.XNumberFormatsSupplier");
  Interface formatter =
      Create(context, "com.sun.star.util.NumberFormatter", "com.sun.star.util.XNumberFormatter");
  uno_Interface* supplierInterface = supplier.get();
  void* attach[] = {&supplierInterface};
  Interface formats;
  if (!supplier ||
      !Call(formatter.get(), "com.sun.star.util.XNumberFormatter::attachNumberFormatsSupplier",
            nullptr, attach) ||
      !Call(supplier.get(), "com.sun.star.util.XNumberFormatsSupplier::getNumberFormats",
            formats.out(), nullptr)) {
    return kFallbackDecimalMark;
  }
  Interface types = Query(formats.get(), "com.sun.star.util.XNumberFormatTypes");
  String none;
  // The empty locale: the office's own.
  Locale officesLocale{none.get(), none.get(), none.get()};
  void* locale[] = {&officesLocale};
  sal_Int32 standard = 0;
  if (!Call(types.get(), "com.sun.star.util.XNumberFormatTypes::getStandardIndex", &standard,
            locale)) {
    return kFallbackDecimalMark;
  }
  double half = 0.5;
  void* number[] = {&standard, &half};
  rtl_uString* written = nullptr;
  if (!Call(formatter.get(), "com.sun.star.util.XNumberFormatter::convertNumberToString", &written,
            number)) {
    return kFallbackDecimalMark;
  }
  const char32_t mark = DecimalMarkOfHalf(View(written));
  rtl_uString_release(written);
  return mark;
}

// The configuration's access to LibreOffice's locale setting, as the
// notifier of its changes, or none.
Interface LocaleSetting(uno_Interface* context) {
  if (!SameSize("com.sun.star.beans.PropertyValue", sizeof(PropertyValue))) return {};
  Interface provider = Create(context, "com.sun.star.configuration.ConfigurationProvider",
                              "com.sun.star.lang.XMultiServiceFactory");
  if (!provider) return {};
  static typelib_TypeDescriptionReference* const propertyValueType =
      Type(typelib_TypeClass_STRUCT, "com.sun.star.beans.PropertyValue");
  static typelib_TypeDescriptionReference* const anysType =
      Type(typelib_TypeClass_SEQUENCE, "[]any");
  String name(u"nodepath");
  String path(u"/org.openoffice.Setup/L10N");
  PropertyValue node{name.get(), 0, {}, 0};
  uno_type_any_construct(&node.value, &path.get(), SimpleType(typelib_TypeClass_STRING), nullptr);
  uno_Any argument;
  uno_type_any_construct(&argument, &node, propertyValueType, nullptr);
  uno_any_destruct(&node.value, nullptr);
  uno_Sequence* nodeArguments = nullptr;
  uno_type_sequence_construct(&nodeArguments, anysType, &argument, 1, nullptr);
  uno_any_destruct(&argument, nullptr);
  String service(u"com.sun.star.configuration.ConfigurationAccess");
  void* arguments[] = {&service.get(), &nodeArguments};
  Interface access;
  const bool created =
      Call(provider.get(), "com.sun.star.lang.XMultiServiceFactory::createInstanceWithArguments",
           access.out(), arguments);
  uno_type_destructData(&nodeArguments, anysType, nullptr);
  return created ? Query(access.get(), "com.sun.star.util.XChangesNotifier") : Interface();
}

// --- The objects ----------------------------------------------------------------

// What the office holds of an object: the uno_Interface, with the object
// beside it, in a structure of C's layout.
struct Binary {
  uno_Interface binary;
  void* object;
};

template <class Object>
Object* Self(uno_Interface* binary) {
  return static_cast<Object*>(reinterpret_cast<Binary*>(binary)->object);
}

template <class Object>
void SAL_CALL Acquire(uno_Interface* binary) {
  Self<Object>(binary)->references.fetch_add(1, std::memory_order_relaxed);
}

template <class Object>
void SAL_CALL Release(uno_Interface* binary) {
  if (Self<Object>(binary)->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete Self<Object>(binary);
  }
}

// Answers the members every object shares (XInterface's), and hands the
// rest to the object's own Answer, which returns false for a member it does
// not have. No C++ exception leaves: where one is raised inside (no memory)
// a function gives #NUM!, and any other member raises a RuntimeException, as
// the office's own objects do.
template <class Object>
void SAL_CALL Dispatch(uno_Interface* binary, const typelib_TypeDescription* memberType,
                       void* result, void** arguments, uno_Any** exception) {
  uno_Any* const slot = *exception;
  *exception = nullptr;
  const Member member = MemberOf(View(memberType->pTypeName));
  try {
    switch (member) {
      case Member::kQueryInterface: {
        auto* type = *static_cast<typelib_TypeDescriptionReference**>(arguments[0]);
        if (Answers(Object::kInterfaces, View(type->pTypeName))) {
          uno_type_any_construct(static_cast<uno_Any*>(result), &binary, type, nullptr);
        } else {
          uno_any_construct(static_cast<uno_Any*>(result), nullptr, nullptr, nullptr);
        }
        return;
      }
      case Member::kAcquire: Acquire<Object>(binary); return;
      case Member::kRelease: Release<Object>(binary); return;
      default:
        if (!Self<Object>(binary)->Answer(member, result, arguments)) {
          Raise(exception, slot, u"Orvalis: no such member");
        }
        return;
    }
  } catch (...) {
    if (FunctionOf(member)) {
      double number = ErrorValue(kIllegalFPOperation);
      uno_type_any_construct(static_cast<uno_Any*>(result), &number,
                             SimpleType(typelib_TypeClass_DOUBLE), nullptr);
      return;
    }
    try {
      Raise(exception, slot, u"Orvalis: out of memory");
    } catch (...) {
    }
  }
}

template <class Object>
Binary BinaryOf(Object* object) {
  return {{Acquire<Object>, Release<Object>, Dispatch<Object>}, object};
}

// A return value of type string.
void Put(void* result, std::u16string_view text) {
  String string(text);
  *static_cast<rtl_uString**>(result) = string.release();
}

// Forgets the functions' decimal mark when the locale setting changes.
struct SettingChanged {
  static constexpr std::span<const std::u16string_view> kInterfaces = kListenerInterfaces;

  bool Answer(Member member, void*, void**) {
    switch (member) {
      case Member::kChangesOccurred: mark.store(0, std::memory_order_release); return true;
      case Member::kDisposing: return true;
      default: return false;
    }
  }

  Binary binary = BinaryOf(this);
  std::atomic<std::int32_t> references{1};
  // The mark, 0 until asked and once forgotten.
  std::atomic<char32_t> mark{0};
};

// The functions' object: the add-in.
class Functions {
 public:
  static constexpr std::span<const std::u16string_view> kInterfaces = kAddInInterfaces;

  explicit Functions(uno_Interface* context) : context_(Interface::Hold(context)) {}
  ~Functions() {
    if (listener_ != nullptr) listener_->binary.binary.release(&listener_->binary.binary);
  }

  bool Answer(Member member, void* result, void** arguments);

  Binary binary = BinaryOf(this);
  std::atomic<std::int32_t> references{1};

 private:
  void Compute(Quantity quantity, void* result, void** arguments);
  char32_t DecimalMark();
  design::SheetLanguage Language() const {
    return static_cast<design::SheetLanguage>(language_.load(std::memory_order_relaxed));
  }

  const Interface context_;
  std::atomic<std::uint8_t> language_{static_cast<std::uint8_t>(design::SheetLanguage::kEnglish)};
  // The locale Calc set, for getLocale.
  std::mutex localeLock_;
  std::u16string locale_[3] = {u"en", u"US", u""};
  // The decimal mark, kept by the listener on the locale setting, whose
  // access is held for as long as the listener is to hear; by the object
  // itself, and never forgotten, where the setting cannot be listened to.
  std::once_flag listening_;
  Interface setting_;
  SettingChanged* listener_ = nullptr;
  std::atomic<char32_t> ownMark_{0};
  std::atomic<char32_t>* mark_ = &ownMark_;
};

char32_t Functions::DecimalMark() {
  std::call_once(listening_, [this] {
    Interface access = LocaleSetting(context_.get());
    if (!access) return;
    auto* changed = new SettingChanged;
    uno_Interface* changedInterface = &changed->binary.binary;
    void* arguments[] = {&changedInterface};
    if (Call(access.get(), "com.sun.star.util.XChangesNotifier::addChangesListener", nullptr,
             arguments)) {
      listener_ = changed;
      setting_ = std::move(access);
      mark_ = &changed->mark;
    } else {
      changedInterface->release(changedInterface);
    }
  });
  char32_t known = mark_->load(std::memory_order_acquire);
  if (known == 0) {
    known = FormattersDecimalMark(context_.get());
    mark_->store(known, std::memory_order_release);
  }
  return known;
}

void Functions::Compute(Quantity quantity, void* result, void** arguments) {
  const Cells first(*static_cast<uno_Sequence**>(arguments[0]));
  const Cells second(*static_cast<uno_Sequence**>(arguments[1]));
  const bool asText = design::SheetAsTextWanted(CellOf(*static_cast<const uno_Any*>(arguments[2])));
  const char32_t decimalMark = DecimalMark();
  auto* answer = static_cast<uno_Any*>(result);
  const std::size_t rows = design::SheetResultExtent(first.rows(), second.rows());
  const std::size_t columns = design::SheetResultExtent(first.columns(), second.columns());
  if (rows == 0 || columns == 0 || (first.single() && second.single())) {
    // One value: an empty array is no number.
    const design::SheetCell none{Kind::kOther, 0, {}};
    const design::SheetCell a = rows == 0 || columns == 0 ? none : first.At(0, 0);
    const design::SheetCell b = rows == 0 || columns == 0 ? none : second.At(0, 0);
    if (asText) {
      String text(design::SheetTextAnswer(quantity, a, b, decimalMark));
      uno_type_any_construct(answer, &text.get(), SimpleType(typelib_TypeClass_STRING), nullptr);
    } else {
      double number = CalcNumber(design::SheetNumberAnswer(quantity, a, b, decimalMark));
      uno_type_any_construct(answer, &number, SimpleType(typelib_TypeClass_DOUBLE), nullptr);
    }
    return;
  }
  auto cells = [&](std::size_t r, std::size_t c) {
    return std::pair(first.At(design::SheetArgumentIndex(first.rows(), r),
                              design::SheetArgumentIndex(first.columns(), c)),
                     second.At(design::SheetArgumentIndex(second.rows(), r),
                               design::SheetArgumentIndex(second.columns(), c)));
  };
  if (asText) {
    PutArray<rtl_uString*>(answer, "[]string", "[][]string", rows, columns,
                           [&](std::size_t r, std::size_t c, rtl_uString*& slot) {
                             const auto [a, b] = cells(r, c);
                             String text(design::SheetTextAnswer(quantity, a, b, decimalMark));
                             rtl_uString_assign(&slot, text.get());
                           });
  } else {
    PutArray<double>(answer, "[]double", "[][]double", rows, columns,
                     [&](std::size_t r, std::size_t c, double& slot) {
                       const auto [a, b] = cells(r, c);
                       slot = CalcNumber(design::SheetNumberAnswer(quantity, a, b, decimalMark));
                     });
  }
}

bool Functions::Answer(Member member, void* result, void** arguments) {
  auto text = [&](std::size_t k) { return View(*static_cast<rtl_uString**>(arguments[k])); };
  auto index = [&](std::size_t k) { return *static_cast<const sal_Int32*>(arguments[k]); };
  if (const std::optional<Quantity> quantity = FunctionOf(member)) {
    Compute(*quantity, result, arguments);
    return true;
  }
  switch (member) {
    case Member::kGetTypes: {
      static typelib_TypeDescriptionReference* const typesType =
          Type(typelib_TypeClass_SEQUENCE, "[]type");
      typelib_TypeDescriptionReference* types[std::size(kAddInInterfaces)];
      for (std::size_t k = 0; k < std::size(kAddInInterfaces); ++k) {
        types[k] =
            Type(typelib_TypeClass_INTERFACE, orvalis::Utf8FromUtf16(kAddInInterfaces[k]).c_str());
      }
      auto** sequence = static_cast<uno_Sequence**>(result);
      *sequence = nullptr;
      uno_type_sequence_construct(sequence, typesType, types, std::size(kAddInInterfaces), nullptr);
      for (auto* type : types) typelib_typedescriptionreference_release(type);
      return true;
    }
    case Member::kGetImplementationId: {
      // None: the office's introspection tells objects apart by their types.
      static typelib_TypeDescriptionReference* const bytesType =
          Type(typelib_TypeClass_SEQUENCE, "[]byte");
      auto** sequence = static_cast<uno_Sequence**>(result);
      *sequence = nullptr;
      uno_type_sequence_construct(sequence, bytesType, nullptr, 0, nullptr);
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
      auto** sequence = static_cast<uno_Sequence**>(result);
      *sequence = nullptr;
      uno_type_sequence_construct(sequence, stringsType, elements, 2, nullptr);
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
