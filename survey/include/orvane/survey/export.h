// A system written for other programs and for people scanning many keys: one JSON object, CSV
// rows (RFC 4180), and the one-line summary of a search hit. Field names are a contract with
// users' scripts; the README lists them. Numbers are the stored values, written so that they
// read back exactly.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "orvane/generation/star.h"
#include "orvane/survey/worlds.h"

namespace orvane {

// The system of `star` (its key, the star, the reported slots), without the dice trace.
nlohmann::ordered_json systemJson(const Star& star);

// A double as the shortest text that reads back as the same double ("0.1", "1e+300", "-0.0").
std::string exactNumber(double value);

// One CSV field, quoted when it holds a comma, a quote, a line feed or a carriage return.
std::string csvField(std::string_view text);

// The header row, and one row per reported slot of `star` (a single row with empty slot columns
// when it has none). Lines end in CRLF, as RFC 4180 writes them.
std::string csvHeader();
std::string csvRows(const Star& star);

// "class G, type 5, Yellow": what kind of star it is, as the lists and pages name it.
std::string starKind(const Star& star);

// "class G, type 5, Yellow, 7 slots": the star as a list of systems names it.
std::string starSummary(const Star& star);

// "KEY  class G, type 5, Yellow, 7 slots" and, when the filter counts worlds, the worlds that
// matched: "; worlds: 2 Rock Planet (ecosphere, oxygen, ...)". No line feed.
std::string summaryLine(const Star& star, const Filter& filter);

// A world as a search names it: "slot 2 (planet #1) Rock Planet (ecosphere, water)", where
// `slot` counts from 1 as --select and End do.
std::string worldText(const Planet& planet, int32_t slot);

}  // namespace orvane
