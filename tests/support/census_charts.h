// The census page's charts against the census JSON: the one check that both the page as written
// and the page as a browser lays it out must pass.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "html_tags.h"

namespace orvane::test_support {

// The tables whose rows are numbers: their charts list them in numeric order ("12+" as 12).
inline bool numericTable(const std::string& name) {
  return name == "slots" || name == "stellar_type";
}

// Each table of `census` has its chart in `page`, one bar per row with the row's name and count,
// in the JSON's order or, for a numeric table, in numeric order; and the page has no other chart.
// Returns how many tables there were.
inline std::size_t expectChartsMatchCensus(const std::string& page,
                                           const nlohmann::ordered_json& census) {
  std::size_t tables = 0;
  for (const auto& [name, rows] : census.items()) {
    if (!rows.is_object()) continue;  // "systems" and "scanned"
    SCOPED_TRACE(name);
    ++tables;
    const std::size_t at = page.find("<svg class=\"chart\" data-table=\"" + name + "\"");
    EXPECT_NE(std::string::npos, at);
    if (at == std::string::npos) continue;
    const std::string chart = page.substr(at, page.find("</svg>", at) - at);
    const std::vector<Attributes> bars = tagsStartingWith(chart, "<rect data-row=");
    std::vector<std::pair<std::string, uint64_t>> expected;
    for (const auto& [row, n] : rows.items()) expected.emplace_back(row, n.get<uint64_t>());
    if (numericTable(name)) {
      std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return std::stol(a.first) < std::stol(b.first);
      });
    }
    EXPECT_EQ(expected.size(), bars.size());
    if (expected.size() != bars.size()) continue;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(expected[i].first, bars[i].at("data-row"));
      EXPECT_EQ(std::to_string(expected[i].second), bars[i].at("data-count"));
    }
  }
  EXPECT_EQ(tables, tagsStartingWith(page, "<svg class=\"chart\"").size());
  return tables;
}

}  // namespace orvane::test_support
