// The core's errors as C++ exceptions, for the window: a click handler
// raises the error its conversion reports, and the window's one dispatch
// boundary catches it and hands it to the error reporter.
#pragma once

#include <QString>

#include <exception>
#include <string>
#include <string_view>

#include "core/errors.h"

namespace orvalis {

class Exception : public std::exception {
 public:
  // An error of no kind of the core's, named "Exception" where a kind's name
  // shows.
  explicit Exception(const std::string& message) : Exception("Exception", message) {}

  // The whole message.
  QStringView message() const noexcept { return QStringView(shown_).first(messageLength_); }
  // The message as the error box shows it, with its closing period
  // (WithClosingPeriod). Held once, as the text the window needs, so that a
  // message quoting megabytes is neither converted nor copied again.
  const QString& shownMessage() const noexcept { return shown_; }
  // The kind's name: the message may be megabytes, and is not repeated here.
  const char* what() const noexcept override { return kindName_.data(); }
  // The kind's name, as the last-resort error box shows it: "EConvertError".
  std::string_view kindName() const noexcept { return kindName_; }

 protected:
  Exception(std::string_view kindName, const std::string& message);

 private:
  std::string_view kindName_;  // a literal of KindName's, or "Exception"
  QString shown_;
  qsizetype messageLength_;
};

// A text that is not a number.
class EConvertError : public Exception {
 public:
  // The error of `text`, quoted whole.
  explicit EConvertError(std::string_view text) : EConvertError(NotANumber(text)) {}
  // The error the core reported.
  explicit EConvertError(const Error& error);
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

// Throws the exception of the error's kind, with the error's message; the
// error's own copy of the message is gone once the exception holds it.
[[noreturn]] void Raise(Error error);

}  // namespace orvalis
