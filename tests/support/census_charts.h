// The census page's charts against the census JSON: the one check that both the page as written
// and the page as a browser lays it out must pass.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "html_tags.h"

namespace orvane::test_support {

// Each table of `census` has its chart in `page`, one bar per row in the JSON's order with the
// row's name and count, and the page has no other chart. Returns how many tables there were.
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
    EXPECT_EQ(rows.size(), bars.size());
    if (rows.size() != bars.size()) continue;
    std::size_t i = 0;
    for (const auto& [row, n] : rows.items()) {
      EXPECT_EQ(row, bars[i].at("data-row"));
      EXPECT_EQ(std::to_string(n.get<uint64_t>()), bars[i].at("data-count"));
      ++i;
    }
  }
  EXPECT_EQ(tables, tagsStartingWith(page, "<svg class=\"chart\"").size());
  return tables;
}

}  // namespace orvane::test_support
