// SPDX-License-Identifier: MIT
// The core's errors as C++ exceptions, for the window: a click handler
// raises the error its conversion reports, and the window's one dispatch
// boundary catches it and hands it to the error reporter.
#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"

namespace orvalis {

class Exception : public std::exception {
 public:
  // An error of none of the core's kinds, named "Exception" where a kind's
  // name shows.
  explicit Exception(std::string message) : Exception(std::nullopt, std::move(message)) {}

  // The core's kind of the error; none for an error of another kind.
  std::optional<ErrorKind> kind() const noexcept { return kind_; }
  // The kind's name, as the last-resort error box shows it: "EConvertError",
  // or "Exception".
  std::string_view kindName() const noexcept;
  // The whole message, UTF-8: the core's own, moved here, never copied.
  const std::string& message() const noexcept { return message_; }
  // The message, up to a NUL it may quote.
  const char* what() const noexcept override { return message_.c_str(); }
  // The message as the error box shows it, with its closing period
  // (WithClosingPeriod).
  QString MessageWithClosingPeriod() const;

 protected:
  Exception(std::optional<ErrorKind> kind, std::string message)
      : kind_(kind), message_(std::move(message)) {}

 private:
  std::optional<ErrorKind> kind_;
  std::string message_;
};

// A text that is not a number; `message` as the core wrote it (NotANumber).
class EConvertError : public Exception {
 public:
  explicit EConvertError(std::string message)
      : Exception(ErrorKind::EConvertError, std::move(message)) {}
};

// The faults of the arithmetic.
class EMathError : public Exception {
 protected:
  explicit EMathError(ErrorKind kind) : Exception(kind, MathError(kind).message) {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError(ErrorKind::EZeroDivide) {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError(ErrorKind::EInvalidOp) {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError(ErrorKind::EOverflow) {}
};

// Throws the exception of the error's kind; its message moves into the
// exception.
[[noreturn]] void Raise(Error error);

}  // namespace orvalis
