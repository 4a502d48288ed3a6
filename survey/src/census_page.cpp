// The census page: one bar chart per census table, each bar with its count and share.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "html_page.h"
#include "orvane/survey/html.h"

namespace orvane {

using namespace html;

namespace {

using Rows = std::vector<std::pair<std::string, uint64_t>>;

// A numeric table reads best in the order of its numbers ("15+" counts as 15); the others keep
// the census' order, the most common first.
Rows chartRows(const CensusTable& table) {
  Rows rows = table.rows;
  if (table.numeric) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return std::strtol(a.first.c_str(), nullptr, 10) < std::strtol(b.first.c_str(), nullptr, 10);
    });
  }
  return rows;
}

// Short labels sit left of their bars; long ones (the environment texts) on a line above.
std::string chartSvg(const CensusTable& table) {
  const Rows rows = chartRows(table);
  std::size_t longest = 0;
  uint64_t largest = 1;
  for (const auto& [text, count] : rows) {
    longest = std::max(longest, table.rowLabel(text).size());
    largest = std::max(largest, count);
  }
  const bool above = longest > 28;
  const double row = above ? 42 : 26;       // user units per row
  const double barLeft = above ? 4 : 262;   // where bars start
  const double barMax = above ? 760 : 550;  // the longest bar, leaving room for its figures
  const double height = row * static_cast<double>(rows.size()) + 4;
  std::string out = formatted(
      "<svg class=\"chart\" data-table=\"%s\" viewBox=\"0 0 1000 %.0f\" width=\"1000\" "
      "height=\"%.0f\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"%s\">\n",
      esc(table.name).c_str(), height, height, esc(table.title).c_str());
  double y = 2;
  for (const auto& [text, count] : rows) {
    const double width = barMax * static_cast<double>(count) / static_cast<double>(largest);
    const double barY = above ? y + 22 : y + 4;
    if (above) {
      out += formatted("<text x=\"%.1f\" y=\"%.1f\" font-size=\"17\">", barLeft, y + 17);
    } else {
      out += formatted("<text x=\"%.1f\" y=\"%.1f\" font-size=\"17\" text-anchor=\"end\">",
                       barLeft - 8, barY + 14);
    }
    out += esc(table.rowLabel(text)) + "</text>";
    out += formatted(
        "<rect data-row=\"%s\" data-count=\"%llu\" x=\"%.1f\" y=\"%.1f\" width=\"%.2f\" "
        "height=\"17\" fill=\"#777\" stroke=\"#000\" stroke-width=\"0.8\"/>",
        esc(text).c_str(), static_cast<unsigned long long>(count), barLeft, barY, width);
    out += formatted("<text x=\"%.1f\" y=\"%.1f\" font-size=\"16\">%llu (%s)</text>\n",
                     barLeft + width + 8, barY + 14, static_cast<unsigned long long>(count),
                     esc(shareText(table.percent(count))).c_str());
    y += row;
  }
  out += "</svg>\n";
  return out;
}

}  // namespace

std::string htmlCensusPage(const Tally& tally, const KeyRange& range, const Filter& filter) {
  std::string out = pageStart("Census");
  out += "<h1>Census of " + counted(tally.systems, "system") + "</h1>\n";
  out += "<p>" + esc(describeRange(range)) + "; " + esc(describeFilter(filter)) + "; " +
         counted(tally.systems, "system") + " passed, " +
         counted(tally.reportedSlots, "reported slot") + ".</p>\n";
  if (tally.systems == 0) {
    out += std::string("<p class=\"empty\">") +
           (tally.scanned == 0 ? "No key was scanned"
                               : "No system of the keys scanned passed the filters") +
           ", so there is nothing to count and no chart to draw.</p>\n";
  }
  for (const CensusTable& table : tally.systems == 0 ? std::vector<CensusTable>()
                                                     : censusTables(tally)) {
    out += "<div class=\"chart-box\">\n<h2>" + esc(table.title) + "</h2>\n";
    out += std::string("<p class=\"note\">Counts and percentages of all ") + table.wholeName() +
           ".</p>\n";
    out += chartSvg(table) + "</div>\n";
  }
  out += pageEnd();
  return out;
}

}  // namespace orvane
