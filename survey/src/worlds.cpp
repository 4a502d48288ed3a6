#include "orvane/survey/worlds.h"

#include <algorithm>

namespace orvane::survey {

namespace {
constexpr bool within(int32_t code, int32_t lo, int32_t hi) {
  return static_cast<uint32_t>(code - lo) <= static_cast<uint32_t>(hi - lo);
}
}  // namespace

uint32_t traitsOf(const Planet& p) {
  const bool ecosphere = p.inEcosphere == 1;
  const bool oxygen = within(p.atmosphere, 7, 10);
  const bool water = within(p.water, 3, 6);
  const bool temperate = within(p.climate, 3, 5);
  const bool earthlike = p.satelliteType == RockPlanet && ecosphere && oxygen && water && temperate;
  return (within(p.life, 6, 10) ? kLife : 0u) | (p.life == 9 ? kSentient : 0u) |
         (oxygen ? kOxygen : 0u) | (water ? kWater : 0u) | (temperate ? kTemperate : 0u) |
         (ecosphere ? kEcosphere : 0u) | (earthlike ? kEarthlike : 0u);
}

bool Filter::any() const {
  return !classes.empty() || !stellarTypes.empty() || minSlots > 0 || countWorlds;
}

bool Filter::isWorld(const Planet& planet) const {
  return (type < 0 || planet.satelliteType == type) && (traitsOf(planet) & traits) == traits;
}

bool Filter::matches(const Star& star) const {
  if (!classes.empty() && classes.find(star.starClass) == std::string::npos) return false;
  if (!stellarTypes.empty() &&
      std::find(stellarTypes.begin(), stellarTypes.end(), star.stellarType) == stellarTypes.end()) {
    return false;
  }
  const int32_t slots = reportedSlots(star);
  if (slots < minSlots) return false;
  if (!countWorlds) return true;
  int32_t worlds = 0;
  for (int32_t i = 0; i < slots; ++i) worlds += isWorld(star.planets[i]) ? 1 : 0;
  return worlds >= minWorlds;
}

}  // namespace orvane::survey
