// Report lines of a star and of a planet, formatted once for the console and the panels.
#include "orvane/generation/report.h"

#include <cstdarg>

#include "tables_planet.h"
#include "tables_star.h"

namespace orvane {

namespace {

__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
  char line[512];
  std::va_list args;
  va_start(args, pattern);
  int length = std::vsnprintf(line, sizeof line, pattern, args);
  va_end(args);
  if (length < 0) return {};
  if (static_cast<std::size_t>(length) < sizeof line)
    return std::string(line, static_cast<std::size_t>(length));
  // Only an absurd double gets here; format again at full length.
  std::string longLine(static_cast<std::size_t>(length) + 1, '\0');
  va_start(args, pattern);
  std::vsnprintf(longLine.data(), longLine.size(), pattern, args);
  va_end(args);
  longLine.pop_back();
  return longLine;
}

// A coded field's line, or nothing when the code is outside its table (the unset -1 included).
template <std::size_t N>
std::string codeLine(const std::array<const char*, N>& texts, int32_t code) {
  if (static_cast<uint32_t>(code) >= N) return {};
  return format("   %s\n", texts[static_cast<std::size_t>(code)]);
}

}  // namespace

std::array<std::string, 13> starPanelLines(const Star& star) {
  return {
      "**Star Info Dump**\n",
      format("   key = %d\n", star.key),
      format("   Star Class = %c\n", star.starClass),
      format("   Stellar Type = %d\n", star.stellarType),
      format("   Brightness = %d\n", star.brightness),
      format("   Brightness Vs Sol = %.6f\n", star.brightnessVsSol),
      format("   Radius Vs Sol = %.4f\n", star.radiusVsSol),
      format("   Mass Vs Sol = %f\n", star.massVsSol),
      format("   Gravity Well = %.3fAU or %.0f million kilometers\n", star.gravityWell,
             star.gravityWell * 150.0),
      format("   Star Description: %s\n", star.description.c_str()),
      format("   Natural Sattelites = %d\n", star.naturalSatellites),
      format("   Habitable Natural Sattelites = %d\n", star.naturalSatellitesHabitable),
      format("   Planets in Stellar Ecosphere = %d\n", star.planetsInEcosphere),
  };
}

std::array<std::string, 15> planetPanelLines(const Planet& planet) {
  return {
      "**Planet Info Dump**",
      format("   Planet Number = %d\n", planet.planetNumber),
      format("   Orbital Radius = %f\n", planet.orbitalRadius),
      format("   Orbital Speed = %f\n", planet.orbitalSpeed),
      format("   Rotational Speed = %f\n", planet.rotationalSpeed),
      static_cast<uint32_t>(planet.satelliteType) < tables::kSatelliteTypeNames.size()
          ? format("   Satellite Type = %s\n",
                   tables::kSatelliteTypeNames[static_cast<std::size_t>(planet.satelliteType)])
          : std::string(),
      format("   Circumference = %.2f x 10^%d\n", planet.circumferenceMantissa,
             planet.circumferenceExponent),
      format("   Density = %.2f\n", planet.density),
      format("   Base Gravity = %.2f\n", planet.baseGravity),
      format("   Escape Velocity = %f KPS\n", escapeVelocity(planet)),
      planet.inEcosphere == 1 ? "   This planet is in the stellar ecosphere\n" : std::string(),
      codeLine(tables::kAtmosphereTexts, planet.atmosphere),
      codeLine(tables::kWaterTexts, planet.water),
      codeLine(tables::kClimateTexts, planet.climate),
      codeLine(tables::kLifeTexts, planet.life),
  };
}

namespace {
template <std::size_t N>
const char* textOf(const std::array<const char*, N>& texts, int32_t code) {
  return static_cast<uint32_t>(code) < N ? texts[static_cast<std::size_t>(code)] : nullptr;
}
}  // namespace

const char* colourDescriptionText(int32_t colourIndex) {
  // The views point into string literals, so they end in a NUL.
  const auto& texts = tables::kColourDescriptions;
  return static_cast<uint32_t>(colourIndex) < texts.size()
             ? texts[static_cast<std::size_t>(colourIndex)].data()
             : nullptr;
}
const char* satelliteTypeText(int32_t type) { return textOf(tables::kSatelliteTypeNames, type); }
const char* atmosphereText(int32_t code) { return textOf(tables::kAtmosphereTexts, code); }
const char* waterText(int32_t code) { return textOf(tables::kWaterTexts, code); }
const char* climateText(int32_t code) { return textOf(tables::kClimateTexts, code); }
const char* lifeText(int32_t code) { return textOf(tables::kLifeTexts, code); }

void Planet::printReport(std::FILE* sink) const {
  if (sink == nullptr) return;
  // The console leaves out the two speeds that only the panel shows.
  constexpr std::size_t kOrbitalSpeedLine = 3;
  constexpr std::size_t kRotationalSpeedLine = 4;
  const auto lines = planetPanelLines(*this);
  std::fputs("\n ", sink);
  std::fputs(lines[0].c_str(), sink);
  std::fputs("\n", sink);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (i != kOrbitalSpeedLine && i != kRotationalSpeedLine) std::fputs(lines[i].c_str(), sink);
  }
}

}  // namespace orvane
