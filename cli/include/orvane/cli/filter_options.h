// The search filters as command-line options, registered with one call by every program that
// searches (orvane-roll's --find and --census, the viewer's N and Shift+N):
//   --class LETTERS       the star's class is one of LETTERS (of OBFGKMNCP, either case)
//   --stellar-type LIST   the stellar type is one of LIST, e.g. 4,5 (types 1 to 5)
//   --min-slots N         at least N reported slots (0 to 1000)
//   --type TYPE           worlds are of this slot type: rock, gas, asteroid or empty
//   --ecosphere --oxygen --water --temperate --life --sentient --earthlike
//                         worlds have this trait (see Trait)
//   --min-worlds N        at least N worlds (0 to 1000; default 1 once a world condition is given)
// Bad values are refused by CLI11 validators with orvane-roll's words, e.g.
//   --class 'GQ': 'Q' is not a star class; the classes are OBFGKMNCP
// when the set is parsed. Their --help lines come from their descriptions, under `heading` and
// then kWorldHeading.
//
// Use:
//   orvane::OptionSet options("orvane");
//   orvane::FilterOptions filters(options, "Filters:");  // `options` must outlive it
//   options.parse(argc, argv);
//   if (!filters.given().empty()) search(filters.filter());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvane/cli/options.h"
#include "orvane/survey/worlds.h"

namespace orvane {

class FilterOptions {
 public:
  // The --help heading over the world conditions.
  static constexpr char kWorldHeading[] =
      "A world is a reported slot that meets every world condition given:";

  // Adds the options to `options`, under the help heading `heading`.
  FilterOptions(OptionSet& options, const std::string& heading);
  FilterOptions(const FilterOptions&) = delete;  // `app` writes into this object
  FilterOptions& operator=(const FilterOptions&) = delete;

  // The filter the parsed options describe; asks nothing when none was given.
  Filter filter() const;
  // The filter options given on the command line, in the order above ("--class", ...).
  std::vector<std::string> given() const;
  // Every filter option, in the order above: for a caller that describes or sets them by name.
  const std::vector<CLI::Option*>& options() const { return options_; }

  // A filter as a script passes it, as a keyword argument: the option's long name without its
  // dashes and with '_' for '-' ("min_slots"), but star_class and world_type for --class and
  // --type, whose bare words are a scripting language's own.
  static std::string keyword(const std::string& option);

 private:
  std::string classes_;       // upper case once parsed
  std::string stellarTypes_;  // checked list, e.g. "4,5"
  int32_t minSlots_ = 0;
  std::string type_;
  bool traits_[kTraitCount] = {};  // by the order of kTraitNames
  int32_t minWorlds_ = 1;
  std::vector<CLI::Option*> options_;
  CLI::Option* classOption_ = nullptr;
  CLI::Option* stellarOption_ = nullptr;
  CLI::Option* minSlotsOption_ = nullptr;
  CLI::Option* typeOption_ = nullptr;
  CLI::Option* traitOptions_[kTraitCount] = {};
  CLI::Option* minWorldsOption_ = nullptr;
};

}  // namespace orvane
