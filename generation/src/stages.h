// The stages of one generation, in the order generate() runs them. Each works on the Star as it
// is (nothing is reset first), draws only from `dice` and traces to `trace`. Private to the
// generation library and its tests.
#pragma once

#include <cstdint>

#include "orvane/generation/dice.h"
#include "orvane/generation/star.h"
#include "orvane/generation/trace.h"

namespace orvane {

template <class Tr>
void generate(Star& star, Dice& dice, Tr& trace);

// The star: class, brightness and type; then figures, colour, mass and gravity well by table.
template <class Tr>
void rollClass(Star& star, Dice& dice, Tr& trace);
template <class Tr>
int32_t rollStellarType(Dice& dice, Tr& trace);
void lookUpProperties(Star& star);
void estimateMass(Star& star);
void computeGravityWell(Star& star);

// The system: slot count, then (when there are slots) a new array, orbits, types, the
// characteristics, the ecosphere and the environment.
template <class Tr>
void generatePlanets(Star& star, Dice& dice, Tr& trace);
template <class Tr>
void rollNaturalSatellites(Star& star, Dice& dice, Tr& trace);
// Below: one pass over slots 0..naturalSatellitesHabitable-1; planets must hold that many.
template <class Tr>
void layOutOrbits(Star& star, Dice& dice, Tr& trace);
template <class Tr>
void rollSatelliteTypes(Star& star, Dice& dice, Tr& trace);
template <class Tr>
void rollPlanetSizes(Star& star, Dice& dice, Tr& trace);
template <class Tr>
void rollPlanetDensities(Star& star, Dice& dice, Tr& trace);
template <class Tr>
void computeBaseGravity(Star& star, Tr& trace);
template <class Tr>
void placeEcosphere(Star& star, Dice& dice, Tr& trace);
template <class Tr>
void rollEnvironment(Star& star, Dice& dice, Tr& trace);

// Every stage exists for the two traces: the console's and none at all.
#define ORVANE_INSTANTIATE_FOR_TRACES(instantiate) \
  instantiate(Trace)                               \
  instantiate(NoTrace)

}  // namespace orvane
