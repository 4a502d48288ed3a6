/*
 * Registers --sector, which takes the first key, and a size option under the given heading, with
 * the size allowed only alongside --sector. After parsing, sector() builds the Sector, throwing
 * UsageError when Sector::refusal() objects to the key and size.
 */
#include "orvane/cli/sector_options.h"

#include <CLI/CLI.hpp>

namespace orvane {

CLI::Validator sectorSize() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        SectorSize size;
        // CLI11 takes an empty returned message as acceptance, so readSectorSize's message is the
        // refusal shown to the user.
        return readSectorSize(text, size);
      },
      "", "CxR");
}

SectorOptions::SectorOptions(OptionSet& options, const std::string& heading,
                             const char* sizeName) {
  options.section(heading);
  sectorOption_ = options.key(
      {"--sector",
       "a sector: a hex grid of neighbouring keys from KEY, where hex CCRR, column and row "
       "counted from 01, holds KEY + (CC-1) x rows + RR - 1"},
      first_);
  CLI::Option* sizeOption = options
                                .add({sizeName, "the sector's columns and rows; only with --sector",
                                      "CxR", "a size such as 8x10", "1 to 99 each", "8x10"},
                                     size_)
                                ->check(sectorSize());
  options.require(sizeOption, sectorOption_, std::string(sizeName) + " is for --sector");
  // Resets the heading so that options added later do not fall under this section.
  options.section("");
}

bool SectorOptions::given() const { return sectorOption_->count() > 0; }

std::optional<Sector> SectorOptions::sector() const {
  if (!given()) return std::nullopt;
  SectorSize size;
  readSectorSize(size_, size);  // the validator let only a good size through
  const std::string refusal = Sector::refusal(first_, size);
  if (!refusal.empty()) throw UsageError(refusal);
  return Sector(first_, size);
}

}  // namespace orvane
