// Where the scene puts its bodies: shared by the drawing and by picking, so they cannot drift.
// Plain data, no GL.
#pragma once

#include "orvane/generation/star.h"

namespace orvane {

constexpr double kOrbitSpacing = 3.0;  // scene units between neighbouring slots
constexpr double kStarSpin = 10.0;     // degrees of the star's spin per unit of yRotation

}  // namespace orvane
