// SPDX-License-Identifier: MIT
// The picture of the formula V = Q / (ρ * c * dT), in black on white.
#pragma once

#include "design/picture.h"

namespace orvalis {

// 104 × 50 pixels, pure black on pure white, with no grey levels: a 2-pixel
// frame inside a 2-pixel white margin, the letters drawn as 1-pixel strokes
// of a small italic serif face.
Picture FormulaPicture();

}  // namespace orvalis
