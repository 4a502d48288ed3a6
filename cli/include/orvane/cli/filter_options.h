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
// when the App is parsed with orvane::parse().
//
// Use:
//   CLI::App app{"orvane"};
//   orvane::FilterOptions filters(app);   // before parsing; `app` must outlive it
//   orvane::parse(app, argc, argv);
//   if (!filters.given().empty()) search(filters.filter());
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "orvane/survey/worlds.h"

namespace orvane {

// The filters' lines for --help, the same in every program that takes them.
inline constexpr char kFilterHelp[] =
    "  --class LETTERS     the star's class is one of LETTERS, e.g. GK (of OBFGKMNCP)\n"
    "  --stellar-type LIST the stellar type is one of LIST, e.g. 4,5\n"
    "  --min-slots N       at least N reported slots\n"
    "A world is a reported slot that meets every world condition given:\n"
    "  --type TYPE   rock, gas, asteroid or empty\n"
    "  --ecosphere   in the stellar ecosphere\n"
    "  --oxygen      an oxygen/nitrogen atmosphere\n"
    "  --water       water from arid to ocean world\n"
    "  --temperate   a cool, plain or warm temperate climate\n"
    "  --life        proto-organisms up to highly evolved life\n"
    "  --sentient    sentient beings\n"
    "  --earthlike   a rock planet in the ecosphere with oxygen, water and a temperate climate\n"
    "  --min-worlds N  at least N worlds (default 1 when a world condition is given)\n";

class FilterOptions {
 public:
  // Adds the options to `app`, under the help heading `group`.
  explicit FilterOptions(CLI::App& app, const std::string& group = "Filters");
  FilterOptions(const FilterOptions&) = delete;  // `app` writes into this object
  FilterOptions& operator=(const FilterOptions&) = delete;

  // The filter the parsed options describe; asks nothing when none was given.
  Filter filter() const;
  // The filter options given on the command line, in the order above ("--class", ...).
  std::vector<std::string> given() const;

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
