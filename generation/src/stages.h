// The stages of one generation, in the order generate() runs them. Each works on the Star as it
// is (nothing is reset first), draws only from `dice` and traces to `trace`. Private to the
// generation library and its tests.
#pragma once

#include <cstdint>

#include "orvane/generation/dice.h"
#include "orvane/generation/star.h"
#include "orvane/generation/trace.h"

namespace orvane {

void generate(Star& star, Dice& dice, Trace& trace);

// The star: class, brightness and type; then figures, colour, mass and gravity well by table.
void rollClass(Star& star, Dice& dice, Trace& trace);
int32_t rollStellarType(Dice& dice, Trace& trace);
void lookUpProperties(Star& star);
void estimateMass(Star& star);
void computeGravityWell(Star& star);

// The system: slot count, then (when there are slots) a new array, orbits, types, the
// characteristics, the ecosphere and the environment.
void generatePlanets(Star& star, Dice& dice, Trace& trace);
void rollNaturalSatellites(Star& star, Dice& dice, Trace& trace);
// Below: one pass over slots 0..naturalSatellitesHabitable-1; planets must hold that many.
void layOutOrbits(Star& star, Dice& dice, Trace& trace);
void rollSatelliteTypes(Star& star, Dice& dice, Trace& trace);
void rollPlanetSizes(Star& star, Dice& dice, Trace& trace);
void rollPlanetDensities(Star& star, Dice& dice, Trace& trace);
void computeBaseGravity(Star& star, Trace& trace);
void placeEcosphere(Star& star, Dice& dice, Trace& trace);
void rollEnvironment(Star& star, Dice& dice, Trace& trace);

}  // namespace orvane
