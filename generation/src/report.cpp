// Report lines of a star and of a planet, formatted once for the console and the panels.
#include "orvane/generation/report.h"

#include "orvane/generation/slot_figures.h"
#include "orvane/text/format.h"
#include "tables_planet.h"
#include "tables_star.h"

namespace orvane {

namespace {

using text::formatted;

// A coded field's line, or nothing when the code is outside its table (the unset -1 included).
template <std::size_t N>
std::string codeLine(const std::array<const char*, N>& texts, int32_t code) {
  // One unsigned comparison rejects both ends: any negative code becomes at least 2^31, above
  // every N.
  if (static_cast<uint32_t>(code) >= N) return {};
  return formatted("   %s\n", texts[static_cast<std::size_t>(code)]);
}

// In the order the report prints them.
const std::array<SlotFigure, 7> kSlotFigures = {{
    {"Orbital Radius", nullptr, "%f", [](const Planet& p) { return p.orbitalRadius; }, nullptr,
     false},
    {"Orbital Speed", nullptr, "%f", [](const Planet& p) { return p.orbitalSpeed; }, nullptr,
     false},
    {"Rotational Speed", nullptr, "%f", [](const Planet& p) { return p.rotationalSpeed; },
     nullptr, false},
    {"Circumference", nullptr, "%.2f", [](const Planet& p) { return p.circumferenceMantissa; },
     [](const Planet& p) { return p.circumferenceExponent; }, true},
    {"Density", nullptr, "%.2f", [](const Planet& p) { return p.density; }, nullptr, true},
    {"Base Gravity", nullptr, "%.2f", [](const Planet& p) { return p.baseGravity; }, nullptr,
     true},
    {"Escape Velocity", "KPS", "%f", escapeVelocity, nullptr, true},
}};

// Shorthand for the panel lines below: the figure row of an id, formatted as a full line.
std::string lineOf(SlotFigureId id, const Planet& planet) {
  return slotFigureLine(slotFigure(id), planet);
}

}  // namespace

// The id's numeric value is the row index, so ids must follow the order of kSlotFigures and stay
// below its seven rows.
const SlotFigure& slotFigure(SlotFigureId id) {
  return kSlotFigures[static_cast<std::size_t>(id)];
}

// The value goes through the figure's own pattern, then the power of ten is added for figures that
// have one; a circumference of 4.5 with exponent 3 gives "4.50 x 10^3".
std::string slotFigureValue(const SlotFigure& figure, const Planet& planet) {
  // The pattern comes from the table above, never from input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::string value = formatted(figure.pattern, figure.value(planet));
#pragma GCC diagnostic pop
  if (figure.exponent != nullptr) value += formatted(" x 10^%d", figure.exponent(planet));
  return value;
}

// Three spaces, label, " = ", value, then the unit after a space when there is one, and a newline;
// Escape Velocity at 11.2 gives "   Escape Velocity = 11.200000 KPS".
std::string slotFigureLine(const SlotFigure& figure, const Planet& planet) {
  std::string line = std::string("   ") + figure.label + " = " + slotFigureValue(figure, planet);
  if (figure.unit != nullptr) line += std::string(" ") + figure.unit;
  return line + "\n";
}

// Figures not marked ofBodiesOnly apply to every slot; marked ones apply to every slot but
// asteroid fields and empty orbits.
bool slotFigureApplies(const SlotFigure& figure, const Planet& planet) {
  return !figure.ofBodiesOnly ||
         (planet.satelliteType != AsteroidField && planet.satelliteType != EmptyOrbit);
}

// The heading and twelve star lines in print order, each with its own newline, ready to be joined
// as they are.
std::array<std::string, 13> starPanelLines(const Star& star) {
  return {
      "**Star Info Dump**\n",
      formatted("   key = %d\n", star.key),
      formatted("   Star Class = %c\n", star.starClass),
      formatted("   Stellar Type = %d\n", star.stellarType),
      formatted("   Brightness = %d\n", star.brightness),
      formatted("   Brightness Vs Sol = %.6f\n", star.brightnessVsSol),
      formatted("   Radius Vs Sol = %.4f\n", star.radiusVsSol),
      formatted("   Mass Vs Sol = %f\n", star.massVsSol),
      formatted("   Gravity Well = %.3fAU or %.0f million kilometers\n", star.gravityWell,
                gravityWellMillionKm(star)),
      formatted("   Star Description: %s\n", star.description.c_str()),
      formatted("   Natural Sattelites = %d\n", star.naturalSatellites),
      formatted("   Habitable Natural Sattelites = %d\n", star.naturalSatellitesHabitable),
      formatted("   Planets in Stellar Ecosphere = %d\n", star.planetsInEcosphere),
  };
}

// Entry order is fixed and reportText depends on it: the heading at 0 has no newline, the speeds
// sit at 3 and 4, and a line that does not apply is an empty string, so later entries keep their
// places.
std::array<std::string, 15> planetPanelLines(const Planet& planet) {
  return {
      "**Planet Info Dump**",
      formatted("   Planet Number = %d\n", planet.planetNumber),
      lineOf(SlotFigureId::OrbitalRadius, planet),
      lineOf(SlotFigureId::OrbitalSpeed, planet),
      lineOf(SlotFigureId::RotationalSpeed, planet),
      static_cast<uint32_t>(planet.satelliteType) < tables::kSatelliteTypeNames.size()
          ? formatted("   Satellite Type = %s\n",
                      tables::kSatelliteTypeNames[static_cast<std::size_t>(planet.satelliteType)])
          : std::string(),
      lineOf(SlotFigureId::Circumference, planet),
      lineOf(SlotFigureId::Density, planet),
      lineOf(SlotFigureId::BaseGravity, planet),
      lineOf(SlotFigureId::EscapeVelocity, planet),
      planet.inEcosphere == 1 ? "   This planet is in the stellar ecosphere\n" : std::string(),
      codeLine(tables::kAtmosphereTexts, planet.atmosphere),
      codeLine(tables::kWaterTexts, planet.water),
      codeLine(tables::kClimateTexts, planet.climate),
      codeLine(tables::kLifeTexts, planet.life),
  };
}

namespace {
// Null for a code outside the table; the unsigned cast puts negatives outside too.
template <std::size_t N>
const char* textOf(const std::array<const char*, N>& texts, int32_t code) {
  return static_cast<uint32_t>(code) < N ? texts[static_cast<std::size_t>(code)] : nullptr;
}
}  // namespace

// Same bounds rule as textOf, but the table holds views, so the pointer comes from data().
const char* colourDescriptionText(int32_t colourIndex) {
  // The views point into string literals, so they end in a NUL.
  const auto& texts = tables::kColourDescriptions;
  return static_cast<uint32_t>(colourIndex) < texts.size()
             ? texts[static_cast<std::size_t>(colourIndex)].data()
             : nullptr;
}
// Each returns null for a code its table lacks, so callers must check before printing.
const char* satelliteTypeText(int32_t type) { return textOf(tables::kSatelliteTypeNames, type); }
const char* atmosphereText(int32_t code) { return textOf(tables::kAtmosphereTexts, code); }
const char* waterText(int32_t code) { return textOf(tables::kWaterTexts, code); }
const char* climateText(int32_t code) { return textOf(tables::kClimateTexts, code); }
const char* lifeText(int32_t code) { return textOf(tables::kLifeTexts, code); }

// The heading gets a leading newline and space plus the newline its panel entry lacks.
std::string reportText(const Planet& planet) {
  // The console leaves out the two speeds that only the panel shows.
  constexpr std::size_t kOrbitalSpeedLine = 3;
  constexpr std::size_t kRotationalSpeedLine = 4;
  // Entries 3 and 4 of planetPanelLines are dropped by position, so reordering that array changes
  // what the console prints.
  const auto lines = planetPanelLines(planet);
  std::string text = "\n " + lines[0] + "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (i != kOrbitalSpeedLine && i != kRotationalSpeedLine) text += lines[i];
  }
  return text;
}

std::string reportText(const Star& star) {
  std::string text = "\n ";
  for (const std::string& line : starPanelLines(star)) text += line;
  // One planet report per slot counted by reportedSlots; star.planets must hold at least that
  // many.
  const auto slots = static_cast<std::size_t>(reportedSlots(star));
  for (std::size_t i = 0; i < slots; ++i) text += reportText(star.planets[i]);
  return text;
}

// A null sink prints nothing; otherwise the whole report goes out in a single fputs.
void Planet::printReport(std::FILE* sink) const {
  if (sink != nullptr) std::fputs(reportText(*this).c_str(), sink);
}

}  // namespace orvane
