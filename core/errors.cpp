#include "errors.h"

namespace orvalis {

namespace {

std::string NotANumberMessage(std::string_view text) {
  constexpr std::string_view kAfterText = "' is not a valid floating point value";
  std::string message;
  message.reserve(1 + text.size() + kAfterText.size());
  message += '\'';
  message += text;
  message += kAfterText;
  return message;
}

}  // namespace

EConvertError::EConvertError(std::string_view text) : Exception(NotANumberMessage(text)) {}

}  // namespace orvalis
