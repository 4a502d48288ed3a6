// Systems and censuses as pages to look at, print or share: one self-contained HTML5 file each
// (UTF-8, inline CSS and SVG, no script, nothing fetched). Beside what a reader sees, the pages
// carry data-* attributes with the same values the JSON export and census JSON hold, so that
// scripts and tests read the DOM rather than the text. Pure: builds strings, no I/O.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
// attribute values. A byte that is not part of well-formed UTF-8 becomes U+FFFD.
std::string htmlEscape(std::string_view text);

// What a person wrote about a system (an entry of their catalogue), for the pages that show it:
// the name heads the system's section and fills its summary row; the notes are shown only when
// set, which a program does for the game master's copy alone. Every piece of it is isolated on
// the page (<bdi>, or U+2068...U+2069 where markup cannot go), so that a right-to-left name runs
// into none of the words around it.
struct SystemLabel {
  std::string name;  // empty: none
  std::vector<std::string> tags;
  std::optional<std::string> notes;
};

// The sheet of one system: a whole page. `keys` are the keys regenerated in turn to reach
// `star` (one key for a key's own system; empty means star.key alone); the heading shows the
// command that rolls the same system again. A label names the system in the heading.
std::string htmlSheet(const Star& star, const std::vector<int32_t>& keys,
                      const SystemLabel* label = nullptr);

// The page of a search: a summary table of the systems found, then one section per system with
// the content of its sheet, each printed on its own page. Systems are shown in the order added.
// Only their keys are kept, and the labels of those catalogued: the page is written in pieces, each
// system rolled again for its summary row and again for its section, so that the memory it takes
// grows with the systems found (four bytes each), not with the page (a few kilobytes each).
class HtmlFindPage {
 public:
  // `range` and `filter` describe the search in the heading; the filter's world conditions
  // also pick the worlds that the summary lists. `limit` is the number of systems after which
  // the search stops (findSystems' limit).
  HtmlFindPage(const KeyRange& range, const Filter& filter, uint64_t limit);
  // The system of `key` as a search finds it: the first generation of a fresh star. A label
  // names the system in its section's heading and its summary row.
  void add(int32_t key, const SystemLabel* label = nullptr);
  // Hands the page to `write` in order, in pieces of at most one system each; stops as soon as
  // `write` returns false, and returns false then. For a search that ended as `end` says: when
  // it stopped before the end of its range, at the limit or interrupted, the heading says where
  // and why.
  bool write(const std::function<bool(const std::string&)>& write,
             ScanEnd end = ScanEnd::Complete) const;
  // The whole page at once.
  std::string page(ScanEnd end = ScanEnd::Complete) const;

 private:
  std::string stopLine(ScanEnd end) const;
  const SystemLabel* labelOf(int32_t key) const;

  KeyRange range_;
  Filter filter_;
  uint64_t limit_;
  std::vector<int32_t> keys_;  // of the systems found, rolled again as the page is written
  std::map<int32_t, SystemLabel> labels_;  // of those of them that have one
};

// An atlas: one page of labelled systems, an index table (key, name, tags, star, worlds) linking
// to a section per system with the content of its sheet, each printed on its own page. Written in
// pieces so that a long atlas is never held whole: atlasStart (the title and the index, whose rows
// atlasIndexRow makes), one atlasSection per system in the index's order, then atlasEnd.
// The title is "Atlas of NAME", NAME being the catalogue's file name without its folder and its
// extension, with ", tag TAG" when the atlas holds the entries of one tag.
std::string atlasIndexRow(const Star& star, const SystemLabel& label);
std::string atlasStart(const std::string& cataloguePath, const std::string& tag, uint64_t systems,
                       const std::string& indexRows);
std::string atlasSection(const Star& star, const SystemLabel& label);
std::string atlasEnd();

// The census as bar charts, one per table of censusTables(), with the range, the filters and
// the number of systems in the heading.
std::string htmlCensusPage(const Tally& tally, const KeyRange& range, const Filter& filter);

// Whether a sector's page carries the sheets of its systems after its map and table.
enum class SectorSheets { Included, LeftOut };

// The page of a sector: its map on a hex grid (every hex, those whose systems fail `filter`
// dimmed), a table of the hexes that pass, and a sheet for each of them (unless they are left
// out); with no filter, each system with a reported slot gets a sheet. Systems are added in hex
// order, every hex once. Labelled systems with notes set but no sheet (no reported slot, failing
// the filter, or sheets left out) show them under the table, so that the game master's copy holds
// every note of the sector. The map fills the window's width on screen and one page in print.
class HtmlSectorPage {
 public:
  HtmlSectorPage(const Sector& sector, const Filter& filter,
                 SectorSheets sheets = SectorSheets::Included);
  // A label's name is shown in the hex under its number, in the table and in the sheet's
  // heading, and its tags and notes (when set) in the sheet.
  void add(const Star& star, const SystemLabel* label = nullptr);
  std::string page() const;

 private:
  Sector sector_;
  Filter filter_;
  SectorSheets sheets_;
  std::string hexes_;     // the map's <g class="hex"> elements
  std::string rows_;      // of the table
  std::string sections_;  // one per sheet
  std::string notes_;     // of labelled systems without a sheet
  uint64_t listed_ = 0;
};

}  // namespace orvane
