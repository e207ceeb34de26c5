// SPDX-License-Identifier: MIT
// The errors that end an operation: a kind and the message the user sees.
//
// The core reports them as values; it needs no C++ exceptions. Each front
// end shows the message with WithClosingPeriod; the window raises the error
// as an exception of its kind at its one dispatch boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvalis {

// EConvertError: a text that is not a number. The other three are the
// faults of the arithmetic, the kinds of EMathError.
enum class ErrorKind : std::uint8_t { EConvertError, EZeroDivide, EInvalidOp, EOverflow };

// The kind's name as the user may see it: "EConvertError".
std::string_view KindName(ErrorKind kind);

struct Error {
  ErrorKind kind;
  // The whole message, byte for byte (it may quote a text with NULs in it).
  std::string message;
};

// The EConvertError of a refused text: "'TEXT' is not a valid floating point
// value", the text quoted whole and as it is.
Error NotANumber(std::string_view text);

// The error of an arithmetic fault, with its fixed message: "Floating point
// division by zero", "Invalid floating point operation", "Floating point
// overflow".
Error MathError(ErrorKind kind);

// The message as the user is shown it: with a "." appended when it is not
// empty and its last character's code is above that of "." (0x2E). A
// message ending in a letter, a digit, ":" or "?" gets a period; one ending in
// ".", ")", "!", a space or a control character is shown as it is. In UTF-8
// the last byte of any non-ASCII character is above 0x2E, as the character's
// code is.
std::string WithClosingPeriod(std::string_view message);

// Whether WithClosingPeriod appends the period, for a caller that builds the
// shown text in a form of its own.
bool NeedsClosingPeriod(std::string_view message);

}  // namespace orvalis
