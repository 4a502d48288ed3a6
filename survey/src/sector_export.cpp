/*
 * Sector exports reuse a system's line, JSON and CSV, putting the hex number first in each.
 */
#include "orvane/survey/sector_export.h"

#include <nlohmann/json.hpp>

#include "orvane/survey/export.h"

namespace orvane {

std::string sectorLine(const Hex& hex, const Star& star, const Filter& filter) {
  const std::string key = std::to_string(star.key);
  // summaryLine starts with the key, so its remainder follows the hex number.
  return key + "  hex " + hexNumber(hex) + summaryLine(star, filter).substr(key.size());
}

nlohmann::ordered_json sectorJson(const Hex& hex, const Star& star) {
  nlohmann::ordered_json json = {{"hex", hexNumber(hex)}};
  nlohmann::ordered_json system = systemJson(star);
  // ordered_json keeps insertion order, so "hex" leads and the system's fields follow in theirs.
  for (auto& [name, value] : system.items()) json[name] = std::move(value);
  return json;
}

std::string sectorCsvHeader() { return "hex," + csvHeader(); }

std::string sectorCsvRows(const Hex& hex, const Star& star) {
  const std::string rows = csvRows(star);
  const std::string cell = hexNumber(hex) + ",";
  std::string out;
  // No field of a system holds a line break (its texts come from tables), so every CRLF ends a
  // row.
  std::size_t start = 0;
  while (start < rows.size()) {
    std::size_t end = rows.find("\r\n", start);
    // A last row without CRLF still gets its hex cell.
    end = end == std::string::npos ? rows.size() : end + 2;
    out += cell;
    out.append(rows, start, end - start);
    start = end;
  }
  return out;
}

}  // namespace orvane
