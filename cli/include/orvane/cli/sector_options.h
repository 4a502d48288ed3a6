// The sector as command-line options, the same in orvane-roll and the viewer:
//   --sector KEY   the sector's first key (hex 0101)
//   --size CxR     its columns and rows, 1 to 99 each (default 8x10); only with --sector
// A bad size is refused by a CLI11 validator in our words, and a sector that would run past the
// last key by sector() after parsing, both as one sentence.
//
// Use:
//   CLI::App app{"orvane"};
//   orvane::SectorOptions sectorOptions(app);   // before parsing; `app` must outlive it
//   orvane::parse(app, argc, argv, {sectorOptions.sizeNeedsSector()});
//   if (std::optional<Sector> s = sectorOptions.sector()) ...
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>

#include "orvane/cli/command_line.h"
#include "orvane/survey/sector.h"

namespace orvane {

// "'8x0' is not a sector size; a size is CxR, ..." after the option's name.
CLI::Validator sectorSize();

// The --help lines of the two options, the same in every program that takes them.
inline constexpr char kSectorHelp[] =
    "  --sector KEY   a sector: a hex grid of neighbouring keys from KEY, hex CCRR (column\n"
    "                 and row from 01) holding KEY + (CC-1) x rows + (RR-1)\n"
    "  --size CxR     the sector's columns and rows, 1 to 99 each (default 8x10)\n";

class SectorOptions {
 public:
  explicit SectorOptions(CLI::App& app);

  // The sentence for --size without --sector, for parse().
  static PairMessage sizeNeedsSector() { return {"--size", "--sector", "--size is for --sector"}; }
  CLI::Option* sectorOption() const { return sectorOption_; }
  bool given() const { return sectorOption_->count() > 0; }

  // The sector asked for, or nothing without --sector; UsageError when it runs past the last
  // key.
  std::optional<Sector> sector() const;

 private:
  int32_t first_ = 0;
  std::string size_ = "8x10";
  CLI::Option* sectorOption_;
};

}  // namespace orvane
