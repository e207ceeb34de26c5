// SPDX-License-Identifier: MIT
#include "calc/binary_uno.h"

#include <cstdint>
#include <cstring>

#include "core/unicode.h"

namespace orvalis::calc {

String::String(std::u16string_view text) {
  if (text.empty()) {
    rtl_uString_new(&text_);
    return;
  }
  // The length becomes a signed 32-bit count below, and a larger one would not survive that cast.
  if (text.size() > static_cast<std::size_t>(SAL_MAX_INT32)) throw std::bad_alloc();
  // rtl_uString_alloc answers a failed allocation with null, where the
  // office's other string constructors go on and write to it.
  text_ = rtl_uString_alloc(static_cast<sal_Int32>(text.size()));
  if (text_ == nullptr) {
    rtl_uString_new(&text_);
    throw std::bad_alloc();
  }
  std::memcpy(text_->buffer, text.data(), text.size() * sizeof(sal_Unicode));
}

// The reference made here is the caller's to release: HeldType does so in its destructor, while
// Raise keeps its one for good.
typelib_TypeDescriptionReference* Type(typelib_TypeClass typeClass, const char* name) {
  typelib_TypeDescriptionReference* type = nullptr;
  typelib_typedescriptionreference_newByAsciiName(&type, typeClass, name);
  if (type == nullptr) throw std::bad_alloc();
  return type;
}

bool SameSize(const char* name, std::size_t size) {
  typelib_TypeDescription* description = nullptr;
  String typeName(orvalis::Utf16FromUtf8(name));
  typelib_typedescription_getByName(&description, typeName.get());
  // A type the office does not know counts as one of another size.
  if (description == nullptr) return false;
  const bool same = static_cast<std::size_t>(description->nSize) == size;
  typelib_typedescription_release(description);
  return same;
}

void PutSequence(void* result, typelib_TypeDescriptionReference* type, void* elements,
                 std::size_t count) {
  auto** sequence = static_cast<uno_Sequence**>(result);
  *sequence = nullptr;
  if (!uno_type_sequence_construct(sequence, type, elements, static_cast<sal_Int32>(count),
                                   nullptr)) {
    throw std::bad_alloc();
  }
}

Array::Array(const char* arrayType, const char* rowType, std::size_t rows, std::size_t columns)
    : arrayType_(typelib_TypeClass_SEQUENCE, arrayType),
      rowType_(typelib_TypeClass_SEQUENCE, rowType) {
  // A destructor does not run for an object whose constructor throws, so the catch below has to
  // call Free itself; the two HeldType members are released by the language.
  try {
    if (rows > static_cast<std::size_t>(SAL_MAX_INT32) ||
        columns > static_cast<std::size_t>(SAL_MAX_INT32)) {
      throw std::bad_alloc();
    }
    typelib_typedescriptionreference_getDescription(&array_, arrayType_.get());
    typelib_typedescriptionreference_getDescription(&row_, rowType_.get());
    if (array_ == nullptr || row_ == nullptr) throw std::bad_alloc();
    // Each row the empty sequence first, which takes no memory, so that the
    // whole can be given back at any point.
    if (!uno_sequence_construct(&whole_, array_, nullptr, static_cast<sal_Int32>(rows), nullptr)) {
      whole_ = nullptr;
      throw std::bad_alloc();
    }
    for (std::size_t r = 0; r < rows; ++r) {
      uno_Sequence** slot = reinterpret_cast<uno_Sequence**>(whole_->elements) + r;
      uno_Sequence* made = nullptr;
      // The row is made in a local first: if that fails, the slot still holds its empty sequence,
      // and Free finds a valid sequence in every slot.
      if (!uno_sequence_construct(&made, row_, nullptr, static_cast<sal_Int32>(columns),
                                  nullptr)) {
        throw std::bad_alloc();
      }
      // The slot still owns its empty sequence, which is given back before the pointer is
      // overwritten.
      uno_destructData(slot, row_, nullptr);
      *slot = made;
    }
  } catch (...) {
    Free();
    throw;
  }
}

Array::~Array() { Free(); }

void Array::Free() {
  // The whole goes first, since destructing it needs the description in array_. The null tests let
  // this run after a failure at any step of the constructor.
  if (whole_ != nullptr) uno_destructData(&whole_, array_, nullptr);
  if (row_ != nullptr) typelib_typedescription_release(row_);
  if (array_ != nullptr) typelib_typedescription_release(array_);
  whole_ = nullptr;
  row_ = nullptr;
  array_ = nullptr;
}

// The any takes its own reference to the same sequence and no element is copied; this object's
// reference goes with its destructor.
void Array::Give(uno_Any* result) {
  // A sequence is held in the any itself: nothing to allocate.
  uno_type_any_construct(result, &whole_, arrayType_.get(), nullptr);
}

void Raise(uno_Any** exception, uno_Any* slot, std::u16string_view message) {
  // Made on the first call and kept. If making it throws, the static stays uninitialized and the
  // next call tries again.
  static typelib_TypeDescriptionReference* const type =
      Type(typelib_TypeClass_EXCEPTION, "com.sun.star.uno.RuntimeException");
  String text(message);
  RuntimeException raised{text.get(), nullptr};
  // The any gets its own copy of the structure, with its own reference to the message, so text can
  // be released on return.
  uno_type_any_construct(slot, &raised, type, nullptr);
  *exception = slot;
}

void PutDouble(uno_Any* result, double number) {
  static_assert(sizeof(double) <= sizeof(void*), "an any holds a double in place");
  uno_type_any_construct(result, &number, SimpleType(typelib_TypeClass_DOUBLE), nullptr);
}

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
  // The dispatcher sets raised to null when the call returned normally; only otherwise was
  // exception constructed, and only then may it be destructed.
  if (raised == nullptr) return true;
  uno_any_destruct(raised, nullptr);
  return false;
}

Interface Query(uno_Interface* object, const char* name) {
  HeldType type(typelib_TypeClass_INTERFACE, name);
  void* arguments[] = {&type.get()};
  uno_Any answer;
  Interface queried;
  if (Call(object, "com.sun.star.uno.XInterface::queryInterface", &answer, arguments)) {
    // An object without the interface answers with an empty any, and queried then stays empty.
    if (answer.pType->eTypeClass == typelib_TypeClass_INTERFACE) {
      // The interface is acquired before the any is destructed, which drops the any's own
      // reference and could otherwise end the object.
      queried = Interface::Hold(*static_cast<uno_Interface**>(answer.pData));
    }
    uno_any_destruct(&answer, nullptr);
  }
  return queried;
}

Interface Create(uno_Interface* context, const char* service, const char* name) {
  Interface manager;
  if (!Call(context, "com.sun.star.uno.XComponentContext::getServiceManager", manager.out(),
            nullptr)) {
    return {};
  }
  String serviceName(orvalis::Utf16FromUtf8(service));
  // A dispatch takes the address of each argument's value, so the string and the context, pointers
  // themselves, are passed by the address of the variable.
  void* arguments[] = {&serviceName.get(), &context};
  Interface created;
  if (!Call(manager.get(), "com.sun.star.lang.XMultiComponentFactory::createInstanceWithContext",
            created.out(), arguments)) {
    return {};
  }
  // The instance comes back as an XInterface, while Call needs the interface a member belongs to.
  // A null instance gives none, since Call refuses it; otherwise the result keeps its own
  // reference when created drops its one.
  return Query(created.get(), name);
}

}  // namespace orvalis::calc
