// SPDX-License-Identifier: MIT
// The component's hold on LibreOffice's binary UNO environment ("uno"), the
// C-level interface that LibreOffice's own bridges speak: strings, types,
// anys and sequences of the office's, owned; interfaces held and called by
// their members' names; and the objects the component hands the office,
// each a uno_Interface with its reference count and its dispatcher. Only C
// structures, C function pointers and the C functions of sal and cppu are
// used, so that one source serves Linux and Windows.
//
// The office's memory can run out inside the office's own process: every
// allocation asked of sal and cppu here is checked, and a failed one throws
// std::bad_alloc, which no dispatcher lets out (Dispatch), after what was
// made is given back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <utility>

#include <rtl/ustring.h>
#include <sal/types.h>
#include <typelib/typedescription.h>
#include <uno/any2.h>
#include <uno/data.h>
#include <uno/dispatcher.h>
#include <uno/sequence2.h>

#include "calc/add_in.h"
#include "calc/office_values.h"

namespace orvalis::calc {

// A string of the office's, owned.
class String {
 public:
  // The empty string, which the office shares and which takes no memory.
  String() { rtl_uString_new(&text_); }
  // A copy of `text`; throws std::bad_alloc where the office has no memory
  // for it (rtl_uString_newFromStr_WithLength would write to none).
  explicit String(std::u16string_view text);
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

// A type of the office's, by class and name, held by the caller; throws
// std::bad_alloc where the office could not make it.
typelib_TypeDescriptionReference* Type(typelib_TypeClass typeClass, const char* name);

// A type of the office's, held for as long as this is.
class HeldType {
 public:
  HeldType(typelib_TypeClass typeClass, const char* name) : type_(Type(typeClass, name)) {}
  HeldType(const HeldType&) = delete;
  HeldType& operator=(const HeldType&) = delete;
  ~HeldType() { typelib_typedescriptionreference_release(type_); }
  typelib_TypeDescriptionReference*& get() { return type_; }

 private:
  typelib_TypeDescriptionReference* type_;
};

inline typelib_TypeDescriptionReference* SimpleType(typelib_TypeClass typeClass) {
  return *typelib_static_type_getByTypeClass(typeClass);
}

// Whether the office lays out a structure as this library does: sizes are
// checked before a structure of the office's is read or written.
bool SameSize(const char* name, std::size_t size);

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

// A sequence of `type` into `result`, an unconstructed sequence, its
// `count` elements copied from `elements` (default-constructed where that
// is null); throws std::bad_alloc where the office has no memory for it.
void PutSequence(void* result, typelib_TypeDescriptionReference* type, void* elements,
                 std::size_t count);

// A sequence<sequence<T>> of `rows` x `columns` elements, each
// default-constructed, owned until it is given to an any. Every row is made
// before an element is set: a result the office has no memory for is
// refused (std::bad_alloc) before anything is computed for it, and all of it
// given back.
class Array {
 public:
  // `arrayType` names the whole ("[][]double"), `rowType` a row ("[]double").
  Array(const char* arrayType, const char* rowType, std::size_t rows, std::size_t columns);
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  ~Array();

  template <class T>
  T* Row(std::size_t row) {
    return reinterpret_cast<T*>(
        reinterpret_cast<uno_Sequence**>(whole_->elements)[row]->elements);
  }

  // Gives the whole to `result`, an unconstructed any.
  void Give(uno_Any* result);

 private:
  void Free();

  HeldType arrayType_;
  HeldType rowType_;
  typelib_TypeDescription* array_ = nullptr;
  typelib_TypeDescription* row_ = nullptr;
  uno_Sequence* whole_ = nullptr;
};

// Raises a RuntimeException with `message` from a dispatcher, into the
// caller's any `slot`.
void Raise(uno_Any** exception, uno_Any* slot, std::u16string_view message);

// --- Calls out, into the office ----------------------------------------------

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

 private:
  uno_Interface* held_ = nullptr;
};

// Calls `member` ("com.sun.star.util.XNumberFormatter::convertNumberToString")
// on `object`, an interface of the member's own: the return value goes to
// `result`, unconstructed until then, and the arguments come from `arguments`
// as the dispatch takes them. False, with nothing in `result`, when there is
// no object, the member is unknown or the call raised an exception (which is
// dropped).
bool Call(uno_Interface* object, std::string_view member, void* result, void** arguments);

// `object` as its interface named `name`, or none.
Interface Query(uno_Interface* object, const char* name);

// A new instance of `service`, as its interface named `name`, or none.
Interface Create(uno_Interface* context, const char* service, const char* name);

// --- The objects the office holds ----------------------------------------------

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

// A double into `result`, an unconstructed any, which holds it in place:
// nothing to allocate, even where the office's memory ran out.
void PutDouble(uno_Any* result, double number);

// Answers the members every object shares (XInterface's), and hands the
// rest to the object's own Answer, which returns false for a member it does
// not have. No C++ exception leaves: where memory runs out inside, a
// function gives #NUM!, and any other member raises a RuntimeException, as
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
      PutDouble(static_cast<uno_Any*>(result),
                ErrorValue(design::SheetErrorValueOf(design::SheetError::kNumber).calcCode));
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

}  // namespace orvalis::calc
