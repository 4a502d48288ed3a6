/*
 * Filters a star by its class, stellar type and number of reported slots, and optionally by how
 * many of those slots count as worlds, a world being a slot of the wanted satellite type with
 * every required trait bit. matches applies the star conditions first and counts worlds only when
 * countWorlds is set; isWorld judges one slot. describeFilter and traitList turn the same
 * conditions into text for pages.
 */
#include "orvane/survey/worlds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orvane/text/format.h"

namespace orvane {

// Satellite type and traits count as conditions only through countWorlds.
bool Filter::any() const {
  return !classes.empty() || !stellarTypes.empty() || minSlots > 0 || countWorlds;
}

// A negative type accepts any satellite type; every required trait bit must be present, so traits
// 0 accepts any slot.
bool Filter::isWorld(const Planet& planet) const {
  return (type < 0 || planet.satelliteType == type) && (traitsOf(planet) & traits) == traits;
}

bool Filter::matches(const Star& star) const {
  // An empty classes string accepts every class; otherwise the class letter must occur in it, e.g.
  // "GK" accepts G and K.
  if (!classes.empty() && classes.find(star.starClass) == std::string::npos) return false;
  if (!stellarTypes.empty() &&
      std::find(stellarTypes.begin(), stellarTypes.end(), star.stellarType) == stellarTypes.end()) {
    return false;
  }
  const int32_t slots = reportedSlots(star);
  if (slots < minSlots) return false;
  if (!countWorlds) return true;
  int32_t worlds = 0;
  // Only the reported slots are counted, as elsewhere in the survey.
  for (int32_t i = 0; i < slots; ++i) worlds += isWorld(star.planets[i]) ? 1 : 0;
  return worlds >= minWorlds;
}

// Names follow kTraitNames order with a leading space, e.g. two set bits give " (a, b)"; no
// matching bits give "".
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

const char* satelliteTypeName(int32_t type) {
  for (const TypeName& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  return "other";
}

// Parts are joined by "; " after "filter: ", e.g. classes "GK" with minSlots 3 give "filter: class
// GK; at least " plus the counted slots; no conditions give "no filter".
std::string describeFilter(const Filter& filter) {
  using text::counted;
  std::vector<std::string> parts;
  if (!filter.classes.empty()) parts.push_back("class " + filter.classes);
  if (!filter.stellarTypes.empty()) {
    std::string list;
    for (int32_t type : filter.stellarTypes)
      list += (list.empty() ? "" : ",") + std::to_string(type);
    parts.push_back("stellar type " + list);
  }
  if (filter.minSlots > 0) parts.push_back("at least " + counted(filter.minSlots, "slot"));
  if (filter.countWorlds) {
    std::string world;
    if (filter.type >= 0) world = satelliteTypeName(filter.type);
    for (const TraitName& t : kTraitNames) {
      if ((filter.traits & t.trait) == 0) continue;
      world += (world.empty() ? "" : ", ") + std::string(t.name);
    }
    parts.push_back("at least " + counted(filter.minWorlds, "world") +
                    (world.empty() ? std::string() : " (" + world + ")"));
  }
  if (parts.empty()) return "no filter";
  std::string out = "filter: ";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "; " : "") + parts[i];
  return out;
}

}  // namespace orvane
