/*
 * Writes a system's star and its reported slots as JSON and as CSV from one pair of field tables,
 * so both formats carry the same fields in the same order. Each Field pairs a snake_case name with
 * a function that reads a FieldValue from a Star or a Planet; toJson and appendCsv then render
 * that value for their format. JSON nests the slots in a "planets" array beside the key and the
 * star object. CSV repeats the star's cells at the start of each slot row, so a system takes one
 * row per reported slot. The summary helpers at the end build the lines a search prints.
 */
#include "orvane/survey/export.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "orvane/generation/report.h"
#include "orvane/text/format.h"

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

// One exported value, as both formats write it.
struct FieldValue {
  // Kind picks which member holds the value; the other members keep their defaults.
  enum class Kind { Integer, Number, Text, Flag };
  Kind kind = Kind::Integer;
  int64_t integer = 0;
  double number = 0.0;
  // A view, not a copy: it can point into the record itself (the class character), so a FieldValue
  // is used while its record lives.
  std::string_view text;  // Text: null when `present` is false (a code outside its table)
  bool present = true;
  bool flag = false;
};

// Leaves kind at its default, Integer.
FieldValue integer(int64_t v) {
  FieldValue f;
  f.integer = v;
  return f;
}
FieldValue number(double v) {
  FieldValue f;
  f.kind = FieldValue::Kind::Number;
  f.number = v;
  return f;
}
FieldValue text(std::string_view v) {
  FieldValue f;
  f.kind = FieldValue::Kind::Text;
  f.text = v;
  return f;
}
FieldValue textOrNull(const char* v) {
  // A null text becomes an empty view with present false, so JSON writes null where an empty text
  // would be "".
  FieldValue f = text(v ? std::string_view(v) : std::string_view());
  f.present = v != nullptr;
  return f;
}
FieldValue flag(bool v) {
  FieldValue f;
  f.kind = FieldValue::Kind::Flag;
  f.flag = v;
  return f;
}

// A field of the exports: its name, in snake_case, and how to read it from the record.
template <class Record>
struct Field {
  const char* name;
  // A plain function pointer: the lambdas in the tables capture nothing, so they convert to it.
  FieldValue (*read)(const Record&);
};

// The star's fields, in the order both formats write them; the key comes before them.
const Field<Star> kStarFields[] = {
    {"class", [](const Star& s) { return text(std::string_view(&s.starClass, 1)); }},
    {"stellar_type", [](const Star& s) { return integer(s.stellarType); }},
    {"brightness", [](const Star& s) { return integer(s.brightness); }},
    {"description", [](const Star& s) { return text(s.description); }},
    {"colour_index", [](const Star& s) { return integer(s.colourIndex); }},
    {"brightness_vs_sol", [](const Star& s) { return number(s.brightnessVsSol); }},
    {"radius_vs_sol", [](const Star& s) { return number(s.radiusVsSol); }},
    {"mass_vs_sol", [](const Star& s) { return number(s.massVsSol); }},
    {"gravity_well_au", [](const Star& s) { return number(s.gravityWell); }},
    {"natural_satellites", [](const Star& s) { return integer(s.naturalSatellites); }},
    {"habitable_satellites", [](const Star& s) { return integer(s.naturalSatellitesHabitable); }},
    {"planets_in_ecosphere", [](const Star& s) { return integer(s.planetsInEcosphere); }},
};

// A reported slot's fields, in the order both formats write them.
const Field<Planet> kSlotFields[] = {
    {"number", [](const Planet& p) { return integer(p.planetNumber); }},
    {"orbital_radius", [](const Planet& p) { return number(p.orbitalRadius); }},
    {"orbital_speed", [](const Planet& p) { return number(p.orbitalSpeed); }},
    {"rotational_speed", [](const Planet& p) { return number(p.rotationalSpeed); }},
    {"type", [](const Planet& p) { return textOrNull(satelliteTypeText(p.satelliteType)); }},
    {"type_code", [](const Planet& p) { return integer(p.satelliteType); }},
    {"circumference", [](const Planet& p) { return number(circumference(p)); }},
    {"circumference_mantissa", [](const Planet& p) { return number(p.circumferenceMantissa); }},
    {"circumference_exponent", [](const Planet& p) { return integer(p.circumferenceExponent); }},
    {"density", [](const Planet& p) { return number(p.density); }},
    {"base_gravity", [](const Planet& p) { return number(p.baseGravity); }},
    {"escape_velocity_kps", [](const Planet& p) { return number(escapeVelocity(p)); }},
    {"in_ecosphere", [](const Planet& p) { return flag(p.inEcosphere == 1); }},
    {"atmosphere", [](const Planet& p) { return textOrNull(atmosphereText(p.atmosphere)); }},
    {"atmosphere_code", [](const Planet& p) { return integer(p.atmosphere); }},
    {"water", [](const Planet& p) { return textOrNull(waterText(p.water)); }},
    {"water_code", [](const Planet& p) { return integer(p.water); }},
    {"climate", [](const Planet& p) { return textOrNull(climateText(p.climate)); }},
    {"climate_code", [](const Planet& p) { return integer(p.climate); }},
    {"life", [](const Planet& p) { return textOrNull(lifeText(p.life)); }},
    {"life_code", [](const Planet& p) { return integer(p.life); }},
};

Json toJson(const FieldValue& v) {
  switch (v.kind) {
    case FieldValue::Kind::Integer:
      return v.integer;
    case FieldValue::Kind::Number:
      return v.number;
    case FieldValue::Kind::Text:
      // A code with no text becomes JSON null.
      return v.present ? Json(std::string(v.text)) : Json(nullptr);
    case FieldValue::Kind::Flag:
      return v.flag;
  }
  // Reached only if kind holds a value outside the enum; each named kind returns inside the
  // switch.
  return nullptr;
}

// Numbers exact (they read back to the same double), texts quoted as RFC 4180 asks, a missing
// text an empty cell.
void appendCsv(std::string& out, const FieldValue& v) {
  switch (v.kind) {
    case FieldValue::Kind::Integer:
      out += std::to_string(v.integer);
      break;
    case FieldValue::Kind::Number:
      out += exactNumber(v.number);
      break;
    case FieldValue::Kind::Text:
      // A missing text leaves the cell empty.
      if (v.present) out += csvField(v.text);
      break;
    case FieldValue::Kind::Flag:
      out += v.flag ? "true" : "false";
      break;
  }
}

template <class Record, std::size_t N>
Json jsonObject(const Field<Record> (&fields)[N], const Record& record) {
  Json object = Json::object();
  // ordered_json keeps insertion order, so the keys follow the table.
  for (const Field<Record>& field : fields) object[field.name] = toJson(field.read(record));
  return object;
}

// The star's cells, "key" first, each followed by a comma: the start of each of its rows.
std::string starCsvCells(const Star& s) {
  // Each cell ends in a comma, so the slot cells follow with no separator of their own.
  std::string out = std::to_string(s.key) + ',';
  for (const Field<Star>& field : kStarFields) {
    appendCsv(out, field.read(s));
    out += ',';
  }
  return out;
}

void appendSlotCells(std::string& out, const Planet* p) {
  // Commas go between cells, not after the last. With p null every cell is empty but the commas
  // are still written, so the row has as many columns as the header.
  bool comma = false;
  for (const Field<Planet>& field : kSlotFields) {
    if (comma) out += ',';
    comma = true;
    if (p != nullptr) appendCsv(out, field.read(*p));
  }
  out += "\r\n";
}

}  // namespace

std::string exactNumber(double value) {
  // Non-finite values are written as nan, inf or -inf.
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  char text[64];
  // With no format given, to_chars writes the shortest text that reads back to the same double:
  // 0.1 gives "0.1".
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string csvField(std::string_view text) {
  // Only a text holding a comma, a quote, CR or LF is quoted, with inner quotes doubled: a"b,c
  // becomes "a""b,c".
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
  Json planets = Json::array();
  // Only the reported slots are written, whatever else planets holds.
  const int32_t slots = reportedSlots(s);
  for (int32_t i = 0; i < slots; ++i) {
    planets.push_back(jsonObject(kSlotFields, s.planets[static_cast<std::size_t>(i)]));
  }
  return Json{
      {"key", s.key}, {"star", jsonObject(kStarFields, s)}, {"planets", std::move(planets)}};
}

std::string csvHeader() {
  std::string out = "key";
  // The header comes from the same tables as the rows, so each name sits above its cells.
  for (const Field<Star>& field : kStarFields) out += std::string(",") + field.name;
  for (const Field<Planet>& field : kSlotFields) out += std::string(",") + field.name;
  return out + "\r\n";
}

std::string csvRows(const Star& star) {
  const std::string starPart = starCsvCells(star);
  std::string out;
  const int32_t slots = reportedSlots(star);
  // A system without reported slots still gets its row, the slot's cells left empty.
  if (slots == 0) {
    out += starPart;
    appendSlotCells(out, nullptr);
  }
  for (int32_t i = 0; i < slots; ++i) {
    out += starPart;
    appendSlotCells(out, &star.planets[static_cast<std::size_t>(i)]);
  }
  return out;
}

std::string starKind(const Star& star) {
  // For example "class G, type 5, " followed by the star's description.
  return "class " + std::string(1, star.starClass) + ", type " + std::to_string(star.stellarType) +
         ", " + star.description;
}

std::string starSummary(const Star& star) {
  return starKind(star) + ", " + text::counted(reportedSlots(star), "slot");
}

std::string summaryLine(const Star& star, const Filter& filter) {
  std::string line = std::to_string(star.key) + "  " + starSummary(star);
  // Worlds are listed only when the filter counts them; otherwise the line is the key and summary
  // alone.
  if (!filter.countWorlds) return line;
  const int32_t slots = reportedSlots(star);
  // After the first world the separator shortens: "; worlds: slot 2 ...; slot 4 ...".
  const char* separator = "; worlds: ";
  for (int32_t i = 0; i < slots; ++i) {
    const Planet& p = star.planets[static_cast<std::size_t>(i)];
    if (!filter.isWorld(p)) continue;
    line += separator;
    separator = "; ";
    // Slots are numbered from 1 while the index counts from 0.
    line += worldText(p, i + 1);
  }
  return line;
}

std::string worldText(const Planet& planet, int32_t slot) {
  // A type code without text shows as "?".
  const char* type = satelliteTypeText(planet.satelliteType);
  // Named by the slot number that --select and End use, with the report's planet number.
  return "slot " + std::to_string(slot) + " (planet #" + std::to_string(planet.planetNumber) +
         ") " + (type ? type : "?") + traitList(traitsOf(planet));
}

}  // namespace orvane
