// orvane-roll's pages in a real browser: headless Chromium prints them to PDF (poppler's pdfinfo
// counts the pages) and dumps their DOM after layout. A small script added to a copy of each page
// writes where the browser drew every body and the ecosphere band into data-shown-* attributes,
// so that the diagram's geometry is checked as drawn, not as the writer meant it.
// Skipped, with a message, where chromium, pdfinfo or pdftotext is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "census_charts.h"
#include "headless_browser.h"
#include "html_tags.h"
#include "orvane/generation/star.h"
#include "orvane/survey/html.h"
#include "orvane/survey/sector.h"
#include "temp_dir.h"

namespace orvane {
namespace {

using test_support::TempDir;

namespace fs = std::filesystem;
using test_support::Attributes;
using test_support::expectChartsMatchCensus;
using test_support::HeadlessBrowser;
using test_support::readFile;
using test_support::runToFiles;
using test_support::tagsStartingWith;
using test_support::writeFile;

// Pages are tested in copies: printed on a given paper, or measured by a script. Neither is
// part of what orvane-roll writes.
constexpr char kMeasure[] =
    "<script>\n"
    "for (const g of document.querySelectorAll('svg.orbits .body')) {\n"
    "  const r = g.querySelector('.shape').getBoundingClientRect();\n"
    "  g.setAttribute('data-shown-x', String((r.left + r.right) / 2));\n"
    "}\n"
    "for (const b of document.querySelectorAll('svg.orbits .ecosphere .band')) {\n"
    "  const r = b.getBoundingClientRect();\n"
    "  b.parentNode.setAttribute('data-shown-x0', String(r.left));\n"
    "  b.parentNode.setAttribute('data-shown-x1', String(r.right));\n"
    "}\n"
    "for (const g of document.querySelectorAll('svg.sector .hex')) {\n"
    "  const r = g.querySelector('polygon').getBoundingClientRect();\n"
    "  g.setAttribute('data-shown-x', String((r.left + r.right) / 2));\n"
    "  g.setAttribute('data-shown-y', String((r.top + r.bottom) / 2));\n"
    "}\n"
    "</script>\n";

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.emplace(dir_);
    if (!browser_->found()) GTEST_SKIP() << HeadlessBrowser::kMissing;
  }
  // orvane-roll's stdout for `args`, in a file of the temporary folder.
  fs::path roll(const std::vector<std::string>& args, const std::string& name) {
    std::vector<std::string> all{ORVANE_ROLL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    const fs::path out = dir_ / name;
    EXPECT_EQ(0, runToFiles(all, out, dir_ / (name + ".err"))) << readFile(dir_ / (name + ".err"));
    return out;
  }

  // A copy of `page` that prints on `paper` ("A4" or "letter").
  fs::path onPaper(const fs::path& page, const std::string& paper) {
    const fs::path copy = dir_ / (page.stem().string() + "-" + paper + ".html");
    writeFile(copy, readFile(page) + "<style>@page { size: " + paper + "; }</style>\n");
    return copy;
  }

  // Pages of `page` printed on `paper`.
  int printedPages(const fs::path& page, const std::string& paper) {
    return browser_->printedPages(onPaper(page, paper));
  }

  // The DOM of `page` after layout, with the measured positions.
  std::string measuredDom(const fs::path& page) {
    const fs::path copy = dir_ / (page.stem().string() + "-measured.html");
    writeFile(copy, readFile(page) + kMeasure);
    return browser_->dom(copy);
  }

  // The text of `page` printed on `paper`, page by page.
  std::vector<std::string> printedText(const fs::path& page, const std::string& paper) {
    return browser_->printedText(onPaper(page, paper));
  }

  TempDir temp_{"orvane-html"};
  const fs::path dir_ = temp_.path();
  std::optional<HeadlessBrowser> browser_;
};

// The tallest sheet there can be: the most slots, every text the longest of its table.
std::string tallestSheet() {
  Star star;
  star.rollFresh(474);  // 12 slots, the most a system has
  for (int32_t i = 0; i < star.naturalSatellitesHabitable; ++i) {
    Planet& p = star.planets[static_cast<std::size_t>(i)];
    p.atmosphere = 9;  // "Oxygen/Nitrogen with significant ozone component in stratosphere"
    p.water = 7;       // "Water vapor is major component of atmosphere"
    p.climate = 10;    // "Variable due to an unusual rotation period"
    p.life = 1;        // "Biotoxins in atmosphere. They are so exotic as to be ..."
    p.orbitalRadius = 1234.567891 * (i + 1);
  }
  return htmlSheet(star, {474});
}

TEST_F(Browser, EverySheetPrintsOnOnePageOfA4AndOfLetter) {
  struct Case {
    const char* name;
    std::string key;
  };
  const Case cases[] = {
      {"10 slots", "45"}, {"12 slots", "474"},       {"11 slots, 3 in the ecosphere", "1765500179"},
      {"no slots", "1"},  {"cluster", "1149249953"}, {"phenomenon", "1149249861"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path page = roll({"-f", "html", c.key}, "sheet-" + c.key + ".html");
    EXPECT_EQ(1, printedPages(page, "A4"));
    EXPECT_EQ(1, printedPages(page, "letter"));
  }
  SCOPED_TRACE("12 slots of the longest texts");
  writeFile(dir_ / "tallest.html", tallestSheet());
  EXPECT_EQ(1, printedPages(dir_ / "tallest.html", "A4"));
  EXPECT_EQ(1, printedPages(dir_ / "tallest.html", "letter"));
}

TEST_F(Browser, FindPagePrintsTheSummaryAndThenEachSystemOnAPageOfItsOwn) {
  const fs::path page =
      roll({"--find", "--min-slots", "10", "--limit", "3", "-f", "html"}, "find.html");
  EXPECT_EQ(4, printedPages(page, "A4"));
  const std::string dom = measuredDom(page);
  EXPECT_EQ(3u, tagsStartingWith(dom, "<section class=\"system\"").size());
}

// The diagrams of many systems as drawn, against the JSON of the same systems.
TEST_F(Browser, DiagramsDrawBodiesInOrderOfRadiusAndTheBandAroundTheEcosphere) {
  const std::vector<std::string> search{"--find",       "--min-slots", "8",       "--ecosphere",
                                        "--min-worlds", "2",           "--limit", "25"};
  std::vector<std::string> html = search, json = search;
  html.insert(html.end(), {"-f", "html"});
  json.insert(json.end(), {"-f", "json"});
  const std::string dom = measuredDom(roll(html, "diagrams.html"));
  std::stringstream lines(readFile(roll(json, "diagrams.jsonl")));

  std::vector<std::string> sections;
  const std::string open = "<section class=\"system\"";
  for (std::size_t at = dom.find(open); at != std::string::npos;) {
    const std::size_t next = dom.find(open, at + 1);
    sections.push_back(dom.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_EQ(25u, sections.size());
  int unmarkedInBand = 0;
  std::string line;
  for (const std::string& section : sections) {
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json system = nlohmann::json::parse(line);
    const auto& planets = system["planets"];
    SCOPED_TRACE("key " + std::to_string(system["key"].get<int>()));
    EXPECT_EQ(std::to_string(system["key"].get<int>()),
              tagsStartingWith(section, open)[0].at("data-key"));
    const std::vector<Attributes> bodies = tagsStartingWith(section, "<g class=\"body\"");
    ASSERT_EQ(planets.size(), bodies.size());
    EXPECT_EQ(planets.size(), tagsStartingWith(section, "<tr data-slot=").size());
    const std::vector<Attributes> bands = tagsStartingWith(section, "<g class=\"ecosphere\"");
    ASSERT_EQ(1u, bands.size());
    const double x0 = std::stod(bands[0].at("data-shown-x0"));
    const double x1 = std::stod(bands[0].at("data-shown-x1"));
    double lastX = -1e9, lastAu = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      SCOPED_TRACE("slot " + bodies[i].at("data-slot"));
      const auto& p = planets[i];
      EXPECT_EQ(std::to_string(i + 1), bodies[i].at("data-slot"));
      EXPECT_EQ(p["orbital_radius"].get<double>(), std::stod(bodies[i].at("data-au")));
      const double x = std::stod(bodies[i].at("data-shown-x"));
      const double au = std::stod(bodies[i].at("data-au"));
      ASSERT_GT(au, lastAu);
      EXPECT_GT(x, lastX + 1);  // to the right of the previous body, visibly
      lastX = x;
      lastAu = au;
      const bool inBand = x >= x0 && x <= x1;
      const bool marked = p["in_ecosphere"].get<bool>();
      EXPECT_EQ(marked, bodies[i].at("data-ecosphere") == "true");
      // In the band when marked; outside, never marked; a rock in it, always marked.
      EXPECT_TRUE(!marked || inBand) << x << " outside " << x0 << ".." << x1;
      EXPECT_TRUE(inBand || !marked);
      EXPECT_TRUE(!inBand || bodies[i].at("data-type") != "rock" || marked)
          << "an unmarked rock planet at " << x << " inside " << x0 << ".." << x1;
      if (inBand && !marked) ++unmarkedInBand;
    }
  }
  // The case the band must show rightly: an unmarked gas giant, field or empty orbit inside it.
  EXPECT_GT(unmarkedInBand, 0);
}

// What the pages say, as the browser shows it: the words a reader sees, not the markup.
TEST_F(Browser, PagesSayWhatTheyMean) {
  const std::string kDash = "\u2014";
  {
    SCOPED_TRACE("a search cut short by --limit, its worlds named as text --find names them");
    const std::string dom =
        measuredDom(roll({"--find", "--ecosphere", "--limit", "2", "-f", "html"}, "limited.html"));
    const std::string text = readFile(roll({"--find", "--ecosphere", "--limit", "2"}, "limited"));
    const std::size_t last = text.rfind('\n', text.size() - 2) + 1;
    const std::string lastKey = text.substr(last, text.find(' ', last) - last);
    EXPECT_NE(std::string::npos, dom.find("The search stopped at key " + lastKey +
                                          ", on reaching its limit of 2 "
                                          "systems"));
    const std::string firstWorld = text.substr(text.find("worlds: ") + 8);
    EXPECT_NE(std::string::npos, dom.find(firstWorld.substr(0, firstWorld.find_first_of(";\n"))));
  }
  {
    SCOPED_TRACE("an asteroid field's figures, and a cluster's");
    const std::string dom = measuredDom(roll({"-f", "html", "1765500179"}, "fields.html"));
    const std::size_t field = dom.find("<td>Asteroid Field</td>");
    ASSERT_NE(std::string::npos, field);
    const std::string row = dom.substr(field, dom.find("</tr>", field) - field);
    EXPECT_NE(std::string::npos, row.find("<td class=\"n\">" + kDash + "</td>")) << row;
    EXPECT_EQ(std::string::npos, row.find("10<sup>0</sup>")) << row;
    const std::string cluster = measuredDom(roll({"-f", "html", "1149249953"}, "cluster.html"));
    EXPECT_NE(std::string::npos, cluster.find("<dt>Gravity well</dt><dd>" + kDash + "</dd>"));
    EXPECT_NE(std::string::npos, cluster.find("A cluster is several stars"));
  }
  {
    SCOPED_TRACE("a census that no system passed");
    const std::string dom = measuredDom(
        roll({"--census", "--class", "P", "--min-slots", "1", "--count", "5000", "-f", "html"},
             "empty-census.html"));
    EXPECT_NE(std::string::npos, dom.find("No system of the keys scanned passed the filters"));
    EXPECT_TRUE(tagsStartingWith(dom, "<svg class=\"chart\"").empty());
  }
  {
    SCOPED_TRACE("a census of every class: slot counts in order, the unset rows explained");
    const std::string dom =
        measuredDom(roll({"--census", "--count", "30000", "-f", "html"}, "census-all.html"));
    EXPECT_NE(std::string::npos, dom.find(">-1 (no type: a phenomenon)</text>"));
    EXPECT_NE(std::string::npos, dom.find(">? (no colour: a cluster or a phenomenon)</text>"));
    const std::size_t slots = dom.find("data-table=\"slots\"");
    const std::vector<Attributes> bars =
        tagsStartingWith(dom.substr(slots, dom.find("</svg>", slots) - slots), "<rect data-row=");
    ASSERT_GE(bars.size(), 10u);
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(std::to_string(i), bars[i].at("data-row"));
    }
  }
}

TEST_F(Browser, CensusChartsCountWhatTheCensusJsonCounts) {
  const std::vector<std::string> census{"--census", "--class", "GKM", "--count", "30000"};
  std::vector<std::string> html = census, json = census;
  html.insert(html.end(), {"-f", "html"});
  json.insert(json.end(), {"-f", "json"});
  const std::string dom = measuredDom(roll(html, "census.html"));
  const nlohmann::ordered_json counts =
      nlohmann::ordered_json::parse(readFile(roll(json, "census.json")));
  EXPECT_NE(
      std::string::npos,
      dom.find("Census of " + std::to_string(counts["systems"].get<uint64_t>()) + " systems"));
  EXPECT_NE(std::string::npos, dom.find("keys 0 to 29999 (30000 keys); filter: class GKM"));
  expectChartsMatchCensus(dom, counts);
}

// The part of a page from `open` up to its matching closing tag `close` (no nesting of the same
// element inside).
std::string element(const std::string& page, const std::string& open, const std::string& close) {
  const std::size_t at = page.find(open);
  if (at == std::string::npos) return "";
  const std::size_t end = page.find(close, at);
  return page.substr(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
}

// The sector's map as drawn: one hex per key in hex order, the hexes that pass being exactly the
// keys --find gives over the sector, and every centre on the grid.
TEST_F(Browser, SectorMapHasEveryHexOnTheGridAndMarksThoseThatPass) {
  struct Case {
    int32_t first;
    SectorSize size;
    std::vector<std::string> filters;
  };
  const Case cases[] = {
      {1765500000, {8, 10}, {}},
      {0, {8, 10}, {"--min-slots", "6"}},
      {-500, {13, 7}, {"--ecosphere", "--type", "rock"}},
      {42, {1, 1}, {}},
      {42, {1, 6}, {"--class", "M"}},
      {42, {5, 1}, {}},
      {2147483647 - 1279, {32, 40}, {"--min-slots", "10"}},
  };
  for (const Case& c : cases) {
    const std::string size = sectorSizeText(c.size);
    SCOPED_TRACE(std::to_string(c.first) + " " + size);
    const Sector sector(c.first, c.size);
    const std::string count = std::to_string(sector.hexCount());
    std::vector<std::string> html{"--sector", std::to_string(c.first), "--size", size, "-f",
                                  "html"};
    std::vector<std::string> find{"--find",  "--from", std::to_string(c.first), "--count", count,
                                  "--limit", count};
    html.insert(html.end(), c.filters.begin(), c.filters.end());
    find.insert(find.end(), c.filters.begin(), c.filters.end());
    const std::string dom = measuredDom(roll(html, "sector.html"));
    std::vector<std::string> found;
    std::stringstream findLines(readFile(roll(find, "sector-find.txt")));
    for (std::string line; std::getline(findLines, line);) {
      found.push_back(line.substr(0, line.find(' ')));
    }

    const std::string map = element(dom, "<svg class=\"sector\"", "</svg>");
    const std::vector<Attributes> svg = tagsStartingWith(map, "<svg class=\"sector\"");
    ASSERT_EQ(1u, svg.size());
    EXPECT_EQ(std::to_string(c.size.columns), svg[0].at("data-columns"));
    EXPECT_EQ(std::to_string(c.size.rows), svg[0].at("data-rows"));
    EXPECT_EQ(std::to_string(c.first), svg[0].at("data-from"));
    const std::vector<Attributes> hexes = tagsStartingWith(map, "<g class=\"hex");
    ASSERT_EQ(sector.hexCount(), hexes.size());
    EXPECT_EQ(sector.hexCount(), tagsStartingWith(map, "<polygon").size());
    std::vector<std::string> passing;
    std::map<std::string, std::pair<double, double>> centres;
    for (std::size_t i = 0; i < hexes.size(); ++i) {
      const Attributes& hex = hexes[i];
      const int32_t key = sector.keyOf(
          {static_cast<int>(i) / c.size.rows + 1, static_cast<int>(i) % c.size.rows + 1});
      EXPECT_EQ(std::to_string(key), hex.at("data-key"));
      EXPECT_EQ(hexNumber(sector.hexOf(key).value()), hex.at("data-hex"));
      if (hex.count("data-pass") && hex.at("data-pass") == "1")
        passing.push_back(hex.at("data-key"));
      centres[hex.at("data-hex")] = {std::stod(hex.at("data-shown-x")),
                                     std::stod(hex.at("data-shown-y"))};
    }
    EXPECT_EQ(found, passing);
    if (c.filters.empty()) {
      EXPECT_EQ(sector.hexCount(), passing.size()) << "with no filter every hex passes";
    }

    // Equal steps down a column and across the columns; even columns half a step lower.
    const auto centre = [&](int column, int row) { return centres.at(hexNumber({column, row})); };
    const double across = c.size.columns > 1 ? centre(2, 1).first - centre(1, 1).first : 0;
    const double down =
        c.size.rows > 1
            ? centre(1, 2).second - centre(1, 1).second
            : (c.size.columns > 1 ? 2 * (centre(2, 1).second - centre(1, 1).second) : 0);
    if (c.size.columns > 1) {
      EXPECT_GT(across, 5);
    }
    if (c.size.rows > 1) {
      EXPECT_GT(down, 5);
    }
    const auto [x0, y0] = centre(1, 1);
    for (int column = 1; column <= c.size.columns; ++column) {
      for (int row = 1; row <= c.size.rows; ++row) {
        SCOPED_TRACE("hex " + hexNumber({column, row}));
        const auto [x, y] = centre(column, row);
        EXPECT_NEAR(x0 + (column - 1) * across, x, 0.05);
        EXPECT_NEAR(y0 + (row - 1) * down + (column % 2 == 0 ? down / 2 : 0), y, 0.05);
      }
    }
  }
}

// The map with its heading and legend, printed alone, fills one page of either paper even at
// the size of the largest sector it has to carry; and the whole page puts each sheet on a page of
// its own, after the map and the table.
TEST_F(Browser, SectorMapPrintsOnOnePageAndEachSheetOnItsOwn) {
  for (const char* size : {"1x1", "8x10", "32x40"}) {
    SCOPED_TRACE(size);
    const std::string page = readFile(roll({"--sector", "0", "--size", size, "-f", "html"},
                                           std::string("map-") + size + ".html"));
    const std::size_t table = page.find("<div class=\"summary\">");
    ASSERT_NE(std::string::npos, table);
    // Without the footer too, which the map's page break sends to a page of its own.
    const fs::path mapOnly = dir_ / (std::string("map-only-") + size + ".html");
    writeFile(mapOnly, page.substr(0, table) + "</body>\n</html>\n");
    EXPECT_EQ(1, printedPages(mapOnly, "A4"));
    EXPECT_EQ(1, printedPages(mapOnly, "letter"));
  }

  const fs::path page =
      roll({"--sector", "0", "--size", "4x5", "--min-slots", "6", "-f", "html"}, "sheets.html");
  const std::vector<Attributes> sections =
      tagsStartingWith(readFile(page), "<section class=\"system\"");
  ASSERT_GE(sections.size(), 2u);
  for (const char* paper : {"A4", "letter"}) {
    SCOPED_TRACE(paper);
    std::vector<std::string> pages = printedText(page, paper);
    while (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) {
      pages.pop_back();
    }
    // The map, the table, then one page per sheet, each headed with its hex.
    ASSERT_EQ(2 + sections.size(), pages.size());
    EXPECT_NE(std::string::npos, pages[0].find("Sector 4x5 from key 0"));
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const std::string& text = pages[2 + i];
      const std::string heading = text.substr(text.find_first_not_of(" \n"), 30);
      EXPECT_EQ(0u, heading.find("Hex 0")) << heading;
      EXPECT_NE(std::string::npos, heading.find("System " + sections[i].at("data-key"))) << heading;
    }
  }
}

}  // namespace
}  // namespace orvane
