// The system stages: slot count, orbits, slot types and the ecosphere, and the order in which
// all the system stages run.
#include <vector>

#include "stages.h"
#include "tables_planet.h"
#include "tables_system.h"

namespace orvane {

using namespace tables;

namespace {

// The position column of slot i among n, answered in advance for the counts that rolls give
// (3d4 and 1d10: at most 12 slots), so that no slot pays for a division.
constexpr int32_t kMaxTabledSlots = 12;
struct SlotColumns {
  uint8_t column[kMaxTabledSlots + 1][kMaxTabledSlots];
};
constexpr int32_t positionColumnByTable(int32_t i, int32_t n) {
  return kPositionColumns[rowIndex(kPositionColumns, (i + 1) * 100 / n)].column;
}
constexpr SlotColumns makeSlotColumns() {
  SlotColumns columns{};
  for (int32_t n = 1; n <= kMaxTabledSlots; ++n) {
    for (int32_t i = 0; i < n; ++i) {
      columns.column[n][i] = static_cast<uint8_t>(positionColumnByTable(i, n));
    }
  }
  return columns;
}
constexpr SlotColumns kSlotColumns = makeSlotColumns();

int32_t positionColumn(int32_t i, int32_t n) {
  return n <= kMaxTabledSlots ? kSlotColumns.column[n][i] : positionColumnByTable(i, n);
}

}  // namespace

template <class D, class Tr>
void generate(Star& star, D& dice, Tr& trace) {
  rollClass(star, dice, trace);
  lookUpProperties(star);
  estimateMass(star);
  computeGravityWell(star);
  generatePlanets(star, dice, trace);
}

template <class D>
void generateOutline(Star& star, D& dice) {
  NoTrace trace;
  rollClass(star, dice, trace);
  lookUpColour(star);
  rollNaturalSatellites(star, dice, trace);
  const int32_t n = star.naturalSatellitesHabitable;
  if (n <= 0) return;
  // Records beyond n may stay: readers stop at the habitable count.
  if (star.planets.size() < static_cast<std::size_t>(n)) {
    star.planets.resize(static_cast<std::size_t>(n));
  }
  // The orbits are 4d10, then 2d10, 1d120 and 1d120 a slot: a fixed count, none of it read.
  dice.skip(4 + 4 * n);
  rollSatelliteTypes(star, dice, trace);
  // Sizes: only the open-ended chains of a rock planet vary in length; a gas giant is 2d10.
  // The same pass clears the ecosphere marks of the records' previous system (one loop fewer).
  for (int32_t i = 0; i < n; ++i) {
    star.planets[i].inEcosphere = -1;
    const int32_t type = star.planets[i].satelliteType;
    if (type == RockPlanet) {
      orvane::detail::rollUpward(dice, trace);
      orvane::detail::rollUpward(dice, trace);
    } else if (type == GasGiant) {
      dice.skip(2);
    }
  }
  // Densities: 2d10 for each rock planet and gas giant, rolled again for as long as it shows 20.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t type = star.planets[i].satelliteType;
    if (type == RockPlanet || type == GasGiant) {
      while (rollDice(dice, trace, 10, 2) == 20) {
      }
    }
  }
  placeEcosphere(star, dice, trace);
  rollEnvironment(star, dice, trace);
}
template void generateOutline<FreshDice>(Star&, FreshDice&);

template <class D, class Tr>
void generatePlanets(Star& star, D& dice, Tr& trace) {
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

template <class D, class Tr>
void rollNaturalSatellites(Star& star, D& dice, Tr& trace) {
  int32_t r = rollDice(dice, trace, 100, 1);
  if (const SatelliteCountRow* row = kSatelliteCountsByRoll.find(star.starClass, r)) {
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

template <class D, class Tr>
void layOutOrbits(Star& star, D& dice, Tr& trace) {
  double multiplier = kNoOrbitMultiplier;
  if (const OrbitMultiplierRow* row = kOrbitMultipliersByClass.find(star.starClass)) {
    multiplier = row->byTypeColumn[kStellarTypeColumnByType.find(star.stellarType)->column];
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

template <class D, class Tr>
void rollSatelliteTypes(Star& star, D& dice, Tr& trace) {
  const int32_t n = star.naturalSatellitesHabitable;
  for (int32_t i = 0; i < n; ++i) {
    int32_t column = positionColumn(i, n);
    const SatelliteTypeRow* row = kSatelliteTypeByRoll.find(rollDice(dice, trace, 100, 1));
    if (row->extraRoll) rollDice(dice, trace, 10, 1);
    SatelliteType type = row->byPositionColumn[column];
    star.planets[i].satelliteType = type;
    trace.put(" Satellite Type = ", std::string_view(kSatelliteTypeNames[type]), "\n");
  }
}

template <class D, class Tr>
void placeEcosphere(Star& star, D& dice, Tr& trace) {
  int32_t r = rollDice(dice, trace, 100, 1);
  const EcosphereRow* row = kEcospheresByRoll.find(star.starClass, r);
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

#define ORVANE_INSTANTIATE(D, Tr)                             \
  template void generate<D, Tr>(Star&, D&, Tr&);              \
  template void generatePlanets<D, Tr>(Star&, D&, Tr&);       \
  template void rollNaturalSatellites<D, Tr>(Star&, D&, Tr&); \
  template void layOutOrbits<D, Tr>(Star&, D&, Tr&);          \
  template void rollSatelliteTypes<D, Tr>(Star&, D&, Tr&);    \
  template void placeEcosphere<D, Tr>(Star&, D&, Tr&);
ORVANE_INSTANTIATE_FOR_TRACES(ORVANE_INSTANTIATE)
#undef ORVANE_INSTANTIATE

}  // namespace orvane
