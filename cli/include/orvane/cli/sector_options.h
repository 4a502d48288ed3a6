// The sector as command-line options, the same in orvane-roll and the viewer:
//   --sector KEY   the sector's first key (hex 0101)
//   --size CxR     its columns and rows, 1 to 99 each (default 8x10); only with --sector
// A bad size is refused by a CLI11 validator in our words, and a sector that would run past the
// last key by sector() after parsing, both as one sentence. Their --help lines come from their
// descriptions, like every other option's.
//
// Use:
//   orvane::OptionSet options("orvane");
//   orvane::SectorOptions sectorOptions(options, "Sectors:");  // `options` must outlive it
//   options.parse(argc, argv);
//   if (std::optional<Sector> s = sectorOptions.sector()) ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvane/cli/command_line.h"
#include "orvane/cli/options.h"
#include "orvane/survey/sector.h"

namespace orvane {

// "'8x0' is not a sector size; a size is CxR, ..." after the option's name.
CLI::Validator sectorSize();

class SectorOptions {
 public:
  // Adds --sector and --size to `options`, under the help heading `heading`. A program whose
  // --size means something else names the sector's size option otherwise (`sizeName`).
  SectorOptions(OptionSet& options, const std::string& heading, const char* sizeName = "--size");
  SectorOptions(const SectorOptions&) = delete;  // the App writes into this object
  SectorOptions& operator=(const SectorOptions&) = delete;

  CLI::Option* sectorOption() const { return sectorOption_; }
  bool given() const;

  // The sector asked for, or nothing without --sector; UsageError when it runs past the last
  // key.
  std::optional<Sector> sector() const;

 private:
  int32_t first_ = 0;
  std::string size_ = "8x10";
  CLI::Option* sectorOption_;
};

}  // namespace orvane
