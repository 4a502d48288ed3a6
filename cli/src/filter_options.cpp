#include "orvane/cli/filter_options.h"

#include <cstring>

#include "orvane/cli/command_line.h"

namespace orvane {
namespace {

constexpr char kClassLetters[] = "OBFGKMNCP";
constexpr uint64_t kMaxCount = 1000;  // slots or worlds: far above any system

// The world conditions in the order of the help text, each with its words there.
struct TraitOption {
  Trait trait;
  const char* name;
  const char* help;
};
constexpr TraitOption kTraitOptions[] = {
    {kEcosphere, "--ecosphere", "in the stellar ecosphere"},
    {kOxygen, "--oxygen", "an oxygen/nitrogen atmosphere"},
    {kWater, "--water", "water from arid to ocean world"},
    {kTemperate, "--temperate", "a cool, plain or warm temperate climate"},
    {kLife, "--life", "proto-organisms up to highly evolved life"},
    {kSentient, "--sentient", "sentient beings"},
    {kEarthlike, "--earthlike",
     "a rock planet in the ecosphere with oxygen, water and a temperate climate"},
};
static_assert(sizeof kTraitOptions / sizeof kTraitOptions[0] == kTraitCount,
              "one option per trait");

CLI::Validator starClasses() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::string name(1, '\x01');
        if (text.empty()) return name + " '' names no class; give letters of OBFGKMNCP";
        std::string upper;
        for (char c : text) {
          const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
          if (u == '\0' || std::strchr(kClassLetters, u) == nullptr) {
            return name + " '" + text + "': '" + std::string(1, c) +
                   "' is not a star class; the classes are OBFGKMNCP";
          }
          upper += u;
        }
        text = upper;
        return {};
      },
      "", "star classes");
}

// Comma-separated whole numbers from 1 to 5, each checked as --min-slots is.
CLI::Validator stellarTypeList() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const CLI::Validator type = wholeNumber(1, 5);
        std::size_t start = 0;
        for (;;) {
          const std::size_t comma = text.find(',', start);
          std::string item = text.substr(start, comma - start);
          if (item.empty()) item = text;  // ",," names the whole list
          std::string checked = item;
          const std::string message = type(checked);
          if (!message.empty()) return message;
          if (comma == std::string::npos) return {};
          start = comma + 1;
        }
      },
      "", "stellar types");
}

}  // namespace

FilterOptions::FilterOptions(CLI::App& app, const std::string& group) {
  classOption_ = app.add_option("--class", classes_, "the star's class is one of LETTERS, e.g. GK")
                     ->transform(starClasses())
                     ->type_name("LETTERS")
                     ->group(group);
  stellarOption_ =
      app.add_option("--stellar-type", stellarTypes_, "the stellar type is one of LIST, e.g. 4,5")
          ->check(stellarTypeList())
          ->type_name("LIST")
          ->group(group);
  minSlotsOption_ = app.add_option("--min-slots", minSlots_, "at least N reported slots")
                        ->transform(wholeNumber(0, kMaxCount))
                        ->type_name("N")
                        ->group(group);
  typeOption_ =
      app.add_option("--type", type_, "worlds are rock, gas, asteroid or empty")
          ->check(oneOf({"rock", "gas", "asteroid", "empty"}, "rock, gas, asteroid or empty"))
          ->type_name("TYPE")
          ->group(group);
  for (int i = 0; i < kTraitCount; ++i) {
    traitOptions_[i] =
        app.add_flag(kTraitOptions[i].name, traits_[i], kTraitOptions[i].help)->group(group);
  }
  minWorldsOption_ = app.add_option("--min-worlds", minWorlds_,
                                    "at least N worlds (default 1 when a world condition is given)")
                         ->transform(wholeNumber(0, kMaxCount))
                         ->type_name("N")
                         ->group(group);
  options_ = {classOption_, stellarOption_, minSlotsOption_, typeOption_};
  for (CLI::Option* option : traitOptions_) options_.push_back(option);
  options_.push_back(minWorldsOption_);
}

Filter FilterOptions::filter() const {
  Filter f;
  if (classOption_->count() > 0) f.classes = classes_;
  if (stellarOption_->count() > 0) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = stellarTypes_.find(',', start);
      f.stellarTypes.push_back(
          static_cast<int32_t>(std::stoi(stellarTypes_.substr(start, comma - start))));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (minSlotsOption_->count() > 0) f.minSlots = minSlots_;
  if (typeOption_->count() > 0) {
    for (const TypeName& t : kTypeNames) {
      if (type_ == t.name) f.type = t.type;
    }
    f.countWorlds = true;
  }
  for (int i = 0; i < kTraitCount; ++i) {
    if (traits_[i]) {
      f.traits |= kTraitOptions[i].trait;
      f.countWorlds = true;
    }
  }
  if (minWorldsOption_->count() > 0) {
    f.minWorlds = minWorlds_;
    f.countWorlds = true;
  }
  return f;
}

std::vector<std::string> FilterOptions::given() const {
  std::vector<std::string> names;
  for (const CLI::Option* option : options_) {
    if (option->count() > 0) names.push_back(option->get_name());
  }
  return names;
}

}  // namespace orvane
