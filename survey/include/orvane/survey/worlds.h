// What a system holds, as the filters of a search and the census see it: the reported slots,
// the traits of a world, and the filter that a system must pass. Pure: no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orvane/generation/star.h"

namespace orvane {

// The slots the report lists (generation's rule, under the survey's name too).
using orvane::reportedSlots;

// Traits of a slot, one bit each; the order is the census's order of "systems with".
enum Trait : uint32_t {
  kLife = 1u << 0,       // life codes 6-10, proto-organisms up to highly evolved
  kSentient = 1u << 1,   // life code 9
  kOxygen = 1u << 2,     // atmosphere codes 7-10, the oxygen/nitrogen ones
  kWater = 1u << 3,      // water codes 3-6, arid to ocean world
  kTemperate = 1u << 4,  // climate codes 3-5
  kEcosphere = 1u << 5,  // in the stellar ecosphere
  kEarthlike = 1u << 6,  // a rock planet in the ecosphere with oxygen, water, temperate climate
};
constexpr int kTraitCount = 7;

struct TraitName {
  Trait trait;
  const char* name;  // the option without its dashes, and the census's row
};
inline constexpr std::array<TraitName, kTraitCount> kTraitNames{{
    {kLife, "life"},
    {kSentient, "sentient"},
    {kOxygen, "oxygen"},
    {kWater, "water"},
    {kTemperate, "temperate"},
    {kEcosphere, "ecosphere"},
    {kEarthlike, "earthlike"},
}};

namespace detail {
// The traits a code gives, for codes 0..10; the last cell (any other code) gives none.
using CodeTraits = std::array<uint8_t, 12>;
constexpr CodeTraits codeTraits(int32_t lo, int32_t hi, uint32_t trait, int32_t also = -1,
                                uint32_t alsoTrait = 0) {
  CodeTraits traits{};
  for (int32_t code = 0; code <= 10; ++code) {
    traits[static_cast<std::size_t>(code)] = static_cast<uint8_t>(
        (code >= lo && code <= hi ? trait : 0u) | (code == also ? alsoTrait : 0u));
  }
  return traits;
}
inline constexpr CodeTraits kLifeTraits = codeTraits(6, 10, kLife, 9, kSentient);
inline constexpr CodeTraits kAtmosphereTraits = codeTraits(7, 10, kOxygen);
inline constexpr CodeTraits kWaterTraits = codeTraits(3, 6, kWater);
inline constexpr CodeTraits kClimateTraits = codeTraits(3, 5, kTemperate);
inline uint32_t traitsByCode(const CodeTraits& traits, int32_t code) {
  return traits[static_cast<uint32_t>(code) <= 10 ? static_cast<std::size_t>(code) : 11];
}
}  // namespace detail

// The traits of one slot, without a branch per code (the census asks this of every slot).
inline uint32_t traitsOf(const Planet& p) {
  using namespace detail;
  const uint32_t traits =
      traitsByCode(kLifeTraits, p.life) | traitsByCode(kAtmosphereTraits, p.atmosphere) |
      traitsByCode(kWaterTraits, p.water) | traitsByCode(kClimateTraits, p.climate) |
      (p.inEcosphere == 1 ? kEcosphere : 0u);
  constexpr uint32_t kEarthNeeds = kEcosphere | kOxygen | kWater | kTemperate;
  const bool earthlike = (traits & kEarthNeeds) == kEarthNeeds && p.satelliteType == RockPlanet;
  return traits | (earthlike ? kEarthlike : 0u);
}

// The names of `traits` in table order, as a search line and a search page show them after a
// world: " (oxygen, water)", or nothing for none.
std::string traitList(uint32_t traits);

// The slot types a filter can ask for, by the name of --type.
struct TypeName {
  const char* name;
  SatelliteType type;
};
inline constexpr std::array<TypeName, 4> kTypeNames{{
    {"rock", RockPlanet},
    {"gas", GasGiant},
    {"asteroid", AsteroidField},
    {"empty", EmptyOrbit},
}};
// The name of a SatelliteType code as kTypeNames gives it; anything else is "other".
const char* satelliteTypeName(int32_t type);

// All given conditions must hold. A world is a reported slot that meets every world condition.
struct Filter {
  std::string classes;                // letters; empty: any class
  std::vector<int32_t> stellarTypes;  // empty: any type
  int32_t minSlots = 0;               // reported slots
  int32_t type = -1;                  // a SatelliteType, or -1 for any
  uint32_t traits = 0;                // Trait bits every world must have
  // Whether worlds are counted at all: a world condition or --min-worlds was given. Without
  // that, a system with no slots passes (a census of phenomena, say).
  bool countWorlds = false;
  int32_t minWorlds = 1;

  bool any() const;  // whether anything at all is asked
  bool isWorld(const Planet& planet) const;
  // Reads only the outline of a system (Star::rollOutline), which scans roll in place of the
  // whole system: a condition on any other field needs a wider outline first.
  bool matches(const Star& star) const;
};

// The filter's conditions as words, e.g. "filter: class GK; at least 8 slots; at least 1 world
// (rock, ecosphere)"; "no filter" when it asks nothing.
std::string describeFilter(const Filter& filter);

}  // namespace orvane
