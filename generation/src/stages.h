// The stages of one generation, in the order generate() runs them. Each works on the Star as it
// is (nothing is reset first), draws only from `dice` and traces to `trace`. Private to the
// generation library and its tests.
#pragma once

#include <cstdint>

#include "dice.h"
#include "orvane/generation/star.h"
#include "trace.h"

namespace orvane {

template <class D, class Tr>
void generate(Star& star, D& dice, Tr& trace);
// The outline of Star::rollOutline: the dice of generate(), untraced, with every roll that
// decides nothing in the outline skipped, and no figures worked out. Expects the outline's
// fields reset as rollOutline resets them.
template <class D>
void generateOutline(Star& star, D& dice);

// The star: class, brightness and type; then figures, colour, mass and gravity well by table.
template <class D, class Tr>
void rollClass(Star& star, D& dice, Tr& trace);
template <class D, class Tr>
int32_t rollStellarType(D& dice, Tr& trace);
void lookUpProperties(Star& star);
void lookUpColour(Star& star);  // the colour index alone, as lookUpProperties sets it
void estimateMass(Star& star);
void computeGravityWell(Star& star);

// The system: slot count, then (when there are slots) a new array, orbits, types, the
// characteristics, the ecosphere and the environment.
template <class D, class Tr>
void generatePlanets(Star& star, D& dice, Tr& trace);
template <class D, class Tr>
void rollNaturalSatellites(Star& star, D& dice, Tr& trace);
// Below: one pass over slots 0..naturalSatellitesHabitable-1; planets must hold that many.
template <class D, class Tr>
void layOutOrbits(Star& star, D& dice, Tr& trace);
template <class D, class Tr>
void rollSatelliteTypes(Star& star, D& dice, Tr& trace);
template <class D, class Tr>
void rollPlanetSizes(Star& star, D& dice, Tr& trace);
template <class D, class Tr>
void rollPlanetDensities(Star& star, D& dice, Tr& trace);
template <class Tr>
void computeBaseGravity(Star& star, Tr& trace);
template <class D, class Tr>
void placeEcosphere(Star& star, D& dice, Tr& trace);
template <class D, class Tr>
void rollEnvironment(Star& star, D& dice, Tr& trace);

// Every stage exists for the dice of the tests and of replays, traced or not, and for the dice
// of scans, untraced.
#define ORVANE_INSTANTIATE_FOR_TRACES(instantiate) \
  instantiate(Dice, Trace) instantiate(Dice, NoTrace) instantiate(FreshDice, NoTrace)

}  // namespace orvane
