// SPDX-License-Identifier: MIT
#include "capi/orvalis.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/conversions.h"
#include "core/decimal_mark.h"
#include "core/errors.h"
#include "generated/orvalis_version.h"

namespace {

int KindNumber(orvalis::ErrorKind kind) {
  switch (kind) {
    case orvalis::ErrorKind::EConvertError: return ORVALIS_CONVERT_ERROR;
    case orvalis::ErrorKind::EZeroDivide: return ORVALIS_ZERO_DIVIDE;
    case orvalis::ErrorKind::EInvalidOp: return ORVALIS_INVALID_OP;
    case orvalis::ErrorKind::EOverflow: return ORVALIS_OVERFLOW;
  }
  return ORVALIS_CONVERT_ERROR;
}

// Writes as much of `whole` as fits, and its null, and reports its size.
void Give(std::string_view whole, char* text, std::size_t capacity, std::size_t* size) {
  if (capacity != 0) {
    const std::size_t written = std::min(whole.size(), capacity - 1);
    // An empty text may have no bytes at all: memcpy takes no null pointer.
    if (written != 0) std::memcpy(text, whole.data(), written);
    text[written] = '\0';
  }
  if (size != nullptr) *size = whole.size();
}

// A null pointer with a size of 0 is an empty text.
std::string_view Text(const char* bytes, std::size_t size) {
  return size == 0 ? std::string_view() : std::string_view(bytes, size);
}

// The caller's x87 environment (its control word and flags), kept at the
// start of a call and put back where the core could not put it back itself:
// an exception passes the core's frames, built without exceptions, without
// running the destructors that give the caller's mode back.
class CallersFloatingPoint {
 public:
#if defined(__x86_64__) || defined(__i386__)
  CallersFloatingPoint() {
    // fnstenv masks every exception after it stores; fldenv undoes that.
    asm volatile("fnstenv %0" : "=m"(environment_));
    asm volatile("fldenv %0" : : "m"(environment_));
  }
  void Restore() const { asm volatile("fldenv %0" : : "m"(environment_)); }

 private:
  // The 28 bytes of fnstenv's 32-bit protected-mode layout.
  unsigned char environment_[28];
#else
  void Restore() const {}
#endif
};

int Convert(orvalis::Quantity quantity, const char* first, std::size_t firstSize,
            const char* second, std::size_t secondSize, std::uint32_t decimalMark, char* text,
            std::size_t capacity, std::size_t* size) {
  if (!orvalis::IsChoosableDecimalMark(static_cast<char32_t>(decimalMark))) {
    Give({}, text, capacity, size);
    return ORVALIS_INVALID_MARK;
  }
  const CallersFloatingPoint callers;
  // The texts are copied and grown in memory of the library's own; when
  // there is none, the C++ allocation fails by an exception, which must not
  // reach a caller in C.
  try {
    const orvalis::ConversionOutcome outcome =
        orvalis::Convert(quantity, Text(first, firstSize), Text(second, secondSize),
                         static_cast<char32_t>(decimalMark));
    if (!outcome.error) {
      Give(outcome.text, text, capacity, size);
      return ORVALIS_OK;
    }
    Give(orvalis::WithClosingPeriod(outcome.error->message), text, capacity, size);
    return KindNumber(outcome.error->kind);
  } catch (...) {
    callers.Restore();
    Give({}, text, capacity, size);
    return ORVALIS_NO_MEMORY;
  }
}

}  // namespace

extern "C" {

int orvalis_v(const char* q, size_t qSize, const char* dt, size_t dtSize, uint32_t decimalMark,
              char* text, size_t capacity, size_t* size) {
  return Convert(orvalis::Quantity::kV, q, qSize, dt, dtSize, decimalMark, text, capacity, size);
}

int orvalis_q(const char* v, size_t vSize, const char* dt, size_t dtSize, uint32_t decimalMark,
              char* text, size_t capacity, size_t* size) {
  return Convert(orvalis::Quantity::kQ, v, vSize, dt, dtSize, decimalMark, text, capacity, size);
}

int orvalis_dt(const char* q, size_t qSize, const char* v, size_t vSize, uint32_t decimalMark,
               char* text, size_t capacity, size_t* size) {
  return Convert(orvalis::Quantity::kDT, q, qSize, v, vSize, decimalMark, text, capacity, size);
}

const char* orvalis_version(void) { return orvalis::kVersion; }

}  // extern "C"
