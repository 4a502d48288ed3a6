// What a system holds, as the filters of a search and the census see it: the reported slots,
// the traits of a world, and the filter that a system must pass. Pure: no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orvane/generation/star.h"

namespace orvane::survey {

// The slots the report lists: below the habitable count and inside the records.
inline int32_t reportedSlots(const Star& star) {
  const int32_t habitable = star.naturalSatellitesHabitable > 0 ? star.naturalSatellitesHabitable : 0;
  const auto records = static_cast<int32_t>(star.planets.size());
  return habitable < records ? habitable : records;
}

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
constexpr bool within(int32_t code, int32_t lo, int32_t hi) {
  return static_cast<uint32_t>(code - lo) <= static_cast<uint32_t>(hi - lo);
}
}  // namespace detail

// The traits of one slot, without a branch per code (the census asks this of every slot).
inline uint32_t traitsOf(const Planet& p) {
  using detail::within;
  const bool ecosphere = p.inEcosphere == 1;
  const bool oxygen = within(p.atmosphere, 7, 10);
  const bool water = within(p.water, 3, 6);
  const bool temperate = within(p.climate, 3, 5);
  const bool earthlike = p.satelliteType == RockPlanet && ecosphere && oxygen && water && temperate;
  return (within(p.life, 6, 10) ? kLife : 0u) | (p.life == 9 ? kSentient : 0u) |
         (oxygen ? kOxygen : 0u) | (water ? kWater : 0u) | (temperate ? kTemperate : 0u) |
         (ecosphere ? kEcosphere : 0u) | (earthlike ? kEarthlike : 0u);
}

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
  bool matches(const Star& star) const;
};

}  // namespace orvane::survey
