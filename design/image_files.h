// SPDX-License-Identifier: MIT
// Pictures as files: PNG (compressed by zlib) for the desktop and the web
// page, ICO for Windows' icon resource.
#pragma once

#include <string>
#include <vector>

#include "design/picture.h"

namespace orvalis {

// A PNG file of 8-bit RGB; empty when zlib fails.
std::string PngFile(const Picture& picture);

// An ICO file holding each picture (square, at most 256 pixels a side), in
// the order given: as a 32-bit bitmap with its mask, or one of 256 pixels as
// PNG.
std::string IcoFile(const std::vector<Picture>& pictures);

}  // namespace orvalis
