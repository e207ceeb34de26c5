// SPDX-License-Identifier: MIT
#include "platform/text_output.h"

#include <io.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "core/unicode.h"

namespace orvalis {

std::size_t WriteText(const char* data, std::size_t size, std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, which therefore gets the bytes unchanged.
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return std::fwrite(data, 1, size, stream);
  }
  // WriteConsoleW bypasses the stream's buffer, so text still waiting there must go out first to
  // keep its order.
  std::fflush(stream);
  const std::wstring wide = WideFromUtf8(std::string_view(data, size));
  for (std::size_t done = 0; done < wide.size();) {
    DWORD written = 0;
    const auto part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 1 << 20));
    // Success with nothing written counts as failure too, since the loop would otherwise never
    // advance.
    if (!WriteConsoleW(handle, wide.data() + done, part, &written, nullptr) || written == 0) {
      return 0;
    }
    done += written;
  }
  // Counted in UTF-8 bytes like fwrite's result, not in the UTF-16 units written.
  return size;
}

}  // namespace orvalis
