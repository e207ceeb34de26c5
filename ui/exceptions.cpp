// SPDX-License-Identifier: MIT
#include "ui/exceptions.h"

#include <utility>

namespace orvalis {

std::string_view Exception::kindName() const noexcept {
  return kind_ ? KindName(*kind_) : std::string_view("Exception");
}

QString Exception::MessageWithClosingPeriod() const {
  QString shown = QString::fromStdString(message_);
  // Tested on the UTF-8 bytes of the message, not on the converted text.
  if (NeedsClosingPeriod(message_)) shown += '.';
  return shown;
}

void Raise(Error error) {
  switch (error.kind) {
    case ErrorKind::EConvertError: throw EConvertError(std::move(error.message));
    // The three arithmetic faults build their own message from the kind; error.message is dropped.
    case ErrorKind::EZeroDivide: throw EZeroDivide();
    case ErrorKind::EInvalidOp: throw EInvalidOp();
    case ErrorKind::EOverflow: throw EOverflow();
  }
  // A kind outside the four still throws, as [[noreturn]] demands.
  throw Exception(std::move(error.message));
}

}  // namespace orvalis
