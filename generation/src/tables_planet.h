// The texts of a planet's coded fields. The console reports, the trace and the on-screen panels
// all print from these lists; each is indexed by the code it describes.
#pragma once

#include <array>

namespace orvane::tables {

// By SatelliteType.
inline constexpr std::array<const char*, 5> kSatelliteTypeNames{{
    "Asteroid Field",
    "Rock Planet",
    "Gas Giant",
    "Empty Orbit",
    "?",
}};

inline constexpr std::array<const char*, 11> kAtmosphereTexts{{
    "No Atmosphere",
    "Atmosphere is presently escaping the planet",
    "Plethora of toxic trace metals and gases in atmosphere",
    "Exceedingly thin atmosphere",
    "Predominantly chlorine",
    "Mainly ammonia and methane",
    "Predominantly carbon dioxide",
    "Oxygen/Nitrogen/Carbon dioxide and contaminants",
    "Oxygen/Nitrogen with few contaminants",
    "Oxygen/Nitrogen with significant ozone component in stratosphere",
    "A thick atmosphere which is predominantly oxygen and nitrogen",
}};

inline constexpr std::array<const char*, 11> kWaterTexts{{
    "No water",
    "No standing water",
    "World is predominantly desert",
    "Arid",
    "Semi-arid",
    "Balanced",
    "Ocean World",
    "Water vapor is major component of atmosphere",
    "Water vapor is major component of atmosphere",
    "Water vapor is major component of atmosphere",
    "Water vapor is major component of atmosphere",
}};

inline constexpr std::array<const char*, 11> kClimateTexts{{
    "No climate",
    "This place is an iceball",
    "Arctic climate prevails",
    "A cool temperate mix",
    "Temperate mix",
    "A warm temperate mix",
    "Hot",
    "Greenhouse Inferno",
    "Variable due to an eccentric orbit",
    "Variable due to an unusual rotation period",
    "Hellish",
}};

// Codes 1 and 2 are biotoxins; 3 to 5 are rolls that found nothing alive.
inline constexpr std::array<const char*, 11> kLifeTexts{{
    "No life",
    "Biotoxins in atmosphere. They are so exotic as to be normally undetected.",
    "Biotoxins in the atmosphere",
    "No life",
    "No life",
    "No life",
    "Proto-organisms",
    "Proto-organisms and plant-like life",
    "Non-sentient lower life forms",
    "Sentient beings present. Developmental stage should be chosen/generated.",
    "Highly evolved or unusual life form",
}};

}  // namespace orvane::tables
