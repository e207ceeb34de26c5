// The core's errors as C++ exceptions, for the window: a click handler
// raises the error its conversion reports, and the window's one dispatch
// boundary catches it and hands it to the error reporter.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "errors.h"

namespace orvalis {

class Exception : public std::exception {
 public:
  // An error of no kind of the core's, named "Exception" where a kind's name
  // shows.
  explicit Exception(std::string message) : Exception("Exception", std::move(message)) {}

  // The whole message, byte for byte (it may quote a text with NULs in it).
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The kind's name, as the last-resort error box shows it: "EConvertError".
  std::string_view kindName() const noexcept { return kindName_; }

 protected:
  Exception(std::string_view kindName, std::string message)
      : kindName_(kindName), message_(std::move(message)) {}

 private:
  std::string_view kindName_;
  std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
 public:
  // The error of `text`, quoted whole.
  explicit EConvertError(std::string_view text) : EConvertError(NotANumber(text)) {}
  // The error the core reported, its message taken over as it is.
  explicit EConvertError(Error error);
};

// The faults of the arithmetic.
class EMathError : public Exception {
 protected:
  explicit EMathError(ErrorKind kind);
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

// Throws the exception of the error's kind, with the error's message.
[[noreturn]] void Raise(Error error);

}  // namespace orvalis
