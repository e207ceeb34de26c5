/* SPDX-License-Identifier: MIT */
/*
 * Orvalis's three conversions for programs in any language: C, Python's
 * ctypes, a VBA Declare, a spreadsheet's add-in. They give the digits and
 * the messages of the Orvalis window, byte for byte:
 *
 *   V [m3/hod] = Q [kW] * 3600 / (dT [K] * 4186)
 *
 * Every function takes its two texts as UTF-8 bytes with their sizes (no
 * null needed, none looked for), the decimal mark as a Unicode code point
 * (',' is 0x2C), and a buffer of the caller's for the text that comes out.
 *
 * It returns the outcome's kind, and writes into `text` the result as the
 * window shows it ("4,30004777830865") or, on failure, the error's message as
 * the window's error box shows it ("Floating point division by zero."). The
 * text is UTF-8, followed by a null when `capacity` is not 0; at most
 * capacity - 1 of its bytes are written, and `*size` (when `size` is not
 * NULL) receives the size of the whole text without the null, so that a
 * caller whose buffer was too small (`*size >= capacity`) can call again
 * with `*size + 1`. A message quotes a refused text whole, so it can be as
 * long as that text and 40 bytes more; a result is at most 22 bytes and the
 * mark's ("-9,46010511227903E-4901"): 26 with a mark of four bytes.
 *
 * Ownership: the caller owns every buffer, before, during and after the call;
 * the library keeps no pointer and allocates nothing that outlives the call.
 * The functions keep no state and may run on any number of threads at once.
 * They set the x87 unit's mode for their own steps and put the caller's back,
 * its flags too when they fail for want of memory;
 * they may leave its inexact flag raised where the caller masks it, as any
 * arithmetic does. No C++ exception leaves them.
 */
#ifndef ORVALIS_H
#define ORVALIS_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(ORVALIS_BUILDING_LIBRARY)
#define ORVALIS_API __declspec(dllexport)
#else
#define ORVALIS_API __declspec(dllimport)
#endif
#else
#define ORVALIS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The outcome's kind: what each function returns. */
enum orvalis_kind {
  ORVALIS_OK = 0,            /* the result */
  ORVALIS_CONVERT_ERROR = 1, /* EConvertError: a text is not a number */
  ORVALIS_ZERO_DIVIDE = 2,   /* EZeroDivide: a division by zero */
  ORVALIS_INVALID_OP = 3,    /* EInvalidOp: zero divided by zero */
  ORVALIS_OVERFLOW = 4,      /* EOverflow: a value beyond the extended range */
  ORVALIS_NO_MEMORY = 5,     /* the library found no memory for its work; the text is empty */
  ORVALIS_INVALID_MARK = 6   /* the decimal mark is one with which a result would read back as
                                another number or split a line (a digit, '+', '-', 'E', 'e',
                                the space, a control character), or no Unicode scalar value;
                                the text is empty */
};

/* V from Q and dT. */
ORVALIS_API int orvalis_v(const char* q, size_t q_size, const char* dt, size_t dt_size,
                          uint32_t decimal_mark, char* text, size_t capacity, size_t* size);

/* Q from V and dT. */
ORVALIS_API int orvalis_q(const char* v, size_t v_size, const char* dt, size_t dt_size,
                          uint32_t decimal_mark, char* text, size_t capacity, size_t* size);

/* dT from Q and V. */
ORVALIS_API int orvalis_dt(const char* q, size_t q_size, const char* v, size_t v_size,
                           uint32_t decimal_mark, char* text, size_t capacity, size_t* size);

/* The library's version, as orvalis-cli --version prints it: a
 * null-terminated text that the library owns and that lives as long as the
 * library is loaded. */
ORVALIS_API const char* orvalis_version(void);

#ifdef __cplusplus
}
#endif

#endif
