#include "exceptions.h"

namespace orvalis {

EConvertError::EConvertError(Error error)
    : Exception(KindName(ErrorKind::EConvertError), std::move(error.message)) {}

EMathError::EMathError(ErrorKind kind) : Exception(KindName(kind), MathError(kind).message) {}

void Raise(Error error) {
  switch (error.kind) {
    case ErrorKind::EConvertError: throw EConvertError(std::move(error));
    case ErrorKind::EZeroDivide: throw EZeroDivide();
    case ErrorKind::EInvalidOp: throw EInvalidOp();
    case ErrorKind::EOverflow: throw EOverflow();
  }
  throw Exception(std::move(error.message));
}

}  // namespace orvalis
