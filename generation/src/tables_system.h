// The system tables: how many slots a star has, how far apart they lie, what fills each slot,
// how many planets share the ecosphere, the gravity bands and the environment bands.
// Like the star tables, the 'A' and 'S' rows stand here although no class roll yields them.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "lookup.h"
#include "orvane/generation/planet.h"

namespace orvane::tables {

enum class CountRule {
  None,            // both counts 0
  BothOneD10,      // one 1d10 into both counts
  SatellitesOnly,  // naturalSatellites = 1d10, no habitable slots
  BothThreeD4,     // one 3d4 into both counts
};

struct SatelliteCountRow {
  char starClass;
  Range range;  // 1d100
  CountRule rule;
};

inline constexpr std::array<SatelliteCountRow, 31> kSatelliteCounts{{
    {'O', {1, 45}, CountRule::None},
    {'O', {46, 54}, CountRule::BothOneD10},
    {'O', {55, 95}, CountRule::SatellitesOnly},
    {'O', {96, 100}, CountRule::None},
    {'B', {1, 35}, CountRule::None},
    {'B', {36, 64}, CountRule::BothOneD10},
    {'B', {65, 95}, CountRule::SatellitesOnly},
    {'B', {96, 100}, CountRule::None},
    {'A', {1, 25}, CountRule::None},
    {'A', {26, 64}, CountRule::BothOneD10},
    {'A', {65, 95}, CountRule::SatellitesOnly},
    {'A', {96, 100}, CountRule::None},
    {'F', {1, 20}, CountRule::None},
    {'F', {21, 80}, CountRule::BothOneD10},
    {'F', {81, 95}, CountRule::BothThreeD4},
    {'F', {96, 100}, CountRule::None},
    {'G', {1, 20}, CountRule::None},
    {'G', {21, 75}, CountRule::BothOneD10},
    {'G', {76, 95}, CountRule::BothThreeD4},
    {'G', {96, 100}, CountRule::None},
    {'K', {1, 50}, CountRule::None},
    {'K', {51, 70}, CountRule::BothOneD10},
    {'K', {71, 95}, CountRule::BothThreeD4},
    {'K', {96, 100}, CountRule::None},
    {'M', {1, 75}, CountRule::None},
    {'M', {76, 95}, CountRule::BothOneD10},
    {'M', {96, 100}, CountRule::None},
    {'N', {1, 95}, CountRule::None},
    {'N', {96, 100}, CountRule::BothOneD10},
    {'S', {1, 95}, CountRule::None},
    {'S', {96, 100}, CountRule::SatellitesOnly},
}};

inline constexpr ClassIndexedTable<kSatelliteCounts, 1, 100> kSatelliteCountsByRoll{};

struct StellarTypeColumnRow {
  Range range;  // stellarType
  int32_t column;
};

inline constexpr std::array<StellarTypeColumnRow, 5> kStellarTypeColumns{{
    {{kLowest, 1}, 0},
    {{2, 2}, 1},
    {{3, 3}, 2},
    {{4, 4}, 3},
    {{5, kHighest}, 4},
}};

inline constexpr IndexedTable<kStellarTypeColumns, -1, 6> kStellarTypeColumnByType{};

struct OrbitMultiplierRow {
  char starClass;
  std::array<double, 5> byTypeColumn;
};

// A class without a row lays its orbits out with -1.0, so its radii come out negative.
constexpr double kNoOrbitMultiplier = -1.0;

inline constexpr std::array<OrbitMultiplierRow, 9> kOrbitMultipliers{{
    {'O', {{100, 50, 45, 30, 20}}},
    {'B', {{70, 30, 30, 25, 15}}},
    {'A', {{30, 4, 2, 1.5, 1}}},
    {'F', {{20, 3, 2, 1, 1}}},
    {'G', {{30, 4, 2, 1, 1}}},
    {'K', {{35, 5, 2, 1, 1}}},
    {'M', {{60, 20, 10, 1, 1}}},
    {'N', {{60, 25, 12, 1, 1}}},
    {'S', {{60, 30, 15, 1, 1}}},
}};

inline constexpr ClassIndex<kOrbitMultipliers> kOrbitMultipliersByClass{};

struct PositionColumnRow {
  Range range;  // slot position in percent of the system, 100 for the outermost
  int32_t column;
};

inline constexpr std::array<PositionColumnRow, 5> kPositionColumns{{
    {{kLowest, 20}, 0},
    {{21, 40}, 1},
    {{41, 60}, 2},
    {{61, 80}, 3},
    {{81, kHighest}, 4},
}};

struct SatelliteTypeRow {
  Range range;     // 1d100
  bool extraRoll;  // a 1d10 is rolled and traced but not used
  std::array<SatelliteType, 5> byPositionColumn;
};

inline constexpr std::array<SatelliteTypeRow, 6> kSatelliteTypes{{
    {{1, 15}, false, {{AsteroidField, RockPlanet, RockPlanet, RockPlanet, RockPlanet}}},
    {{16, 30}, true, {{RockPlanet, AsteroidField, RockPlanet, RockPlanet, GasGiant}}},
    {{31, 70}, false, {{RockPlanet, RockPlanet, AsteroidField, GasGiant, GasGiant}}},
    {{71, 85}, false, {{RockPlanet, RockPlanet, GasGiant, AsteroidField, GasGiant}}},
    {{86, 95}, false, {{RockPlanet, GasGiant, GasGiant, GasGiant, RockPlanet}}},
    {{96, 100}, false, {{EmptyOrbit, EmptyOrbit, EmptyOrbit, EmptyOrbit, EmptyOrbit}}},
}};

inline constexpr IndexedTable<kSatelliteTypes, 1, 100> kSatelliteTypeByRoll{};

struct EcosphereRow {
  char starClass;
  Range range;  // 1d100
  int32_t planetsInEcosphere;
};

// Any class without rows gets no ecosphere.
inline constexpr std::array<EcosphereRow, 14> kEcospheres{{
    {'F', {1, 30}, 0},
    {'F', {31, 95}, 1},
    {'F', {96, 100}, 2},
    {'G', {1, 15}, 0},
    {'G', {16, 70}, 1},
    {'G', {71, 95}, 2},
    {'G', {96, 100}, 3},
    {'K', {1, 30}, 1},
    {'K', {31, 85}, 2},
    {'K', {86, 95}, 3},
    {'K', {96, 100}, 4},
    {'M', {1, 30}, 0},
    {'M', {31, 95}, 1},
    {'M', {96, 100}, 2},
}};

inline constexpr ClassIndexedTable<kEcospheres, 1, 100> kEcospheresByRoll{};

// Size bands: the circumference is d / divisor (rock planets) or d x multiplier (gas giants)
// times 10^exponent. Written as the same operation the rule names, so that the doubles come out
// exactly as they should (d / 20 and d x 0.05 differ in the last bit).
struct RockSizeRow {
  Below range;  // d
  double divisor;
  int32_t exponent;
};

inline constexpr std::array<RockSizeRow, 3> kRockSizes{{
    {{20}, 2, 3},
    {{200}, 20, 4},
    {{std::numeric_limits<double>::infinity()}, 200, 5},
}};

struct GasGiantSizeRow {
  Below range;  // d
  double multiplier;
  int32_t exponent;
};

inline constexpr std::array<GasGiantSizeRow, 2> kGasGiantSizes{{
    {{2.0}, 5, 4},
    {{std::numeric_limits<double>::infinity()}, 0.5, 5},  // d / 2, exact as a product
}};

struct GravityRow {
  AtMost range;  // gravityProduct
  double baseGravity;
};

// Nothing above 900,000: such a slot keeps the -1.0 of a fresh record.
inline constexpr std::array<GravityRow, 25> kGravities{{
    {{3000}, 0.0},    {{4000}, 0.1},    {{5000}, 0.12},   {{6000}, 0.15},   {{7000}, 0.18},
    {{8000}, 0.2},    {{9000}, 0.22},   {{10000}, 0.25},  {{20000}, 0.5},   {{30000}, 0.75},
    {{40000}, 1.0},   {{50000}, 1.25},  {{60000}, 1.5},   {{70000}, 1.75},  {{80000}, 2.0},
    {{90000}, 2.25},  {{100000}, 2.5},  {{200000}, 4.25}, {{300000}, 6.5},  {{400000}, 8.5},
    {{500000}, 10.0}, {{600000}, 13.0}, {{700000}, 15.0}, {{800000}, 17.0}, {{900000}, 19.0},
}};
static_assert(boundsAscend(kRockSizes) && boundsAscend(kGasGiantSizes),
              "the size tables are searched with lookupAscending");
static_assert(boundsAscend(kGravities), "kGravities is searched with lookupAscending");

// Every gravity bound is a whole number of thousands up to 900,000, so a product's thousands
// point straight at its row (see gravityRow). Row index by thousands t: the first row whose
// bound is above 1000 t.
constexpr int32_t kGravityThousands = 900;
struct GravityIndex {
  uint8_t firstAbove[kGravityThousands + 1];
};
constexpr GravityIndex makeGravityIndex() {
  GravityIndex index{};
  for (int32_t t = 0; t <= kGravityThousands; ++t) {
    uint8_t first = 0;
    while (first < kGravities.size() && kGravities[first].range.bound <= 1000.0 * t) ++first;
    index.firstAbove[t] = first;
  }
  return index;
}
constexpr bool boundsAreThousands() {
  for (const GravityRow& row : kGravities) {
    const double thousands = row.range.bound / 1000;
    if (thousands != static_cast<int32_t>(thousands) || thousands > kGravityThousands) return false;
  }
  return true;
}
static_assert(boundsAreThousands(), "gravityRow() needs bounds in whole thousands");
inline constexpr GravityIndex kGravityIndex = makeGravityIndex();

// The same row as lookup(kGravities, product). p / 1000 is rounded, but never past a whole
// number that p itself does not pass, so its thousands t are right or one too many (p just
// below 1000 t); the row below is then the answer exactly when p is at most its bound.
inline const GravityRow* gravityRow(double product) {
  if (!(product > 0.0 && product <= 1000.0 * kGravityThousands)) {
    return lookupAscending(kGravities, product);
  }
  std::size_t row = kGravityIndex.firstAbove[static_cast<std::size_t>(product / 1000.0)];
  if (row > 0 && product <= kGravities[row - 1].range.bound) --row;
  return &kGravities[row];
}

struct EnvironmentRow {
  Range range;  // up-and-down open-ended result (plus the life bonus for life)
  int32_t code;
  bool waterFollowsAtmosphere;
  bool givesLifeBonus;  // a rich oxygen atmosphere: +100 on every later life roll of the star
  bool climateFollowsWater;
  bool lifeFollowsClimate;
};

inline constexpr std::array<EnvironmentRow, 10> kEnvironment{{
    {{kLowest, 0}, 1, false, false, false, false},
    {{1, 20}, 2, false, false, true, true},
    {{21, 40}, 3, false, false, true, true},
    {{41, 60}, 4, false, false, true, true},
    {{61, 80}, 5, false, false, true, true},
    {{81, 100}, 6, false, false, true, true},
    {{101, 150}, 7, true, false, true, false},
    {{151, 239}, 8, true, false, true, false},
    {{240, 249}, 9, true, true, true, true},
    {{250, kHighest}, 10, true, true, true, false},
}};

// Open-ended results beyond these bounds are rare enough to be searched row by row.
inline constexpr IndexedTable<kEnvironment, -100, 400> kEnvironmentByRoll{};

constexpr int32_t kLifeBonus = 100;

}  // namespace orvane::tables
