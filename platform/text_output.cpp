// SPDX-License-Identifier: MIT
#include "platform/text_output.h"

namespace orvalis {

// A terminal here takes UTF-8 as it is.
std::size_t WriteText(const char* data, std::size_t size, std::FILE* stream) {
  return std::fwrite(data, 1, size, stream);
}

}  // namespace orvalis
