/*
 * Counts the systems that pass a filter into a Tally and turns the tally into the census tables.
 * Tally::add files one star into arrays indexed by code, each with a last cell for codes outside
 * it. Stellar types and colour indices that fall outside their arrays go to maps instead. Each
 * system also adds one mask of the traits its slots have. merge adds one tally into another, so
 * separate tallies can be combined. censusTables builds the rows of each table, with its unset-row
 * meaning and the whole its shares are taken of; censusJson, censusText and censusCsv each render
 * those same tables.
 */
#include "orvane/survey/census.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "orvane/generation/report.h"
#include "orvane/survey/export.h"

namespace orvane {

namespace {

// Index of a code in an array whose last cell is "other".
template <std::size_t N>
std::size_t cell(int32_t code) {
  // The cast makes a negative code huge, so every code outside 0..N-2 lands in the last cell: with
  // N = 12, code 5 gives 5, while codes 11 and -1 both give 11.
  return static_cast<uint32_t>(code) < N - 1 ? static_cast<std::size_t>(code) : N - 1;
}

template <class Array>
void addArray(Array& into, const Array& from) {
  // Both arguments have the same array type, so they have the same size.
  for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
}

void addMap(std::map<int32_t, uint64_t>& into, const std::map<int32_t, uint64_t>& from) {
  // A code missing from `into` starts at zero through operator[].
  for (const auto& [code, count] : from) into[code] += count;
}

using Rows = std::vector<std::pair<std::string, uint64_t>>;

// Merges rows of equal text and orders them by count, then text.
Rows ordered(const std::vector<std::pair<std::string, uint64_t>>& raw) {
  // Zero counts are dropped, so no table shows a row of 0. The map sums rows of equal text
  // (several codes without text all read "?") and orders them by text. The stable sort by falling
  // count then keeps that text order among equal counts.
  std::map<std::string, uint64_t> byText;
  for (const auto& [text, count] : raw) {
    if (count > 0) byText[text] += count;
  }
  Rows rows(byText.begin(), byText.end());
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return rows;
}

template <std::size_t N>
Rows codeRows(const std::array<uint64_t, N>& counts, const char* (*text)(int32_t)) {
  Rows raw;
  // Covers codes 0..N-2; the last cell, for codes outside the table, is always "?" and merges with
  // any code whose text is null.
  for (std::size_t code = 0; code + 1 < N; ++code) {
    const char* t = text(static_cast<int32_t>(code));
    raw.emplace_back(t ? t : "?", counts[code]);
  }
  raw.emplace_back("?", counts[N - 1]);
  return ordered(raw);
}

// What each table's unset row stands for, by the table's name.
struct UnsetRow {
  const char* table;
  const char* row;
  const char* meaning;
};
// An empty row means the table has no unset row, and rowLabel leaves all of its texts as they are.
constexpr UnsetRow kUnsetRows[] = {
    {"star_class", "?", "no class rolled"},
    {"stellar_type", "-1", "no type: a phenomenon"},
    {"description", "?", "no colour: a cluster or a phenomenon"},
    {"slots", "", ""},
    {"planet_type", "?", "a type outside the table"},
    {"atmosphere", "?", "not rolled for the slot"},
    {"water", "?", "not rolled for the slot"},
    {"climate", "?", "not rolled for the slot"},
    {"life", "?", "not rolled for the slot"},
    {"systems_with", "", ""},
};

CensusTable table(const char* name, const char* title, bool ofSlots, bool numeric,
                  const Tally& t, Rows rows) {
  const char* row = "";
  const char* meaning = "";
  // A name not in the list leaves row and meaning empty.
  for (const UnsetRow& u : kUnsetRows) {
    if (std::string_view(u.table) == name) {
      row = u.row;
      meaning = u.meaning;
    }
  }
  // Slot tables are shares of all reported slots; the others are shares of all systems that
  // passed.
  return {name, title, ofSlots, numeric, row, meaning, ofSlots ? t.reportedSlots : t.systems,
          std::move(rows)};
}

}  // namespace

double CensusTable::percent(uint64_t count) const {
  // A whole of zero gives 0% instead of a division by zero.
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(count) / static_cast<double>(whole);
}

std::string CensusTable::rowLabel(const std::string& text) const {
  // Only the exact unset text gets its meaning: "?" in Atmosphere becomes "? (not rolled for the
  // slot)".
  if (*unsetRow == '\0' || text != unsetRow) return text;
  return text + " (" + unsetMeaning + ")";
}

std::string shareText(double percent) {
  // A small share that is not zero would print as 0.000%, so it reads "<0.001%"; an exact zero
  // still prints 0.000%.
  if (percent > 0 && percent < 0.001) return "<0.001%";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f%%", percent);
  return text;
}

void Tally::add(const Star& star) {
  ++systems;
  // The class character, taken as unsigned so it never indexes below zero, is its own cell.
  ++starClass[static_cast<unsigned char>(star.starClass)];
  // Types are shifted by one so that -1 (a phenomenon) uses cell 0: type -1 goes to cell 0 and
  // type 3 to cell 4. The cast sends anything below -1 past the end, so it goes to the map, along
  // with types beyond the array.
  if (static_cast<uint32_t>(star.stellarType + 1) < stellarType.size()) {
    ++stellarType[static_cast<std::size_t>(star.stellarType + 1)];
  } else {
    ++otherStellarType[star.stellarType];
  }
  // A star's description is always the text of its colour index ("?" with no index), so the
  // index stands for it and no text is compared here.
  if (static_cast<uint32_t>(star.colourIndex + 1) < colour.size()) {
    // The same shift as the stellar types: index -1 goes to cell 0.
    ++colour[static_cast<std::size_t>(star.colourIndex + 1)];
  } else {
    ++otherColour[star.colourIndex];
  }
  const int32_t n = orvane::reportedSlots(star);
  // The last cell of slots holds kSlots - 1 or more slots; it is the "+" row.
  ++slots[cell<kSlots>(n)];
  reportedSlots += static_cast<uint64_t>(n);
  // The traits of all slots are ORed, so a system has a trait when any one of its slots has it.
  uint32_t traits = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Planet& p = star.planets[static_cast<std::size_t>(i)];
    ++planetType[cell<6>(p.satelliteType)];
    ++atmosphere[cell<kCodes>(p.atmosphere)];
    ++water[cell<kCodes>(p.water)];
    ++climate[cell<kCodes>(p.climate)];
    ++life[cell<kCodes>(p.life)];
    traits |= traitsOf(p);
  }
  // One count per combination of traits, so each system is counted once however many traits it
  // has.
  ++traitMasks[traits];
}

uint64_t Tally::systemsWith(int bit) const {
  uint64_t count = 0;
  // Sums every mask with the bit set: for bit 1 (sentient), masks 2, 3, 6, 7 and so on.
  for (uint32_t mask = 0; mask < traitMasks.size(); ++mask) {
    if ((mask >> bit) & 1u) count += traitMasks[mask];
  }
  return count;
}

void Tally::merge(const Tally& o) {
  systems += o.systems;
  // add() never changes scanned, so merging is where it is summed.
  scanned += o.scanned;
  addArray(starClass, o.starClass);
  addArray(stellarType, o.stellarType);
  addMap(otherStellarType, o.otherStellarType);
  addArray(colour, o.colour);
  addMap(otherColour, o.otherColour);
  addArray(slots, o.slots);
  addArray(planetType, o.planetType);
  addArray(atmosphere, o.atmosphere);
  addArray(water, o.water);
  addArray(climate, o.climate);
  addArray(life, o.life);
  addArray(traitMasks, o.traitMasks);
  reportedSlots += o.reportedSlots;
}

std::vector<CensusTable> censusTables(const Tally& t) {
  std::vector<CensusTable> tables;

  Rows raw;
  for (std::size_t c = 0; c < t.starClass.size(); ++c) {
    // Each class character becomes a one-letter row; ordered drops the characters that never
    // occurred.
    raw.emplace_back(std::string(1, static_cast<char>(c)), t.starClass[c]);
  }
  tables.push_back(table("star_class", "Star class", false, false, t, ordered(raw)));

  raw.clear();
  for (std::size_t i = 0; i < t.stellarType.size(); ++i) {
    // Cell i is labelled as type i - 1, which undoes the shift made in add().
    raw.emplace_back(std::to_string(static_cast<int32_t>(i) - 1), t.stellarType[i]);
  }
  for (const auto& [type, count] : t.otherStellarType)
    raw.emplace_back(std::to_string(type), count);
  tables.push_back(table("stellar_type", "Stellar type", false, true, t, ordered(raw)));

  raw.clear();
  for (std::size_t i = 0; i < t.colour.size(); ++i) {
    // An index without a text shows as "?", and ordered merges all of them into one row.
    const char* text = colourDescriptionText(static_cast<int32_t>(i) - 1);
    raw.emplace_back(text ? text : "?", t.colour[i]);
  }
  for (const auto& [index, count] : t.otherColour) {
    const char* text = colourDescriptionText(index);
    raw.emplace_back(text ? text : "?", count);
  }
  tables.push_back(table("description", "Star description", false, false, t, ordered(raw)));

  raw.clear();
  for (std::size_t n = 0; n < t.slots.size(); ++n) {
    // The last cell is labelled "N+" because it holds N slots or more.
    const bool last = n + 1 == t.slots.size();
    raw.emplace_back(std::to_string(n) + (last ? "+" : ""), t.slots[n]);
  }
  tables.push_back(table("slots", "Reported slots", false, true, t, ordered(raw)));

  tables.push_back(table("planet_type", "Slot type", true, false, t,
                         codeRows(t.planetType, satelliteTypeText)));
  tables.push_back(
      table("atmosphere", "Atmosphere", true, false, t, codeRows(t.atmosphere, atmosphereText)));
  tables.push_back(table("water", "Water", true, false, t, codeRows(t.water, waterText)));
  tables.push_back(table("climate", "Climate", true, false, t, codeRows(t.climate, climateText)));
  tables.push_back(table("life", "Life", true, false, t, codeRows(t.life, lifeText)));

  // These rows skip ordered: they stay in trait-table order and keep their zero counts.
  CensusTable with = table("systems_with", "Systems with at least one slot of", false, false, t, {});
  for (int bit = 0; bit < kTraitCount; ++bit) {
    with.rows.emplace_back(kTraitNames[static_cast<std::size_t>(bit)].name, t.systemsWith(bit));
  }
  tables.push_back(std::move(with));
  return tables;
}

nlohmann::ordered_json censusJson(const Tally& t) {
  nlohmann::ordered_json out = {{"systems", t.systems}, {"scanned", t.scanned}};
  for (const CensusTable& table : censusTables(t)) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::object();
    // ordered has already merged equal texts, so no row overwrites another key.
    for (const auto& [text, count] : table.rows) rows[text] = count;
    out[table.name] = std::move(rows);
  }
  return out;
}

std::string censusText(const Tally& t) {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line, "%llu systems of %llu keys scanned, %llu reported slots\n",
                static_cast<unsigned long long>(t.systems),
                static_cast<unsigned long long>(t.scanned),
                static_cast<unsigned long long>(t.reportedSlots));
  out += line;
  for (const CensusTable& table : censusTables(t)) {
    // snprintf cuts any line that runs past the 512-byte buffer.
    std::snprintf(line, sizeof line, "\n%s (of all %s)\n", table.title, table.wholeName());
    out += line;
    for (const auto& [text, count] : table.rows) {
      // The count is right-aligned in 12 columns and the share has three decimals.
      std::snprintf(line, sizeof line, "  %12llu  %7.3f%%  %s\n",
                    static_cast<unsigned long long>(count), table.percent(count), text.c_str());
      out += line;
    }
  }
  return out;
}

std::string censusCsv(const Tally& t) {
  // Lines end in CRLF; the systems and scanned lines leave their row and percent cells empty.
  std::string out = "table,row,count,percent\r\n";
  out += "systems,," + std::to_string(t.systems) + ",\r\n";
  out += "scanned,," + std::to_string(t.scanned) + ",\r\n";
  for (const CensusTable& table : censusTables(t)) {
    for (const auto& [text, count] : table.rows) {
      // Row texts pass through csvField, since a text may hold a comma.
      out += std::string(table.name) + "," + csvField(text) + "," + std::to_string(count) + "," +
             exactNumber(table.percent(count)) + "\r\n";
    }
  }
  return out;
}

}  // namespace orvane
