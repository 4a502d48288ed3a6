#include "orvane/cli/sector_options.h"

namespace orvane {

CLI::Validator sectorSize() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        SectorSize size;
        return readSectorSize(text, size);
      },
      "", "CxR");
}

SectorOptions::SectorOptions(CLI::App& app) {
  sectorOption_ = addKeyOption(app, "--sector", first_);
  app.add_option("--size", size_)->check(sectorSize())->type_name("CxR")->needs(sectorOption_);
}

std::optional<Sector> SectorOptions::sector() const {
  if (!given()) return std::nullopt;
  SectorSize size;
  readSectorSize(size_, size);  // the validator let only a good size through
  const std::string refusal = Sector::refusal(first_, size);
  if (!refusal.empty()) throw UsageError(refusal);
  return Sector(first_, size);
}

}  // namespace orvane
