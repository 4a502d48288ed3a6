// orvane-roll's pages in a real browser: headless Chromium prints them to PDF (poppler's pdfinfo
// counts the pages) and dumps their DOM after layout. A small script added to a copy of each page
// writes where the browser drew every body and the ecosphere band into data-shown-* attributes,
// so that the diagram's geometry is checked as drawn, not as the writer meant it.
// Skipped, with a message, where chromium, pdfinfo or pdftotext is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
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
using test_support::findProgram;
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

// What the browser drew of a sector's map, as JSON in <pre id="map-seen">: the map's box on screen
// and its view box; the heading's font size; for each hex the discs of its star (how many, how
// many filled, how many dashed, the largest radius); for each name its lines, its size on screen
// and whatever of it was drawn outside its hex or over another mark of the hex (em boxes, in the
// map's units).
constexpr char kMapMeasure[] = R"(<script>
const seen = {hexes: [], names: []};
const svg = document.querySelector('svg.sector');
const ctm = svg.getScreenCTM();
const shown = svg.getBoundingClientRect();
seen.map = {width: shown.width, height: shown.height, left: shown.left, right: shown.right,
            viewWidth: svg.viewBox.baseVal.width, viewHeight: svg.viewBox.baseVal.height,
            windowWidth: document.documentElement.clientWidth};
seen.headingPx = parseFloat(getComputedStyle(document.querySelector('h1')).fontSize);
const boxOf = (e) => {
  const b = e.getBBox();
  return {x0: b.x, y0: b.y, x1: b.x + b.width, y1: b.y + b.height};
};
const overlap = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
const inside = (p, corners) => {
  let side = 0;
  for (let i = 0; i < corners.length; ++i) {
    const a = corners[i], b = corners[(i + 1) % corners.length];
    const cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (side === 0) side = Math.sign(cross);
    else if (Math.sign(cross) === -side) return false;
  }
  return true;
};
for (const g of svg.querySelectorAll('g.hex')) {
  const discs = [...g.querySelectorAll('.content circle')];
  seen.hexes.push({hex: g.dataset.hex, key: g.dataset.key, discs: discs.length,
                   filled: discs.filter(c => getComputedStyle(c).fill !== 'none').length,
                   dashed: discs.filter(c => getComputedStyle(c).strokeDasharray !== 'none').length,
                   radius: Math.max(0, ...discs.map(c => c.r.baseVal.value))});
  const name = g.querySelector('text.name');
  if (!name) continue;
  const corners = [...g.querySelector('polygon').points];
  const marks = [...g.querySelectorAll('.content text:not(.name), .content circle')].map(boxOf);
  const lines = [...name.querySelectorAll('tspan')];
  const entry = {hex: g.dataset.hex, lines: lines.map(t => t.textContent), bad: [],
                 px: parseFloat(getComputedStyle(name).fontSize) * ctm.a};
  for (const t of lines) {
    const b = boxOf(t);
    const points = [{x: b.x0, y: b.y0}, {x: b.x1, y: b.y0}, {x: b.x0, y: b.y1}, {x: b.x1, y: b.y1}];
    if (!points.every(p => inside(p, corners))) entry.bad.push('outside: ' + t.textContent);
    if (marks.some(m => overlap(b, m))) entry.bad.push('over a mark: ' + t.textContent);
  }
  seen.names.push(entry);
}
const pre = document.createElement('pre');
pre.id = 'map-seen';
pre.textContent = JSON.stringify(seen);
document.body.appendChild(pre);
</script>
)";

// A word of a printed page and its box, in points from the page's top left.
struct PrintedWord {
  std::string text;
  double x0, y0, x1, y1;
};

// `text` without the isolates that open and close a name.
std::string withoutIsolates(std::string text) {
  for (const char* isolate : {"\u2068", "\u2069"}) {
    for (std::size_t at = text.find(isolate); at != std::string::npos; at = text.find(isolate)) {
      text.erase(at, std::strlen(isolate));
    }
  }
  return text;
}

// The words of the first page of `pdf`, as poppler's pdftotext -bbox lays them out.
std::vector<PrintedWord> printedWords(const fs::path& pdf, const fs::path& dir) {
  const fs::path out = dir / (pdf.stem().string() + ".words.html");
  EXPECT_EQ(0, runToFiles({findProgram("pdftotext"), "-bbox", "-f", "1", "-l", "1", pdf.string(),
                           out.string()},
                          dir / "words.out", dir / "words.err"))
      << readFile(dir / "words.err");
  const std::string html = readFile(out);
  std::vector<PrintedWord> words;
  std::size_t at = 0;
  for (const Attributes& box : tagsStartingWith(html, "<word ")) {
    at = html.find("<word ", at);
    const std::size_t from = html.find('>', at) + 1;
    at = html.find("</word>", from);
    std::string text = html.substr(from, at - from);
    for (std::size_t a = text.find("&apos;"); a != std::string::npos; a = text.find("&apos;")) {
      text.replace(a, 6, "'");
    }
    words.push_back({withoutIsolates(test_support::htmlUnescape(text)), std::stod(box.at("xMin")),
                     std::stod(box.at("yMin")), std::stod(box.at("xMax")),
                     std::stod(box.at("yMax"))});
  }
  return words;
}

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

  // What the browser drew of the sector map of `page` (see kMapMeasure), laid out in a window of
  // `window`'s size (Chromium's own unless given).
  nlohmann::json mapSeen(const fs::path& page, const test_support::WindowSize& window = {}) {
    const fs::path copy = dir_ / (page.stem().string() + "-map.html");
    writeFile(copy, readFile(page) + kMapMeasure);
    const std::string seen = test_support::preText(browser_->dom(copy, window), "map-seen");
    if (seen.empty()) {
      ADD_FAILURE() << "no measure in the DOM of " << page;
      return {};
    }
    return nlohmann::json::parse(seen);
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

    // Equal steps down a column and across the columns; even columns half a step lower. The
    // steps are read from the grid's ends, so that the browser's rounding of one centre is not
    // multiplied by the columns and rows of a large map.
    const auto centre = [&](int column, int row) { return centres.at(hexNumber({column, row})); };
    const int lastColumn = c.size.columns, lastRow = c.size.rows;
    const double across =
        lastColumn > 1 ? (centre(lastColumn, 1).first - centre(1, 1).first) / (lastColumn - 1) : 0;
    const double down =
        lastRow > 1 ? (centre(1, lastRow).second - centre(1, 1).second) / (lastRow - 1)
                    : (lastColumn > 1 ? 2 * (centre(2, 1).second - centre(1, 1).second) : 0);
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

// Names a catalogue may give, as a hex shows them: whole up to 24 characters, else cut. Their
// words are found in neither the heading nor the legend, so that a word printed is a name's.
struct MapName {
  std::string name, shown;
  bool printedWords;  // written in Liberation Sans, whose words the printed size is read from
};
const MapName kMapNames[] = {
    {"Kepler's Rest", "Kepler's Rest", true},
    {"Aldebaran Station Twelve", "Aldebaran Station Twelve", true},
    {"Ix", "Ix", true},
    {"Mare Tranquillitatis", "Mare Tranquillitatis", true},
    {"Wolf's Den", "Wolf's Den", true},
    {"\u0401\u043b\u043a\u0438\u043d \u0414\u043e\u043b",
     "\u0401\u043b\u043a\u0438\u043d "
     "\u0414\u043e\u043b",
     true},
    {"Vega Outpost Nineteen", "Vega Outpost Nineteen", true},
    {"WWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWWWWWW", true},
    {"Zanzibar Quay", "Zanzibar Quay", true},
    {"\u9280\u6cb3\u306e\u679c\u3066\u306e\u6e2f\u753a",
     "\u9280\u6cb3\u306e\u679c\u3066\u306e"
     "\u6e2f\u753a",
     false},
    {"Sanctuary Nine Winds Harbour", "Sanctuary Nine Winds Har\u2026", true},
    {"\u0646\u062c\u0645 \u0627\u0644\u0634\u0645\u0627\u0644 42",
     "\u0646\u062c\u0645 "
     "\u0627\u0644\u0634\u0645\u0627\u0644 42",
     false},
    {"Haven Longnight", "Haven Longnight", true},
    {"Pi-Ruhe-Station Kappa", "Pi-Ruhe-Station Kappa", true},
    {"Mmmmmmmmmmmmmmmmmmmmmmmmmmmm", "Mmmmmmmmmmmmmmmmmmmmmmmm\u2026", true},
};

// An 8x10 sector with a name in every hex, its sheets left out.
std::string namedSectorPage() {
  const Sector sector(1765500000, {8, 10});
  HtmlSectorPage page(sector, Filter{}, SectorSheets::LeftOut);
  const std::size_t names = sizeof kMapNames / sizeof kMapNames[0];
  for (std::size_t i = 0; i < sector.hexCount(); ++i) {
    Star star;
    star.rollFresh(sector.first() + static_cast<int32_t>(i));
    SystemLabel label;
    label.name = kMapNames[i % names].name;
    page.add(star, &label);
  }
  return page.page();
}

// Names are readable on paper: each drawn inside its hex, over no other mark, on one line or two,
// whole up to 24 characters; and printed on A4 or Letter at 7 pt or more. The printed size is read
// from the PDF: a word's box is as tall as its font's ascent and descent, which the heading's
// words give in points for the font size the browser computed for them.
TEST_F(Browser, SectorMapNamesAreWholeInTheirHexesAndPrintAtSevenPointsAtLeast) {
  const fs::path page = dir_ / "named.html";
  writeFile(page, namedSectorPage());
  const nlohmann::json seen = mapSeen(page);
  ASSERT_EQ(80u, seen["names"].size());
  const std::size_t names = sizeof kMapNames / sizeof kMapNames[0];
  std::set<std::string> words;  // of the names in Liberation Sans, as drawn
  for (std::size_t i = 0; i < 80; ++i) {
    const nlohmann::json& drawn = seen["names"][i];
    const MapName& name = kMapNames[i % names];
    SCOPED_TRACE("hex " + drawn["hex"].get<std::string>() + ": " + name.name);
    EXPECT_EQ(nlohmann::json::array(), drawn["bad"]);
    const std::vector<std::string> lines = drawn["lines"];
    ASSERT_GE(lines.size(), 1u);
    ASSERT_LE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
      const std::string text = withoutIsolates(line);
      if (!joined.empty() && name.shown.find(' ') != std::string::npos) joined += ' ';
      joined += text;
      std::stringstream split(text);
      for (std::string word; name.printedWords && split >> word;) words.insert(word);
    }
    EXPECT_EQ(name.shown, joined);
  }

  const double headingPoints = seen["headingPx"].get<double>() * 0.75;
  for (const char* paper : {"A4", "letter"}) {
    SCOPED_TRACE(paper);
    const fs::path pdf = browser_->print(onPaper(page, paper));
    ASSERT_FALSE(pdf.empty());
    const std::vector<PrintedWord> printed = printedWords(pdf, dir_);
    ASSERT_FALSE(printed.empty());
    ASSERT_EQ("Sector", printed[0].text);
    const double pointsPerHeight = headingPoints / (printed[0].y1 - printed[0].y0);
    std::set<std::string> found;
    double smallest = 1e9;
    for (const PrintedWord& w : printed) {
      if (words.count(w.text) == 0) continue;
      found.insert(w.text);
      smallest = std::min(smallest, (w.y1 - w.y0) * pointsPerHeight);
    }
    EXPECT_EQ(words, found);
    EXPECT_GE(smallest, 7.0);
    std::printf("the smallest name printed on %s: %.2f pt\n", paper, smallest);
  }
}

// A cluster is three small filled discs, as the legend says, and a phenomenon one dashed ring,
// in every hex of a sector holding both, as its JSON tells their classes.
TEST_F(Browser, SectorMapDrawsClustersAsThreeDiscsAndPhenomenaAsADashedRing) {
  const std::vector<std::string> sector{"--sector", "0", "--size", "32x40"};
  std::vector<std::string> html = sector, json = sector;
  html.insert(html.end(), {"-f", "html", "--no-sheets"});
  json.insert(json.end(), {"-f", "json"});
  const nlohmann::json seen = mapSeen(roll(html, "glyphs.html"));
  std::stringstream lines(readFile(roll(json, "glyphs.jsonl")));
  ASSERT_EQ(1280u, seen["hexes"].size());
  double largestClusterDisc = 0, smallestStar = 1e9;
  std::map<std::string, int> drawn;
  std::string line;
  for (const nlohmann::json& hex : seen["hexes"]) {
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json system = nlohmann::json::parse(line);
    const std::string starClass = system["star"]["class"];
    SCOPED_TRACE("hex " + hex["hex"].get<std::string>() + ", class " + starClass);
    ASSERT_EQ(system["hex"], hex["hex"]);
    ++drawn[starClass];
    if (starClass == "C") {
      EXPECT_EQ(3, hex["discs"]);
      EXPECT_EQ(3, hex["filled"]);
      EXPECT_EQ(0, hex["dashed"]);
      largestClusterDisc = std::max(largestClusterDisc, hex["radius"].get<double>());
    } else if (starClass == "P") {
      EXPECT_EQ(1, hex["discs"]);
      EXPECT_EQ(0, hex["filled"]);
      EXPECT_EQ(1, hex["dashed"]);
    } else {
      EXPECT_EQ(1, hex["discs"]);
      EXPECT_EQ(1, hex["filled"]);
      EXPECT_EQ(0, hex["dashed"]);
      smallestStar = std::min(smallestStar, hex["radius"].get<double>());
    }
  }
  EXPECT_GT(drawn["C"], 0) << "pick a sector with a cluster";
  EXPECT_GT(drawn["P"], 0) << "pick a sector with a phenomenon";
  EXPECT_LT(largestClusterDisc, smallestStar) << "a cluster's discs are small";
}

// On screen the map takes the window's width, less the page's margins, and keeps the shape of its
// grid; a window too narrow for its names to be read (8 pixels) leaves it wider, to scroll.
TEST_F(Browser, SectorMapTakesTheWindowsWidthAndKeepsItsShape) {
  struct Case {
    const char* size;
    int window;
    bool fills;
  };
  const Case cases[] = {
      {"8x10", 800, true},   {"8x10", 1280, true},  {"8x10", 1920, true},
      {"32x40", 800, false}, {"32x40", 1920, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " in a window " + std::to_string(c.window) + " wide");
    const fs::path page = roll({"--sector", "0", "--size", c.size, "-f", "html", "--no-sheets"},
                               std::string("screen-") + c.size + ".html");
    const nlohmann::json seen = mapSeen(page, {c.window, 900});
    const nlohmann::json& map = seen["map"];
    const double width = map["width"], window = map["windowWidth"];
    EXPECT_NEAR(map["viewHeight"].get<double>() / map["viewWidth"].get<double>(),
                map["height"].get<double>() / width, 0.002);
    if (c.fills) {
      // The body's padding, 3 mm a side, is the only margin.
      EXPECT_GE(map["left"].get<double>(), 0);
      EXPECT_LE(map["right"].get<double>(), window);
      EXPECT_GE(width, window - 2 * 3 * 96 / 25.4 - 1);
    } else {
      EXPECT_GT(width, window);
    }
    for (const nlohmann::json& name : seen["names"]) EXPECT_GE(name["px"].get<double>(), 8);
  }
}

// --no-sheets leaves a page of the map and the table: the same map and rows as the whole page,
// no sheet and no link to one, and as many printed pages fewer as the whole page has sheets.
TEST_F(Browser, NoSheetsPrintsTheMapAndTheTableAlone) {
  const std::vector<std::string> sector{"--sector", "1765500000", "-f", "html"};
  std::vector<std::string> withoutSheets = sector;
  withoutSheets.push_back("--no-sheets");
  const fs::path whole = roll(sector, "whole.html");
  const fs::path alone = roll(withoutSheets, "alone.html");
  const std::string wholeDom = measuredDom(whole), aloneDom = measuredDom(alone);
  const auto keysOf = [](const std::string& dom, const std::string& tag) {
    std::vector<std::string> keys;
    for (const Attributes& a : tagsStartingWith(dom, tag)) keys.push_back(a.at("data-key"));
    return keys;
  };
  const std::size_t sheets = tagsStartingWith(wholeDom, "<section class=\"system\"").size();
  ASSERT_GT(sheets, 0u);
  EXPECT_EQ(keysOf(wholeDom, "<g class=\"hex"), keysOf(aloneDom, "<g class=\"hex"));
  EXPECT_EQ(keysOf(wholeDom, "<tr data-hex="), keysOf(aloneDom, "<tr data-hex="));
  EXPECT_EQ(80u, keysOf(aloneDom, "<tr data-hex=").size());
  EXPECT_TRUE(tagsStartingWith(aloneDom, "<section").empty());
  EXPECT_TRUE(tagsStartingWith(aloneDom, "<a href=").empty());
  for (const char* paper : {"A4", "letter"}) {
    SCOPED_TRACE(paper);
    const int wholePages = printedPages(whole, paper);
    EXPECT_EQ(wholePages - static_cast<int>(sheets), printedPages(alone, paper));
  }
}

}  // namespace
}  // namespace orvane
