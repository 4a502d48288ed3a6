// One orbit slot of a star: the record that the layout, characteristics and environment stages
// fill. Plain data; the viewer reads the fields directly. No SDL, no GL.
#pragma once

#include <cstdint>
#include <cstdio>

namespace orvane {

// Kinds of slot; the layout assigns only the first four.
enum SatelliteType : int32_t {
  AsteroidField = 0,
  RockPlanet = 1,
  GasGiant = 2,
  EmptyOrbit = 3,
  Undetermined = 4,
};

struct Planet {
  // -1 / -1.0 mark a field that no generation has set; reports print them as they are.
  int32_t planetNumber = -1;
  double orbitalRadius = -1.0;
  double orbitalSpeed = -1.0;
  double rotationalSpeed = -1.0;
  int32_t satelliteType = Undetermined;
  double circumferenceMantissa = -1.0;
  int32_t circumferenceExponent = -1;
  double density = -1.0;
  double baseGravity = -1.0;
  int32_t inEcosphere = -1;  // 1 inside the stellar ecosphere, anything else outside
  int32_t atmosphere = -1;   // codes 0..10
  int32_t water = -1;
  int32_t climate = -1;
  int32_t life = -1;

  // Writes the planet's console report block to `sink` (nothing when sink is null).
  void printReport(std::FILE* sink) const;
};

// The escape velocity the report and the exports give, in km/s: base gravity x 11.
inline double escapeVelocity(const Planet& planet) { return planet.baseGravity * 11.0; }

// The circumference the report's line stands for: mantissa x 10^exponent. Out of line, so that
// the many files that read a planet do not all parse <cmath> for it.
double circumference(const Planet& planet);

}  // namespace orvane
