/*
 * Turns a planet's stored mantissa and power-of-ten exponent into its circumference, so 4.5 and 3
 * give 4500.
 */
#include "orvane/generation/planet.h"

#include <cmath>

namespace orvane {

double circumference(const Planet& planet) {
  return planet.circumferenceMantissa * std::pow(10.0, planet.circumferenceExponent);
}

}  // namespace orvane
