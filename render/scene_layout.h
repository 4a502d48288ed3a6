// Where the scene puts its bodies: shared by the drawing and by picking, so they cannot drift.
// Plain data, no GL.
#pragma once

#include "orvane/generation/star.h"

namespace orvane {

constexpr double kOrbitSpacing = 3.0;  // scene units between neighbouring slots
constexpr double kStarSpin = 10.0;     // degrees of the star's spin per unit of yRotation

// The slot records a frame reads (and draws): below both satellite counts and within the array.
inline int visitedSlots(const Star& star) {
  int count = star.getNaturalSatellites();
  if (star.naturalSatellitesHabitable < count) count = star.naturalSatellitesHabitable;
  if (static_cast<int>(star.planets.size()) < count) count = static_cast<int>(star.planets.size());
  return count < 0 ? 0 : count;
}

}  // namespace orvane
