#pragma once

#include "paint.h"

#include <array>

namespace kalidon::artwork {

// The four built-in skins, in the order the selector numbers them: the burgundy
// cabinet (the windows' own design), walnut, black piano lacquer, and the children's sky.
const std::array<Skin, 4> &Skins();

} // namespace kalidon::artwork
