// The census page: one bar chart per census table, each bar with its count and share.
#include <algorithm>

#include "html_page.h"
#include "orvane/survey/html.h"

namespace orvane {

using namespace html;

namespace {

double percentOf(uint64_t count, uint64_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(count) / static_cast<double>(whole);
}

// Short labels sit left of their bars; long ones (the environment texts) on a line above.
std::string chartSvg(const CensusTable& table, uint64_t whole) {
  std::size_t longest = 0;
  uint64_t largest = 1;
  for (const auto& [text, count] : table.rows) {
    longest = std::max(longest, text.size());
    largest = std::max(largest, count);
  }
  const bool above = longest > 28;
  const double row = above ? 42 : 26;       // user units per row
  const double barLeft = above ? 4 : 262;   // where bars start
  const double barMax = above ? 760 : 550;  // the longest bar, leaving room for its figures
  const double height = row * static_cast<double>(table.rows.size()) + 4;
  std::string out = format(
      "<svg class=\"chart\" data-table=\"%s\" viewBox=\"0 0 1000 %.0f\" width=\"1000\" "
      "height=\"%.0f\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"%s\">\n",
      esc(table.name).c_str(), height, height, esc(table.title).c_str());
  double y = 2;
  for (const auto& [text, count] : table.rows) {
    const double width = barMax * static_cast<double>(count) / static_cast<double>(largest);
    const double barY = above ? y + 22 : y + 4;
    if (above) {
      out += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"17\">", barLeft, y + 17);
    } else {
      out += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"17\" text-anchor=\"end\">",
                    barLeft - 8, barY + 14);
    }
    out += esc(text) + "</text>";
    out += format(
        "<rect data-row=\"%s\" data-count=\"%llu\" x=\"%.1f\" y=\"%.1f\" width=\"%.2f\" "
        "height=\"17\" fill=\"#777\" stroke=\"#000\" stroke-width=\"0.8\"/>",
        esc(text).c_str(), static_cast<unsigned long long>(count), barLeft, barY, width);
    out += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"16\">%llu (%.3f%%)</text>\n",
                  barLeft + width + 8, barY + 14, static_cast<unsigned long long>(count),
                  percentOf(count, whole));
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
  for (const CensusTable& table : censusTables(tally)) {
    const uint64_t whole = table.ofSlots ? tally.reportedSlots : tally.systems;
    out += "<div class=\"chart-box\">\n<h2>" + esc(table.title) + "</h2>\n";
    out += std::string("<p class=\"note\">Counts and percentages of all ") +
           (table.ofSlots ? "reported slots" : "systems") + ".</p>\n";
    out += chartSvg(table, whole) + "</div>\n";
  }
  out += pageEnd();
  return out;
}

}  // namespace orvane
