// A made-up system for tests of where bodies are drawn: a star of radius 1.0 in scene units and
// the given slots, all of one size, each a little faster round its orbit than the one inside it.
#pragma once

#include <cstddef>
#include <vector>

#include "orvane/generation/star.h"

namespace orvane::test_support {

struct ToySlots {
  double circumference = 4.0e5;  // every slot's, in the report's unit
  // Orbital speed of slot i is 1 + i * speedStep; 0 keeps every slot at the same revolution, so a
  // view's yRotation is every slot's.
  double speedStep = 0.0;
};

inline void makeToySystem(Star& star, const std::vector<int>& types, ToySlots slots = {}) {
  star.starClass = 'K';
  star.description = "Orange";
  star.colourIndex = 7;
  star.radiusVsSol = 0.01;
  star.naturalSatellites = static_cast<int>(types.size());
  star.naturalSatellitesHabitable = star.naturalSatellites;
  star.planets.assign(types.size(), Planet{});
  for (std::size_t i = 0; i < types.size(); ++i) {
    Planet& planet = star.planets[i];
    planet.satelliteType = types[i];
    planet.orbitalSpeed = 1.0 + slots.speedStep * static_cast<double>(i);
    planet.rotationalSpeed = 1.0;
    planet.circumferenceMantissa = slots.circumference / 1.0e5;
    planet.circumferenceExponent = 5;
    planet.atmosphere = 0;
  }
}

}  // namespace orvane::test_support
