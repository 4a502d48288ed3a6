// The system stages: slot count, orbits, slot types and the ecosphere, and the order in which
// all the system stages run.
#include <vector>

#include "stages.h"
#include "tables_planet.h"
#include "tables_system.h"

namespace orvane {

using namespace tables;

void generate(Star& star, Dice& dice, Trace& trace) {
  rollClass(star, dice, trace);
  lookUpProperties(star);
  estimateMass(star);
  computeGravityWell(star);
  generatePlanets(star, dice, trace);
}

void generatePlanets(Star& star, Dice& dice, Trace& trace) {
  rollNaturalSatellites(star, dice, trace);
  star.planetsInEcosphere = 0;
  if (star.naturalSatellitesHabitable <= 0) return;
  // Fresh records every time: nothing of the previous system's slots survives.
  star.planets.assign(static_cast<std::size_t>(star.naturalSatellitesHabitable), Planet{});
  layOutOrbits(star, dice, trace);
  trace.put(" *STUB* Orbital Radius Found\n");
  rollSatelliteTypes(star, dice, trace);
  trace.put(" *STUB* Satellite Type Found\n");
  rollPlanetSizes(star, dice, trace);
  rollPlanetDensities(star, dice, trace);
  computeBaseGravity(star, trace);
  placeEcosphere(star, dice, trace);
  rollEnvironment(star, dice, trace);
}

void rollNaturalSatellites(Star& star, Dice& dice, Trace& trace) {
  int32_t r = rollDice(dice, trace, 100, 1);
  if (const SatelliteCountRow* row = lookup(kSatelliteCounts, star.starClass, r)) {
    switch (row->rule) {
      case CountRule::None:
        star.naturalSatellites = star.naturalSatellitesHabitable = 0;
        break;
      case CountRule::BothOneD10:
        star.naturalSatellites = star.naturalSatellitesHabitable = rollDice(dice, trace, 10, 1);
        break;
      case CountRule::SatellitesOnly:
        star.naturalSatellites = rollDice(dice, trace, 10, 1);
        star.naturalSatellitesHabitable = 0;
        break;
      case CountRule::BothThreeD4:
        star.naturalSatellites = star.naturalSatellitesHabitable = rollDice(dice, trace, 4, 3);
        break;
    }
  }
  trace.put(" *STUB* naturalSatellites = ", star.naturalSatellites, "\n");
  trace.put(" *STUB* naturalSatellitesHabitable = ", star.naturalSatellitesHabitable, "\n");
}

void layOutOrbits(Star& star, Dice& dice, Trace& trace) {
  double multiplier = kNoOrbitMultiplier;
  if (const OrbitMultiplierRow* row = lookupClass(kOrbitMultipliers, star.starClass)) {
    multiplier = row->byTypeColumn[lookup(kStellarTypeColumns, star.stellarType)->column];
  }
  trace.put(" *STUB* Orbit Multiplier: ", Fixed{multiplier}, "\n");
  double current = rollDice(dice, trace, 10, 4) * (multiplier / 100);
  trace.put(" *STUB* Base Orbit: ", Fixed{current}, "\n");
  for (int32_t i = 0; i < star.naturalSatellitesHabitable; ++i) {
    Planet& planet = star.planets[i];
    planet.planetNumber = i;
    planet.orbitalRadius = current;
    // The spacing factor jumps between 1.4, 2.4 and 3.4; nothing in between.
    current = (rollDice(dice, trace, 10, 2) / 10 + 1.4) * current;
    trace.put(" *STUB* Last Orbit: ", Fixed{current}, "\n");
    planet.orbitalSpeed = rollDice(dice, trace, 120, 1);
    planet.rotationalSpeed = rollDice(dice, trace, 120, 1);
  }
}

void rollSatelliteTypes(Star& star, Dice& dice, Trace& trace) {
  const int32_t n = star.naturalSatellitesHabitable;
  for (int32_t i = 0; i < n; ++i) {
    int32_t column = lookup(kPositionColumns, (i + 1) * 100 / n)->column;
    const SatelliteTypeRow* row = lookup(kSatelliteTypes, rollDice(dice, trace, 100, 1));
    if (row->extraRoll) rollDice(dice, trace, 10, 1);
    SatelliteType type = row->byPositionColumn[column];
    star.planets[i].satelliteType = type;
    trace.put(" Satellite Type = ", std::string_view(kSatelliteTypeNames[type]), "\n");
  }
}

void placeEcosphere(Star& star, Dice& dice, Trace& trace) {
  int32_t r = rollDice(dice, trace, 100, 1);
  const EcosphereRow* row = lookup(kEcospheres, star.starClass, r);
  star.planetsInEcosphere = row ? row->planetsInEcosphere : 0;
  int32_t marked = 0;
  for (int32_t i = 0; i < star.naturalSatellitesHabitable && marked < star.planetsInEcosphere;
       ++i) {
    Planet& planet = star.planets[i];
    if (planet.satelliteType == RockPlanet) {
      planet.inEcosphere = 1;
      ++marked;
    }
  }
}

}  // namespace orvane
