// SPDX-License-Identifier: MIT
// The picture of the formula V = Q / (ρ * c * dT), in black on white.
#pragma once

#include <string>

#include "design/picture.h"

namespace orvalis {

// 104 × 50 pixels, pure black on pure white, with no grey levels: a 2-pixel
// frame inside a 2-pixel white margin, the letters drawn as 1-pixel strokes
// of a small italic serif face.
Picture FormulaPicture();

// The same formula as a scalable SVG image of 104 × 50 units: frame, equals
// sign and bar on the picture's pixels, the letters in an italic serif face
// fitted to the picture's glyph boxes.
std::string FormulaSvg();

}  // namespace orvalis
