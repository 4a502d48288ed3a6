// A sector's hexes in the export formats: each is what a search prints for the hex's system,
// with the hex number added, so that scripts reading search output read these too.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "orvane/generation/star.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {

// "KEY  hex 0304  class G, ..." : summaryLine() with the hex after the key, which stays first so
// that the lines feed orvane-render --keys. No line feed.
std::string sectorLine(const Hex& hex, const Star& star, const Filter& filter);

// {"hex": "0304", then the fields of systemJson(star)}
nlohmann::ordered_json sectorJson(const Hex& hex, const Star& star);

// csvHeader() and csvRows() with a first column "hex".
std::string sectorCsvHeader();
std::string sectorCsvRows(const Hex& hex, const Star& star);

}  // namespace orvane
