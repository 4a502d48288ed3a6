// The HTML pages read as data: every mark the pages promise to scripts, checked against the JSON
// export and the census JSON of the same systems, and every text escaped. How the pages look and
// print is checked in a browser (tests/programs/roll/html_browser_test.cpp).
#include "orvane/survey/html.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "census_charts.h"
#include "html_tags.h"
#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/export.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {
namespace {

using test_support::Attributes;
using test_support::expectChartsMatchCensus;
using test_support::tagsStartingWith;

// Each case below rolls these keys afresh and relies on what they hold: the slot counts, classes
// and ecosphere worlds that the expectations spell out.
constexpr int32_t kRichKey = 1765500179;        // G star, 11 slots, 3 in the ecosphere
constexpr int32_t kNoSlotsKey = 1;              // M star without slots
constexpr int32_t kClusterKey = 1149249953;     // cluster
constexpr int32_t kPhenomenonKey = 1149249861;  // phenomenon

// Counts overlapping matches, because the search restarts one byte past each hit: count("aaa",
// "aa") is 2.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// What every page must be: one self-contained UTF-8 file that runs and fetches nothing.
void expectSelfContained(const std::string& page) {
  // rfind(text, 0) can only match at position 0, so this is a starts-with check.
  EXPECT_EQ(0u, page.rfind("<!DOCTYPE html>\n", 0));
  EXPECT_NE(std::string::npos, page.find("<meta charset=\"utf-8\">"));
  EXPECT_EQ(std::string::npos, page.find("<script"));
  EXPECT_EQ(std::string::npos, page.find(" src="));
  EXPECT_EQ(std::string::npos, page.find("@import"));
  EXPECT_EQ(std::string::npos, page.find("<link"));
  // The SVG namespace is the only address on the page, and it is a name, not a fetch.
  EXPECT_EQ(count(page, "http"), count(page, "xmlns=\"http://www.w3.org/2000/svg\""));
  // ORVANE_VERSION is pasted onto the literal, so every page names the generator and the version
  // that wrote it.
  EXPECT_NE(std::string::npos, page.find("orvane-roll " ORVANE_VERSION));
  // "</html>\n" is 8 bytes, so the last match must sit exactly at the end and nothing may follow
  // it.
  EXPECT_EQ(page.size() - 8, page.rfind("</html>\n"));
}

TEST(Html, EscapesEveryCharacterThatCouldOpenMarkup) {
  EXPECT_EQ("plain text", htmlEscape("plain text"));
  // An entity that is already written out is escaped again: "&amp;" comes back as "&amp;amp;", so
  // text never reads as markup.
  EXPECT_EQ("&lt;b&gt;&amp;amp;&quot;&#39;", htmlEscape("<b>&amp;\"'"));
  EXPECT_EQ("", htmlEscape(""));
  EXPECT_EQ("Ümlaut ✓", htmlEscape("Ümlaut ✓"));  // UTF-8 passes through untouched
  // Bytes that are not UTF-8 (a file name in Latin-1, a stray byte) become U+FFFD, one each.
  EXPECT_EQ("r\uFFFDunion \uFFFD\uFFFD( &lt;", htmlEscape("r\xE9union \xED\xA0( <"));
}

// The lines of the first name a sector page's map shows, as written.
std::vector<std::string> hexNameLines(const std::string& page) {
  // Only the first name element is read, so each case below builds a page whose map has one hex.
  const std::size_t at = page.find("<text class=\"name\"");
  if (at == std::string::npos) return {};
  // If no "</text>" follows, find gives npos and substr runs to the end of the page.
  const std::string text = page.substr(at, page.find("</text>", at) - at);
  std::vector<std::string> lines;
  for (std::size_t open = text.find("<tspan"); open != std::string::npos;
       open = text.find("<tspan", open + 1)) {
    // The line starts after the '>' that closes the tspan's opening tag, so attributes are skipped
    // and the text stays escaped and isolated.
    const std::size_t from = text.find('>', open) + 1;
    lines.push_back(text.substr(from, text.find("</tspan>", from) - from));
  }
  return lines;
}

// A hex shows a name whole up to 24 characters, counted as a reader counts them, on one line or
// two, each line isolated; a longer one is cut, and a cut never parts a letter from its accent,
// nor an emoji from what joins it. Lines part between words where the name has spaces.
TEST(HtmlSectorPage, AHexShowsANameWholeUpTo24CharactersAndCutsBetweenWholeOnes) {
  const std::string twentyThree = "Abcdefghijklmnopqrstuvw";
  const std::string family =
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  const std::string accented = "e\xCC\x81\xCC\xA3";              // e, acute, dot below
  const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";   // FR
  const std::string heart = "\xE2\x9D\xA4\xEF\xB8\x8F";          // with its emoji selector
  const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // with a skin tone
  const std::string ki = "\xE0\xA4\x95\xE0\xA4\xBF";             // ka and the vowel sign i
  std::string twentyFourAccented;
  // 24 letters with two combining marks each are many more code points than 24, yet they must be
  // shown whole, so the count is by character.
  for (int i = 0; i < 24; ++i) twentyFourAccented += accented;
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"Kepler's Rest", "Kepler's Rest"},
      {"Aldebaran Station Twelve", "Aldebaran Station Twelve"},
      {"Haven of the Long Night Watch", "Haven of the Long Night\u2026"},
      {twentyThree + "x", twentyThree + "x"},
      {twentyFourAccented, twentyFourAccented},
      {twentyThree + accented + "z", twentyThree + accented + "\u2026"},
      {twentyThree + family + "z", twentyThree + family + "\u2026"},
      {twentyThree + flag + flag, twentyThree + flag + "\u2026"},
      {twentyThree + heart + "z", twentyThree + heart + "\u2026"},
      {twentyThree + thumb + "z", twentyThree + thumb + "\u2026"},
      {twentyThree + ki + "z", twentyThree + ki + "\u2026"},
  };
  // A one-hex sector puts exactly one name on the map, which is the one hexNameLines reads.
  const Sector sector(0, {1, 1});
  Star star;
  star.rollFresh(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh page for each case, so earlier names never reach the map.
    HtmlSectorPage page(sector, Filter{});
    SystemLabel label;
    label.name = c.name;
    page.add(star, &label);
    const std::vector<std::string> lines = hexNameLines(page.page());
    ASSERT_GE(lines.size(), 1u);
    ASSERT_LE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
      // Each line must begin with U+2068, three bytes in UTF-8, and end with U+2069, which
      // isolates the name's direction from the text around it.
      ASSERT_EQ(0u, line.rfind("\u2068", 0)) << line;
      ASSERT_EQ(line.size() - 3, line.rfind("\u2069")) << line;
      // When the shown name has spaces, a line break stands for one, so the space goes back in;
      // names without spaces are joined directly.
      if (!joined.empty() && c.shown.find(' ') != std::string::npos) joined += ' ';
      // Dropping three bytes at each end removes the isolation marks; unescaping then allows an
      // exact comparison with the expected name.
      joined += test_support::htmlUnescape(line.substr(3, line.size() - 6));
    }
    // For example, "Haven of the Long Night Watch" has 29 characters; its first 24 end in a space,
    // which is dropped before the ellipsis, giving 23 and "…".
    EXPECT_EQ(c.shown, joined);
  }
}

// With the sheets left out the page is the map and the table: no sheet, no link to one, and the
// notes of every labelled system under the table, so that the game master's copy loses none.
TEST(HtmlSectorPage, LeftOutSheetsLeaveTheMapTheTableAndEveryNote) {
  const Sector sector(480, {4, 5});
  Filter some;
  some.minSlots = 5;
  for (const Filter& filter : {Filter{}, some}) {
    SCOPED_TRACE(describeFilter(filter));
    HtmlSectorPage page(sector, filter, SectorSheets::LeftOut);
    std::vector<std::string> passing, noted;
    // Twenty keys from the sector's first, one for each hex of the 4 by 5 sector.
    for (int32_t key = sector.first(); key < sector.first() + 20; ++key) {
      Star star;
      star.rollFresh(key);
      SystemLabel label;
      label.name = "System " + std::to_string(key);
      // Every third key gets notes, so the notes list checks both noted and unnoted systems.
      if (key % 3 == 0) {
        label.notes = "notes of " + std::to_string(key);
        noted.push_back(std::to_string(key));
      }
      page.add(star, &label);
      // A row is expected only for the systems the filter passes; the empty filter passes them
      // all.
      if (filter.matches(star)) passing.push_back(std::to_string(key));
    }
    const std::string html = page.page();
    expectSelfContained(html);
    std::vector<std::string> rows, notes;
    for (const Attributes& row : tagsStartingWith(html, "<tr data-hex=")) {
      rows.push_back(row.at("data-key"));
    }
    for (const Attributes& note : tagsStartingWith(html, "<div class=\"notes\"")) {
      notes.push_back(note.at("data-key"));
    }
    // The map draws every hex, whatever the filter passes.
    EXPECT_EQ(20u, tagsStartingWith(html, "<g class=\"hex").size());
    EXPECT_EQ(passing, rows);
    EXPECT_EQ(noted, notes);
    // No sheet sections and no links, since there is no sheet for a link to reach.
    EXPECT_EQ(0u, count(html, "<section"));
    EXPECT_EQ(0u, count(html, "<a href"));
  }
}

TEST(Html, SheetEscapesTheTextsItShows) {
  Star star;
  star.rollFresh(kRichKey);
  // Markup, quotes and an ampersand all in one text; unescaped, the "<script" check in
  // expectSelfContained would also fail.
  star.description = "<script>alert(\"x\")</script> & 'so'";
  const std::string page = htmlSheet(star, {kRichKey});
  expectSelfContained(page);
  EXPECT_EQ(std::string::npos, page.find("alert(\"x\")"));
  EXPECT_NE(std::string::npos,
            page.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;so&#39;"));
}

TEST(Html, SheetMarksEverySlotWithTheValuesOfTheJson) {
  Star star;
  star.rollFresh(kRichKey);
  // Parsing the dumped text compares against the values a reader of the JSON gets, not the ones
  // held in memory.
  const nlohmann::json json = nlohmann::json::parse(systemJson(star).dump());
  const std::string page = htmlSheet(star, {kRichKey});
  expectSelfContained(page);
  EXPECT_EQ(1u, count(page, "<svg class=\"orbits\""));
  EXPECT_EQ(1u, count(page, "<table class=\"slots\""));
  EXPECT_EQ(1u, count(page, "class=\"ecosphere\""));
  // The sheet names the commands that rebuild this system from its key.
  EXPECT_NE(std::string::npos, page.find("<code>orvane-roll 1765500179</code>"));
  EXPECT_NE(std::string::npos, page.find("<code>orvane --key 1765500179</code>"));

  const std::vector<Attributes> bodies = tagsStartingWith(page, "<g class=\"body\"");
  const std::vector<Attributes> rows = tagsStartingWith(page, "<tr data-slot=");
  const auto& planets = json["planets"];
  ASSERT_EQ(11u, planets.size());
  ASSERT_EQ(planets.size(), bodies.size());
  ASSERT_EQ(planets.size(), rows.size());
  // Indexed by the JSON's type_code: 0 asteroid, 1 rock, 2 gas, 3 empty.
  const char* kTypes[] = {"asteroid", "rock", "gas", "empty"};
  int inEcosphere = 0;
  for (std::size_t i = 0; i < planets.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string slot = std::to_string(i + 1);  // as --select and End count
    EXPECT_EQ(slot, bodies[i].at("data-slot"));
    EXPECT_EQ(slot, rows[i].at("data-slot"));
    // Read back, the number is the very double the JSON holds.
    EXPECT_EQ(planets[i]["orbital_radius"].get<double>(), std::stod(bodies[i].at("data-au")));
    EXPECT_EQ(kTypes[planets[i]["type_code"].get<int>()], bodies[i].at("data-type"));
    EXPECT_EQ(planets[i]["in_ecosphere"].get<bool>() ? "true" : "false",
              bodies[i].at("data-ecosphere"));
    inEcosphere += planets[i]["in_ecosphere"].get<bool>() ? 1 : 0;
  }
  // Three ecosphere slots, matching what kRichKey holds, and the band's count below must agree
  // with them.
  EXPECT_EQ(3, inEcosphere);
  const std::vector<Attributes> band = tagsStartingWith(page, "<g class=\"ecosphere\"");
  ASSERT_EQ(1u, band.size());
  EXPECT_EQ("3", band[0].at("data-bodies"));
}

TEST(Html, SystemsWithoutOrbitsSaySo) {
  struct Case {
    const char* name;
    int32_t key;
    const char* says;
  };
  const Case cases[] = {
      {"no slots", kNoSlotsKey, "has no orbits"},
      {"cluster", kClusterKey, "This cluster has no orbits."},
      {"phenomenon", kPhenomenonKey, "This phenomenon has no orbits."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Star star;
    star.rollFresh(c.key);
    // A precondition: each of these keys must report no slots, or the rest of the case would test
    // nothing.
    ASSERT_EQ(0, reportedSlots(star));
    const std::string page = htmlSheet(star, {c.key});
    expectSelfContained(page);
    EXPECT_NE(std::string::npos, page.find(c.says));
    // The diagram is still drawn, with an empty ecosphere band, but it has no bodies and there is
    // no slot table.
    EXPECT_EQ(1u, count(page, "<svg class=\"orbits\""));
    EXPECT_EQ(0u, count(page, "data-slot="));
    EXPECT_EQ(0u, count(page, "<table class=\"slots\""));
    const std::vector<Attributes> band = tagsStartingWith(page, "<g class=\"ecosphere\"");
    ASSERT_EQ(1u, band.size());
    EXPECT_EQ("0", band[0].at("data-bodies"));
    // The class is the star's single character, written straight after the definition tag.
    EXPECT_NE(std::string::npos, page.find(std::string("<dt>Class</dt><dd>") + star.starClass));
  }
}

TEST(Html, ASheetReachedThroughSeveralKeysNamesThemAll) {
  Star star;
  // Key 5 first, then the rich key, so the sheet is reached through two keys.
  star.regenerate(5, nullptr);
  star.regenerate(kRichKey, nullptr);
  const std::string page = htmlSheet(star, {5, kRichKey});
  // One roll command holds both keys in the order given; the single-key command line is left out.
  EXPECT_NE(std::string::npos, page.find("<code>orvane-roll 5 1765500179</code>"));
  EXPECT_EQ(std::string::npos, page.find("orvane --key"));
}

TEST(Html, FindPageHasASummaryRowAndASectionPerSystemInOrder) {
  const int32_t keys[] = {kRichKey, kNoSlotsKey, kPhenomenonKey};
  Filter filter;
  filter.traits = kEcosphere;
  filter.countWorlds = true;
  // The last argument is the limit of 10 systems, which none of these cases reaches.
  HtmlFindPage page(KeyRange::fromCount(0, 100), filter, 10);
  for (int32_t key : keys) {
    page.add(key);
  }
  const std::string html = page.page();
  expectSelfContained(html);
  EXPECT_NE(std::string::npos, html.find("3 systems found"));
  EXPECT_NE(std::string::npos, html.find("keys 0 to 99 (100 keys); filter: at least 1 world "
                                         "(ecosphere)"));
  const std::vector<Attributes> sections = tagsStartingWith(html, "<section class=\"system\"");
  const std::vector<Attributes> links = tagsStartingWith(html, "<a href=");
  ASSERT_EQ(3u, sections.size());
  ASSERT_EQ(3u, links.size());
  for (std::size_t i = 0; i < 3; ++i) {
    // Sections keep the order of add, and each summary link points at its own section's id.
    EXPECT_EQ(std::to_string(keys[i]), sections[i].at("data-key"));
    EXPECT_EQ("#" + sections[i].at("id"), links[i].at("href"));
  }
  // Three diagrams in one document, and still every id once, each reference to one of them.
  std::set<std::string> ids;
  // insert reports false for an id it has already seen; three diagrams in one document must not
  // share ids.
  for (std::size_t at = html.find(" id=\""); at != std::string::npos;
       at = html.find(" id=\"", at + 1)) {
    // at + 5 skips the five characters of ` id="`.
    const std::string id = html.substr(at + 5, html.find('"', at + 5) - at - 5);
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
  }
  for (std::size_t at = html.find("url(#"); at != std::string::npos;
       at = html.find("url(#", at + 1)) {
    // at + 5 skips "url(#", and the reference ends at the closing parenthesis.
    const std::string id = html.substr(at + 5, html.find(')', at) - at - 5);
    EXPECT_EQ(1u, ids.count(id)) << "url(#" << id << ") names no id";
  }
  // The worlds column names the three ecosphere worlds of the rich system.
  EXPECT_NE(std::string::npos, html.find("Rock Planet (")) << html.substr(0, 4000);
  // Eleven slot rows, all from the rich system; the other two keys report no slots.
  EXPECT_EQ(11u, count(html, "<tr data-slot="));

  // A page to which nothing was added still says how many systems were found and which filter was
  // used.
  const std::string empty = HtmlFindPage(KeyRange::fromCount(0, 100), Filter{}, 10).page();
  expectSelfContained(empty);
  EXPECT_NE(std::string::npos, empty.find("0 systems found"));
  EXPECT_NE(std::string::npos, empty.find("no filter"));
}

TEST(Html, CensusChartsCountWhatTheCensusJsonCounts) {
  Tally tally;
  Filter filter;
  filter.classes = "GKM";
  // 20000 keys from -5000 run to key 14999, which is the range line checked below.
  ASSERT_EQ(ScanEnd::Complete, takeCensus(KeyRange::fromCount(-5000, 20000), filter, ScanControl{}, tally));
  const nlohmann::ordered_json json = censusJson(tally);
  const std::string page = htmlCensusPage(tally, KeyRange::fromCount(-5000, 20000), filter);
  expectSelfContained(page);
  EXPECT_NE(std::string::npos,
            page.find("Census of " + std::to_string(tally.systems) + " systems"));
  EXPECT_NE(std::string::npos, page.find("keys -5000 to 14999 (20000 keys); filter: class GKM"));

  // The helper compares every chart with the census JSON and returns how many tables it checked.
  const std::size_t tables = expectChartsMatchCensus(page, json);
  EXPECT_GE(tables, 10u);
}

TEST(Html, CensusOfOneSystemSaysSystem) {
  Tally tally;
  Star star;
  star.rollOutline(kRichKey);
  tally.add(star);
  // The tally was filled by hand, so the count of keys scanned is set to match.
  tally.scanned = 1;
  const std::string page = htmlCensusPage(tally, KeyRange::fromCount(kRichKey, 1), Filter{});
  // A count of one takes the singular "system".
  EXPECT_NE(std::string::npos, page.find("<h1>Census of 1 system</h1>"));
  EXPECT_NE(std::string::npos,
            page.find("key 1765500179; no filter; 1 system passed, 11 reported slots."));
}

// The cells of the slot table's row for `slot` (counted from 1), tags and all.
std::vector<std::string> slotCells(const std::string& page, int slot) {
  // The row whose data-slot is `slot`; its cells are taken up to the row's "</tr>".
  const std::size_t row = page.find("<tr data-slot=\"" + std::to_string(slot) + "\"");
  const std::size_t end = page.find("</tr>", row);
  std::vector<std::string> cells;
  // Stops at the first "<td" past the row's end, or when none is left, since npos is larger than
  // end.
  for (std::size_t at = page.find("<td", row); at < end; at = page.find("<td", at + 1)) {
    const std::size_t open = page.find('>', at) + 1;
    cells.push_back(page.substr(open, page.find("</td>", open) - open));
  }
  return cells;
}

TEST(Html, SheetShowsADashWhereASlotHasNoSuchFigure) {
  constexpr int32_t kEmptyOrbitsKey = 1765500053;  // slots 1 and 3 are empty orbits
  // Columns: #, type, orbit, speeds, circumference, density, gravity, escape, ecosphere, texts.
  struct Case {
    int32_t key;
    std::string type;
    // Columns 4 to 7 of the layout above.
    bool figures;  // circumference, density, gravity and escape velocity apply
  };
  const Case cases[] = {
      {kRichKey, "Rock Planet", true},
      {kRichKey, "Gas Giant", true},
      {kRichKey, "Asteroid Field", false},
      {kEmptyOrbitsKey, "Empty Orbit", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Star star;
    star.rollFresh(c.key);
    const std::string page = htmlSheet(star, {c.key});
    int seen = 0;
    for (int32_t i = 0; i < reportedSlots(star); ++i) {
      const Planet& p = star.planets[static_cast<std::size_t>(i)];
      const std::vector<std::string> cells = slotCells(page, i + 1);
      ASSERT_EQ(10u, cells.size());
      // Only rows of the case's type are checked; the others are skipped.
      if (cells[1] != c.type) continue;
      ++seen;
      EXPECT_NE("&mdash;", cells[2]);  // every slot has an orbit
      // Columns 4 to 7: circumference, density, gravity and escape velocity.
      for (std::size_t column = 4; column <= 7; ++column) {
        if (c.figures) {
          EXPECT_EQ(std::string::npos, cells[column].find("&mdash;")) << cells[column];
        } else {
          EXPECT_EQ("&mdash;", cells[column]) << "column " << column;
        }
      }
      if (c.figures) {
        // The sheet's escape velocity is the report's, without the fixed format's zeros.
        const std::string report = std::to_string(escapeVelocity(p));
        EXPECT_EQ(0u, report.rfind(cells[7], 0)) << report << " against " << cells[7];
      }
    }
    // Each case must reach at least one slot of its type, or it would check nothing.
    EXPECT_GT(seen, 0);
  }
}

TEST(Html, ClusterAndPhenomenonSheetsShowNoStarFiguresAndSayWhy) {
  struct Case {
    const char* name;
    int32_t key;
    const char* why;
    std::vector<std::string> shown;  // the figures that keep their values
  };
  const Case cases[] = {
      {"cluster", kClusterKey, "A cluster is several stars", {"Class", "Stellar type", "Brightness"}},
      {"phenomenon", kPhenomenonKey, "A phenomenon is not a star", {"Class"}},
  };
  const char* kFigures[] = {"Class",
                            "Stellar type",
                            "Brightness",
                            "Description",
                            "Colour index",
                            "Brightness vs Sol",
                            "Radius vs Sol",
                            "Mass vs Sol",
                            "Gravity well",
                            "Natural satellites",
                            "Habitable satellites",
                            "Planets in ecosphere"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // After a star, as a replayed session reaches it: the record still holds that star's figures.
    Star star;
    // A star first, then the cluster or phenomenon, so the record still holds a star's figures
    // that the sheet must not show.
    star.regenerate(kRichKey, nullptr);
    star.regenerate(c.key, nullptr);
    // The JSON is taken before the sheet is built, so that the check at the end shows building it
    // leaves the record unchanged.
    const std::string json = systemJson(star).dump();
    const std::string page = htmlSheet(star, {kRichKey, c.key});
    EXPECT_EQ(1u, count(page, c.why));
    EXPECT_EQ(std::string::npos, page.find("-3.74")) << "a negative gravity well";
    for (const char* name : kFigures) {
      const std::string dt = std::string("<dt>") + name + "</dt><dd>";
      const std::size_t at = page.find(dt);
      ASSERT_NE(std::string::npos, at) << name;
      // The value is the text between this term's "<dd>" and the next "</dd>".
      const std::string value = page.substr(at + dt.size(), page.find("</dd>", at) - at - dt.size());
      const bool shown =
          std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
      // A figure outside the case's shown list must read exactly "&mdash;", and one inside it must
      // not.
      EXPECT_EQ(!shown, value == "&mdash;") << name << ": " << value;
    }
    // The colour swatch is drawn as having no colour.
    EXPECT_NE(std::string::npos, page.find("swatch none"));
    EXPECT_EQ(json, systemJson(star).dump());  // the export keeps the record's values
  }
  // A star's sheet has no such line.
  Star star;
  star.rollFresh(kRichKey);
  // "no-star" appears only on the sheets of systems that are not stars.
  EXPECT_EQ(std::string::npos, htmlSheet(star, {kRichKey}).find("no-star"));
}

TEST(Html, FindPageNamesWorldsAsTheSearchLinesDo) {
  Filter filter;
  filter.traits = kEcosphere;
  filter.countWorlds = true;
  Star star;
  star.rollFresh(kRichKey);
  HtmlFindPage page(KeyRange::fromCount(kRichKey, 1), filter, 10);
  page.add(star.key);
  const std::string html = page.page();
  const std::string line = summaryLine(star, filter);
  // The world names follow "; worlds: ", which is 10 characters long.
  const std::string worlds = line.substr(line.find("; worlds: ") + 10);
  std::size_t named = 0;
  for (std::size_t at = 0; at < worlds.size();) {
    // Each world runs to the next "; ", or to the end of the line for the last one.
    const std::size_t end = std::min(worlds.find("; ", at), worlds.size());
    const std::string world = worlds.substr(at, end - at);
    EXPECT_NE(std::string::npos, html.find(htmlEscape(world))) << world;
    // Every world the search line names begins with "slot ", and the page must show the same text,
    // escaped.
    EXPECT_EQ(0u, world.rfind("slot ", 0)) << world;
    ++named;
    // Skips the two-character separator; past the last world, at goes beyond the size and the loop
    // ends.
    at = end + 2;
  }
  EXPECT_EQ(3u, named);
  const std::size_t table = html.find("<table class=\"summary\">");
  const std::string summary = html.substr(table, html.find("</table>", table) - table);
  // A world named only by its number would show up as ">#" or "; #" in the summary table.
  EXPECT_EQ(std::string::npos, summary.find(">#")) << "a world named by a bare number";
  EXPECT_EQ(std::string::npos, summary.find("; #")) << "a world named by a bare number";
}

TEST(Html, FindPageSaysWhereAndWhyASearchStoppedEarly) {
  struct Case {
    const char* name;
    KeyRange range;
    uint64_t limit;
    std::vector<int32_t> found;
    ScanEnd end;
    const char* says;  // null: the search covered its range, and no line says otherwise
  };
  // "Limit reached at the last key" finds the second system at 74, the range's last key, so
  // nothing goes unsearched and no line is shown.
  const Case cases[] = {
      {"limit reached", KeyRange::upToLast(0), 2, {45, 74}, ScanEnd::Complete,
       "The search stopped at key 74, on reaching its limit of 2 systems (<code>--limit "
       "2</code>): the keys after 74 were not searched."},
      {"limit of one", KeyRange::upToLast(0), 1, {45}, ScanEnd::Complete,
       "its limit of 1 system (<code>--limit 1</code>)"},
      {"range ended first", KeyRange::fromCount(0, 100), 10, {45, 74}, ScanEnd::Complete,
       nullptr},
      {"limit reached at the last key", KeyRange::fromCount(0, 75), 2, {45, 74},
       ScanEnd::Complete, nullptr},
      {"interrupted", KeyRange::upToLast(0), 10, {45}, ScanEnd::Interrupted,
       "The search was interrupted after key 45, the last system listed"},
      {"interrupted before a match", KeyRange::upToLast(0), 10, {}, ScanEnd::Interrupted,
       "The search was interrupted before it found a system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Filter none;
    HtmlFindPage page(c.range, none, c.limit);
    // The page is given only the keys that were found; how the search ended is passed to page().
    for (int32_t key : c.found) page.add(key);
    const std::string html = page.page(c.end);
    // Every find page states the range it searched.
    EXPECT_NE(std::string::npos, html.find("<p>Search over " + describeRange(c.range)));
    if (c.says == nullptr) {
      EXPECT_EQ(std::string::npos, html.find("class=\"stopped\""));
    } else {
      EXPECT_EQ(1u, count(html, "class=\"stopped\""));
      EXPECT_NE(std::string::npos, html.find(c.says)) << html.substr(0, html.find("<section"));
    }
  }
}

TEST(Html, CensusChartsListNumbersInOrderAndSayWhatUnsetRowsAre) {
  Tally tally;
  ASSERT_EQ(ScanEnd::Complete,
            takeCensus(KeyRange::fromCount(0, 200000), Filter{}, ScanControl{}, tally));
  const std::string page = htmlCensusPage(tally, KeyRange::fromCount(0, 200000), Filter{});
  // Cuts out the chart whose data-table names the census table.
  const auto chartOf = [&](const std::string& name) {
    const std::size_t at = page.find("<svg class=\"chart\" data-table=\"" + name + "\"");
    return page.substr(at, page.find("</svg>", at) - at);
  };
  for (const char* name : {"slots", "stellar_type"}) {
    SCOPED_TRACE(name);
    const std::vector<Attributes> bars = tagsStartingWith(chartOf(name), "<rect data-row=");
    ASSERT_GE(bars.size(), 5u);
    for (std::size_t i = 1; i < bars.size(); ++i) {
      // Rows compare as numbers, so "-1" comes before "0" and "10" after "9", whatever their text
      // order.
      EXPECT_LT(std::stol(bars[i - 1].at("data-row")), std::stol(bars[i].at("data-row")));
    }
  }
  // The row for -1 says what it counts.
  EXPECT_NE(std::string::npos, chartOf("stellar_type").find(">-1 (no type: a phenomenon)</text>"));
  EXPECT_NE(std::string::npos,
            chartOf("description").find(">? (no colour: a cluster or a phenomenon)</text>"));
  // Two sentient worlds in 200000 systems: 0.001%, shown as such; rarer shares never read 0.
  EXPECT_EQ(std::string::npos, page.find("(0.000%)"));
}

TEST(Html, CensusSharesTooSmallToShowReadAsBelowTheLeastShown) {
  EXPECT_EQ("<0.001%", shareText(0.0004));
  EXPECT_EQ("<0.001%", shareText(0.00099));
  // Shares print with three decimals; a share above zero but under 0.001 reads "<0.001%", and only
  // zero reads "0.000%".
  EXPECT_EQ("0.001%", shareText(0.001));
  EXPECT_EQ("0.000%", shareText(0.0));
  EXPECT_EQ("12.500%", shareText(12.5));

  Tally tally;
  Star star;
  star.rollOutline(kRichKey);
  tally.add(star);
  // One counted system among 300001: 1 / 300001 is about 0.00033%, under the least shown, so it
  // reads "&lt;0.001%".
  for (int i = 0; i < 300000; ++i) ++tally.systems;  // one system among many without slots
  tally.scanned = tally.systems;
  const std::string page = htmlCensusPage(tally, KeyRange::fromCount(0, 300001), Filter{});
  EXPECT_NE(std::string::npos, page.find(">1 (&lt;0.001%)</text>"));
  EXPECT_EQ(std::string::npos, page.find(">1 (0.000%)</text>"));
}

TEST(Html, ACensusOfNoSystemsSaysSoAndDrawsNoCharts) {
  struct Case {
    const char* name;
    uint64_t scanned;
    const char* says;
  };
  const Case cases[] = {
      {"none passed", 1000, "No system of the keys scanned passed the filters"},
      {"no key scanned", 0, "No key was scanned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tally tally;
    tally.scanned = c.scanned;
    Filter filter;
    // Class P together with at least one slot; the tally is left empty, so no system is counted.
    filter.classes = "P";
    filter.minSlots = 1;
    // With no key scanned, the range has a count of 0.
    const std::string page = htmlCensusPage(tally, KeyRange::fromCount(0, c.scanned), filter);
    expectSelfContained(page);
    EXPECT_NE(std::string::npos, page.find("<h1>Census of 0 systems</h1>"));
    EXPECT_NE(std::string::npos, page.find(c.says));
    EXPECT_EQ(0u, count(page, "<svg class=\"chart\""));
  }
}

TEST(Html, RangesAndFiltersInWords) {
  EXPECT_EQ("every key", describeRange(KeyRange::all()));
  // A range of one key is named by that key alone.
  EXPECT_EQ("key 7", describeRange(KeyRange::fromCount(7, 1)));
  EXPECT_EQ("keys -2 to 1 (4 keys)", describeRange(KeyRange::fromCount(-2, 4)));
  Filter f;
  EXPECT_EQ("no filter", describeFilter(f));
  f.minSlots = 1;
  // "slot" takes its plural only when the count is above one.
  EXPECT_EQ("filter: at least 1 slot", describeFilter(f));
  f.classes = "GK";
  f.stellarTypes = {4, 5};
  f.minSlots = 8;
  f.type = RockPlanet;
  f.traits = kOxygen | kSentient;
  f.countWorlds = true;
  f.minWorlds = 2;
  // The parts come in a set order: class, stellar type, slots, then worlds with the type and
  // traits in brackets.
  EXPECT_EQ(
      "filter: class GK; stellar type 4,5; at least 8 slots; at least 2 worlds (rock, sentient, "
      "oxygen)",
      describeFilter(f));
}

// Which systems of a sector get a row and a sheet: without filters every hex is listed and each
// system with a reported slot gets a sheet; with filters, the systems that pass get both. The
// map always holds every hex, and its links lead only to sheets there are.
TEST(HtmlSectorPage, ListsAndSheetsFollowTheFilters) {
  const Sector sector(480, {8, 10});
  Filter some;
  some.minSlots = 5;
  for (const Filter& filter : {Filter{}, some}) {
    SCOPED_TRACE(describeFilter(filter));
    HtmlSectorPage page(sector, filter);
    std::vector<std::string> passing, withSheet;
    // The bound is computed in 64 bits, so first() plus the hex count cannot overflow int32.
    for (int64_t key = sector.first(); key < sector.first() + int64_t(sector.hexCount()); ++key) {
      Star star;
      star.rollFresh(static_cast<int32_t>(key));
      page.add(star);
      const bool passes = filter.matches(star);
      if (passes) passing.push_back(std::to_string(key));
      // A sheet goes to each passing system when a filter is set; without one, only to systems
      // that report a slot.
      if (passes && (filter.any() || reportedSlots(star) > 0)) {
        withSheet.push_back(std::to_string(key));
      }
    }
    const std::string html = page.page();
    std::vector<std::string> rows, sheets, links;
    for (const Attributes& row : tagsStartingWith(html, "<tr data-hex=")) {
      rows.push_back(row.at("data-key"));
    }
    for (const Attributes& section : tagsStartingWith(html, "<section class=\"system\"")) {
      sheets.push_back(section.at("data-key"));
    }
    // Links are collected only inside the map's SVG, not from the table.
    const std::string map = html.substr(html.find("<svg class=\"sector\""));
    for (const Attributes& a : tagsStartingWith(map.substr(0, map.find("</svg>")), "<a href=")) {
      // Links have the form "#key-<key>", so dropping the prefix leaves the key.
      links.push_back(a.at("href").substr(std::string("#key-").size()));
    }
    EXPECT_EQ(sector.hexCount(), tagsStartingWith(html, "<g class=\"hex").size());
    EXPECT_EQ(passing, rows);
    EXPECT_EQ(withSheet, sheets);
    EXPECT_EQ(withSheet, links);
    // The sector must give sheets to some hexes and not others, or the check on links would prove
    // little.
    EXPECT_LT(withSheet.size(), sector.hexCount()) << "pick a sector where some have no sheet";
    EXPECT_GT(withSheet.size(), 0u);
    if (!filter.any()) {
      // Without a filter, every hex gets a row.
      EXPECT_EQ(sector.hexCount(), rows.size());
    }
  }
}

}  // namespace
}  // namespace orvane
