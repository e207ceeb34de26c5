// SPDX-License-Identifier: MIT
#include "core/errors.h"

namespace orvalis {

// Builds error texts from a kind or a refused input; messages are stored without a closing period,
// which WithClosingPeriod adds to a copy for display.
std::string_view KindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::EConvertError: return "EConvertError";
    case ErrorKind::EZeroDivide: return "EZeroDivide";
    case ErrorKind::EInvalidOp: return "EInvalidOp";
    case ErrorKind::EOverflow: return "EOverflow";
  }
  return {};
}

Error NotANumber(std::string_view text) {
  constexpr std::string_view kAfterText = "' is not a valid floating point value";
  Error error{ErrorKind::EConvertError, {}};
  error.message.reserve(1 + text.size() + kAfterText.size());
  error.message += '\'';
  error.message += text;
  error.message += kAfterText;
  return error;
}

Error MathError(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::EZeroDivide: return {kind, "Floating point division by zero"};
    case ErrorKind::EInvalidOp: return {kind, "Invalid floating point operation"};
    case ErrorKind::EOverflow: return {kind, "Floating point overflow"};
    // This kind has no fixed message, since its text quotes the input; it leaves the switch and
    // gets an empty one.
    case ErrorKind::EConvertError: break;
  }
  return {kind, {}};
}

bool NeedsClosingPeriod(std::string_view message) {
  // The cast matters where char is signed: the UTF-8 byte 0xA9 would compare as -87, below '.',
  // and the period would be left off.
  return !message.empty() && static_cast<unsigned char>(message.back()) > '.';
}

std::string WithClosingPeriod(std::string_view message) {
  std::string shown;
  shown.reserve(message.size() + 1);
  shown = message;
  if (NeedsClosingPeriod(message)) shown += '.';
  return shown;
}

}  // namespace orvalis
