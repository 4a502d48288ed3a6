#include "orvane/survey/export.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "orvane/generation/report.h"

namespace orvane::survey {

namespace {

using Json = nlohmann::ordered_json;

Json textOrNull(const char* text) { return text ? Json(text) : Json(nullptr); }

// The same product the report's circumference line stands for: mantissa x 10^exponent.
double circumference(const Planet& p) {
  return p.circumferenceMantissa * std::pow(10.0, p.circumferenceExponent);
}

// The report's escape velocity: base gravity x 11 km/s.
double escapeVelocity(const Planet& p) { return p.baseGravity * 11.0; }

// Columns of the CSV: the star's first, then a slot's. One list for header and rows.
constexpr const char* kStarColumns[] = {"key",
                                        "class",
                                        "stellar_type",
                                        "brightness",
                                        "description",
                                        "colour_index",
                                        "brightness_vs_sol",
                                        "radius_vs_sol",
                                        "mass_vs_sol",
                                        "gravity_well_au",
                                        "natural_satellites",
                                        "habitable_satellites",
                                        "planets_in_ecosphere"};
constexpr const char* kSlotColumns[] = {"number",
                                        "orbital_radius",
                                        "orbital_speed",
                                        "rotational_speed",
                                        "type",
                                        "type_code",
                                        "circumference",
                                        "circumference_mantissa",
                                        "circumference_exponent",
                                        "density",
                                        "base_gravity",
                                        "escape_velocity_kps",
                                        "in_ecosphere",
                                        "atmosphere",
                                        "atmosphere_code",
                                        "water",
                                        "water_code",
                                        "climate",
                                        "climate_code",
                                        "life",
                                        "life_code"};

std::string integer(int64_t value) { return std::to_string(value); }
std::string textOrEmpty(const char* text) { return text ? csvField(text) : std::string(); }

std::vector<std::string> starCells(const Star& s) {
  return {integer(s.key),
          csvField(std::string(1, s.starClass)),
          integer(s.stellarType),
          integer(s.brightness),
          csvField(s.description),
          integer(s.colourIndex),
          exactNumber(s.brightnessVsSol),
          exactNumber(s.radiusVsSol),
          exactNumber(s.massVsSol),
          exactNumber(s.gravityWell),
          integer(s.naturalSatellites),
          integer(s.naturalSatellitesHabitable),
          integer(s.planetsInEcosphere)};
}

std::vector<std::string> slotCells(const Planet& p) {
  return {integer(p.planetNumber),
          exactNumber(p.orbitalRadius),
          exactNumber(p.orbitalSpeed),
          exactNumber(p.rotationalSpeed),
          textOrEmpty(satelliteTypeText(p.satelliteType)),
          integer(p.satelliteType),
          exactNumber(circumference(p)),
          exactNumber(p.circumferenceMantissa),
          integer(p.circumferenceExponent),
          exactNumber(p.density),
          exactNumber(p.baseGravity),
          exactNumber(escapeVelocity(p)),
          p.inEcosphere == 1 ? "true" : "false",
          textOrEmpty(atmosphereText(p.atmosphere)),
          integer(p.atmosphere),
          textOrEmpty(waterText(p.water)),
          integer(p.water),
          textOrEmpty(climateText(p.climate)),
          integer(p.climate),
          textOrEmpty(lifeText(p.life)),
          integer(p.life)};
}

void appendRow(std::string& out, const std::vector<std::string>& first,
               const std::vector<std::string>& second) {
  bool comma = false;
  for (const auto* cells : {&first, &second}) {
    for (const std::string& cell : *cells) {
      if (comma) out += ',';
      out += cell;
      comma = true;
    }
  }
  out += "\r\n";
}

}  // namespace

std::string exactNumber(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

Json systemJson(const Star& s) {
  Json star = {
      {"class", std::string(1, s.starClass)},
      {"stellar_type", s.stellarType},
      {"brightness", s.brightness},
      {"description", s.description},
      {"colour_index", s.colourIndex},
      {"brightness_vs_sol", s.brightnessVsSol},
      {"radius_vs_sol", s.radiusVsSol},
      {"mass_vs_sol", s.massVsSol},
      {"gravity_well_au", s.gravityWell},
      {"natural_satellites", s.naturalSatellites},
      {"habitable_satellites", s.naturalSatellitesHabitable},
      {"planets_in_ecosphere", s.planetsInEcosphere},
  };
  Json planets = Json::array();
  const int32_t slots = reportedSlots(s);
  for (int32_t i = 0; i < slots; ++i) {
    const Planet& p = s.planets[static_cast<std::size_t>(i)];
    planets.push_back({
        {"number", p.planetNumber},
        {"orbital_radius", p.orbitalRadius},
        {"orbital_speed", p.orbitalSpeed},
        {"rotational_speed", p.rotationalSpeed},
        {"type", textOrNull(satelliteTypeText(p.satelliteType))},
        {"type_code", p.satelliteType},
        {"circumference", circumference(p)},
        {"circumference_mantissa", p.circumferenceMantissa},
        {"circumference_exponent", p.circumferenceExponent},
        {"density", p.density},
        {"base_gravity", p.baseGravity},
        {"escape_velocity_kps", escapeVelocity(p)},
        {"in_ecosphere", p.inEcosphere == 1},
        {"atmosphere", textOrNull(atmosphereText(p.atmosphere))},
        {"atmosphere_code", p.atmosphere},
        {"water", textOrNull(waterText(p.water))},
        {"water_code", p.water},
        {"climate", textOrNull(climateText(p.climate))},
        {"climate_code", p.climate},
        {"life", textOrNull(lifeText(p.life))},
        {"life_code", p.life},
    });
  }
  return Json{{"key", s.key}, {"star", std::move(star)}, {"planets", std::move(planets)}};
}

std::string csvHeader() {
  std::vector<std::string> star(std::begin(kStarColumns), std::end(kStarColumns));
  std::vector<std::string> slot(std::begin(kSlotColumns), std::end(kSlotColumns));
  std::string out;
  appendRow(out, star, slot);
  return out;
}

std::string csvRows(const Star& star) {
  const std::vector<std::string> starPart = starCells(star);
  std::string out;
  const int32_t slots = reportedSlots(star);
  if (slots == 0) {
    appendRow(out, starPart, std::vector<std::string>(std::size(kSlotColumns)));
  }
  for (int32_t i = 0; i < slots; ++i) {
    appendRow(out, starPart, slotCells(star.planets[static_cast<std::size_t>(i)]));
  }
  return out;
}

std::string summaryLine(const Star& star, const Filter& filter) {
  std::string line = std::to_string(star.key) + "  class " + std::string(1, star.starClass) +
                     ", type " + std::to_string(star.stellarType) + ", " + star.description + ", ";
  const int32_t slots = reportedSlots(star);
  line += std::to_string(slots) + (slots == 1 ? " slot" : " slots");
  if (!filter.countWorlds) return line;
  const char* separator = "; worlds: ";
  for (int32_t i = 0; i < slots; ++i) {
    const Planet& p = star.planets[static_cast<std::size_t>(i)];
    if (!filter.isWorld(p)) continue;
    line += separator;
    separator = "; ";
    const char* type = satelliteTypeText(p.satelliteType);
    // Named by the slot number that --select and End use, with the report's planet number.
    line += "slot " + std::to_string(i + 1) + " (planet #" + std::to_string(p.planetNumber) +
            ") " + (type ? type : "?");
    const uint32_t traits = traitsOf(p);
    const char* open = " (";
    for (const TraitName& t : kTraitNames) {
      if ((traits & t.trait) == 0) continue;
      line += open;
      line += t.name;
      open = ", ";
    }
    if (open[0] == ',') line += ')';
  }
  return line;
}

}  // namespace orvane::survey
