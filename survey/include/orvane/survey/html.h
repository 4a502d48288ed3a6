// Systems and censuses as pages to look at, print or share: one self-contained HTML5 file each
// (UTF-8, inline CSS and SVG, no script, nothing fetched). Beside what a reader sees, the pages
// carry data-* attributes with the same values the JSON export and census JSON hold, so that
// scripts and tests read the DOM rather than the text. Pure: builds strings, no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/generation/star.h"
#include "orvane/survey/census.h"
#include "orvane/survey/scan.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {

// `text` with &, <, >, " and ' written as character references: safe in content and in
// attribute values.
std::string htmlEscape(std::string_view text);

// The sheet of one system: a whole page. `keys` are the keys regenerated in turn to reach
// `star` (one key for a key's own system; empty means star.key alone); the heading shows the
// command that rolls the same system again.
std::string htmlSheet(const Star& star, const std::vector<int32_t>& keys);

// The page of a search: a summary table of the systems found, then one section per system with
// the content of its sheet, each printed on its own page. Systems are shown in the order added.
class HtmlFindPage {
 public:
  // `range` and `filter` describe the search in the heading; the filter's world conditions
  // also pick the worlds that the summary lists. `limit` is the number of systems after which
  // the search stops (findSystems' limit).
  HtmlFindPage(const KeyRange& range, const Filter& filter, uint64_t limit);
  void add(const Star& star);
  // The whole page, for a search that ended as `end` says. When the search stopped before the
  // end of its range, at the limit or interrupted, the heading says where and why.
  std::string page(ScanEnd end = ScanEnd::Complete) const;

 private:
  std::string stopLine(ScanEnd end) const;

  KeyRange range_;
  Filter filter_;
  uint64_t limit_;
  std::string rows_;      // of the summary table
  std::string sections_;  // one per system
  uint64_t systems_ = 0;
  int32_t lastKey_ = 0;  // of the last system added
};

// The census as bar charts, one per table of censusTables(), with the range, the filters and
// the number of systems in the heading.
std::string htmlCensusPage(const Tally& tally, const KeyRange& range, const Filter& filter);

// The page of a sector: its map on a hex grid (every hex, those whose systems fail `filter`
// dimmed), a table of the hexes that pass, and a sheet for each of them; with no filter, each
// system with a reported slot gets a sheet. Systems are added in hex order, every hex once.
class HtmlSectorPage {
 public:
  HtmlSectorPage(const Sector& sector, const Filter& filter);
  void add(const Star& star);
  std::string page() const;

  // The name shown in a hex under its number; none yet, an empty label.
  static std::string hexName(const Star& star);

 private:
  Sector sector_;
  Filter filter_;
  std::string hexes_;     // the map's <g class="hex"> elements
  std::string rows_;      // of the table
  std::string sections_;  // one per sheet
  uint64_t listed_ = 0;
};

}  // namespace orvane
