// The orbit diagram of a sheet: the star, each reported slot at its orbital radius on a
// logarithmic AU axis, the ecosphere band and the trait letters. Private to the library.
#pragma once

#include <cstdint>
#include <string>

#include "orvane/generation/star.h"
#include "orvane/survey/worlds.h"

namespace orvane::html {

// The small letters above a body, and in a sector's hex: the traits a reader looks for first.
struct TraitMark {
  uint32_t trait;
  const char* name;
  const char* letter;
};
inline constexpr TraitMark kTraitMarks[] = {
    {kEcosphere, "ecosphere", "E"}, {kOxygen, "oxygen", "O"},     {kWater, "water", "W"},
    {kLife, "life", "L"},           {kSentient, "sentient", "S"},
};

// The diagram as an inline <svg>, its pattern ids made unique by the star's key, so that a page
// may hold many.
std::string orbitDiagram(const Star& star);

// The caption that explains the diagram's marks; only for a system with reported slots.
extern const char kOrbitLegend[];

}  // namespace orvane::html
