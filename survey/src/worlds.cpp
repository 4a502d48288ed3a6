#include "orvane/survey/worlds.h"

#include <algorithm>

namespace orvane {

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

std::string traitList(uint32_t traits) {
  std::string list;
  for (const TraitName& t : kTraitNames) {
    if ((traits & t.trait) == 0) continue;
    list += list.empty() ? " (" : ", ";
    list += t.name;
  }
  if (!list.empty()) list += ')';
  return list;
}

}  // namespace orvane
