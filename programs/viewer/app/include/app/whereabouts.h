// Where the shown system is, as the window says it: its hex when a sector is walked, its name
// when it is catalogued, and its key. The title and the corner line say the same in two forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvane/catalogue/entry.h"

namespace orvane {

struct Whereabouts {
  int32_t key = 0;
  std::optional<std::string> hex;       // "0406" while a hex of the sector is shown
  std::optional<CatalogueEntry> entry;  // once the catalogue said it holds the key
};

// "Orvane - Kepler's Rest · hex 0406 (1765500214)", without the name or the hex when there is
// none, "Orvane - 1765500214" for an entry with neither; empty for a plain system, whose title is
// the settings' own.
std::string whereTitle(const std::string& base, const Whereabouts& where);

// "hex 0406 · Kepler's Rest · 1765500214", without the hex or the name when there is none; empty
// for a plain system, so that its picture stays as it always was.
std::string cornerLine(const Whereabouts& where);

}  // namespace orvane
