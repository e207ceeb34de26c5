#include "ui/exceptions.h"

#include <utility>

namespace orvalis {

Exception::Exception(std::string_view kindName, const std::string& message)
    : kindName_(kindName), shown_(QString::fromStdString(message)), messageLength_(shown_.size()) {
  if (NeedsClosingPeriod(message)) shown_ += '.';
}

EConvertError::EConvertError(const Error& error)
    : Exception(KindName(ErrorKind::EConvertError), error.message) {}

EMathError::EMathError(ErrorKind kind) : Exception(KindName(kind), MathError(kind).message) {}

void Raise(Error error) {
  const Error raised = std::move(error);
  switch (raised.kind) {
    case ErrorKind::EConvertError: throw EConvertError(raised);
    case ErrorKind::EZeroDivide: throw EZeroDivide();
    case ErrorKind::EInvalidOp: throw EInvalidOp();
    case ErrorKind::EOverflow: throw EOverflow();
  }
  throw Exception(raised.message);
}

}  // namespace orvalis
