// SPDX-License-Identifier: MIT
// Text written out as the platform shows it: UTF-8 bytes into a file or a
// pipe, unchanged; on a Windows console, as UTF-16 through WriteConsoleW,
// which shows every character whatever the console's code page ("žluť", not
// its bytes read in code page 852).
#pragma once

#include <cstddef>
#include <cstdio>

namespace orvalis {

// Writes the `size` bytes of UTF-8 at `data` to `stream`, as fwrite does and
// with its result: the number of bytes written, short of `size` on failure.
// The bytes are whole characters.
std::size_t WriteText(const char* data, std::size_t size, std::FILE* stream);

}  // namespace orvalis
