// The census: how often each kind of star, slot and world turns up among the systems of many
// keys. Tallies are fixed arrays indexed by code, so that counting a system costs a few
// increments; texts are attached only when the tables are written.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "orvane/generation/star.h"
#include "orvane/survey/worlds.h"

namespace orvane {

class Tally {
 public:
  // Counts `star` (which must be the system of one key, or its outline: see Star::rollOutline)
  // as one system. Reads nothing outside the outline, as a census rolls only that.
  void add(const Star& star);
  // Adds another tally's counts to this one.
  void merge(const Tally& other);
  // Systems with at least one reported slot of the trait with this bit (0 for kLife...).
  uint64_t systemsWith(int bit) const;

  uint64_t systems = 0;  // systems counted (those that passed the filter)
  uint64_t scanned = 0;  // keys looked at; the caller counts them

  // Codes outside these ranges land in the last cell of their array ("other"); for the star's
  // fields, those are looked up in the overflow maps instead.
  static constexpr int kCodes = 12;              // codes 0..10, then other
  static constexpr int kSlots = 16;              // slot counts 0..14, then 15 and more
  std::array<uint64_t, 256> starClass{};         // by the class character
  std::array<uint64_t, 8> stellarType{};         // by type + 1 (types -1..6)
  std::map<int32_t, uint64_t> otherStellarType;  // any type outside -1..6
  std::array<uint64_t, 18> colour{};             // by colour index + 1 (-1 is "?")
  std::map<int32_t, uint64_t> otherColour;       // any index outside -1..16
  std::array<uint64_t, kSlots> slots{};
  std::array<uint64_t, 5 + 1> planetType{};  // SatelliteType codes 0..4, then other
  std::array<uint64_t, kCodes> atmosphere{};
  std::array<uint64_t, kCodes> water{};
  std::array<uint64_t, kCodes> climate{};
  std::array<uint64_t, kCodes> life{};
  // Systems by the traits found among their slots (a Trait mask): one count per system here,
  // split into "systems with" each trait when the tables are written.
  std::array<uint64_t, 1u << kTraitCount> traitMasks{};
  uint64_t reportedSlots = 0;
};

// One table of the census: rows by text (codes sharing a text make one row), ordered by count,
// then text.
struct CensusTable {
  const char* name;   // the JSON name, e.g. "star_class"
  const char* title;  // the text heading, e.g. "Star class"
  bool ofSlots;       // percentages of all reported slots rather than of systems
  bool numeric;       // the rows name numbers (a slot count, a stellar type)
  // The row that stands for no value ("?", or "-1" for a stellar type), and what it means.
  const char* unsetRow;
  const char* unsetMeaning;
  uint64_t whole;  // what the percentages are of: the systems, or the reported slots
  std::vector<std::pair<std::string, uint64_t>> rows;

  // "systems" or "reported slots": what `whole` counts.
  const char* wholeName() const { return ofSlots ? "reported slots" : "systems"; }
  // A count's share of `whole`, in percent; 0 when there is nothing to share.
  double percent(uint64_t count) const;
  // A row's text with what it stands for when it is the unset row: "-1 (no type: ...)".
  std::string rowLabel(const std::string& text) const;
};
std::vector<CensusTable> censusTables(const Tally& tally);

// A percentage as the charts show it, to three decimals: "12.500%", and "<0.001%" for a share
// above nothing that three decimals would show as none.
std::string shareText(double percent);

// The census as the program prints it.
nlohmann::ordered_json censusJson(const Tally& tally);
std::string censusText(const Tally& tally);
std::string censusCsv(const Tally& tally);  // table,row,count,percent

}  // namespace orvane
